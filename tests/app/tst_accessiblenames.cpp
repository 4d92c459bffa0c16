// What a screen reader finds in every window: each interactive part says
// what it is, and no two parts of a window say the same; the log and the
// self-test results can be read as text. The main window runs against the
// built-in simulated terminal.
#include "app/MainWindow.h"
#include "app/PortSetupDialog.h"
#include "calibration/AdcCalibrationDialog.h"
#include "config/BackupsDialog.h"
#include "config/CompareDialog.h"
#include "config/ConfigTable.h"
#include "firmware/FirmwareWindow.h"
#include "link/Link.h"
#include "link/QtPump.h"
#include "log/DebugWindow.h"
#include "log/LogView.h"
#include "log/LogWindow.h"
#include "log/MessagesWindow.h"
#include "selftest/MessageBoxOperator.h"
#include "selftest/ResultLine.h"
#include "selftest/TestMemo.h"
#include "selftest/TestPage.h"
#include "settings/XmlStore.h"

#include <QAccessible>
#include <QApplication>
#include <QMessageBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {
// Only these roles are checked for a name; any other role, such as a label, is walked through but
// not counted.
bool interactive(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::ComboBox:
    case QAccessible::List:
    case QAccessible::Table:
    case QAccessible::Tree:
    case QAccessible::PageTab:
    case QAccessible::Slider:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
        return true;
    default:
        return false;
    }
}

struct Findings
{
    QStringList unnamed; // what each unnamed part is
    // A QMap keeps its keys sorted, so repeated() lists the names alphabetically.
    QMap<QString, int> names; // every name given, how often
    int interactive = 0;

    // Lists each name given more than once with its count; for example, names {"OK": 2, "Cancel":
    // 1} yield just "OK (×2)".
    QStringList repeated() const
    {
        QStringList out;
        for (auto it = names.cbegin(); it != names.cend(); ++it)
            if (it.value() > 1)
                out << QStringLiteral("%1 (×%2)").arg(it.key()).arg(it.value());
        return out;
    }
};

// On Linux a combo box's accessible name is its current value, by Qt's
// design; the screen reader names it by the label it is related to, or by a
// name of its own.
QString nameOf(QAccessibleInterface *iface)
{
    if (iface->role() != QAccessible::ComboBox)
        return iface->text(QAccessible::Name).trimmed();
    // A name the widget was given is used as it is, untrimmed, before any label.
    if (auto *w = qobject_cast<QWidget *>(iface->object()); w && !w->accessibleName().isEmpty())
        return w->accessibleName();
    const auto labels = iface->relations(QAccessible::Label);
    // With no label relation the result is empty, and walk lists the box as unnamed.
    return labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name).trimmed();
}

QString describe(QAccessibleInterface *iface)
{
    // Falls back to the role in hex when the part has no QObject. Otherwise a QPushButton with
    // object name "ok" reads QPushButton "ok".
    QString what = QString::number(iface->role(), 16);
    if (QObject *o = iface->object())
        what = QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(o->metaObject()->className()), o->objectName());
    return what;
}

// Walks the accessible tree under iface as a screen reader does: hidden
// parts are not there. The text field inside a spin box or a combo box is
// that box's own: it may share its name.
void walk(QAccessibleInterface *iface, Findings &f, int depth = 0, bool partOfBox = false)
{
    // Invalid or invisible parts end their branch; the depth limit of 40 stops a runaway tree.
    if (!iface || !iface->isValid() || iface->state().invisible || depth > 40)
        return;
    if (interactive(iface->role())) {
        ++f.interactive;
        const QString name = nameOf(iface);
        // An unnamed part is reported even inside a box, but a named one there is not counted, so
        // a spin box's editor sharing the box's name is no repeat.
        if (name.isEmpty())
            f.unnamed << describe(iface);
        else if (!partOfBox)
            ++f.names[name];
    }
    // Only the box's direct children get the flag, because each child recomputes box from its own
    // role for its children.
    const bool box = iface->role() == QAccessible::SpinBox || iface->role() == QAccessible::ComboBox;
    // Items of lists and tables are the data, named by their own text.
    if (iface->role() == QAccessible::List || iface->role() == QAccessible::Table || iface->role() == QAccessible::Tree)
        return;
    for (int i = 0; i < iface->childCount(); ++i)
        walk(iface->child(i), f, depth + 1, box);
}

