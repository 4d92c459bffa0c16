/*
 * Drives the calculator with key strings and checks its display text. The rows cover a start value
 * that typing replaces but an operator uses, chaining left to right with no precedence, a single
 * decimal point, backspace down to 0, and an error after division by zero that only clear ends.
 * Each row starts a fresh calculator with start() and then feeds the keys in order.
 */
#include "calibration/Calculator.h"

#include <QTest>

class tst_Calculator : public QObject
{
    Q_OBJECT
private slots:
    void keys_data();
    void keys();
};

void tst_Calculator::keys_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<QString>("keys"); // B: backspace, C: clear
    QTest::addColumn<QString>("display");

    QTest::newRow("typing replaces the start value") << 12.5 << "3"
                                                     << "3";
    QTest::newRow("operator uses the start value") << 12.5 << "+2.25="
                                                   << "14.75";
    // There is no precedence: (2 + 3) × 4 = 20, not 14.
    QTest::newRow("chain applies left to right") << 0.0 << "2+3*4="
                                                 << "20";
    // The second operator replaces the first, giving 9 × 2 = 18.
    QTest::newRow("second operator replaces the first") << 0.0 << "9+*2="
                                                        << "18";
    // After =, the result 8 becomes the left operand, so 8 − 1 = 7.
    QTest::newRow("continue after equals") << 0.0 << "5+3=-1="
                                           << "7";
    QTest::newRow("one point only") << 0.0 << "1..5"
                                    << "1.5";
    QTest::newRow("leading point") << 0.0 << ".5"
                                   << "0.5";
    QTest::newRow("no leading zeros") << 0.0 << "007"
                                      << "7";
    QTest::newRow("backspace") << 0.0 << "123B"
                               << "12";
    QTest::newRow("backspace to nothing") << 0.0 << "1B"
                                          << "0";
    QTest::newRow("division by zero") << 0.0 << "5/0="
                                      << "Ошибка";
    // A digit typed after the error changes nothing.
    QTest::newRow("error holds until clear") << 0.0 << "5/0=7"
                                             << "Ошибка";
    QTest::newRow("clear after error") << 0.0 << "5/0=C4"
                                       << "4";
    QTest::newRow("divide") << 100.0 << "/8="
                            << "12.5";
}

void tst_Calculator::keys()
{
    QFETCH(double, start);
    QFETCH(QString, keys);
    QFETCH(QString, display);
    Calculator calc;
    calc.start(start);

    // Any character other than a digit, point, =, B or C goes to op(), so rows must use only real
    // operators there.
    for (QChar k : keys) {
        if (k.isDigit())
            calc.digit(k.digitValue());
        else if (k == '.')
            calc.point();
        else if (k == '=')
            calc.equals();
        else if (k == 'B')
            calc.backspace();
        else if (k == 'C')
            calc.clear();
        else
            calc.op(k);
    }

    QCOMPARE(calc.display(), display);
    // failed() must be true exactly when the display shows the error text.
    QCOMPARE(calc.failed(), display == "Ошибка");
}

QTEST_GUILESS_MAIN(tst_Calculator)
#include "tst_calculator.moc"
