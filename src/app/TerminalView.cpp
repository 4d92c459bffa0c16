/*
 * Renders a libvterm screen plus a scrollback deque inside a scroll area and exchanges bytes with
 * a serial port. Port bytes arrive in portBytes, are decoded from Windows-1251 and re-encoded as
 * UTF-8 for libvterm, whose callbacks then repaint, move the cursor and move lines into or out of
 * m_scrollback. Lines are numbered from the oldest scrollback line, with the screen rows
 * following; selection, painting and the scroll bars all use that numbering. Keys go to send()
 * directly or through libvterm, whose output callback also ends in send(), which writes only while
 * the port feeds this view.
 */
#include "TerminalView.h"

#include "TerminalKeys.h"
#include "link/Port.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStringEncoder>

#include <vterm.h>

#include <algorithm>

// Static functions with the C signatures libvterm expects; user is the TerminalView passed at
// registration, and as a friend they reach its private state.
struct TerminalViewCallbacks
{
    static int damage(VTermRect, void *user)
    {
        // Any damaged area repaints the whole viewport; returning 1 tells libvterm the event was
        // handled.
        static_cast<TerminalView *>(user)->viewport()->update();
        return 1;
    }
    static int moveCursor(VTermPos pos, VTermPos, int, void *user)
    {
        auto *view = static_cast<TerminalView *>(user);
        view->m_cursor = QPoint(pos.col, pos.row);
        view->viewport()->update();
        return 1;
    }
    // libvterm hands over the top screen row as it scrolls off; it is stored as plain text, so
    // colours and attributes are lost.
    static int pushLine(int cols, const VTermScreenCell *cells, void *user)
    {
        auto *view = static_cast<TerminalView *>(user);
        QString line;
        for (int c = 0; c < cols; ++c) {
            // Cells of width 0 add no character; only chars[0] is kept, so combining marks in
            // later slots are dropped.
            if (cells[c].width == 0)
                continue;
            line += cells[c].chars[0] ? QString::fromUcs4(reinterpret_cast<const char32_t *>(cells[c].chars), 1)
                                      : QStringLiteral(" ");
        }
        // Trailing blanks are trimmed so the stored line matches what lineText gives for screen
        // rows.
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        view->m_scrollback.push_back(line);
        if (static_cast<int>(view->m_scrollback.size()) > view->m_options.scrollback) {
            view->m_scrollback.pop_front();
            // Keep a selection on the same text while old lines drop out.
            view->m_selStart.ry() -= 1;
            view->m_selEnd.ry() -= 1;
        }
        return 1;
    }
    // Called when the screen gains rows, to pull the newest scrollback line back down; returning 0
    // on an empty deque leaves libvterm to use a blank row.
    static int popLine(int cols, VTermScreenCell *cells, void *user)
    {
        auto *view = static_cast<TerminalView *>(user);
        if (view->m_scrollback.empty())
            return 0;
        const QString line = view->m_scrollback.back();
        view->m_scrollback.pop_back();
        for (int c = 0; c < cols; ++c) {
            VTermScreenCell &cell = cells[c];
            cell = VTermScreenCell {};
            cell.width = 1;
            // Each QChar fills one cell, white on black; cells past the line's end stay empty.
            cell.chars[0] = c < line.size() ? line.at(c).unicode() : 0;
            vterm_color_indexed(&cell.fg, 7);
            vterm_color_indexed(&cell.bg, 0);
        }
        return 1;
    }
    // Bytes libvterm produces, such as the escape sequence for a cursor key, go to the port
    // through send().
    static void output(const char *s, size_t len, void *user)
    {
        static_cast<TerminalView *>(user)->send(QByteArray(s, static_cast<qsizetype>(len)));
    }
};

namespace {
// Positional fill in libvterm's field order: damage, moverect, movecursor, settermprop, bell,
// resize, sb_pushline, sb_popline; null entries are not called.
const VTermScreenCallbacks screenCallbacks = {
    TerminalViewCallbacks::damage,
    nullptr,
    TerminalViewCallbacks::moveCursor,
    nullptr,
    nullptr,
    nullptr,
    TerminalViewCallbacks::pushLine,
    TerminalViewCallbacks::popLine,
};

// Between the hint and the view's edges.
constexpr int HintMargin = 24;

// Reading order, earlier row first and then earlier column; puts the selection ends in order
// whichever way the mouse dragged.
bool before(const QPoint &a, const QPoint &b)
{
    return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x();
}
} // namespace

