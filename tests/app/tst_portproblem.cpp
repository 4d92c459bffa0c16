// Why a port did not open, named after the real cause, and the start-up's
// question saying it.
#include "MainFixture.h"

#include "app/PortProblem.h"
#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

using PortProblem::Kind;
// Registering Kind as a metatype is what lets addColumn<Kind> and QFETCH(Kind, ...) below compile
// and carry it through the data table.
Q_DECLARE_METATYPE(PortProblem::Kind)

class tst_PortProblem : public QObject
{
    Q_OBJECT
private slots:
    void classify_data();
    void classify();
    void busyPortNamesItsHolder_data();
    void busyPortNamesItsHolder();
    void quitQuestionNamesTheCause_data();
    void quitQuestionNamesTheCause();
    // Last: it leaves Qt's Russian texts installed.
    void systemTextInTheUsersLanguage_data();
    void systemTextInTheUsersLanguage();

private:
    // One temporary folder serves every row of every slot, so a file made by an earlier row is
    // still there for later ones; it is removed when the test object goes.
    QTemporaryDir m_dir;
};

// Each row gives the device's state, the system's text and the expected cause. The file's state
// can outweigh the text: "locked" with "Unknown error" still gives NoPermission. A present file
// with no text at all counts as Busy.
void tst_PortProblem::classify_data()
{
    QTest::addColumn<QString>("device"); // "present", "locked" (no access) or "absent"
    QTest::addColumn<QString>("systemError");
    QTest::addColumn<Kind>("kind");

    // QSerialPort's own words for a lock file held by another program.
    QTest::newRow("lock file of another program") << "present"
                                                  << "Permission error while locking the device" << Kind::Busy;
    // A second exclusive open is reported with this text while the file exists.
    QTest::newRow("exclusive open elsewhere") << "present"
                                              << "Device or resource busy" << Kind::Busy;
    QTest::newRow("no such device") << "absent"
                                    << "No such file or directory" << Kind::Missing;
    // With no text at all, an absent device is still reported as missing.
    QTest::newRow("absent, no text") << "absent"
                                     << "" << Kind::Missing;
    QTest::newRow("permission denied") << "present"
                                       << "Permission denied" << Kind::NoPermission;
    QTest::newRow("no access bits, other text") << "locked"
                                                << "Unknown error" << Kind::NoPermission;
    // A text matching none of the known causes falls to Other, and the explanation quotes it.
    QTest::newRow("anything else: the system's text") << "present"
                                                      << "Input/output error" << Kind::Other;
    QTest::newRow("present, no text") << "present"
                                      << "" << Kind::Busy;
}

void tst_PortProblem::classify()
{
    QFETCH(QString, device);
    QFETCH(QString, systemError);
    QFETCH(Kind, kind);
    // "absent" is never created, so its path stays missing for every row that uses it.
    const QString path = m_dir.filePath(device);
    // Rows share device names, so each file is made only once. The "locked" file loses all its
    // permission bits at that moment.
    if (device != "absent" && !QFile::exists(path)) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        if (device == "locked")
            QVERIFY(f.setPermissions(QFileDevice::Permissions()));
    }
    // A process that can read any file still finds the "locked" file readable, so NoPermission
    // cannot be brought about and the row is skipped rather than failed.
    if (device == "locked" && QFileInfo(path).isReadable())
        QSKIP("the test runs with rights that read any file");
    QCOMPARE(PortProblem::classify(path, systemError), kind);
    // Every explanation names the path. When a system text is given it is quoted verbatim; with an
    // empty text only the path is checked.
    const QString text = PortProblem::explain(path, systemError);
    QVERIFY(text.contains(path));
    if (!systemError.isEmpty())
        QVERIFY2(text.contains(systemError), qPrintable(text));
}

// Both rows must give Busy once a lock file names a holder, whether or not the text mentions
// locking.
void tst_PortProblem::busyPortNamesItsHolder_data()
{
    QTest::addColumn<QString>("systemError");
    QTest::newRow("QSerialPort's lock failure") << "Permission error while locking the device";
    // What a second open in the same process gets.
    QTest::newRow("no cause given") << "Unknown error";
}

