/*
 * Each row writes a lock file into the second of two temporary folders and asks PortLock::holder
 * for the port's holder. When the first line of the file carries this test's own PID, the expected
 * answer is this process named as "tst_portlock (PID n)". Wrong files, dead or unreadable PIDs and
 * a missing file must give an empty string.
 */
#include "link/PortLock.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Naming the program that holds a serial port from its lock file.
class tst_PortLock : public QObject
{
    Q_OBJECT

private slots:
    void holder_data();
    void holder();
};

void tst_PortLock::holder_data()
{
    QTest::addColumn<QString>("portName");
    QTest::addColumn<QString>("lockFile"); // empty: none
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("named"); // the holder is this test's process

    const QByteArray self = QByteArray::number(QCoreApplication::applicationPid());
    // Only the number on the first line is used; the name and host lines after it are ignored.
    QTest::newRow("QLockFile's lines") << "ttyUSB7"
                                       << "LCK..ttyUSB7" << self + "\nsomeapp\nhost\n"
                                       << true;
    // A device path is reduced to its last component to form the lock file name.
    QTest::newRow("device path") << "/dev/ttyUSB7"
                                 << "LCK..ttyUSB7" << self + "\n"
                                 << true;
    // A path below /dev/pts keeps its folder, with the slash turned into an underscore.
    QTest::newRow("pseudo-terminal") << "/dev/pts/3"
                                     << "LCK..pts_3" << self + "\n"
                                     << true;
    // Leading spaces before the number are accepted.
    QTest::newRow("UUCP's padded number") << "ttyS0"
                                          << "LCK..ttyS0"
                                          << "      " + self + "\n"
                                          << true;
    QTest::newRow("another port's lock") << "ttyUSB0"
                                         << "LCK..ttyUSB7" << self + "\n"
                                         << false;
    // A PID with no running process gives no name.
    QTest::newRow("process gone") << "ttyUSB7"
                                  << "LCK..ttyUSB7" << QByteArray("2147483646\nold\nhost\n") << false;
    QTest::newRow("not a number") << "ttyUSB7"
                                  << "LCK..ttyUSB7" << QByteArray("taviron\n") << false;
    QTest::newRow("no lock file") << "ttyUSB7"
                                  << "" << QByteArray() << false;
}

void tst_PortLock::holder()
{
    QFETCH(QString, portName);
    QFETCH(QString, lockFile);
    QFETCH(QByteArray, content);
    QFETCH(bool, named);
    // The first folder stays empty, so holder must go on searching into the second one.
    QTemporaryDir empty;
    QTemporaryDir folder;
    QVERIFY(empty.isValid() && folder.isValid());
    if (!lockFile.isEmpty()) {
        QFile f(folder.filePath(lockFile));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    const QString holder = PortLock::holder(portName, { empty.path(), folder.path() });

    // The program part is this test's executable name.
    const QString self = QStringLiteral("tst_portlock (PID %1)").arg(QCoreApplication::applicationPid());
    QCOMPARE(holder, named ? self : QString());
}

QTEST_GUILESS_MAIN(tst_PortLock)
#include "tst_portlock.moc"
