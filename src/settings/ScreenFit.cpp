#include "ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace ScreenFit {

namespace {
// A title bar and thin borders, as most window managers draw them; used
// until a real frame has been seen.
const QMargins TypicalFrame(4, 30, 4, 4);

QMargins realFrame(const QWidget &window)
{
    if (!window.isWindow() || !window.testAttribute(Qt::WA_WState_Created))
        return {};
    const QWindow *handle = window.windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

qint64 overlap(const QRect &a, const QRect &b)
{
    const QRect common = a.intersected(b);
    return common.isEmpty() ? 0 : qint64(common.width()) * common.height();
}
} // namespace

QMargins frameMargins(const QWidget &window)
{
    // A window not yet framed is framed as its main window was.
    for (const QWidget *w = &window; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        const QMargins m = realFrame(*w);
        if (!m.isNull())
            return m;
    }
    return TypicalFrame;
}

QRect frameFor(const QWidget &window, const QRect &client)
{
    return client.marginsAdded(frameMargins(window));
}

QScreen *screenFor(const QRect &frame, const QWidget *near)
{
    if (QScreen *s = QGuiApplication::screenAt(frame.center()))
        return s;
    QScreen *best = nullptr;
    qint64 bestArea = 0;
    const auto screens = QGuiApplication::screens();
    for (QScreen *s : screens) {
        if (const qint64 area = overlap(s->geometry(), frame); area > bestArea) {
            best = s;
            bestArea = area;
        }
    }
    if (!best && near)
        best = near->screen();
    return best ? best : QGuiApplication::primaryScreen();
}

QRect fitted(QRect frame, const QRect &available)
{
    frame.setWidth(qMin(frame.width(), available.width()));
    frame.setHeight(qMin(frame.height(), available.height()));
    if (frame.right() > available.right())
        frame.moveRight(available.right());
    if (frame.bottom() > available.bottom())
        frame.moveBottom(available.bottom());
    // Left and top last: when nothing else fits, the title bar does.
    if (frame.left() < available.left())
        frame.moveLeft(available.left());
    if (frame.top() < available.top())
        frame.moveTop(available.top());
    return frame;
}

void place(QWidget &window, const QRect &frame)
{
    const QScreen *screen = screenFor(frame, window.parentWidget());
    if (!screen)
        return;
    const QMargins margins = frameMargins(window);
    QRect client = fitted(frame, screen->availableGeometry()).marginsRemoved(margins);
    // Below its layout's minimum a window cannot go; it keeps its corner.
    client.setSize(client.size().expandedTo(window.minimumSize()));
    window.setGeometry(client);
}

void keepOnScreen(QWidget &window)
{
    place(window, frameFor(window, window.geometry()));
}

bool isOnScreen(const QWidget &window)
{
    const QRect frame = frameFor(window, window.geometry());
    const QScreen *screen = screenFor(frame, window.parentWidget());
    return screen && screen->availableGeometry().contains(frame);
}

} // namespace ScreenFit
