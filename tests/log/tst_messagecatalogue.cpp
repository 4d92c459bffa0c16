/*
 * Qt Test cases, run without a GUI, for MessageHeader::isMessageLine and MessageCatalogue.
 * isMessageLine decides whether one line qualifies. loadText turns raw bytes into entries numbered
 * by position among the qualifying lines, whatever values the enum gives. loadMessages reads
 * "messages.h" from a folder prefix, and errorString, problem and path report what was tried. The
 * helpers write files and turn a catalogue into "index:name=text" strings, so a whole catalogue
 * compares in one step.
 */
#include "link/MessageHeader.h"
#include "log/MessageCatalogue.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

namespace {
QByteArray cp1251(const QString &text)
{
    // Builds header bytes in windows-1251, so the loader's handling of that encoding is tested.
    return QStringEncoder("windows-1251").encode(text);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // Returns true only when the file opens and every byte is written.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// "index:name=text" for every entry, in array order.
QStringList entries(const MessageCatalogue &c)
{
    QStringList out;
    for (const MessageEntry &m : c.MessageStrings)
        out << QStringLiteral("%1:%2=%3").arg(m.Index).arg(m.Name, m.Text);
    return out;
}
} // namespace

class tst_MessageCatalogue : public QObject
{
    Q_OBJECT
private slots:
    void grammar_data();
    void grammar();
    void numberingByPosition_data();
    void numberingByPosition();
    void encodings_data();
    void encodings();
    void loadFromFolder();
    void missingFile();
    void unreadableFileKeepsCatalogue();
    void problemNamesTheFile_data();
    void problemNamesTheFile();
};

// The rows expect these rules. A line qualifies when some "//" follows an ASCII word of letters,
// digits or underscores, optionally with a comma and at most one blank in between. A blank is a
// space, tab or form feed, but not a vertical tab. The name is the first such word on the line.
// The text is everything after the first "//", with blanks and control characters trimmed. An
// empty text falls back to the name.
void tst_MessageCatalogue::grammar_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("qualifies");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");

    QTest::newRow("comma and one blank") << "MSG_START, // Старт терминала" << true << "MSG_START"
                                         << "Старт терминала";
    QTest::newRow("comma and two blanks") << "MSG_START,  // Старт" << false << ""
                                          << "";
    QTest::newRow("two blanks, later word before slashes") << "MSG_START,  // see x// y" << true << "MSG_START"
                                                           << "see x// y";
    QTest::newRow("no blank, no comma") << "MSG_A//Текст" << true << "MSG_A"
                                        << "Текст";
    QTest::newRow("empty comment") << "MSG_EMPTY,//" << true << "MSG_EMPTY"
                                   << "MSG_EMPTY";
    QTest::newRow("only a tab in the comment") << "MSG_TAB,\t//\t" << true << "MSG_TAB"
                                               << "MSG_TAB";
    QTest::newRow("identifier then slashes and blanks") << "\tMSG_BLANK //   " << true << "MSG_BLANK"
                                                        << "MSG_BLANK";
    QTest::newRow("explicit value") << "MSG_SEVEN = 7, // Семь" << true << "MSG_SEVEN"
                                    << "Семь";
    QTest::newRow("preprocessor with comment") << "#define MAX_LEN 10 // предел" << true << "define"
                                               << "предел";
    QTest::newRow("preprocessor without comment") << "#define MAX_LEN 10" << false << ""
                                                  << "";
    QTest::newRow("comment holding slashes") << "MSG_URL, // http://host//path" << true << "MSG_URL"
                                             << "http://host//path";
    QTest::newRow("comment-only line") << "// Сообщения терминала" << false << ""
                                       << "";
    QTest::newRow("comment-only, word before second slashes") << "// note // more" << true << "note"
                                                              << "note // more";
    QTest::newRow("Cyrillic word before slashes") << "СООБЩЕНИЕ, // текст" << false << ""
                                                  << "";
    QTest::newRow("digit before slashes") << "{ 0x10, // hex" << true << "0x10"
                                          << "hex";
    QTest::newRow("vertical tab is no blank") << "MSG_VT,\v// text" << false << ""
                                              << "";
    QTest::newRow("form feed is a blank") << "MSG_FF,\f// text" << true << "MSG_FF"
                                          << "text";
    QTest::newRow("control characters trimmed") << "MSG_CTRL, //\x01 text \x02" << true << "MSG_CTRL"
                                                << "text";
    QTest::newRow("brace") << "{" << false << ""
                           << "";
    QTest::newRow("blank line") << "" << false << ""
                                << "";
}

