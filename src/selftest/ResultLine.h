#pragma once

#include "TestVerdict.h"

#include <QList>
#include <QString>

// One line of a test run's results and the verdicts it states. Each verdict
// keeps the stretch of text that states it, so a view can colour those
// words without reading them.
class ResultLine
{
public:
    struct Mark
    {
        TestVerdict verdict;
        qsizetype start;
        qsizetype length;
    };

    ResultLine() = default;
    // A line that states no verdict.
    explicit ResultLine(const QString &text);

    ResultLine &add(const QString &text);
    // Adds the words that state verdict.
    ResultLine &add(const QString &words, TestVerdict verdict);

    const QString &text() const { return m_text; }
    const QList<Mark> &marks() const { return m_marks; }
    QList<TestVerdict> verdicts() const;

private:
    QString m_text;
    QList<Mark> m_marks;
};
