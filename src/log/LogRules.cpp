/*
 * Colours log lines. highlight gives each character a style and then merges runs of equal style
 * into format ranges. Modem text runs from "{" to "}" and may go past the end of a line, so
 * highlight returns the state the next line starts in. The Info and TCP markers colour the rest of
 * their line. Inside a modem range the whole words OK and ERROR get their own colours.
 */
#include "LogRules.h"

#include <QColor>
#include <QTextCharFormat>

#include <array>
#include <vector>

namespace {
const QString ModemOpen = QStringLiteral("{");
const QString ModemClose = QStringLiteral("}");
const QString InfoOpen = QStringLiteral("*** Информация");
const QString TcpOpen = QStringLiteral("TCP пакет символов=");
const QString Ok = QStringLiteral("OK");
const QString Error = QStringLiteral("ERROR");

// What a character is drawn as; Plain keeps the view's colours.
enum Style : quint8 { Plain, Modem, ModemOk, ModemError, Info, InfoDigit, Tcp, StyleCount };

QTextCharFormat charFormat(const QColor &colour, bool bold)
{
    QTextCharFormat f;
    f.setForeground(colour);
    if (bold)
        f.setFontWeight(QFont::Bold);
    return f;
}

const std::array<QTextCharFormat, StyleCount> &formatsOfStyles()
{
    // Entries follow the order of the Style enumerators, since a style's value indexes this table;
    // Plain uses an empty format.
    static const std::array<QTextCharFormat, StyleCount> formats {
        QTextCharFormat(), charFormat(QColor(0x00, 0x00, 0x80), true), // navy
        charFormat(QColor(0x00, 0x00, 0xFF), true), // blue
        charFormat(QColor(0xFF, 0x00, 0x00), true), // red
        charFormat(QColor(0x00, 0x80, 0x80), false), // teal
        charFormat(QColor(0x00, 0x00, 0x00), true), // black
        charFormat(QColor(0xFF, 0x00, 0x00), false), // red
    };
    return formats;
}

// Words end at blanks and at every ASCII punctuation character but the
// underscore; Cyrillic letters and digits belong to words.
bool isDelimiter(QChar c)
{
    const char16_t u = c.unicode();
    // Controls and blank are delimiters; every code from 127 up counts as a word character, which
    // keeps Cyrillic letters inside words.
    if (u <= 32)
        return true;
    if (u >= 127)
        return false;
    return u != u'_' && !QChar::isLetterOrNumber(u);
}

bool isWordAt(QStringView text, qsizetype at, qsizetype end, const QString &word)
{
    const qsizetype after = at + word.size();
    // The word must fit before the range's end and stand alone: line start or a delimiter before
    // it, line end or a delimiter after it, so "{OK}" matches and "OKAY" does not.
    return after <= end && text.mid(at, word.size()) == word && (at == 0 || isDelimiter(text.at(at - 1)))
        && (after == text.size() || isDelimiter(text.at(after)));
}

void fill(std::vector<quint8> &styles, qsizetype from, qsizetype to, Style style)
{
    std::fill(styles.begin() + from, styles.begin() + to, quint8(style));
}

// The modem range from pos to its closing brace or the end of the line.
qsizetype modemRange(QStringView text, qsizetype pos, std::vector<quint8> &styles, bool *closed)
{
    // The opening brace belongs to the range; the close is searched after it.
    const qsizetype from = text.mid(pos, 1) == ModemOpen ? pos + 1 : pos;
    // The search starts after an opening brace, so that brace cannot count as its own close.
    const qsizetype close = text.indexOf(ModemClose, from);
    *closed = close >= 0;
    // A found brace is part of the range; without one the range runs to the end of the line.
    const qsizetype end = *closed ? close + 1 : text.size();
    fill(styles, pos, end, Modem);
    // Checked at every position of the range, after the whole range has first been set to Modem.
    for (qsizetype i = pos; i < end; ++i) {
        if (isWordAt(text, i, end, Ok))
            fill(styles, i, i + Ok.size(), ModemOk);
        else if (isWordAt(text, i, end, Error))
            fill(styles, i, i + Error.size(), ModemError);
    }
    return end;
}

void infoRange(QStringView text, qsizetype pos, std::vector<quint8> &styles)
{
    for (qsizetype i = pos; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        // Digits get the bold black style; everything else from the marker onward is teal.
        styles[size_t(i)] = u >= u'0' && u <= u'9' ? InfoDigit : Info;
    }
}
} // namespace

namespace LogRules {

State highlight(QStringView text, State before, QList<QTextLayout::FormatRange> *formats)
{
    std::vector<quint8> styles(size_t(text.size()), Plain);
    // A range left open by the line before makes this line start inside modem text.
    bool inModem = before == InModem;
    qsizetype pos = 0;
    while (pos < text.size()) {
        if (inModem) {
            bool closed = false;
            pos = modemRange(text, pos, styles, &closed);
            inModem = !closed;
            continue;
        }
        const qsizetype brace = text.indexOf(ModemOpen, pos);
        const qsizetype info = text.indexOf(InfoOpen, pos);
        const qsizetype tcp = text.indexOf(TcpOpen, pos);
        qsizetype first = text.size();
        // The earliest marker wins. After an Info or TCP marker the rest of the line is coloured,
        // so a brace further on is not looked at.
        for (qsizetype at : { brace, info, tcp }) {
            if (at >= 0 && at < first)
                first = at;
        }
        if (first == text.size())
            break;
        // The next pass of the loop enters modemRange at the brace itself.
        if (first == brace) {
            inModem = true;
            pos = first;
        } else {
            if (first == info)
                infoRange(text, first, styles);
            else
                fill(styles, first, text.size(), Tcp);
            pos = text.size();
        }
    }

    if (formats) {
        formats->clear();
        const auto &table = formatsOfStyles();
        // Runs of one style become one range: styles P P M M M P give a single Modem range at 2,
        // three long.
        for (qsizetype i = 0; i < text.size();) {
            qsizetype j = i + 1;
            while (j < text.size() && styles[size_t(j)] == styles[size_t(i)])
                ++j;
            if (styles[size_t(i)] != Plain)
                formats->append({ int(i), int(j - i), table[styles[size_t(i)]] });
            i = j;
        }
    }
    // The state the next line starts in.
    return inModem ? InModem : Outside;
}

} // namespace LogRules