// Each line is checked on its own and also loaded, and a qualifying line must become entry 0.
void tst_MessageCatalogue::grammar()
{
    QFETCH(QString, line);
    QFETCH(bool, qualifies);
    QFETCH(QString, name);
    QFETCH(QString, text);

    QCOMPARE(MessageHeader::isMessageLine(line), qualifies);
    MessageCatalogue c;
    c.loadText(line.toUtf8());
    QCOMPARE(c.MessageCount, qualifies ? 1 : 0);
    QCOMPARE(c.MessageStrings.size(), c.MessageCount);
    if (qualifies)
        QCOMPARE(c.MessageStrings.at(0), (MessageEntry { 0, name, text }));
}

// An index counts qualifying lines, so "M_ZERO = 5" still gets 0. The two-blank M_SKIP is dropped
// without using a number, which makes M_TWO index 2. CR, LF and CR LF each end a line, and the
// last line needs no line end.
void tst_MessageCatalogue::numberingByPosition_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("enum with noise") << QByteArray(
        "#ifndef MESSAGES_H\n#define MESSAGES_H\n// Messages\nenum {\n"
        "  M_ZERO = 5, // zero\n\n  M_ONE, // one\n  M_SKIP,  // two blanks\n  M_TWO, // two\n};\n#endif\n")
                                     << QStringList { "0:M_ZERO=zero", "1:M_ONE=one", "2:M_TWO=two" };
    QTest::newRow("CR, LF and CR LF line ends")
        << QByteArray("A, // a\rB, // b\r\nC, // c\nD, // d") << QStringList { "0:A=a", "1:B=b", "2:C=c", "3:D=d" };
    QTest::newRow("nothing qualifies") << QByteArray("// only\n#define X 1\n") << QStringList {};
}

void tst_MessageCatalogue::numberingByPosition()
{
    QFETCH(QByteArray, header);
    QFETCH(QStringList, expected);

    MessageCatalogue c;
    c.loadText(header);
    QCOMPARE(entries(c), expected);
    QCOMPARE(c.MessageCount, expected.size());
}

// The same line in windows-1251, in UTF-8, and in UTF-8 with a BOM must give the same entry. The
// BOM must not end up in the name.
void tst_MessageCatalogue::encodings_data()
{
    QTest::addColumn<QByteArray>("bytes");

    const QString line = QStringLiteral("MSG_GSM, // Модем: нет сети ©");
    QTest::newRow("windows-1251") << cp1251(line);
    QTest::newRow("utf-8") << line.toUtf8();
    QTest::newRow("utf-8 with BOM") << QByteArray("\xEF\xBB\xBF") + line.toUtf8();
}

void tst_MessageCatalogue::encodings()
{
    QFETCH(QByteArray, bytes);

    MessageCatalogue c;
    c.loadText(bytes);
    QCOMPARE(entries(c), QStringList { "0:MSG_GSM=Модем: нет сети ©" });
}

