/*
 * Checks the messages window and the debug window offscreen. The messages window turns a
 * MessageCatalogue loaded from text into a three-column list, clears and refills it on each
 * fillList, and opens at a fixed size centred on the rectangle its callback returns. The debug
 * window is checked for its title, size and text.
 */
#include "OffscreenScreens.h"
#include "log/DebugWindow.h"
#include "log/MessageCatalogue.h"
#include "log/MessagesWindow.h"

#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>

namespace {
// Flattens each top-level row into "index|name|value", so a whole list can be compared against one
// QStringList.
QStringList rows(const QTreeWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = list->topLevelItem(i);
        out << QStringList { item->text(0), item->text(1), item->text(2) }.join(QLatin1Char('|'));
    }
    return out;
}
} // namespace

class tst_MessagesWindow : public QObject
{
    Q_OBJECT
private slots:
    void listsTheCatalogue();
    void emptyCatalogue();
    void centredOnMainWindow();
    void debugWindow();
};

void tst_MessagesWindow::listsTheCatalogue()
{
    MessageCatalogue messages;
    // Four lines go in: M_BARE has an empty comment, and the #define line is no entry, so the list
    // gets three rows.
    messages.loadText("M_ON, // Включение\nM_BARE, //\n#define X 1\nM_OFF = 9, // Выключение\n");
    MessagesWindow form(messages, {});
    QCOMPARE(form.windowTitle(), QString("Возможные сообщения от терминала"));
    QTreeWidget *list = form.findChild<QTreeWidget *>("messageList");
    QCOMPARE(list->headerItem()->text(0), QString("Индекс"));
    QCOMPARE(list->headerItem()->text(1), QString("Параметр"));
    QCOMPARE(list->headerItem()->text(2), QString("Значение"));
    // The index is the row position, not the value in the text: M_OFF = 9 still comes out as 2.
    // M_BARE, whose comment is empty, shows its own name as its value.
    const QStringList expected { "0|M_ON|Включение", "1|M_BARE|M_BARE", "2|M_OFF|Выключение" };
    form.fillList();
    QCOMPARE(rows(list), expected);
    // Every opening rebuilds the list rather than adding to it.
    form.fillList();
    QCOMPARE(rows(list), expected);
}

void tst_MessagesWindow::emptyCatalogue()
{
    MessageCatalogue messages;
    MessagesWindow form(messages, {});
    form.fillList();
    QCOMPARE(form.findChild<QTreeWidget *>("messageList")->topLevelItemCount(), 0);
}

void tst_MessagesWindow::centredOnMainWindow()
{
    MessageCatalogue messages;
    // The window's frame must centre on this rectangle's centre, which QRect puts at (556, 532):
    // (100 + 1012) / 2 and (40 + 1025) / 2.
    const QRect main(100, 40, 913, 986);
    MessagesWindow form(messages, [&] { return main; });
    QCOMPARE(form.size(), QSize(694, 707));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.frameGeometry().center(), main.center());
}

void tst_MessagesWindow::debugWindow()
{
    DebugWindow form;
    QCOMPARE(form.windowTitle(), QString("Отладочный лог"));
    QCOMPARE(form.size(), QSize(645, 460));
    QCOMPARE(form.findChild<QPlainTextEdit *>("debugText")->toPlainText(), QString("dbgLog"));
}

// A screen that holds the window centred on the main window.
TAVIRON_TEST_MAIN_ON_SCREENS(tst_MessagesWindow, QRect(0, 0, 1920, 1200))
#include "tst_messageswindow.moc"
