#pragma once

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QRect>
#include <QTemporaryFile>
#include <QTest>

// Qt Test's main for window tests that need screens of known sizes: the
// offscreen platform is given these screens, the first being the primary one.
template <class TestClass> int execOnScreens(int argc, char *argv[], const QList<QRect> &screens)
{
    QJsonArray list;
    for (qsizetype i = 0; i < screens.size(); ++i) {
        const QRect &r = screens[i];
        list.append(QJsonObject { { "name", QStringLiteral("screen%1").arg(i) }, { "x", r.x() }, { "y", r.y() },
            { "width", r.width() }, { "height", r.height() }, { "logicalDpi", 96 }, { "logicalBaseDpi", 96 }, { "dpr", 1 } });
    }
    // The platform reads the file while the application is made.
    QTemporaryFile config;
    if (!config.open())
        return 2;
    config.write(QJsonDocument(QJsonObject { { "screens", list } }).toJson());
    config.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
    QApplication app(argc, argv);
    TestClass test;
    return QTest::qExec(&test, argc, argv);
}

#define TAVIRON_TEST_MAIN_ON_SCREENS(TestClass, ...)                                                                             \
    int main(int argc, char *argv[])                                                                                             \
    {                                                                                                                            \
        return execOnScreens<TestClass>(argc, argv, { __VA_ARGS__ });                                                            \
    }
