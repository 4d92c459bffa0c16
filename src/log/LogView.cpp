/*
 * A scroll area that draws the terminal log itself, line by line, instead of keeping a text
 * document. Lines and each line's starting highlight state live in m_lines, and the vertical
 * scroll bar counts lines, so its value is the index of the top line. Each visible line is laid
 * out at paint time, wrapped to the width, with LogRules colours and the current find match.
 * Selection covers whole lines from an anchor line to another. Scroll range updates wait for a
 * zero timer, so a burst of appended lines costs one recompute.
 */
#include "LogView.h"

#include "LogRules.h"
#include "LogViewAccessible.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

namespace {
constexpr int Margin = 4;
}

LogView::LogView(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    // Once for the program: screen readers read the lines through it.
    [[maybe_unused]] static const bool accessible = [] {
        QAccessible::installFactory(&LogViewAccessible::create);
        return true;
    }();
    setAccessibleName(QStringLiteral("Лог терминала"));
    QFont font(QStringLiteral("Courier New"), 8);
    font.setStyleHint(QFont::TypeWriter);
    setFont(font);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // lines wrap at the view's width
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setCursor(Qt::IBeamCursor);
    updateScrollRange();
}

void LogView::appendLine(const QString &line)
{
    // The state after the last line is the state the new line starts in, and an empty log starts
    // at 0; formats are not needed here, only the state.
    const auto before = LogRules::State(m_lines.isEmpty() ? 0 : m_lines.stateAfter(m_lines.size() - 1));
    m_lines.append(line, LogRules::highlight(line, before, nullptr));
    scheduleRangeUpdate();
    // A line below the screen needs no painting.
    if (m_lines.size() - 1 <= verticalScrollBar()->value() + verticalScrollBar()->pageStep())
        viewport()->update();
}

void LogView::clear()
{
    m_lines.clear();
    // -1 means no anchor and no selection.
    m_anchor = m_selFirst = m_selLast = -1;
    m_match = Match();
    updateScrollRange();
    viewport()->update();
}

QString LogView::toPlainText() const
{
    QString text = m_lines.text();
    // Drops the last character of the joined text; on an empty log chop does nothing.
    text.chop(1);
    return text;
}

void LogView::postPageDown()
{
    // Requests that arrive before the first one runs are carried out together.
    if (m_pendingPageDowns++ == 0)
        QTimer::singleShot(0, this, &LogView::runPageDowns);
}

void LogView::runPageDowns()
{
    // The range is brought up to date first, so the maximum already counts lines appended just
    // before.
    if (m_rangeDirty)
        updateScrollRange();
    QScrollBar *bar = verticalScrollBar();
    // Summed in 64 bits and clamped to the maximum, so many queued pages cannot overflow.
    const qint64 target = bar->value() + qint64(m_pendingPageDowns) * bar->pageStep();
    m_pendingPageDowns = 0;
    bar->setValue(int(qMin<qint64>(target, bar->maximum())));
}

bool LogView::find(const QString &text, bool backward)
{
    const qsizetype n = m_lines.size();
    if (text.isEmpty() || n == 0)
        return false;
    // A match kept from before counts only while its line still exists.
    const bool resume = m_match.line >= 0 && m_match.line < n;
    const qsizetype startLine = resume ? m_match.line : (backward ? n - 1 : 0);
    // Every line once from just past the last match, then the starting line
    // again from its other end, so a single match is found again.
    for (qsizetype k = 0; k <= n; ++k) {
        // k runs to n inclusive, so the start line comes twice: backward from 1 of 3 lines visits
        // 1, 0, 2, 1.
        const qsizetype i = backward ? (startLine - k % n + n) % n : (startLine + k) % n;
        const QStringView line = m_lines.line(i);
        qsizetype at = -1;
        if (backward) {
            // On the first visit the search ends before the last match; a match at position 0
            // gives -1 and that visit finds nothing.
            const qsizetype from = k == 0 && resume ? m_match.pos - 1 : line.size();
            if (from >= 0)
                at = line.lastIndexOf(text, from, Qt::CaseInsensitive);
        } else {
            // On the first visit the search starts one past the last match; on the last visit it
            // starts at 0, which finds a single match again.
            at = line.indexOf(text, k == 0 && resume ? m_match.pos + 1 : 0, Qt::CaseInsensitive);
        }
        if (at >= 0) {
            m_match = { i, at, text.size() };
            showLine(i);
            viewport()->update();
            return true;
        }
    }
    return false;
}