TerminalView::TerminalView(const Options &options, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_options(options)
{
    // A limit below 1 is raised to 1, so pushLine keeps at least one line.
    m_options.scrollback = std::max(m_options.scrollback, 1);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(10);
    setFont(font);
    const QFontMetrics fm(font);
    // The width of M serves as the cell width for every column; both metrics are kept at least 1
    // because visibleLines and cellAt divide by them.
    m_charWidth = std::max(1, fm.horizontalAdvance(QLatin1Char('M')));
    m_lineHeight = std::max(1, fm.height());
    m_ascent = fm.ascent();

    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Base, Qt::black);
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::Text, Qt::white);
    viewport()->setPalette(pal);
    viewport()->setAutoFillBackground(true);
    viewport()->setCursor(Qt::IBeamCursor);
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // With rows 0 the screen starts at 24 rows and fitRows later sizes it to the viewport.
    const int rows = m_options.rows > 0 ? m_options.rows : 24;
    m_vt = vterm_new(rows, m_options.columns);
    vterm_set_utf8(m_vt, 1);
    vterm_output_set_callback(m_vt, TerminalViewCallbacks::output, this);
    m_screen = vterm_obtain_screen(m_vt);
    // This view is the user pointer each callback casts back.
    vterm_screen_set_callbacks(m_screen, &screenCallbacks, this);
    vterm_screen_set_damage_merge(m_screen, VTERM_DAMAGE_SCROLL);
    reset();
    updateScrollBars();
}

TerminalView::~TerminalView()
{
    // The view detaches only while the port still feeds it; a port already destroyed leaves the
    // QPointer null.
    if (m_port && m_port->sink() == this)
        m_port->detachSink();
    vterm_free(m_vt);
}

void TerminalView::reset()
{
    vterm_screen_reset(m_screen, 1);
    // Without wrapping, a long line keeps overwriting its last column, as a
    // hardware terminal with auto-wrap off does.
    if (!m_options.wrap) {
        static const char noWrap[] = "\x1b[?7l";
        vterm_input_write(m_vt, noWrap, sizeof noWrap - 1);
    }
}

// The size is read back from libvterm because fitRows can change the row count.
int TerminalView::rows() const
{
    int rows = 0;
    int cols = 0;
    vterm_get_size(m_vt, &rows, &cols);
    return rows;
}

int TerminalView::columns() const
{
    int rows = 0;
    int cols = 0;
    vterm_get_size(m_vt, &rows, &cols);
    return cols;
}

void TerminalView::setHint(const QString &hint)
{
    m_hint = hint;
    // The hint doubles as the accessible description until the first bytes clear it.
    setAccessibleDescription(hint);
    viewport()->update();
}

void TerminalView::portBytes(const QByteArray &bytes)
{
    // Only the first non-empty chunk hides the hint; empty chunks leave it.
    if (!bytes.isEmpty() && !m_received) {
        m_received = true;
        setAccessibleDescription({});
    }
    QScrollBar *bar = verticalScrollBar();
    // Measured before the write: a view at the bottom stays at the bottom as lines are added,
    // while a view scrolled back keeps its place.
    const bool following = bar->value() >= bar->maximum();
    // Windows-1251 on the line, UTF-8 for libvterm; escape sequences are ASCII
    // and pass unchanged.
    const QByteArray utf8 = QString(m_decoder.decode(bytes)).toUtf8();
    vterm_input_write(m_vt, utf8.constData(), static_cast<size_t>(utf8.size()));
    // Flushing makes the merged damage callbacks fire now, before the scroll bars are recomputed.
    vterm_screen_flush_damage(m_screen);
    updateScrollBars();
    if (following)
        bar->setValue(bar->maximum());
    // The signal carries the raw Windows-1251 bytes, not the decoded text.
    emit bytesShown(bytes);
}

QString TerminalView::screenLine(int row) const
{
    QString line;
    const int cols = columns();
    line.reserve(cols);
    for (int c = 0; c < cols; ++c) {
        VTermScreenCell cell;
        // Unlike lineText, trailing blanks stay here, one character per drawn cell.
        if (!vterm_screen_get_cell(m_screen, VTermPos { row, c }, &cell) || cell.width == 0)
            continue;
        if (cell.chars[0] == 0)
            line += QLatin1Char(' ');
        else
            line += QString::fromUcs4(reinterpret_cast<const char32_t *>(cell.chars), 1);
    }
    return line;
}

