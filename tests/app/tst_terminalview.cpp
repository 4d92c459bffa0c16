// The pass-through terminal view: what it shows of the bytes it gets, its
// scrollback, and what it sends for the user's keys.
#include "ScriptedPort.h"
#include "VirtualPump.h"
#include "app/TerminalView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {
// A fixed 50-row screen with wrapping, shared by the row-count and scrollback tests.
TerminalView::Options navigationOptions()
{
    TerminalView::Options o;
    o.rows = 50;
    o.wrap = true;
    return o;
}

// Blank screen rows are dropped, so expectations list only the rows that carry text.
QStringList nonEmpty(const QStringList &lines)
{
    QStringList out;
    for (const QString &l : lines) {
        if (!l.isEmpty())
            out << l;
    }
    return out;
}
} // namespace

class tst_TerminalView : public QObject
{
    Q_OBJECT
private slots:
    void showsText_data();
    void showsText();
    void longLines_data();
    void longLines();
    void navigationKeepsFiftyRows();
    void hintUntilFirstBytes();
    void controlKeysGoToTheTerminal_data();
    void controlKeysGoToTheTerminal();
    void scrollbackKeepsTheNewest5000Lines();
    void keysAndPaste_data();
    void keysAndPaste();
    void copiesTheSelection();
};

void tst_TerminalView::showsText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    // CR CR LF after the echo does not make an empty row: "AT" and "OK" follow each other.
    QTest::newRow("modem answer") << QByteArray("AT\r\r\nOK\r\n") << QStringList { "AT", "OK" };
    QTest::newRow("windows-1251") << QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2\r\n") << QStringList { "Привет" };
    // ESC[1;1H moves the cursor to the first row and column, so the X overwrites the A.
    QTest::newRow("cursor addressing") << QByteArray("ABC\x1b[1;1HX") << QStringList { "XBC" };
    // ESC[2J clears the screen and ESC[H sends the cursor home, so "old" is gone.
    QTest::newRow("clear screen") << QByteArray("old\r\n\x1b[2J\x1b[Hnew") << QStringList { "new" };
    QTest::newRow("colours are ignored") << QByteArray("\x1b[31mred\x1b[0m") << QStringList { "red" };
}

void tst_TerminalView::showsText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    TerminalView view({});
    view.resize(700, 400);
    // Each portBytes call is reported once, with exactly the bytes it was given.
    QSignalSpy shown(&view, &TerminalView::bytesShown);
    view.portBytes(bytes);
    QCOMPARE(nonEmpty(view.lines()), lines);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0][0].toByteArray(), bytes);
}

void tst_TerminalView::longLines_data()
{
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<QStringList>("lines");
    const QString digits = QStringLiteral("0123456789").repeated(8);
    // 85 characters on an 80-column screen: wrapping gives the 80 digits, then "ABCDE" on the next
    // row.
    QTest::newRow("wrapped") << true << QStringList { digits, QStringLiteral("ABCDE") };
    // Without wrapping every character past the edge lands in the last column.
    QTest::newRow("not wrapped") << false << QStringList { digits.left(79) + QLatin1Char('E') };
}

void tst_TerminalView::longLines()
{
    QFETCH(bool, wrap);
    QFETCH(QStringList, lines);
    TerminalView::Options o;
    o.rows = 10;
    o.wrap = wrap;
    TerminalView view(o);
    view.portBytes(QByteArray("0123456789").repeated(8) + "ABCDE");
    QCOMPARE(nonEmpty(view.lines()), lines);
}

