// Every window of the program opens fully on a 1280x800 screen: the design
// sizes and places where they fit, clamped where they do not, placements
// restored from the settings file included.
#include "MainFixture.h"
#include "OffscreenScreens.h"

#include "calibration/AdcCalibrationDialog.h"
#include "firmware/FirmwareWindow.h"
#include "log/DebugWindow.h"
#include "log/LogWindow.h"
#include "log/MessagesWindow.h"
#include "settings/ScreenFit.h"

#include <QScreen>
#include <QTest>

namespace {
const QRect Screen(0, 0, 1280, 800);

QString rectText(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The frame as the user sees it lies within the screen.
bool inside(const QWidget &w)
{
    return Screen.contains(w.frameGeometry());
}

// A placement stored as the form-state saver writes it.
void storePlacement(MainFixture &f, const QString &section, const QRect &r)
{
    f.writeSetting(section, QStringLiteral("NormalPos"),
        QStringLiteral("%1,%2,%3,%4").arg(r.left()).arg(r.top()).arg(r.left() + r.width()).arg(r.top() + r.height()));
    f.writeSetting(
        section, QStringLiteral("PixelsPerInch"), QString::number(QGuiApplication::primaryScreen()->logicalDotsPerInchY()));
}
} // namespace

class tst_WindowPlacement : public QObject
{
    Q_OBJECT
private slots:
    void fitted_data();
    void fitted();
    void mainWindowOnASmallScreen();
    void restoredMainPlacement_data();
    void restoredMainPlacement();
    void otherWindowsOpenOnTheScreen();
    void restoredLogPlacement();
};

void tst_WindowPlacement::fitted_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("fits: kept") << QRect(100, 50, 700, 600) << QRect(100, 50, 700, 600);
    QTest::newRow("too tall: top at the top, height cut") << QRect(183, -93, 921, 1020) << QRect(183, 0, 921, 800);
    QTest::newRow("off the right edge: moved in") << QRect(1096, 0, 864, 864) << QRect(416, 0, 864, 800);
    QTest::newRow("above and left: moved in") << QRect(-300, -200, 400, 300) << QRect(0, 0, 400, 300);
    QTest::newRow("larger both ways") << QRect(-10, -10, 3000, 2000) << QRect(0, 0, 1280, 800);
    QTest::newRow("below the bottom") << QRect(10, 790, 200, 100) << QRect(10, 700, 200, 100);
}

void tst_WindowPlacement::fitted()
{
    QFETCH(QRect, frame);
    QFETCH(QRect, expected);
    QCOMPARE(ScreenFit::fitted(frame, Screen), expected);
}

void tst_WindowPlacement::mainWindowOnASmallScreen()
{
    QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), Screen);
    MainFixture f;
    MainWindow &w = f.start();
    // The design size until the window meets the screen.
    QCOMPARE(w.size(), QSize(913, 986));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY2(inside(w), qPrintable(rectText(w.frameGeometry())));
    // The width fits and stays; the height is cut to the screen, title bar
    // and status bar both on it.
    QCOMPARE(w.width(), 913);
    QCOMPARE(w.frameGeometry().height(), Screen.height());
    QCOMPARE(w.frameGeometry().center().x(), Screen.center().x());
}

void tst_WindowPlacement::restoredMainPlacement_data()
{
    QTest::addColumn<QRect>("stored");
    QTest::addColumn<QRect>("expected"); // the client area once shown
    // Offscreen windows have a 2-pixel frame all round.
    QTest::newRow("fits: as stored") << QRect(40, 30, 900, 650) << QRect(40, 30, 900, 650);
    QTest::newRow("from a larger screen, off to the right") << QRect(1700, 50, 913, 700) << QRect(1280 - 2 - 913, 50, 913, 700);
    QTest::newRow("title bar above the screen") << QRect(100, -150, 913, 650) << QRect(100, 2, 913, 650);
    QTest::newRow("taller than the screen") << QRect(10, 10, 913, 986) << QRect(10, 2, 913, 800 - 4);
}

void tst_WindowPlacement::restoredMainPlacement()
{
    QFETCH(QRect, stored);
    QFETCH(QRect, expected);
    MainFixture f;
    storePlacement(f, QStringLiteral("MainForm"), stored);
    MainWindow &w = f.start();
    QCOMPARE(w.geometry(), stored);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.geometry(), expected);
    QVERIFY(inside(w));
}

void tst_WindowPlacement::otherWindowsOpenOnTheScreen()
{
    MainFixture f;
    MainWindow &w = f.start();
    f.main->createWindows();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    // The log window goes beside the main window, which leaves it no room.
    f.action(QStringLiteral("logAction")).trigger();
    auto *log = w.findChild<LogWindow *>();
    QVERIFY(QTest::qWaitForWindowExposed(log));
    QVERIFY2(inside(*log), qPrintable(rectText(log->frameGeometry())));
    QCOMPARE(log->width(), 856); // the width fits, the height does not
    QCOMPARE(log->frameGeometry().height(), Screen.height());
    QCOMPARE(log->frameGeometry().right(), Screen.right());

    const QList<QWidget *> others { w.findChild<MessagesWindow *>(), w.findChild<DebugWindow *>(),
        w.findChild<FirmwareWindow *>(), w.findChild<AdcCalibrationDialog *>() };
    for (QWidget *other : others) {
        other->show();
        QVERIFY(QTest::qWaitForWindowExposed(other));
        QVERIFY2(inside(*other), qPrintable(other->objectName() + QLatin1Char(' ') + rectText(other->frameGeometry())));
        QVERIFY2(ScreenFit::isOnScreen(*other), qPrintable(other->objectName()));
        other->hide();
    }
    // The messages window keeps its design size, centred on the main window.
    auto *messages = w.findChild<MessagesWindow *>();
    QCOMPARE(messages->size(), QSize(694, 707));
    QCOMPARE(messages->frameGeometry().center().x(), w.frameGeometry().center().x());
}

void tst_WindowPlacement::restoredLogPlacement()
{
    MainFixture f;
    storePlacement(f, QStringLiteral("LogForm"), QRect(2500, 1400, 1000, 900));
    MainWindow &w = f.start();
    f.main->createWindows();
    w.show();
    f.action(QStringLiteral("logAction")).trigger();
    auto *log = w.findChild<LogWindow *>();
    QVERIFY(QTest::qWaitForWindowExposed(log));
    QVERIFY2(inside(*log), qPrintable(rectText(log->frameGeometry())));
    // The stored width fits and is kept; the height is cut.
    QCOMPARE(log->width(), 1000);
    QCOMPARE(log->frameGeometry().height(), Screen.height());
}

TAVIRON_TEST_MAIN_ON_SCREENS(tst_WindowPlacement, Screen)
#include "tst_windowplacement.moc"