QString TerminalView::lineText(int line) const
{
    const int sb = scrollbackLines();
    if (line < 0)
        return {};
    if (line < sb)
        return m_scrollback[static_cast<size_t>(line)];
    QString text = screenLine(line - sb);
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

QStringList TerminalView::lines() const
{
    QStringList all;
    for (int i = 0; i < totalLines(); ++i)
        all << lineText(i);
    return all;
}

int TerminalView::visibleLines() const
{
    // Integer division counts full rows only; paintEvent draws one more row to fill a partial row
    // at the bottom.
    return std::max(1, viewport()->height() / m_lineHeight);
}

void TerminalView::fitRows()
{
    // A fixed row count from Options leaves the screen size alone.
    if (m_options.rows > 0)
        return;
    const int wanted = visibleLines();
    if (wanted != rows())
        vterm_set_size(m_vt, wanted, m_options.columns);
}

void TerminalView::updateScrollBars()
{
    QScrollBar *v = verticalScrollBar();
    // The vertical bar counts lines: 5024 lines with 30 visible gives a range of 0..4994.
    v->setRange(0, std::max(0, totalLines() - visibleLines()));
    v->setPageStep(visibleLines());
    QScrollBar *h = horizontalScrollBar();
    // The horizontal bar counts pixels: 80 columns of 8 px in a 500 px viewport gives 0..140,
    // stepping one cell.
    h->setRange(0, std::max(0, columns() * m_charWidth - viewport()->width()));
    h->setPageStep(viewport()->width());
    h->setSingleStep(m_charWidth);
}

void TerminalView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    QScrollBar *bar = verticalScrollBar();
    // The same follow-the-bottom rule as portBytes, since fitRows and the new size change the
    // range.
    const bool following = bar->value() >= bar->maximum();
    fitRows();
    updateScrollBars();
    if (following)
        bar->setValue(bar->maximum());
}

void TerminalView::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), Qt::black);
    if (hintShown()) {
        p.setPen(QColor(170, 170, 170));
        p.drawText(viewport()->rect().adjusted(HintMargin, HintMargin, -HintMargin, -HintMargin),
            Qt::AlignCenter | Qt::TextWordWrap, m_hint);
        return;
    }
    p.setFont(font());
    const int first = verticalScrollBar()->value();
    const int x0 = -horizontalScrollBar()->value();
    const int sb = scrollbackLines();
    const bool selecting = m_selStart.y() >= 0 && m_selStart != m_selEnd;
    const QPoint selA = before(m_selStart, m_selEnd) ? m_selStart : m_selEnd;
    const QPoint selB = before(m_selStart, m_selEnd) ? m_selEnd : m_selStart;
    // i runs to visibleLines inclusive so a partly visible last row is drawn too.
    for (int i = 0; i <= visibleLines(); ++i) {
        const int line = first + i;
        if (line >= totalLines())
            break;
        const int y = i * m_lineHeight;
        const QString text = lineText(line);
        if (selecting && line >= selA.y() && line <= selB.y()) {
            const int from = line == selA.y() ? selA.x() : 0;
            // Inner lines of the selection are highlighted across all columns; the end column is
            // exclusive.
            const int to = line == selB.y() ? selB.x() : columns();
            p.fillRect(x0 + from * m_charWidth, y, (to - from) * m_charWidth, m_lineHeight, QColor(90, 90, 160));
        }
        p.setPen(Qt::white);
        // Each line is drawn as one string, which lines up with the cells only because the font is
        // fixed-pitch.
        p.drawText(x0, y + m_ascent, text);
        // The cursor is a 2 px bar at the cell's foot, drawn only while the view has focus; its
        // line is the scrollback count plus its screen row.
        if (hasFocus() && line == sb + m_cursor.y())
            p.fillRect(x0 + m_cursor.x() * m_charWidth, y + m_lineHeight - 3, m_charWidth, 2, Qt::white);
    }
}

QPoint TerminalView::cellAt(const QPoint &pos) const
{
    // The column may equal columns(), one past the last cell, so a drag can take a whole line; x
    // 100 with 8 px cells and no scroll gives column 12.
    const int col = std::clamp((pos.x() + horizontalScrollBar()->value()) / m_charWidth, 0, columns());
    const int line = std::clamp(pos.y() / m_lineHeight + verticalScrollBar()->value(), 0, totalLines() - 1);
    return { col, line };
}

