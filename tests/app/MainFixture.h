#pragma once

#include "ScriptedPort.h"
#include "VirtualPump.h"
#include "app/MainWindow.h"
#include "config/CellRef.h"
#include "link/Link.h"
#include "link/WorkMode.h"
#include "settings/XmlStore.h"

#include <QAction>
#include <QList>
#include <QPointer>
#include <QTabWidget>
#include <QTemporaryDir>

#include <memory>

// A main window on a scripted port and a virtual clock, with the setup
// dialog and the port message box answered by the test.
class MainFixture
{
public:
    MainFixture();
    ~MainFixture();

    // Creates the window and runs its start-up and, unless told not to, its
    // first mode exchange.
    MainWindow &start(bool contact = true);

    QString settingsFile() const { return dir.filePath(QStringLiteral("tvConfigC.xml")); }
    void writeSetting(const QString &section, const QString &key, const QString &value);
    QString readSetting(const QString &section, const QString &key);
    // Puts a value into a configuration cell as typing it does.
    void type(const CellRef &cell, const QVariant &value);

    // The port start-up ended with (the last one made).
    ScriptedPort &port() const { return *ports.last(); }
    // The mode commands the ports still there carried, in order.
    QList<WorkMode> modeCommands() const;

    // A part of the window by its type and object name (any name when
    // empty); a missing part ends the test run.
    template <class T> T &part(const QString &name = {}) const
    {
        T *found = main->findChild<T *>(name);
        if (!found)
            qFatal("the main window has no %s named \"%s\"", T::staticMetaObject.className(), qPrintable(name));
        return *found;
    }
    QTabWidget &pages() const { return part<QTabWidget>(QStringLiteral("pages")); }
    QAction &action(const QString &name) const { return part<QAction>(name); }

    QTemporaryDir dir;
    VirtualPump pump;
    Link link { pump };
    XmlStore xml { settingsFile() };
    std::unique_ptr<MainWindow> main;

    // Every port the window asked for, in order; a port the window replaced
    // is gone (null).
    QList<QPointer<ScriptedPort>> ports;
    QString portOverride; // as --port gives it
    PortWatcher::Lister listPorts; // the system's ports as the watcher sees them
    QStringList devices; // device paths that are there, as the watcher sees them
    bool failOpen = false; // ports are made failing to open
    QString openError; // the system's text for a failed opening (the port's own when empty)
    bool answerModes = true; // the scripted terminal confirms mode commands
    QByteArray firmware = QByteArrayLiteral("1.0.5");

    // The settings each showing of the setup dialog was prefilled with, and
    // the problem text it showed.
    QList<Port::Settings> dialogShown;
    QStringList dialogProblems;
    // Changes the settings as the user would; returning false is "Cancel".
    std::function<bool(Port::Settings &, int showing)> dialogAnswer;
    // Answers of the port message box, in order; true is Yes.
    QList<bool> quitAnswers;
    int quitAsked = 0;
    QStringList quitProblems; // what each showing of the box said was wrong
    QStringList errorsShown;
    // The configuration page's questions (before writing values neither read
    // nor loaded, before dropping changed values) as asked, and the answer to each.
    QStringList questions;
    bool answer = true;
};
