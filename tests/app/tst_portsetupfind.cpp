// "Найти терминал" in the setup dialog: what the search found goes into the
// fields and is said before anything is opened.
#include "app/PortSetupDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

// Registering the list as a metatype lets a whole probe sequence be one column of the table.
Q_DECLARE_METATYPE(QList<ProbeResult>)

namespace {
// Only a Terminal answer carries a hardware version and an IMEI, which the "found" sentence
// quotes; Silent, Noise and Busy answers carry just the port and the rate.
ProbeResult answer(const QString &port, qint32 rate, ProbeResult::Answer kind)
{
    ProbeResult r;
    r.port = port;
    r.baudRate = rate;
    r.answer = kind;
    if (kind == ProbeResult::Answer::Terminal) {
        r.hardware = QStringLiteral("TAV-GL 2.1");
        r.imei = QStringLiteral("861230045678903");
    }
    return r;
}

// The settings the dialog opens with: ttyS0 at 19200. Rows where the search gives no single
// terminal expect these to stay in the fields.
Port::Settings stored()
{
    Port::Settings s;
    s.name = QStringLiteral("ttyS0");
    s.baudRate = 19200;
    return s;
}
} // namespace

class tst_PortSetupFind : public QObject
{
    Q_OBJECT
private slots:
    void foundGoesIntoTheFields_data();
    void foundGoesIntoTheFields();
    void noFinderNoButton();
};

void tst_PortSetupFind::foundGoesIntoTheFields_data()
{
    using A = ProbeResult::Answer;
    QTest::addColumn<QList<ProbeResult>>("tried");
    QTest::addColumn<QString>("port");
    QTest::addColumn<qint32>("rate");
    QTest::addColumn<QString>("said");

    // Only the last probe answers as a terminal, so the fields take its port and rate: ttyUSB1 at
    // 115200.
    QTest::newRow("one terminal") << QList<ProbeResult> { answer("ttyUSB0", 19200, A::Silent), answer("ttyUSB1", 19200, A::Noise),
        answer("ttyUSB0", 115200, A::Silent), answer("ttyUSB1", 115200, A::Terminal) }
                                  << "ttyUSB1" << 115200
                                  << "Найден терминал: порт ttyUSB1, 115200 бит/с, версия TAV-GL 2.1, IMEI 861230045678903";
    // Silent and busy ports both count as no answer; the fields keep ttyS0 at 19200.
    QTest::newRow("none") << QList<ProbeResult> { answer("ttyUSB0", 19200, A::Silent), answer("ttyUSB1", 19200, A::Busy) }
                          << "ttyS0" << 19200 << "Терминал не найден: ни один порт не ответил";
    // Two terminals leave the choice to the user: the fields keep the stored values, and the
    // sentence lists both ports in the order tried.
    QTest::newRow("two") << QList<ProbeResult> { answer("ttyUSB0", 19200, A::Terminal), answer("ttyUSB1", 19200, A::Terminal) }
                         << "ttyS0" << 19200 << "Ответили терминалы на портах ttyUSB0, ttyUSB1: выберите порт";
}

void tst_PortSetupFind::foundGoesIntoTheFields()
{
    QFETCH(QList<ProbeResult>, tried);
    QFETCH(QString, port);
    QFETCH(qint32, rate);
    QFETCH(QString, said);

    PortSetupDialog dialog(stored(), QString());
    qint32 askedRate = 0;
    // The stub finder opens no port. It records the rate it was asked with and returns a report
    // holding the row's probes.
    dialog.setFinder([&](qint32 storedRate) {
        askedRate = storedRate;
        PortScan::Report report;
        report.tried = tried;
        return report;
    });
    auto *find = dialog.findChild<QPushButton *>(QStringLiteral("findButton"));
    QVERIFY(find);
    // Setting a finder makes the button visible; noFinderNoButton checks the opposite.
    QVERIFY(!find->isHidden());
    QTest::mouseClick(find, Qt::LeftButton);
    // The search starts at the rate in the fields.
    QCOMPARE(askedRate, 19200);
    QCOMPARE(dialog.settings().name, port);
    QCOMPARE(dialog.settings().baudRate, rate);
    const auto *found = dialog.findChild<QLabel *>(QStringLiteral("found"));
    QCOMPARE(found->text(), said);
    // Each port's answer is there for whoever asks why.
    QVERIFY(found->toolTip().contains(tried.last().line()));
}

void tst_PortSetupFind::noFinderNoButton()
{
    PortSetupDialog dialog(stored(), QString());
    // The button exists even without a finder, which is why findChild's result is used directly;
    // it only stays hidden.
    QVERIFY(dialog.findChild<QPushButton *>(QStringLiteral("findButton"))->isHidden());
}

QTEST_MAIN(tst_PortSetupFind)
#include "tst_portsetupfind.moc"