Findings inspect(QWidget *window)
{
    Findings f;
    walk(QAccessible::queryAccessibleInterface(window), f);
    return f;
}

void runFor(int ms)
{
    // qWait keeps processing events, so shown windows and switched pages can lay out before the
    // walk.
    QTest::qWait(ms);
}
} // namespace

// A single main window, built once in initTestCase, serves every test function and every data row
// in turn.
class tst_AccessibleNames : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyWindowNamesItsParts_data();
    void everyWindowNamesItsParts();
    void relayQuestionNamesItsButtons();
    void logAndResultsReadAsText();
    void lampsSayWhatTheyShow();

private:
    QWidget *window(const QString &name);

    QTemporaryDir m_dir;
    std::unique_ptr<QtPump> m_pump;
    std::unique_ptr<Link> m_link;
    std::unique_ptr<XmlStore> m_xml;
    std::unique_ptr<MainWindow> m_main;
};

void tst_AccessibleNames::initTestCase()
{
    // Created in this order because each object takes the one before it by reference.
    m_pump = std::make_unique<QtPump>();
    m_link = std::make_unique<Link>(*m_pump);
    m_xml = std::make_unique<XmlStore>(m_dir.filePath(QStringLiteral("tvConfigC.xml")));
    m_main = std::make_unique<MainWindow>(*m_link, *m_xml);
    m_main->setPortOverride(QStringLiteral("sim"));
    // Accepting the setup dialog and the quit box keeps start-up from blocking on a question.
    m_main->hooks().setupDialog = [](Port::Settings &, const QString &) { return true; };
    m_main->hooks().askQuit = [](const QString &) { return true; };
    m_main->start();
    // Creates the separate windows that window() later finds by type.
    m_main->createWindows();
    // Start-up must not have asked to end the program.
    QVERIFY(!m_main->terminateRequested());
    m_main->show();
    // The window must be on screen before its accessible tree is walked.
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
    m_main->connectToTerminal();
}

void tst_AccessibleNames::cleanupTestCase()
{
    // Closed before it is destroyed, ahead of the link, pump and store it refers to.
    m_main->close();
    m_main.reset();
}

QWidget *tst_AccessibleNames::window(const QString &name)
{
    // "pageN" selects tab N, for example "page3" selects index 3, and the main window itself is
    // walked; 300 ms lets the page switch settle.
    if (name.startsWith(QStringLiteral("page"))) {
        auto *pages = m_main->findChild<QTabWidget *>(QStringLiteral("pages"));
        pages->setCurrentIndex(name.mid(4).toInt());
        runFor(300);
        return m_main.get();
    }
    QWidget *w = nullptr;
    if (name == QStringLiteral("log"))
        w = m_main->findChild<LogWindow *>();
    else if (name == QStringLiteral("messages"))
        w = m_main->findChild<MessagesWindow *>();
    else if (name == QStringLiteral("debug"))
        w = m_main->findChild<DebugWindow *>();
    else if (name == QStringLiteral("firmware"))
        w = m_main->findChild<FirmwareWindow *>();
    else if (name == QStringLiteral("adc"))
        w = m_main->findChild<AdcCalibrationDialog *>();
    else if (name == QStringLiteral("setup"))
        w = new PortSetupDialog(Port::Settings {}, QStringLiteral("Порт занят"), m_main.get());
    else if (name == QStringLiteral("compare")) {
        // A single difference gives the compare dialog a row to show; its second callback returns
        // an empty result.
        const ConfigDifference speed { QStringLiteral("Speed"), {}, 90, 110, ConfigTable::cell(ParamId::Speed) };
        w = new CompareDialog(
            QStringLiteral("profile.json"), [=] { return QList<ConfigDifference> { speed }; }, [] { return ConfigResult {}; },
            m_main.get());
    } else if (name == QStringLiteral("backups"))
        w = new BackupsDialog({ BackupEntry { QDateTime::currentDateTimeUtc(), "1", "2", "3", "b.json" } }, {}, m_main.get());
    if (w) {
        w->show();
        runFor(100);
    }
    return w;
}