void LogView::selectAll()
{
    if (!m_lines.isEmpty())
        select(0, m_lines.size() - 1);
}

QString LogView::selectedText() const
{
    QString out;
    // The bounds check covers no selection (-1) and a selection reaching past the lines.
    for (qsizetype i = m_selFirst; i >= 0 && i <= m_selLast && i < m_lines.size(); ++i) {
        if (i > m_selFirst)
            out += QLatin1Char('\n');
        out += m_lines.line(i);
    }
    return out;
}

void LogView::copy() const
{
    if (m_selFirst >= 0)
        QApplication::clipboard()->setText(selectedText());
}

QMenu *LogView::createContextMenu()
{
    auto *menu = new QMenu(this);
    QAction *copyAction = menu->addAction(QStringLiteral("Копировать"), this, &LogView::copy);
    copyAction->setShortcut(QKeySequence::Copy);
    // Copy is enabled only when a selection exists; the menu is parented to the view.
    copyAction->setEnabled(m_selFirst >= 0);
    menu->addAction(QStringLiteral("Выделить всё"), this, &LogView::selectAll)->setShortcut(QKeySequence::SelectAll);
    return menu;
}

std::unique_ptr<QTextLayout> LogView::layoutLine(qsizetype i) const
{
    const QString text = m_lines.line(i).toString();
    auto layout = std::make_unique<QTextLayout>(text, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    QList<QTextLayout::FormatRange> formats;
    // The state stored before this line makes colours right for modem text opened lines above,
    // without scanning those lines.
    LogRules::highlight(text, LogRules::State(m_lines.stateBefore(i)), &formats);
    if (i == m_match.line) {
        QTextCharFormat found;
        found.setBackground(QColor(0xFF, 0xFF, 0x00));
        // The match's yellow background is added after the rule colours.
        formats.append({ int(m_match.pos), int(m_match.length), found });
    }
    layout->setFormats(formats);
    layout->beginLayout();
    qreal y = 0;
    // Each wrapped line is set to the text width and stacked under the one before.
    for (QTextLine l = layout->createLine(); l.isValid(); l = layout->createLine()) {
        l.setLineWidth(textWidth());
        l.setPosition(QPointF(0, y));
        y += l.height();
    }
    layout->endLayout();
    return layout;
}

int LogView::lineHeight(qsizetype i) const
{
    // Most lines fit the width: the monospaced font tells without laying them out.
    const QFontMetrics metrics(font());
    // With a monospaced font, 80 characters at 7 px each need 560 px; if that fits the width, the
    // height is one line spacing and no layout is built.
    if (m_lines.line(i).size() * metrics.maxWidth() <= textWidth())
        return metrics.lineSpacing();
    return int(std::ceil(layoutLine(i)->boundingRect().height()));
}

int LogView::textWidth() const
{
    // Never below 1, so a collapsed viewport still gives a usable width.
    return qMax(1, viewport()->width() - 2 * Margin);
}

qsizetype LogView::lineAt(int y) const
{
    int top = Margin;
    // y is measured from the viewport top, and lines start below the margin. A point under the
    // last line gives the last index, and an empty log gives -1, which is why the mouse handlers
    // check for lines first.
    for (qsizetype i = verticalScrollBar()->value(); i < m_lines.size(); ++i) {
        top += lineHeight(i);
        if (y < top)
            return i;
    }
    return m_lines.size() - 1;
}

void LogView::select(qsizetype anchor, qsizetype to)
{
    m_anchor = anchor;
    m_selFirst = qMin(anchor, to);
    m_selLast = qMax(anchor, to);
    viewport()->update();
}

void LogView::showLine(qsizetype i)
{
    QScrollBar *bar = verticalScrollBar();
    if (m_rangeDirty)
        updateScrollRange();
    // The view scrolls only when the line is off the page, and then puts it about half a page
    // down, never above the first line.
    if (i < bar->value() || i >= bar->value() + bar->pageStep())
        bar->setValue(int(qMax<qsizetype>(0, i - bar->pageStep() / 2)));
}

void LogView::scheduleRangeUpdate()
{
    // A timer already pending covers this change too.
    if (m_rangeDirty)
        return;
    m_rangeDirty = true;
    QTimer::singleShot(0, this, [this] {
        // Checked again because showLine or runPageDowns may have updated the range before the
        // timer ran.
        if (m_rangeDirty)
            updateScrollRange();
    });
}

void LogView::updateScrollRange()
{
    m_rangeDirty = false;
    const int height = viewport()->height() - 2 * Margin;
    // The last top line is the one from which the end of the log fills the screen.
    qsizetype lastTop = m_lines.size();
    int filled = 0;
    while (lastTop > 0) {
        filled += lineHeight(lastTop - 1);
        if (filled > height)
            break;
        --lastTop;
    }
    QScrollBar *bar = verticalScrollBar();
    // The page step counts single-spacing lines, so a page of wrapped lines shows fewer log lines
    // than the step.
    bar->setPageStep(qMax(1, height / QFontMetrics(font()).lineSpacing()));
    bar->setSingleStep(1);
    // The maximum never passes the last line's index.
    bar->setRange(0, int(qMin<qsizetype>(lastTop, m_lines.size() > 0 ? m_lines.size() - 1 : 0)));
}

void LogView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    const int bottom = viewport()->height();
    const QColor selection = palette().color(QPalette::Highlight).lighter(170);
    qreal y = Margin;
    // Painting stops at the viewport's bottom; each line painted is laid out anew.
    for (qsizetype i = verticalScrollBar()->value(); i < m_lines.size() && y < bottom; ++i) {
        const auto layout = layoutLine(i);
        const qreal h = layout->boundingRect().height();
        // A selected line's band spans the whole viewport width, margins included.
        if (i >= m_selFirst && i <= m_selLast)
            painter.fillRect(QRectF(0, y, viewport()->width(), h), selection);
        layout->draw(&painter, QPointF(Margin, y));
        y += h;
    }
    painter.setPen(Qt::white);
    // The white guide stands RightMarginColumn character widths in, measured with 'M'.
    const qreal x = Margin + QFontMetricsF(font()).horizontalAdvance(QLatin1Char('M')) * RightMarginColumn;
    painter.drawLine(QLineF(x, 0, x, bottom));
}

