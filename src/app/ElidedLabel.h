#pragma once

#include <QLabel>

class QFontMetrics;

// A one-line label whose text, when it does not fit, is cut at the end of a
// word and ends in "…"; text() stays the whole text and the tooltip shows it.
class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget *parent = nullptr);

    // text as it fits width: whole words and "…"; a single word too long for
    // the width loses its middle, so a port path keeps its start and end.
    static QString elided(const QString &text, const QFontMetrics &metrics, int width);

    // Any width will do: the text is cut to what the layout gives.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
