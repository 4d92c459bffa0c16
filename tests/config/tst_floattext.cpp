// The shortest text of a 32-bit float: what the console's JSON prints for the
// coordinates and the ADC factor. It must name the float the terminal holds
// with no digit too many, and a double parsed from it must narrow back to the
// same float, since that is the way a JSON number comes in.
#include "config/FloatParameter.h"

#include <QtTest>

#include <limits>

class tst_FloatText : public QObject
{
    Q_OBJECT
private slots:
    void shortestText_data();
    void shortestText();
};

void tst_FloatText::shortestText_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("latitude") << 55.7522f << "55.7522";
    QTest::newRow("negative") << -37.1234f << "-37.1234";
    QTest::newRow("page's three decimals") << 55.752f << "55.752";
    QTest::newRow("ADC factor") << 12.3456f << "12.3456";
    QTest::newRow("whole") << 12.0f << "12";
    QTest::newRow("zero") << 0.0f << "0";
    QTest::newRow("east edge") << 179.99998f << "179.99998";
    QTest::newRow("next float after 1") << std::nextafter(1.0f, 2.0f) << "1.0000001";
    QTest::newRow("smallest") << std::numeric_limits<float>::denorm_min() << "1e-45";
    QTest::newRow("largest") << std::numeric_limits<float>::max() << "3.4028235e+38";
    // A value no cell or wire float can carry is written as the settings file does.
    QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << "0";
}

void tst_FloatText::shortestText()
{
    QFETCH(float, value);
    QFETCH(QString, text);
    QCOMPARE(FloatParameter::shortestText(value), text);
    if (std::isfinite(value)) {
        bool ok = false;
        const double parsed = text.toDouble(&ok);
        QVERIFY(ok);
        QCOMPARE(static_cast<float>(parsed), value);
    }
}

QTEST_GUILESS_MAIN(tst_FloatText)
#include "tst_floattext.moc"
