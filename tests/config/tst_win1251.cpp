// The crossing between the terminal's Windows-1251 bytes and Unicode: whole
// texts at once, the length refused before anything is converted.
#include "config/ParameterError.h"
#include "config/Win1251.h"

#include <QElapsedTimer>
#include <QTest>

class tst_Win1251 : public QObject
{
    Q_OBJECT
private slots:
    void encode_data();
    void encode();
    void hugeTextRefusedAtOnce();
};

void tst_Win1251::encode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("refusal"); // empty: accepted
    QTest::newRow("cyrillic") << QStringLiteral("Датчик") << QByteArray("\xC4\xE0\xF2\xF7\xE8\xEA") << QString();
    QTest::newRow("numero and euro") << QStringLiteral("№ €") << QByteArray("\xB9\x20\x88") << QString();
    // The terminal's own texts may hold them; sending is refused elsewhere.
    QTest::newRow("control characters kept") << QStringLiteral("a\x01"
                                                               "b")
                                             << QByteArray("a\x01"
                                                           "b")
                                             << QString();
    QTest::newRow("NUL kept") << QString(QChar(0)) << QByteArray(1, '\0') << QString();
    QTest::newRow("empty") << QString() << QByteArray() << QString();
    QTest::newRow("255 characters") << QString(255, QChar(0x0416)) << QByteArray(255, '\xC6') << QString();
    QTest::newRow("256 characters") << QString(256, QLatin1Char('x')) << QByteArray()
                                    << QStringLiteral("текст длиной 256 символов, допустимо не более 255");
    QTest::newRow("outside Windows-1251, after good ones")
        << QStringLiteral("abc☺d") << QByteArray() << QStringLiteral("символ «☺» нельзя передать в терминал");
    QTest::newRow("outside the basic plane")
        << QStringLiteral("a\U0001F600") << QByteArray() << QStringLiteral("символ «\U0001F600» нельзя");
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << QByteArray() << QStringLiteral("нельзя передать в терминал");
}

void tst_Win1251::encode()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, refusal);
    if (refusal.isEmpty()) {
        QCOMPARE(Win1251::encode(text), bytes);
        QCOMPARE(Win1251::decode(bytes), text);
        return;
    }
    try {
        Win1251::encode(text);
        QFAIL("accepted");
    } catch (const ParameterError &e) {
        QVERIFY2(e.text().contains(refusal), qPrintable(e.text()));
    }
}

void tst_Win1251::hugeTextRefusedAtOnce()
{
    const QString huge(50 * 1024 * 1024, QLatin1Char('x'));
    QElapsedTimer timer;
    timer.start();
    QVERIFY_THROWS_EXCEPTION(ParameterError, Win1251::encode(huge));
    // Converting first took the better part of a minute; the length alone is
    // a matter of microseconds, even under a sanitizer.
    QVERIFY2(timer.elapsed() < 100, qPrintable(QStringLiteral("%1 ms").arg(timer.elapsed())));
}

QTEST_GUILESS_MAIN(tst_Win1251)
#include "tst_win1251.moc"
