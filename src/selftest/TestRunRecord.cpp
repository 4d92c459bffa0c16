/*
 * Records each output call, then passes it on to the shown output: clearLines drops the verdicts
 * and the finished flag, appendLine adds a line's verdicts, and runFinished sets the flag.
 */
#include "TestRunRecord.h"

#include "ResultLine.h"

#include <algorithm>

TestRunRecord::TestRunRecord(TestOutput &shown)
    : m_shown(shown)
{
}

void TestRunRecord::clearLines()
{
    m_verdicts.clear();
    m_finished = false;
    m_shown.clearLines();
}

void TestRunRecord::appendLine(const ResultLine &line)
{
    m_verdicts += line.verdicts();
    m_shown.appendLine(line);
}

void TestRunRecord::runFinished()
{
    m_finished = true;
    m_shown.runFinished();
}

bool TestRunRecord::passed(TestVerdict::Item item) const
{
    const auto judged = [item](const TestVerdict &v) { return v.item == item; };
    const auto failed = [item](const TestVerdict &v) { return v.item == item && !v.passed; };
    // An item that was never judged counts as not passed, even though it has no failures.
    return std::any_of(m_verdicts.begin(), m_verdicts.end(), judged)
        && std::none_of(m_verdicts.begin(), m_verdicts.end(), failed);
}
