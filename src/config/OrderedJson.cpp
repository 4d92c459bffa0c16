/*
 * Keeps the members in a list in the order added, with nested objects held as shared copies. Text
 * is built by joining the members, with keys and scalars escaped by Qt's writer. toObject reparses
 * the one-line form.
 */
#include "OrderedJson.h"

#include <QJsonArray>
#include <QJsonDocument>

OrderedJson &OrderedJson::add(const QString &key, const QJsonValue &value)
{
    // A key added twice becomes two members; nothing is replaced.
    m_members.append({ key, value, nullptr });
    return *this;
}

OrderedJson &OrderedJson::add(const QString &key, const OrderedJson &object)
{
    // Takes a copy at the time of the call, so later changes to object do not show.
    m_members.append({ key, QJsonValue(), std::make_shared<const OrderedJson>(object) });
    return *this;
}

QString OrderedJson::scalar(const QJsonValue &value)
{
    // Qt's own writer does the escaping and the shortest exact number text.
    const QByteArray text = QJsonDocument(QJsonArray { value }).toJson(QJsonDocument::Compact);
    // Strips the brackets of the one-element array: 12.5 becomes "[12.5]" and then "12.5".
    return QString::fromUtf8(text.mid(1, text.size() - 2));
}

QString OrderedJson::memberText(const Member &m, const QString &separator) const
{
    return scalar(m.key) + separator + (m.object ? m.object->toLine() : scalar(m.value));
}

QString OrderedJson::toText() const
{
    // An empty object stays on one line as {}.
    if (m_members.isEmpty())
        return QStringLiteral("{}");
    QStringList lines;
    for (const Member &m : m_members)
        lines << QStringLiteral("  ") + memberText(m, QStringLiteral(": "));
    return QStringLiteral("{\n") + lines.join(QStringLiteral(",\n")) + QStringLiteral("\n}");
}

QString OrderedJson::toLine() const
{
    QStringList parts;
    for (const Member &m : m_members)
        parts << memberText(m, QStringLiteral(":"));
    return QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
}

QJsonObject OrderedJson::toObject() const
{
    return QJsonDocument::fromJson(toLine().toUtf8()).object();
}

QString OrderedJson::arrayText(const QList<OrderedJson> &items)
{
    if (items.isEmpty())
        return QStringLiteral("[]");
    QStringList lines;
    for (const OrderedJson &item : items)
        lines << QStringLiteral("  ") + item.toLine();
    return QStringLiteral("[\n") + lines.join(QStringLiteral(",\n")) + QStringLiteral("\n]");
}
