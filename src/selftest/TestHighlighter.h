#pragma once

#include "ResultLine.h"

#include <QColor>
#include <QSyntaxHighlighter>

class QTextBlock;

// The result view's colouring: from a "[" to the end of the line the text is
// blue on white, and the words that state a verdict stand out in bold, green
// for a pass and red for a failure. The verdicts come with the line; the
// words themselves are never read, so rewording a line keeps its colours.
class TestHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    static const QColor Stretch;
    static const QColor Background;
    static const QColor Passed;
    static const QColor Failed;

    explicit TestHighlighter(QTextDocument *document);

    // Gives block the verdicts its line states and colours it again.
    void setMarks(const QTextBlock &block, const QList<ResultLine::Mark> &marks);

protected:
    void highlightBlock(const QString &text) override;
};