void tst_AccessibleNames::everyWindowNamesItsParts_data()
{
    QTest::addColumn<QString>("name");
    // Five page rows, indices 0 to 4, and then one row for each separate window or dialog.
    for (const char *name : { "page0", "page1", "page2", "page3", "page4", "log", "messages", "debug", "firmware", "adc", "setup",
             "compare", "backups" })
        QTest::newRow(name) << QString::fromLatin1(name);
}

void tst_AccessibleNames::everyWindowNamesItsParts()
{
    QFETCH(QString, name);
    QWidget *shown = window(name);
    QVERIFY(shown);
    const Findings f = inspect(shown);
    // At least one interactive part is required, so a walk that found nothing cannot pass.
    QVERIFY(f.interactive > 0);
    qInfo("%s: %d interactive parts", qPrintable(name), f.interactive);
    QVERIFY2(f.unnamed.isEmpty(),
        qPrintable(QStringLiteral("%1 unnamed of %2: %3")
                       .arg(f.unnamed.size())
                       .arg(f.interactive)
                       .arg(f.unnamed.join(QStringLiteral(", ")))));
    // A name given to two interactive parts of the same window fails the row.
    QVERIFY2(f.repeated().isEmpty(), qPrintable(f.repeated().join(QStringLiteral(", "))));
    // Only what this row showed is hidden; the main window stays up for the next rows.
    if (shown != m_main.get())
        shown->hide();
}

void tst_AccessibleNames::relayQuestionNamesItsButtons()
{
    MessageBoxOperator op(m_main.get());
    Findings f;
    // The timer fires inside the modal box's own event loop. It walks the box and closes it, which
    // lets AskOperator return. If no box is up, f stays empty and the checks below fail.
    QTimer::singleShot(100, this, [&] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box)
            return;
        f = inspect(box);
        box->close();
    });
    // Blocks until the timer closes the question box.
    op.AskOperator(QStringLiteral("Оба реле включились?"), QStringLiteral("Режим \"Тестирование реле\""), 0x24);
    QVERIFY(f.interactive > 0);
    QVERIFY2(f.unnamed.isEmpty(), qPrintable(f.unnamed.join(QStringLiteral(", "))));
}

void tst_AccessibleNames::logAndResultsReadAsText()
{
    auto *log = m_main->findChild<LogWindow *>();
    log->log()->appendLine(QStringLiteral("Старт 3.4.17"));
    log->log()->appendLine(QStringLiteral("GSM: регистрация"));
    auto *testPage = m_main->findChild<TestPage *>();
    testPage->memo()->appendLine(ResultLine(QStringLiteral("[Реле] Тест пройден!")));
    // Each view needs a name and a text interface, and its whole text, from 0 to characterCount,
    // must contain the line just appended to it.
    for (QWidget *view : std::initializer_list<QWidget *> { log->log(), testPage->memo() }) {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(view);
        QVERIFY(iface);
        QVERIFY2(!iface->text(QAccessible::Name).isEmpty(), view->metaObject()->className());
        QAccessibleTextInterface *text = iface->textInterface();
        QVERIFY2(text, view->metaObject()->className());
        const QString all = text->text(0, text->characterCount());
        QVERIFY2(all.contains(view == log->log() ? QStringLiteral("GSM: регистрация") : QStringLiteral("[Реле] Тест пройден!")),
            qPrintable(all));
    }
}

void tst_AccessibleNames::lampsSayWhatTheyShow()
{
    // The lamps are found by object name and checked here directly, rather than through walk; each
    // needs both an accessible name and a tooltip.
    for (const char *lamp : { "portLamp", "transmitLamp", "receiveLamp" }) {
        auto *w = m_main->findChild<QWidget *>(QString::fromLatin1(lamp));
        QVERIFY2(w, lamp);
        QVERIFY2(!w->accessibleName().isEmpty(), lamp);
        QVERIFY2(!w->toolTip().isEmpty(), lamp);
    }
}

QTEST_MAIN(tst_AccessibleNames)
#include "tst_accessiblenames.moc"
