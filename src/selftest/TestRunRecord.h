#pragma once

#include "TestOutput.h"
#include "TestVerdict.h"

#include <QList>

// What a run has reported so far, recorded on the way to the output that
// shows it: the verdicts in the order they came and whether the run ended.
class TestRunRecord final : public TestOutput
{
public:
    explicit TestRunRecord(TestOutput &shown);

    void clearLines() override;
    void appendLine(const ResultLine &line) override;
    void runFinished() override;

    bool finished() const { return m_finished; }
    const QList<TestVerdict> &verdicts() const { return m_verdicts; }
    // True when the run judged item and passed it every time.
    bool passed(TestVerdict::Item item) const;

private:
    TestOutput &m_shown;
    QList<TestVerdict> m_verdicts;
    bool m_finished = false;
};
