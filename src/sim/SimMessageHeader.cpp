/*
 * Maps message names to the numbers the log uses, counting every message the shared header grammar
 * yields in order. By default the text comes from the bundled resource.
 */
#include "SimMessageHeader.h"

#include "SimLog.h"

#include "link/MessageHeader.h"

#include <QFile>

QByteArray SimMessageHeader::bundledText()
{
    QFile file(QStringLiteral(":/sim/messages.h"));
    // Without the resource the text is empty and no names are known.
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcSim) << "bundled message header missing";
        return {};
    }
    return file.readAll();
}

SimMessageHeader::SimMessageHeader()
{
    parse(bundledText());
}

SimMessageHeader::SimMessageHeader(const QByteArray &headerText)
{
    parse(headerText);
}

void SimMessageHeader::parse(const QByteArray &text)
{
    // Numbered as the log numbers them: the header's grammar is shared.
    for (const MessageHeader::Message &m : MessageHeader::messages(text)) {
        const QByteArray name = m.name.toLatin1();
        // A repeated name keeps its first number but still uses one up, so later names keep the
        // log's numbering.
        if (!m_numbers.contains(name))
            m_numbers.insert(name, m_count);
        ++m_count;
    }
}
