/*
 * Paints a one-line label's text cut to the width of its contents rectangle: the longest run of
 * whole words that still fits with "…", or failing that the first word shortened in its middle.
 * The size hints ask for only ten average characters and allow zero width, so the layout decides
 * the width and painting adapts to it.
 */
#include "ElidedLabel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

namespace {
const QString Ellipsis = QStringLiteral("…");
} // namespace

ElidedLabel::ElidedLabel(QWidget *parent)
    : QLabel(parent)
{
    // Plain text keeps markup from being interpreted, so the width measured in elided matches what
    // is drawn.
    setTextFormat(Qt::PlainText);
}

QString ElidedLabel::elided(const QString &text, const QFontMetrics &metrics, int width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    // The longest run of whole words that leaves room for the ellipsis.
    for (qsizetype end = text.lastIndexOf(QLatin1Char(' ')); end > 0; end = text.lastIndexOf(QLatin1Char(' '), end - 1)) {
        const QString words = text.left(end).trimmed();
        if (!words.isEmpty() && metrics.horizontalAdvance(words + Ellipsis) <= width)
            return words + Ellipsis;
    }
    // Reached when there is no space or no word run fits; section returns the whole text when it
    // contains no space.
    const QString firstWord = text.section(QLatin1Char(' '), 0, 0);
    return metrics.elidedText(firstWord, Qt::ElideMiddle, width);
}

QSize ElidedLabel::sizeHint() const
{
    return { fontMetrics().averageCharWidth() * 10, QLabel::sizeHint().height() };
}

QSize ElidedLabel::minimumSizeHint() const
{
    return { 0, QLabel::minimumSizeHint().height() };
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect area = contentsRect();
    const QString shown = elided(text(), fontMetrics(), area.width());
    style()->drawItemText(&painter, area, int(alignment()) | Qt::TextSingleLine, palette(), isEnabled(), shown, foregroundRole());
}
