// The window by keyboard alone: every action has its keys, which work from
// a value being edited; Tab reaches the toolbar; Enter in the dialogs that
// replace the page's values closes them instead.
#include "MainFixture.h"

#include "config/BackupsDialog.h"
#include "config/CompareDialog.h"
#include "config/ConfigGrid.h"
#include "config/ConfigTable.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

class tst_MainKeyboard : public QObject
{
    Q_OBJECT
private slots:
    void actionKeys_data();
    void actionKeys();
    void tabReachesToolbarBeforeGrid();
    void enterClosesReplacingDialogs_data();
    void enterClosesReplacingDialogs();
};

void tst_MainKeyboard::actionKeys_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QKeySequence>("keys");

    QTest::newRow("read F5") << "readAction" << QKeySequence(Qt::Key_F5);
    QTest::newRow("read Ctrl+R") << "readAction" << QKeySequence(Qt::CTRL | Qt::Key_R);
    QTest::newRow("write") << "writeAction" << QKeySequence(Qt::CTRL | Qt::Key_S);
    QTest::newRow("log") << "logAction" << QKeySequence(Qt::CTRL | Qt::Key_L);
    QTest::newRow("firmware") << "firmwareAction" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F);
    QTest::newRow("messages") << "messagesAction" << QKeySequence(Qt::CTRL | Qt::Key_M);
    QTest::newRow("debug log") << "debugLogAction" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L);
    QTest::newRow("load") << "loadAction" << QKeySequence(Qt::CTRL | Qt::Key_O);
    QTest::newRow("save") << "saveAction" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
    QTest::newRow("port") << "portAction" << QKeySequence(Qt::CTRL | Qt::Key_P);
    QTest::newRow("find terminal") << "findAction" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T);
    QTest::newRow("export") << "exportAction" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E);
    QTest::newRow("import") << "importAction" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I);
    QTest::newRow("compare") << "compareAction" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D);
    QTest::newRow("backups") << "backupsAction" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B);
    QTest::newRow("serial provisioning") << "provisionAction" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P);
}

void tst_MainKeyboard::actionKeys()
{
    QFETCH(QString, action);
    QFETCH(QKeySequence, keys);

    MainFixture f;
    f.start();
    // The window is shown and activated first because QTest::qWaitForWindowActive fails the row if
    // it never becomes active, and shortcuts are only matched for the active window.
    f.main->show();
    f.main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.main.get()));
    // updateActions runs before the keys so each action's enabled state is settled; a disabled
    // QAction does not emit triggered, which would make the count below zero.
    f.main->updateActions();
    // Only whether the keys reach the action: what it starts is tested elsewhere.
    QAction &a = f.action(action);
    // Removing every receiver keeps the action's own work from running during the test; the spy is
    // connected afterwards, so it is the only thing that sees the signal.
    QObject::disconnect(&a, &QAction::triggered, nullptr, nullptr);
    QSignalSpy triggered(&a, &QAction::triggered);
    // Typed while a value of the grid is being edited.
    auto *speed = f.part<ConfigGrid>().findChildren<QLineEdit *>().value(0);
    QVERIFY(speed);
    speed->setFocus();
    // QTRY_COMPARE polls, since the focus change can be applied through the event loop rather than
    // at once.
    QTRY_COMPARE(QApplication::focusWidget(), speed);
    QTest::keySequence(speed, keys);
    // Exactly one emission: zero means the focused editor kept the keys for itself.
    QCOMPARE(triggered.size(), 1);
}

// The loop walks once round the focus chain from the page tabs' bar until the chain comes back to
// it, keeping only widgets that Tab would land on: visible, enabled and with TabFocus in their
// policy.
void tst_MainKeyboard::tabReachesToolbarBeforeGrid()
{
    MainFixture f;
    f.start();
    f.main->show();
    f.main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.main.get()));
    // The Tab stops of the window, from the tabs on.
    QList<QWidget *> stops;
    QWidget *w = f.pages().tabBar();
    do {
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            stops << w;
        w = w->nextInFocusChain();
    } while (w != f.pages().tabBar());
    // stopOf looks in every toolbar for the button made for the named action and returns its place
    // among the Tab stops; it returns -1 when no toolbar shows the action or its button is not a
    // Tab stop.
    const auto stopOf = [&](const QString &action) {
        for (auto *bar : f.main->findChildren<QToolBar *>())
            if (QWidget *button = bar->widgetForAction(&f.action(action)))
                return stops.indexOf(button);
        return qsizetype(-1);
    };
    const qsizetype firstValue = stops.indexOf(f.part<ConfigGrid>().findChildren<QLineEdit *>().value(0));
    // Above 0, so at least the tab bar, which starts the list, comes before the first grid value.
    QVERIFY(firstValue > 0);
    // portAction, debugLogAction and findAction have key rows above but are not in this list, so
    // only the listed actions must sit in the toolbar before the grid.
    for (const char *action : { "readAction", "writeAction", "logAction", "firmwareAction", "messagesAction", "loadAction",
             "saveAction", "exportAction", "importAction", "compareAction", "backupsAction", "provisionAction" }) {
        const qsizetype stop = stopOf(QString::fromLatin1(action));
        // The action name is the failure message, so a failing run says which button is out of
        // place.
        QVERIFY2(stop >= 0 && stop < firstValue, action);
    }
}

void tst_MainKeyboard::enterClosesReplacingDialogs_data()
{
    QTest::addColumn<bool>("compare");
    QTest::newRow("compare") << true;
    QTest::newRow("backups") << false;
}

void tst_MainKeyboard::enterClosesReplacingDialogs()
{
    QFETCH(bool, compare);

    // The unique_ptr owns whichever dialog is built and deletes it when the test returns,
    // including an early return from a failed QVERIFY.
    std::unique_ptr<QDialog> dialog;
    bool replaced = false;
    if (compare) {
        // A single difference gives the list one row, so Enter acts on a real item rather than an
        // empty list.
        const ConfigDifference speed { QStringLiteral("Speed"), {}, 90, 110, ConfigTable::cell(ParamId::Speed) };
        auto *d = new CompareDialog(
            QStringLiteral("profile.json"), [=] { return QList<ConfigDifference> { speed }; }, [] { return ConfigResult {}; });
        // replaced turns true only if takeRequested is emitted, which is what taking the file's
        // values would do.
        QObject::connect(d, &CompareDialog::takeRequested, [&] { replaced = true; });
        dialog.reset(d);
    } else {
        // One backup entry gives the tree a row for Enter to land on.
        auto *d = new BackupsDialog({ BackupEntry { QDateTime::currentDateTimeUtc(), "1", "2", "3", "backup.json" } }, {});
        dialog.reset(d);
    }
    dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    auto *list = dialog->findChild<QTreeWidget *>();
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    // Rejected and hidden: the key closed the dialog without accepting it.
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QVERIFY(!dialog->isVisible());
    QVERIFY(!replaced);
    // For the backups dialog the choice also stays None, so nothing is picked for restoring.
    if (auto *backups = qobject_cast<BackupsDialog *>(dialog.get()))
        QCOMPARE(backups->choice(), BackupsDialog::Choice::None);
}

QTEST_MAIN(tst_MainKeyboard)
#include "tst_mainkeyboard.moc"
