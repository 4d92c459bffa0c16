/*
 * A separate top-level window showing one monospaced plain text box, which starts with the text
 * set in the constructor. showEvent keeps the window on screen through ScreenFit: it is centred
 * over the parent's window on the first show and kept where the user left it afterwards.
 */
#include "DebugWindow.h"

#include "settings/ScreenFit.h"

#include <QPlainTextEdit>
#include <QShowEvent>
#include <QVBoxLayout>

DebugWindow::DebugWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("debugWindow"));
    setWindowTitle(QStringLiteral("Отладочный лог"));
    resize(645, 460);
    auto *text = new QPlainTextEdit(this);
    text->setObjectName(QStringLiteral("debugText"));
    text->setAccessibleName(windowTitle());
    QFont font(QStringLiteral("Courier New"));
    font.setPixelSize(13);
    font.setStyleHint(QFont::TypeWriter);
    text->setFont(font);
    text->setPlainText(QStringLiteral("dbgLog"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text);
}

void DebugWindow::showEvent(QShowEvent *event)
{
    // Only shows the program asks for are placed; spontaneous show events from the window system
    // leave the window where it is.
    if (!event->spontaneous()) {
        // Before the first placement only the size matters, so the frame is built at the origin
        // and then centred.
        QRect frame = ScreenFit::frameFor(*this, m_placed ? geometry() : QRect(QPoint(), size()));
        if (!m_placed && parentWidget())
            frame.moveCenter(parentWidget()->window()->frameGeometry().center());
        ScreenFit::place(*this, frame);
        m_placed = true;
    }
    QWidget::showEvent(event);
}