void tst_PortProblem::busyPortNamesItsHolder()
{
    QFETCH(QString, systemError);
    const qint64 pid = QCoreApplication::applicationPid();
    // The pid in the name makes the port unique to this run, so parallel runs never read each
    // other's lock files.
    const QString port = QStringLiteral("ttyTAVIRON%1").arg(pid);
    // The temporary folder is one of those QSerialPort keeps its locks in.
    QFile lock(QDir(QDir::tempPath()).filePath(QStringLiteral("LCK..") + port));
    QVERIFY(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(pid) + "\ntst_portproblem\nhost\n");
    lock.close();
    // The guard removes the lock however the slot ends, including when a failed check returns
    // early, so no stale lock stays in the shared temporary folder.
    const auto removeLock = qScopeGuard([&lock] { lock.remove(); });

    QCOMPARE(PortProblem::classify(port, systemError), Kind::Busy);
    const QString text = PortProblem::explain(port, systemError);
    // Only the start is fixed: the sentence naming the holder and its pid. Anything after it is
    // free.
    QVERIFY2(text.startsWith(QStringLiteral("Порт %1 занят: его держит tst_portproblem (PID %2).").arg(port).arg(pid)),
        qPrintable(text));
    // A busy port must not bring up the group advice that the permission case gives; the "no
    // permission" row of quitQuestionNamesTheCause expects exactly that word.
    QVERIFY2(!text.contains(QStringLiteral("dialout")), qPrintable(text));
}

void tst_PortProblem::quitQuestionNamesTheCause_data()
{
    // Each cause of the failed open has a word that the quit question must contain.
    QTest::addColumn<QString>("systemError");
    QTest::addColumn<QString>("says");
    QTest::newRow("missing") << "No such file or directory"
                             << "нет в системе";
    QTest::newRow("busy") << "Permission error while locking the device"
                          << "занят";
    QTest::newRow("no permission") << "Permission denied"
                                   << "dialout";
}

void tst_PortProblem::quitQuestionNamesTheCause()
{
    QFETCH(QString, systemError);
    QFETCH(QString, says);
    // Opening fails with the row's text. The quit question is answered "yes" once, and the setup
    // dialog picks /dev/ttyUSB7, so the question must name that port rather than the stored one.
    MainFixture f;
    f.failOpen = true;
    f.openError = systemError;
    f.quitAnswers = { true };
    f.dialogAnswer = [](Port::Settings &s, int) {
        s.name = QStringLiteral("/dev/ttyUSB7");
        return true;
    };
    f.start();
    // Exactly one quit question is asked for the single failed open.
    QCOMPARE(f.quitProblems.size(), 1);
    QVERIFY2(f.quitProblems[0].contains(says), qPrintable(f.quitProblems[0]));
    QVERIFY(f.quitProblems[0].contains(QStringLiteral("/dev/ttyUSB7")));
    // Answering "yes" to the quit question asks the program to end.
    QVERIFY(f.main->terminateRequested());
}

void tst_PortProblem::systemTextInTheUsersLanguage_data()
{
    // The error is an errno value. qt_error_string turns it into the system's text after the
    // Russian texts are installed, so classify must recognise a cause worded as the user sees it.
    QTest::addColumn<int>("error");
    QTest::addColumn<Kind>("kind");
    QTest::newRow("permission denied") << EACCES << Kind::NoPermission;
    QTest::newRow("busy") << EBUSY << Kind::Busy;
}

void tst_PortProblem::systemTextInTheUsersLanguage()
{
    QFETCH(int, error);
    QFETCH(Kind, kind);
    // Being static, the install runs only for the first row; the second row reuses its result.
    static const bool russian = QtTranslations::install(*qApp, QLocale(QLocale::Russian, QLocale::Russia));
    QVERIFY(russian);
    // The "present" file may already exist from classify; opening it for writing creates it when
    // it is missing, so either way it exists.
    const QString path = m_dir.filePath("present");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QCOMPARE(PortProblem::classify(path, qt_error_string(error)), kind);
}

QTEST_MAIN(tst_PortProblem)
#include "tst_portproblem.moc"
