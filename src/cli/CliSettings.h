#pragma once

#include <QString>

#include <functional>

// What the settings file gives the tool when the command line does not say:
// the port, its speed and the message header.
struct CliSettings
{
    QString port = QStringLiteral("COM1");
    qint32 baudRate = 9600;
    QString messagesFile = QStringLiteral("messages.h");

    // Reads "Setup" of the file and never writes it: a missing file is not
    // created, a damaged one stays as it is. What the store has to say about
    // a file it could not read goes to warn; the defaults then apply.
    static CliSettings load(const QString &fileName, const std::function<void(const QString &)> &warn);

    // The 15 speeds the settings file may hold; any other stored number
    // leaves the port at its default.
    static bool isStoredRate(qint32 rate);
};
