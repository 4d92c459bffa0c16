/*
 * Builds one result line piece by piece and notes where the words stating each verdict sit in it.
 */
#include "ResultLine.h"

ResultLine::ResultLine(const QString &text)
    : m_text(text)
{
}

ResultLine &ResultLine::add(const QString &text)
{
    m_text += text;
    return *this;
}

ResultLine &ResultLine::add(const QString &words, TestVerdict verdict)
{
    // The mark starts at the text's length before the words are added. "[Реле] " followed by a
    // verdict gives a mark at 7 whose length is the verdict's word count.
    m_marks.append({ verdict, m_text.size(), words.size() });
    m_text += words;
    return *this;
}

QList<TestVerdict> ResultLine::verdicts() const
{
    QList<TestVerdict> out;
    out.reserve(m_marks.size());
    for (const Mark &m : m_marks)
        out.append(m.verdict);
    return out;
}
