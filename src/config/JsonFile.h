#pragma once

#include <QJsonValue>
#include <QString>

class OrderedJson;

// JSON files of the configuration (profiles, backups) and of the console's
// other inputs: read whole and parsed. A failure is told as one text with the
// file's name, and where the syntax breaks or a key appears twice in one
// object, the line and column.
namespace JsonFile {

struct Result
{
    QJsonValue value;
    QString error; // empty when the file was read and parsed

    bool ok() const { return error.isEmpty(); }
};

// Only a regular file of at most maxBytes is read; anything else is refused
// at once, without waiting or reading it (SafeFile::read).
Result read(const QString &fileName, qint64 maxBytes);
// The same for a file's bytes already read; fileName only names it in messages.
Result parse(const QByteArray &bytes, const QString &fileName);

// Writes the object as UTF-8 text with a final newline, replacing the file in
// one step: a failure (a full disk) leaves no half file and the old one as it
// was. False with the reason in error.
bool write(const QString &fileName, const OrderedJson &json, QString *error);

} // namespace JsonFile