// loadMessages joins the folder prefix and "messages.h". "M_B, // CLEAR" gets the text CLEAR, and
// "CLEAR, //" falls back to its name.
void tst_MessageCatalogue::loadFromFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeFile(dir.filePath("messages.h"), cp1251("M_A, // Включение\nM_B, // CLEAR\nCLEAR, //\n")));

    MessageCatalogue c;
    QVERIFY(c.loadMessages(dir.path() + QLatin1Char('/')));
    QCOMPARE(entries(c), (QStringList { "0:M_A=Включение", "1:M_B=CLEAR", "2:CLEAR=CLEAR" }));

    // An empty folder names the file in the current directory.
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    MessageCatalogue current;
    const bool loaded = current.loadMessages(QString());
    // The current directory is restored before checking, so a failed check cannot leave it
    // changed.
    QDir::setCurrent(before);
    QVERIFY(loaded);
    QCOMPARE(current.MessageCount, 3);
}

// A missing file is not a failure: loadMessages returns true, leaves the catalogue empty and sets
// no errorString. The same holds for an empty prefix in an empty directory.
void tst_MessageCatalogue::missingFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The folder is glued to the name as it stands: without the separator the
    // name is "<dir>messages.h", which does not exist.
    QVERIFY(writeFile(dir.filePath("messages.h"), "M_A, // a\n"));
    MessageCatalogue c;
    QVERIFY(c.loadMessages(dir.path()));
    QCOMPARE(c.MessageCount, 0);
    QVERIFY(c.MessageStrings.isEmpty());
    QVERIFY(c.errorString().isEmpty());

    const QString before = QDir::currentPath();
    QTemporaryDir empty;
    QVERIFY(QDir::setCurrent(empty.path()));
    const bool loaded = c.loadMessages(QString());
    QDir::setCurrent(before);
    QVERIFY(loaded);
    QCOMPARE(c.MessageCount, 0);
}

// A directory in place of the file cannot be read. loadMessages returns false and sets
// errorString, and the entries loaded earlier stay.
void tst_MessageCatalogue::unreadableFileKeepsCatalogue()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir("messages.h"));

    MessageCatalogue c;
    c.loadText("M_A, // a\n");
    QVERIFY(!c.loadMessages(dir.path() + QLatin1Char('/')));
    QVERIFY(!c.errorString().isEmpty());
    QCOMPARE(entries(c), QStringList { "0:M_A=a" });
}

void tst_MessageCatalogue::problemNamesTheFile_data()
{
    QTest::addColumn<QString>("file"); // what "messages.h" is: none, dir, empty or good
    QTest::addColumn<QString>("says"); // empty: no problem
    QTest::newRow("missing") << "none"
                             << "не найден";
    QTest::newRow("unreadable") << "dir"
                                << "Не удалось прочитать";
    QTest::newRow("no message lines") << "empty"
                                      << "нет ни одного сообщения";
    QTest::newRow("read") << "good"
                          << "";
}

// problem() is empty before any load. The relative "./" is resolved while the current directory is
// the temporary folder, so path() must be absolute. A problem must name both the reason and the
// folder, and a good file gives no problem.
void tst_MessageCatalogue::problemNamesTheFile()
{
    QFETCH(QString, file);
    QFETCH(QString, says);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    if (file == "dir")
        QVERIFY(QDir(dir.path()).mkdir("messages.h"));
    if (file == "empty")
        QVERIFY(writeFile(dir.filePath("messages.h"), "#pragma once\n"));
    if (file == "good")
        QVERIFY(writeFile(dir.filePath("messages.h"), "M_A, // a\n"));

    MessageCatalogue c;
    QVERIFY(c.problem().isEmpty()); // nothing tried yet
    // A relative folder still names the whole path that was tried.
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    c.loadMessages(QStringLiteral("./"));
    QDir::setCurrent(before);
    QCOMPARE(c.path(), QDir(dir.path()).absoluteFilePath("messages.h"));
    if (says.isEmpty()) {
        QVERIFY2(c.problem().isEmpty(), qPrintable(c.problem()));
        return;
    }
    QVERIFY2(c.problem().contains(says), qPrintable(c.problem()));
    QVERIFY2(c.problem().contains(dir.path()), qPrintable(c.problem()));
}

QTEST_GUILESS_MAIN(tst_MessageCatalogue)
#include "tst_messagecatalogue.moc"