void tst_TerminalView::navigationKeepsFiftyRows()
{
    TerminalView view(navigationOptions());
    view.resize(600, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Even at 200 px tall, the navigation view keeps 50 rows and 80 columns.
    QCOMPARE(view.rows(), 50);
    QCOMPARE(view.columns(), 80);
    // The modem view follows its height instead.
    TerminalView modem({});
    modem.resize(600, 200);
    modem.show();
    QVERIFY(QTest::qWaitForWindowExposed(&modem));
    const int small = modem.rows();
    modem.resize(600, 500);
    // QTRY_VERIFY retries because the new height reaches the view through events.
    QTRY_VERIFY(modem.rows() > small);
}

void tst_TerminalView::scrollbackKeepsTheNewest5000Lines()
{
    TerminalView view(navigationOptions());
    QByteArray bytes;
    for (int i = 1; i <= 6000; ++i)
        bytes += "$GPGGA," + QByteArray::number(i) + "\r\n";
    view.portBytes(bytes);
    // 6000 lines arrive and only the newest 5000 stay in the scrollback.
    QCOMPARE(view.scrollbackLines(), 5000);
    const QStringList lines = view.lines();
    // 6000 lines and the empty line under the cursor: 50 on the screen.
    QCOMPARE(lines.first(), QStringLiteral("$GPGGA,952"));
    QCOMPARE(lines.at(lines.size() - 2), QStringLiteral("$GPGGA,6000"));
}

void tst_TerminalView::keysAndPaste_data()
{
    QTest::addColumn<bool>("attached");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QByteArray>("written");
    // "at", then CR for Return, \b for Backspace and ESC[A for Up, then the paste with its newline
    // sent as CR.
    QTest::newRow("attached") << true << "AT+CSQ\n" << QByteArray("at\r\b\x1b[AAT+CSQ\r");
    QTest::newRow("cyrillic pasted as windows-1251") << true << "Да" << QByteArray("at\r\b\x1b[A\xc4\xe0");
    // Text that windows-1251 cannot encode is not sent at all; the keys typed before it still are.
    QTest::newRow("unencodable paste refused") << true << "日本" << QByteArray("at\r\b\x1b[A");
    // Until the view is attached as the port's sink, none of its keys or pastes reach the port.
    QTest::newRow("not attached") << false << "AT" << QByteArray();
}

void tst_TerminalView::keysAndPaste()
{
    QFETCH(bool, attached);
    QFETCH(QString, clipboard);
    QFETCH(QByteArray, written);
    VirtualPump pump;
    ScriptedPort port(pump);
    port.open();
    TerminalView view({});
    view.setPort(&port);
    if (attached)
        port.attachSink(&view);
    QTest::keyClicks(&view, QStringLiteral("at"));
    QTest::keyClick(&view, Qt::Key_Return);
    QTest::keyClick(&view, Qt::Key_Backspace);
    QTest::keyClick(&view, Qt::Key_Up);
    QApplication::clipboard()->setText(clipboard);
    QTest::keyClick(&view, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(port.written.join(), written);
}

void tst_TerminalView::copiesTheSelection()
{
    TerminalView view({});
    view.resize(700, 400);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.portBytes("first line\r\nsecond line\r\n");
    const QFontMetrics fm(view.font());
    // The width of M is taken as one cell. Adding 1 puts the point inside column 6 (counted from
    // 0), which is the "l" of "line" after "first ".
    const int cw = fm.horizontalAdvance(QLatin1Char('M'));
    const int lh = fm.height();
    // From column 6 of the first line to column 6 of the second.
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, QPoint(6 * cw + 1, lh / 2));
    // The move carries the left button as held, so the view takes it as a drag. It ends at column
    // 6 of the second row, right after "second".
    QMouseEvent move(QEvent::MouseMove, QPointF(6 * cw + 1, lh + lh / 2),
        view.viewport()->mapToGlobal(QPointF(6 * cw + 1, lh + lh / 2)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &move);
    QCOMPARE(view.selectedText(), QStringLiteral("line\nsecond"));
    QApplication::clipboard()->clear();
    // Ctrl+Shift+C copies the selection; the clipboard was emptied first so the copy is what is
    // found.
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("line\nsecond"));
}

// Counts the pixels of the view that are not black.
int litPixels(TerminalView &view)
{
    // grab() renders the view into an image even though it was never shown.
    const QImage image = view.grab().toImage();
    int lit = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            lit += image.pixelColor(x, y) != Qt::black ? 1 : 0;
    return lit;
}

void tst_TerminalView::hintUntilFirstBytes()
{
    TerminalView view({});
    view.resize(400, 300);
    // The scroll bars are hidden so that only the text area's pixels are counted.
    view.verticalScrollBar()->hide();
    view.horizontalScrollBar()->hide();
    const int blank = litPixels(view);
    view.setHint(QStringLiteral("Здесь будет текст модема"));
    QVERIFY(view.hintShown());
    // Not plain black: the hint is drawn.
    QVERIFY2(litPixels(view) > blank + 50, qPrintable(QString::number(litPixels(view))));
    QCOMPARE(view.accessibleDescription(), QStringLiteral("Здесь будет текст модема"));
    // Empty bytes leave the hint in place; only real text removes it, together with its accessible
    // description.
    view.portBytes(QByteArray());
    QVERIFY(view.hintShown());
    view.portBytes("OK\r\n");
    QVERIFY(!view.hintShown());
    QVERIFY(view.accessibleDescription().isEmpty());
    QCOMPARE(nonEmpty(view.lines()), QStringList { "OK" });
}

void tst_TerminalView::controlKeysGoToTheTerminal_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<bool>("toTerminal"); // false: the window's action takes them

    // Control keys go to the terminal as bytes instead of being taken as window shortcuts.
    QTest::newRow("Ctrl+M is CR") << QKeySequence(Qt::CTRL | Qt::Key_M) << true;
    QTest::newRow("Ctrl+L") << QKeySequence(Qt::CTRL | Qt::Key_L) << true;
    QTest::newRow("F5") << QKeySequence(Qt::Key_F5) << true;
    QTest::newRow("Ctrl+Shift+H stays the window's") << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H) << false;
}

void tst_TerminalView::controlKeysGoToTheTerminal()
{
    QFETCH(QKeySequence, keys);
    QFETCH(bool, toTerminal);

    VirtualPump pump;
    ScriptedPort port(pump);
    port.open();
    QWidget window;
    auto *view = new TerminalView({}, &window);
    view->setPort(&port);
    port.attachSink(view);
    // A window action on the same keys, as the main window has.
    QAction action(&window);
    action.setShortcut(keys);
    window.addAction(&action);
    QSignalSpy triggered(&action, &QAction::triggered);
    window.show();
    window.activateWindow();
    // Shortcuts fire only in an active window, so the test waits for it before sending keys.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    view->setFocus();
    QTest::keySequence(view, keys);
    // What the platform makes of the key (Ctrl+L is 0x0C on X11) is its own
    // business; here: the key reached the terminal, and only the terminal.
    QCOMPARE(!port.written.isEmpty(), toTerminal);
    // The action fires exactly once when the keys are not the terminal's, and never when they are.
    QCOMPARE(triggered.size(), toTerminal ? 0 : 1);
}

QTEST_MAIN(tst_TerminalView)
#include "tst_terminalview.moc"
