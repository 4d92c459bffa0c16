#pragma once

#include "link/Port.h"

#include <QString>

#include <functional>

class XmlStore;

// The "Setup" section of the settings file, shared by the window and the
// command-line tool: the serial port to start from and the prefix of the
// terminal's message header. Only the port's name and a speed of the table
// are ever stored; the rest of the port's settings hold for one run.
struct SetupSection
{
    // "Com"; when absent, the catalogue's default port.
    QString port;
    // "BaudRate"; absent, 0, not a number or not a speed of the table: 9600.
    qint32 baudRate = 0;
    // "MessagesPath", to which "messages.h" is appended as it is (so a folder
    // ends with a separator); empty when absent.
    QString messagesPath;

    // From a store the caller holds open.
    static SetupSection read(const XmlStore &store);
    // From a file, which is never written: a missing file is not created, a
    // damaged one stays as it is. What the store has to say about a file it
    // could not read goes to warn; the defaults then apply.
    static SetupSection load(const QString &fileName, const std::function<void(const QString &)> &warn = {});
    // Stores the port that opened: its name, and its speed when the table
    // holds it (a custom speed leaves the stored one alone).
    static void writePort(XmlStore &store, const Port::Settings &settings);
    // Stores the prefix of the message header the user chose.
    static void writeMessagesPath(XmlStore &store, const QString &messagesPath);
};
