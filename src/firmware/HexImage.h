#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A firmware image: an Intel HEX file read whole into lines before anything
// is sent, and the check that runs over all of it first, so that a damaged
// file is refused instead of leaving the terminal with half a firmware.
class HexImage
{
public:
    // Far beyond any image the terminal can hold (16 MB of records carry some
    // 6 MB of data); a larger file was chosen by mistake.
    static constexpr qint64 MaxFileSize = 16 * 1024 * 1024;

    HexImage() = default;
    explicit HexImage(const QByteArray &text)
        : m_lines(splitLines(text))
        , m_utf16(looksLikeUtf16(text))
        , m_binary(looksBinary(text))
    {
    }

    // Reads the file; on failure returns false and says why in plain words.
    bool load(const QString &path, QString *error);

    // Lines end at CR LF, a lone CR or a lone LF; a final line break adds no
    // line and a NUL byte ends the text. Nothing is trimmed.
    static QList<QByteArray> splitLines(const QByteArray &text);
    // A byte order mark, or the NUL bytes of 16-bit characters in the first line.
    static bool looksLikeUtf16(const QByteArray &text);
    // Control bytes that no text file holds.
    static bool looksBinary(const QByteArray &text);

    const QList<QByteArray> &lines() const { return m_lines; }

    struct Check
    {
        QString refusal; // not empty: the image must not be sent at all
        QStringList questions; // to be confirmed by the user, in line order
        qsizetype lines = 0; // the image's lines: up to the end-of-file record, or the last record
        int blocks = 0; // blocks a run will send
        qint64 dataBytes = 0; // data bytes in those blocks
    };
    Check check() const;
    // Reads the file and checks the whole image: the one check before any
    // run. A file that cannot be read is refused, saying why.
    Check loadAndCheck(const QString &path);

private:
    QString noImageReason(bool anyRecord) const;
    // Lines from this index on are not part of the image: what follows the
    // end-of-file record (blank lines, a DOS end-of-file byte, notes), or
    // without one, what follows the last record.
    qsizetype imageEnd() const;

    QList<QByteArray> m_lines;
    bool m_utf16 = false;
    bool m_binary = false;
};
