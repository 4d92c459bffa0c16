// Values that an XML 1.0 file cannot hold: kept in the settings file without
// losing a character, and every other value written as it is.
#include "settings/XmlStore.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A file that cannot be opened reads as an empty array.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only when the file opened and every byte was written.
bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Builds a string one UTF-16 unit at a time, so NUL, lone surrogates and noncharacters end up in
// the value exactly as listed.
QString units(std::initializer_list<char16_t> list)
{
    QString s;
    for (char16_t u : list)
        s += QChar(u);
    return s;
}

} // namespace

class tst_StoredText : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void roundTrip_data();
    void roundTrip();
    void escapesWrittenByHand_data();
    void escapesWrittenByHand();
    void utf16File();

private:
    QTemporaryDir m_dir;
    QString m_file;
};

// Removing the file gives every data row an empty start in the directory the test object keeps.
void tst_StoredText::init()
{
    QVERIFY(m_dir.isValid());
    m_file = m_dir.filePath(QStringLiteral("tvConfigC.xml"));
    QFile::remove(m_file);
}

void tst_StoredText::roundTrip_data()
{
    QTest::addColumn<QString>("value");
    // Rows whose expected text ends in escaped="1" need the escaped form, and rows ending in "/>"
    // show that the element closes right after value, with no escaped attribute.
    QTest::addColumn<QByteArray>("inFile"); // the attributes as written
    QString controls;
    // Collects all 32 control characters from U+0000 to U+001F.
    for (char16_t c = 0; c < 0x20; ++c)
        controls += QChar(c);
    QTest::newRow("version with bytes 00 and 01")
        << units({ 'T', 'A', 'V', 0, 1, ' ', '2' }) << QByteArray(R"(value="TAV\u0000\u0001 2" escaped="1")");
    QTest::newRow("every control character")
        << controls
        << QByteArray(
               R"(value="\u0000\u0001\u0002\u0003\u0004\u0005\u0006\u0007\u0008&#9;&#10;\u000B\u000C&#13;\u000E\u000F)"
               R"(\u0010\u0011\u0012\u0013\u0014\u0015\u0016\u0017\u0018\u0019\u001A\u001B\u001C\u001D\u001E\u001F" escaped="1")");
    QTest::newRow("tab, line feed and carriage return stay plain")
        << QStringLiteral("a\tb\nc\r\nd") << QByteArray(R"(value="a&#9;b&#10;c&#13;&#10;d"/>)");
    // When escaped="1" is not written, a backslash is stored as it is; only the escaped form
    // doubles it, as the row at 241 shows.
    QTest::newRow("backslashes stay plain") << QStringLiteral("C:\\msg\\") << QByteArray(R"(value="C:\msg\"/>)");
    // Without escaped="1" the reader does not decode, so text that looks like an escape comes back
    // unchanged.
    QTest::newRow("a plain text that looks escaped") << QStringLiteral("\\u0041") << QByteArray(R"(value="\u0041"/>)");
    QTest::newRow("backslash beside a control character")
        << units({ '\\', 1, '\\', 'u' }) << QByteArray(R"(value="\\\u0001\\u" escaped="1")");
    // U+FFFE and U+FFFF are not allowed in XML 1.0, so they are escaped just like the controls.
    QTest::newRow("noncharacters") << units({ 0xFFFE, 'x', 0xFFFF }) << QByteArray(R"(value="\uFFFEx\uFFFF" escaped="1")");
    QTest::newRow("lone surrogates") << units({ 0xD800, 'x', 0xDC00 }) << QByteArray(R"(value="\uD800x\uDC00" escaped="1")");
    // A valid surrogate pair is written as its four UTF-8 bytes, with no escape.
    QTest::newRow("surrogate pair stays plain") << QStringLiteral("\U0001F600") << QByteArray("value=\"\xF0\x9F\x98\x80\"/>");
    // Markup characters only need the ordinary XML entities and do not switch on the escaped form.
    QTest::newRow("markup characters") << QStringLiteral("<a & \"b\">")
                                       << QByteArray(R"(value="&lt;a &amp; &quot;b&quot;&gt;"/>)");
}

void tst_StoredText::roundTrip()
{
    QFETCH(QString, value);
    QFETCH(QByteArray, inFile);
    XmlStore store(m_file);
    store.open();
    store.writeString(QStringLiteral("Params"), QStringLiteral("ProgrammVersion"), value);
    // A second key next to the escaped one must come out plain and unchanged.
    store.writeString(QStringLiteral("Params"), QStringLiteral("APN"), QStringLiteral("internet"));
    QVERIFY(store.close());

    const QByteArray saved = readAll(m_file);
    QVERIFY2(saved.contains("<ProgrammVersion " + inFile), saved.constData());
    QVERIFY2(saved.contains("<APN value=\"internet\"/>"), saved.constData());

    XmlStore again(m_file);
    // A warning while reading back fails the test, so a file the store wrote must always read
    // cleanly.
    again.onWarning = [](const QString &w) { QFAIL(qPrintable(w)); };
    again.open();
    QCOMPARE(again.readString(QStringLiteral("Params"), QStringLiteral("ProgrammVersion")), value);
    // Read, changed elsewhere and saved again: the value survives the second round.
    again.writeString(QStringLiteral("Setup"), QStringLiteral("Com"), QStringLiteral("COM1"));
    QVERIFY(again.close());
    XmlStore third(m_file);
    third.open();
    QCOMPARE(third.readString(QStringLiteral("Params"), QStringLiteral("ProgrammVersion")), value);
    third.close();
}

void tst_StoredText::escapesWrittenByHand_data()
{
    QTest::addColumn<QByteArray>("attributes");
    QTest::addColumn<QString>("value");
    QTest::newRow("escapes") << QByteArray(R"(value="a\u0000b\u00e9" escaped="1")") << units({ 'a', 0, 'b', 0xE9 });
    // Escapes that are unknown, too short, have bad hex digits or end the value with a lone
    // backslash are kept as literal text, not dropped.
    QTest::newRow("unknown escape kept") << QByteArray(R"(value="a\qb" escaped="1")") << QStringLiteral("a\\qb");
    QTest::newRow("short escape kept") << QByteArray(R"(value="\u12" escaped="1")") << QStringLiteral("\\u12");
    QTest::newRow("bad hex kept") << QByteArray(R"(value="\u12G4" escaped="1")") << QStringLiteral("\\u12G4");
    QTest::newRow("trailing backslash kept") << QByteArray(R"(value="end\" escaped="1")") << QStringLiteral("end\\");
    // Only escaped="1" turns decoding on; with the attribute missing or set to "0", backslashes
    // are read literally.
    QTest::newRow("without the attribute, plain") << QByteArray(R"(value="\u0000")") << QStringLiteral("\\u0000");
    QTest::newRow("other attribute value, plain") << QByteArray(R"(value="\\" escaped="0")") << QStringLiteral("\\\\");
}

void tst_StoredText::escapesWrittenByHand()
{
    QFETCH(QByteArray, attributes);
    QFETCH(QString, value);
    // The file is written directly, as if edited by hand, so the reader meets input that XmlStore
    // itself did not produce.
    QVERIFY(writeAll(m_file, "<?xml version=\"1.0\"?>\n<FORMS><Params><APN " + attributes + "/></Params></FORMS>\n"));
    XmlStore store(m_file);
    store.open();
    QCOMPARE(store.readString(QStringLiteral("Params"), QStringLiteral("APN")), value);
    store.close();
}

void tst_StoredText::utf16File()
{
    // Some editors save as UTF-16; the file is read, not taken for damaged.
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    QVERIFY(writeAll(m_file,
        utf16.encode(
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"
                           "<FORMS><Setup><Com value=\"COM3\"/></Setup><Params><APN value=\"инет\"/></Params></FORMS>\n"))));
    XmlStore store(m_file);
    // A warning fails the test, because an unreadable file would be reported through onWarning and
    // kept as a backup.
    store.onWarning = [](const QString &w) { QFAIL(qPrintable(w)); };
    store.open();
    QCOMPARE(store.readString(QStringLiteral("Setup"), QStringLiteral("Com")), QStringLiteral("COM3"));
    QCOMPARE(store.readString(QStringLiteral("Params"), QStringLiteral("APN")), QStringLiteral("инет"));
    store.close();
}

QTEST_GUILESS_MAIN(tst_StoredText)
#include "tst_storedtext.moc"
