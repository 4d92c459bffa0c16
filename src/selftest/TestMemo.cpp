/*
 * The read-only result view that receives lines from a test run. Each line is appended as plain
 * text, and its verdict marks go to the highlighter for the block just created.
 */
#include "TestMemo.h"

#include "ResultLine.h"
#include "TestHighlighter.h"

#include <QTextBlock>

TestMemo::TestMemo(QWidget *parent)
    : QPlainTextEdit(parent)
    , m_highlighter(new TestHighlighter(document()))
{
    setObjectName(QStringLiteral("testResults"));
    setAccessibleName(QStringLiteral("Результаты тестов"));
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSize(10);
    setFont(font);
}

void TestMemo::clearLines()
{
    clear();
}

void TestMemo::appendLine(const ResultLine &line)
{
    appendPlainText(line.text());
    // appendPlainText always makes a new last block, so lastBlock is this line. Lines without
    // marks keep only the stretch colour.
    if (!line.marks().isEmpty())
        m_highlighter->setMarks(document()->lastBlock(), line.marks());
}
