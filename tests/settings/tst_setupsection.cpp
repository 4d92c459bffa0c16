// The "Setup" section as both programs read it: the port, its speed and the
// message header's prefix, with the defaults of a missing or partial file,
// and what an opened port leaves behind in it.
#include "link/PortCatalog.h"
#include "settings/SetupSection.h"
#include "settings/XmlStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Each test function starts with no settings file, and the helpers reach the file only through
// separate XmlStore objects, so what the code under test wrote is checked on disk and not in a
// shared store.
class tst_SetupSection : public QObject
{
    Q_OBJECT

private slots:
    // QTemporaryDir lives as long as the test object, so a file from one test function or data row
    // would be seen by the next one; removing it here gives every row an empty start.
    void init();
    void missingFileGivesDefaultsAndStaysMissing();
    void storedValues_data();
    void storedValues();
    void openedPortIsStored_data();
    void openedPortIsStored();

private:
    // Writes one key of the "Setup" section in its own open and close, so the value is on disk
    // before SetupSection reads it; the close must report success.
    void store(const QString &key, const QString &value);
    // The "<absent>" default tells a key that is missing from the file apart from a key stored
    // with an empty value.
    QString stored(const QString &key);

    QTemporaryDir m_dir;
    QString m_file;
};

void tst_SetupSection::init()
{
    QVERIFY(m_dir.isValid());
    m_file = m_dir.filePath(QStringLiteral("tvConfigC.xml"));
    QFile::remove(m_file);
}

void tst_SetupSection::store(const QString &key, const QString &value)
{
    XmlStore xml(m_file);
    xml.open();
    xml.writeString(QStringLiteral("Setup"), key, value);
    QVERIFY(xml.close());
}

QString tst_SetupSection::stored(const QString &key)
{
    XmlStore xml(m_file);
    xml.open();
    const QString value = xml.readString(QStringLiteral("Setup"), key, QStringLiteral("<absent>"));
    xml.close();
    return value;
}

void tst_SetupSection::missingFileGivesDefaultsAndStaysMissing()
{
    const SetupSection s = SetupSection::load(m_file);
    QCOMPARE(s.port, PortCatalog::defaultPortName());
    QCOMPARE(s.baudRate, 9600);
    QCOMPARE(s.messagesPath, QString());
    QVERIFY(!QFile::exists(m_file));
}

void tst_SetupSection::storedValues_data()
{
    // A row leaves a key out of the file by giving an empty string here, which is how the rows
    // reach the defaults for a partial file.
    QTest::addColumn<QString>("com"); // empty: not stored
    QTest::addColumn<QString>("baudRate"); // empty: not stored
    QTest::addColumn<QString>("messagesPath");
    QTest::addColumn<QString>("port");
    QTest::addColumn<int>("rate");

    // The fallback port name is taken at run time, so the "no port stored" row holds whatever
    // PortCatalog picks on the machine.
    const QString fallback = PortCatalog::defaultPortName();
    QTest::newRow("all stored") << "COM3"
                                << "115200"
                                << "C:\\msg\\"
                                << "COM3" << 115200;
    QTest::newRow("no port stored") << ""
                                    << "57600"
                                    << "" << fallback << 57600;
    QTest::newRow("speed not stored") << "ttyUSB1"
                                      << ""
                                      << ""
                                      << "ttyUSB1" << 9600;
    // Zero, a speed missing from the table and text that is not a number all give 9600, the same
    // speed as no stored value at all.
    QTest::newRow("zero means 9600") << "ttyUSB1"
                                     << "0"
                                     << ""
                                     << "ttyUSB1" << 9600;
    QTest::newRow("speed not in the table") << "ttyUSB1"
                                            << "12345"
                                            << ""
                                            << "ttyUSB1" << 9600;
    QTest::newRow("speed not a number") << "ttyUSB1"
                                        << "abc"
                                        << ""
                                        << "ttyUSB1" << 9600;
    // The two edge rows expect 110 and 256000 to come back as stored, so both are accepted speeds
    // and not replaced by 9600.
    QTest::newRow("lowest speed") << "sim"
                                  << "110"
                                  << ""
                                  << "sim" << 110;
    QTest::newRow("highest speed") << "sim"
                                   << "256000"
                                   << ""
                                   << "sim" << 256000;
}

void tst_SetupSection::storedValues()
{
    QFETCH(QString, com);
    QFETCH(QString, baudRate);
    QFETCH(QString, messagesPath);
    QFETCH(QString, port);
    QFETCH(int, rate);
    // Each key is stored by its own store() call, so the file is opened, rewritten and closed once
    // per key.
    if (!com.isEmpty())
        store(QStringLiteral("Com"), com);
    if (!baudRate.isEmpty())
        store(QStringLiteral("BaudRate"), baudRate);
    if (!messagesPath.isEmpty())
        store(QStringLiteral("MessagesPath"), messagesPath);

    // The window reads from the store it holds open, the tool from the file:
    // both see the same.
    XmlStore xml(m_file);
    // SetupSection is read twice, once from a store held open and once from the path, and both
    // results must match the row.
    xml.open();
    const SetupSection fromStore = SetupSection::read(xml);
    xml.close();
    const SetupSection fromFile = SetupSection::load(m_file);
    // Looping over both results runs the same three comparisons on each, so a difference between
    // read() and load() fails the row.
    for (const SetupSection &s : { fromStore, fromFile }) {
        QCOMPARE(s.port, port);
        QCOMPARE(s.baudRate, rate);
        QCOMPARE(s.messagesPath, messagesPath);
    }
}

void tst_SetupSection::openedPortIsStored_data()
{
    // "opened" is the speed the port was opened with, and "baudRate" is the text the row expects
    // under BaudRate after writePort.
    QTest::addColumn<int>("opened");
    QTest::addColumn<QString>("baudRate");
    QTest::newRow("speed of the table") << 38400 << "38400";
    // 12345 is a speed the "speed not in the table" row shows is not accepted, so writePort leaves
    // the 19200 stored beforehand.
    QTest::newRow("custom speed keeps the stored one") << 12345 << "19200";
}

void tst_SetupSection::openedPortIsStored()
{
    QFETCH(int, opened);
    QFETCH(QString, baudRate);
    // BaudRate is stored first so the custom-speed row can show that the old value is kept.
    store(QStringLiteral("BaudRate"), QStringLiteral("19200"));
    Port::Settings settings;
    settings.name = QStringLiteral("ttyUSB2");
    settings.baudRate = opened;
    // Parity is set to something other than the default, so its absence from the file shows
    // writePort does not store it.
    settings.parity = QSerialPort::EvenParity;
    XmlStore xml(m_file);
    xml.open();
    SetupSection::writePort(xml, settings);
    QVERIFY(xml.close());
    QCOMPARE(stored(QStringLiteral("Com")), QStringLiteral("ttyUSB2"));
    QCOMPARE(stored(QStringLiteral("BaudRate")), baudRate);
    // The rest of the port's settings hold for one run only.
    QCOMPARE(stored(QStringLiteral("Parity")), QStringLiteral("<absent>"));
}

QTEST_GUILESS_MAIN(tst_SetupSection)
#include "tst_setupsection.moc"
