/*
 * Reads a JSON file through SafeFile, parses it with Qt's parser, then walks the same bytes again
 * for a key repeated within one object, which Qt's parser passes without a word. Every failure
 * becomes one message of the form name:line:column: reason, its place worked out from a byte
 * offset. Syntax is checked before keys, so the walk only ever sees valid JSON. write renders an
 * OrderedJson with a final newline and leaves the replacement to FileReplacement.
 */
#include "JsonFile.h"

#include "OrderedJson.h"
#include "settings/FileReplacement.h"
#include "settings/SafeFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSet>

#include <optional>
#include <vector>

namespace JsonFile {

namespace {

struct Place
{
    qsizetype line;
    qsizetype column;
};

Place placeOf(const QByteArray &bytes, qsizetype offset)
{
    const QByteArray before = bytes.left(offset);
    return { before.count('\n') + 1, offset - (before.lastIndexOf('\n') + 1) + 1 };
}

struct RepeatedKey
{
    QString key;
    qsizetype offset; // of its second appearance
};

// Qt's parser keeps one of two equal keys without a word; which one the file
// meant cannot be told, so a text already known to be valid JSON is walked
// once more for them.
std::optional<RepeatedKey> firstRepeatedKey(const QByteArray &bytes)
{
    // One open object or array. keys holds the decoded keys of this object alone, so keys in
    // sibling or nested objects never clash.
    struct Level
    {
        bool object;
        bool expectKey;
        QSet<QString> keys;
    };
    std::vector<Level> levels;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c == '"') {
            qsizetype end = i + 1;
            // A backslash skips the byte after it, so an escaped quote does not end the string.
            while (end < bytes.size() && bytes.at(end) != '"')
                end += bytes.at(end) == '\\' ? 2 : 1;
            if (!levels.empty() && levels.back().object && levels.back().expectKey) {
                // The key as the parser reads it, escapes and all.
                const QByteArray quoted = bytes.mid(i, end - i + 1);
                const QString key = QJsonDocument::fromJson("[" + quoted + "]").array().at(0).toString();
                if (levels.back().keys.contains(key))
                    return RepeatedKey { key, i };
                levels.back().keys.insert(key);
                levels.back().expectKey = false;
            }
            i = end;
        } else if (c == '{' || c == '[') {
            levels.push_back({ c == '{', c == '{', {} });
        } else if ((c == '}' || c == ']') && !levels.empty()) {
            levels.pop_back();
        } else if (c == ',' && !levels.empty() && levels.back().object) {
            // Only a comma in an object makes the next string a key; a comma in an array changes
            // nothing.
            levels.back().expectKey = true;
        }
    }
    return std::nullopt;
}

} // namespace

Result read(const QString &fileName, qint64 maxBytes)
{
    const SafeFile::ReadResult file = SafeFile::read(fileName, maxBytes);
    if (file.status != SafeFile::ReadResult::Ok)
        return { {}, QStringLiteral("cannot read %1: %2").arg(fileName, file.reason(SafeFile::Language::English)) };
    return parse(file.bytes, fileName);
}

Result parse(const QByteArray &bytes, const QString &fileName)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        const Place at = placeOf(bytes, error.offset);
        return { {},
            QStringLiteral("%1:%2:%3: not valid JSON: %4").arg(fileName).arg(at.line).arg(at.column).arg(error.errorString()) };
    }
    if (const auto repeated = firstRepeatedKey(bytes)) {
        const Place at = placeOf(bytes, repeated->offset);
        return { {},
            QStringLiteral("%1:%2:%3: the key \"%4\" appears twice in one object; keep one of them")
                .arg(fileName)
                .arg(at.line)
                .arg(at.column)
                .arg(repeated->key) };
    }
    return { doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object()), {} };
}

bool write(const QString &fileName, const OrderedJson &json, QString *error)
{
    return FileReplacement::replace(fileName, (json.toText() + QLatin1Char('\n')).toUtf8(), error);
}

} // namespace JsonFile
