/*
 * Colours the result view. Every line is blue on white from its first "[". The stretches named in
 * the line's marks are bold, green for a pass and red for a failure. Marks are attached to a text
 * block as user data by setMarks, and highlightBlock reads them back.
 */
#include "TestHighlighter.h"

#include <QTextBlock>

namespace {
// The verdicts of one line, kept with its block in the document.
struct LineMarks final : QTextBlockUserData
{
    // Keeps the marks by value, so they outlive the ResultLine they came from.
    explicit LineMarks(const QList<ResultLine::Mark> &marks)
        : marks(marks)
    {
    }
    QList<ResultLine::Mark> marks;
};
} // namespace

const QColor TestHighlighter::Stretch(0x00, 0x00, 0xFF);
const QColor TestHighlighter::Background(0xFF, 0xFF, 0xFF);
const QColor TestHighlighter::Passed(0x00, 0x80, 0x00);
const QColor TestHighlighter::Failed(0xFF, 0x00, 0x00);

TestHighlighter::TestHighlighter(QTextDocument *document)
    : QSyntaxHighlighter(document)
{
}

void TestHighlighter::setMarks(const QTextBlock &block, const QList<ResultLine::Mark> &marks)
{
    QTextBlock marked = block;
    // The document owns the user data and deletes whatever data the block held before.
    marked.setUserData(new LineMarks(marks));
    // The block was highlighted when it was appended, before it had marks, so it must be done
    // again.
    rehighlightBlock(marked);
}

void TestHighlighter::highlightBlock(const QString &text)
{
    QTextCharFormat stretch;
    stretch.setForeground(Stretch);
    stretch.setBackground(Background);
    // Text before the first "[" keeps the default format; a line without "[" gets no stretch
    // colour.
    const qsizetype start = text.indexOf(u'[');
    if (start >= 0)
        setFormat(int(start), int(text.size() - start), stretch);

    // Only setMarks attaches user data, so the cast is to LineMarks. Blocks without verdicts stop
    // here.
    const auto *data = static_cast<const LineMarks *>(currentBlockUserData());
    if (!data)
        return;
    for (const ResultLine::Mark &mark : data->marks) {
        // Starts from the stretch format, so verdict words keep the white background.
        QTextCharFormat verdict = stretch;
        verdict.setForeground(mark.verdict.passed ? Passed : Failed);
        verdict.setFontWeight(QFont::Bold);
        // Mark offsets count from the line's start, so they match the block only while its text is
        // the line's text unchanged.
        setFormat(int(mark.start), int(mark.length), verdict);
    }
}