void TerminalView::mousePressEvent(QMouseEvent *event)
{
    setFocus();
    if (event->button() == Qt::LeftButton) {
        // Start and end coincide, so a plain click selects nothing.
        m_selStart = m_selEnd = cellAt(event->position().toPoint());
        viewport()->update();
    }
}

void TerminalView::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton) {
        m_selEnd = cellAt(event->position().toPoint());
        viewport()->update();
    }
}

QString TerminalView::selectedText() const
{
    if (m_selStart.y() < 0 || m_selStart == m_selEnd)
        return {};
    const QPoint a = before(m_selStart, m_selEnd) ? m_selStart : m_selEnd;
    const QPoint b = before(m_selStart, m_selEnd) ? m_selEnd : m_selStart;
    QStringList out;
    for (int line = std::max(0, a.y()); line <= b.y() && line < totalLines(); ++line) {
        const QString text = lineText(line);
        const int from = line == a.y() ? a.x() : 0;
        // Inner lines are taken whole from their trimmed text, so trailing blanks are not copied.
        const int to = line == b.y() ? b.x() : static_cast<int>(text.size());
        out << text.mid(from, std::max(0, to - from));
    }
    return out.join(QLatin1Char('\n'));
}

void TerminalView::copy()
{
    const QString text = selectedText();
    // An empty selection leaves the clipboard as it was.
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

void TerminalView::paste()
{
    QString text = QApplication::clipboard()->text();
    // Line ends become a single CR, as Enter sends: "a\r\nb\nc" goes out as "a\rb\rc".
    text.replace(QLatin1String("\r\n"), QLatin1String("\r")).replace(QLatin1Char('\n'), QLatin1Char('\r'));
    QStringEncoder encoder("windows-1251");
    // The whole text is encoded first, so one unencodable character drops the entire paste.
    QByteArray bytes = encoder.encode(text);
    // A character Windows-1251 cannot hold is not sent as a "?" in its place.
    if (encoder.hasError())
        return;
    send(bytes);
}

void TerminalView::send(const QByteArray &bytes)
{
    // Nothing goes out unless the port exists, is open and feeds this view, so a view not in use
    // stays silent.
    if (bytes.isEmpty() || !m_port || m_port->sink() != this || !m_port->isOpen())
        return;
    m_port->transmit(bytes);
}

bool TerminalView::focusNextPrevChild(bool)
{
    return false; // Tab belongs to the terminal
}

bool TerminalView::event(QEvent *event)
{
    // The window's keys must not take what the terminal sends: a control
    // character (Ctrl+M is CR), a key it turns into an escape sequence, its
    // own copy and paste. Ctrl+Shift with anything else stays the window's.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const auto mods = key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
        const bool ownCopyPaste
            = mods == (Qt::ControlModifier | Qt::ShiftModifier) && (key->key() == Qt::Key_C || key->key() == Qt::Key_V);
        // Accepting ShortcutOverride makes Qt deliver the key to keyPressEvent instead of firing a
        // shortcut; only Ctrl alone counts, so Ctrl+Alt combinations stay with the window.
        if (mods == Qt::ControlModifier || ownCopyPaste || TerminalKeys::key(key->key()) != VTERM_KEY_NONE) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void TerminalView::keyPressEvent(QKeyEvent *event)
{
    const auto mods = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    // Checked first, so Ctrl+Shift+C copies instead of sending a control character.
    if (mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
        if (event->key() == Qt::Key_C) {
            copy();
            return;
        }
        if (event->key() == Qt::Key_V) {
            paste();
            return;
        }
    }
    // Modems end a command with CR and erase with BS.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter sends CR whatever modifiers are held.
        send(QByteArrayLiteral("\r"));
        return;
    }
    if (event->key() == Qt::Key_Backspace) {
        send(QByteArrayLiteral("\b"));
        return;
    }
    // Mapped keys go through libvterm, which writes their sequence back through the output
    // callback into send().
    const VTermKey key = TerminalKeys::key(event->key());
    if (key != VTERM_KEY_NONE) {
        vterm_keyboard_key(m_vt, key, TerminalKeys::modifiers(event->modifiers()));
        return;
    }
    const QString text = event->text();
    if (text.isEmpty()) {
        // A key with no text, such as a lone modifier, goes to the scroll area.
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // Ctrl+letter arrives here as its control character in text, Ctrl+M as CR; a character
    // Windows-1251 cannot hold sends nothing.
    QStringEncoder encoder("windows-1251");
    const QByteArray bytes = encoder.encode(text);
    if (!encoder.hasError())
        send(bytes);
}