void LogView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new width changes the wrapping, so the range is computed again at once, before resized is
    // emitted.
    updateScrollRange();
    emit resized();
}

void LogView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_lines.isEmpty())
        return QAbstractScrollArea::mousePressEvent(event);
    const qsizetype line = lineAt(event->position().toPoint().y());
    // Shift-click extends the selection from the existing anchor; a plain click starts a new
    // one-line selection.
    if (event->modifiers().testFlag(Qt::ShiftModifier) && m_anchor >= 0)
        select(m_anchor, line);
    else
        select(line, line);
}

void LogView::mouseMoveEvent(QMouseEvent *event)
{
    if (!event->buttons().testFlag(Qt::LeftButton) || m_anchor < 0)
        return QAbstractScrollArea::mouseMoveEvent(event);
    QScrollBar *bar = verticalScrollBar();
    const int y = event->position().toPoint().y();
    // Dragging above or below the viewport scrolls one line for each move event, extending the
    // selection as it goes.
    if (y < 0)
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (y > viewport()->height())
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    select(m_anchor, lineAt(y));
}

void LogView::keyPressEvent(QKeyEvent *event)
{
    QScrollBar *bar = verticalScrollBar();
    if (event->matches(QKeySequence::Copy))
        copy();
    else if (event->matches(QKeySequence::SelectAll))
        selectAll();
    else if (event->key() == Qt::Key_Home && event->modifiers().testFlag(Qt::ControlModifier))
        bar->triggerAction(QAbstractSlider::SliderToMinimum);
    else if (event->key() == Qt::Key_End && event->modifiers().testFlag(Qt::ControlModifier))
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
    else if (event->key() == Qt::Key_Up)
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (event->key() == Qt::Key_Down)
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    else if (event->key() == Qt::Key_PageUp)
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    else if (event->key() == Qt::Key_PageDown)
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    else
        QAbstractScrollArea::keyPressEvent(event);
}
