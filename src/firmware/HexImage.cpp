#include "HexImage.h"

#include "HexRecord.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {
constexpr quint8 DataRecord = 0;
constexpr quint8 EndOfFile = 1;
constexpr quint8 ExtendedSegmentAddress = 2;

// A record the sender would skip only because of what stands before its colon.
bool looksLikeRecord(const QByteArray &line)
{
    const QByteArray trimmed = line.trimmed();
    return !trimmed.isEmpty() && trimmed[0] == ':';
}

QString faultText(int lineNo, const HexRecord &r)
{
    const HexRecord::Field f = r.firstFault();
    if (r.fault(f) == HexRecord::Fault::Missing)
        return QStringLiteral("Строка %1: запись обрывается, не хватает поля «%2».").arg(lineNo).arg(HexRecord::fieldName(f));
    return QStringLiteral("Строка %1: поле «%2» не шестнадцатеричное: «%3».")
        .arg(lineNo)
        .arg(HexRecord::fieldName(f), QString::fromLatin1(r.fieldText(f)));
}
} // namespace

QList<QByteArray> HexImage::splitLines(const QByteArray &text)
{
    QList<QByteArray> lines;
    const qsizetype nul = text.indexOf('\0');
    const qsizetype end = nul < 0 ? text.size() : nul;
    qsizetype start = 0;
    for (qsizetype i = 0; i < end; ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == '\r' && i + 1 < end && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < end)
        lines.append(text.mid(start, end - start));
    return lines;
}

bool HexImage::looksLikeUtf16(const QByteArray &text)
{
    if (text.startsWith("\xFF\xFE") || text.startsWith("\xFE\xFF"))
        return true;
    // ":" followed or preceded by NUL: the first character of a record in UTF-16.
    return text.startsWith(QByteArrayLiteral(":\0")) || text.startsWith(QByteArrayLiteral("\0:"));
}

bool HexImage::looksBinary(const QByteArray &text)
{
    for (char c : text) {
        const auto b = static_cast<quint8>(c);
        if (b < 0x20 && b != '\t' && b != '\r' && b != '\n' && b != 0x1A) // 0x1A: an old DOS end of file
            return true;
    }
    return false;
}

bool HexImage::load(const QString &path, QString *error)
{
    auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    m_lines.clear();
    m_utf16 = false;
    m_binary = false;
    if (path.trimmed().isEmpty())
        return fail(QStringLiteral("Не указан файл прошивки."));
    const QFileInfo info(path);
    if (!info.exists())
        return fail(QStringLiteral("Файл прошивки не найден:\n%1").arg(path));
    if (info.isDir())
        return fail(QStringLiteral("Указана папка, а не файл прошивки:\n%1").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (file.error() == QFileDevice::PermissionsError)
            return fail(QStringLiteral("Нет прав на чтение файла прошивки:\n%1").arg(path));
        return fail(QStringLiteral("Не удалось открыть файл прошивки:\n%1\n(%2)").arg(path, file.errorString()));
    }
    // Read with a bound: a device file or a huge file must not fill the memory.
    const QByteArray text = file.read(MaxFileSize + 1);
    if (file.error() != QFileDevice::NoError)
        return fail(QStringLiteral("Не удалось прочитать файл прошивки:\n%1\n(%2)").arg(path, file.errorString()));
    if (text.size() > MaxFileSize)
        return fail(QStringLiteral("Файл слишком велик для образа прошивки:\n%1").arg(path));
    m_lines = splitLines(text);
    m_utf16 = looksLikeUtf16(text);
    m_binary = looksBinary(text);
    return true;
}

HexImage::Check HexImage::check() const
{
    Check result;
    bool checksumAsked = false;
    bool skippedRecordAsked = false;
    qsizetype stopAt = -1;
    int dataRecords = 0;
    int lastType = -1; // of the last record that will be sent
    bool anyRecord = false;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const int lineNo = static_cast<int>(i + 1);
        const HexRecord r = HexRecord::parse(m_lines[i]);
        if (r.endsTransfer()) {
            stopAt = i;
            break;
        }
        if (!r.isRecord()) {
            if (!skippedRecordAsked && looksLikeRecord(m_lines[i])) {
                skippedRecordAsked = true;
                result.questions.append(
                    QStringLiteral("Строка %1 похожа на запись, но начинается не с двоеточия и не будет отправлена. Продолжить?")
                        .arg(lineNo));
            }
            continue;
        }
        if (r.firstFault() != HexRecord::Field::None) {
            result.refusal = QStringLiteral("Файл прошивки повреждён, ничего не отправлено.\n") + faultText(lineNo, r);
            return result;
        }
        if (!checksumAsked && !r.checksumMatches()) {
            checksumAsked = true;
            result.questions.append(QStringLiteral("Контрольная сумма строки %1 неверна. Продолжить?").arg(lineNo));
        }
        anyRecord = true;
        if (r.type() != ExtendedSegmentAddress) {
            ++result.blocks;
            result.dataBytes += r.count();
            lastType = r.type();
            dataRecords += r.type() == DataRecord;
        }
    }
    // The bootloader's entry starts a new image: a file without data would
    // leave the terminal with none.
    if (dataRecords == 0) {
        QString reason = noImageReason(anyRecord);
        if (stopAt >= 0 && std::any_of(m_lines.begin() + stopAt + 1, m_lines.end(), looksLikeRecord))
            reason = QStringLiteral("Строка %1 пустая или из одного символа: на ней передача закончилась бы "
                                    "до первой записи данных.")
                         .arg(stopAt + 1);
        result.refusal = QStringLiteral("В файле нет образа прошивки Intel HEX, ничего не отправлено.\n") + reason;
        return result;
    }
    bool stopAsked = false;
    if (stopAt >= 0) {
        for (qsizetype i = stopAt + 1; i < m_lines.size(); ++i) {
            if (looksLikeRecord(m_lines[i])) {
                result.questions.append(QStringLiteral("Строка %1 пустая или из одного символа: на ней передача закончится, "
                                                       "и записи после неё не будут отправлены. Продолжить?")
                                            .arg(stopAt + 1));
                stopAsked = true;
                break;
            }
        }
    }
    // A file cut short at a line boundary looks whole but for this record.
    if (lastType != EndOfFile && !stopAsked)
        result.questions.append(QStringLiteral("Файл прошивки не заканчивается записью конца файла. Продолжить?"));
    return result;
}

QString HexImage::noImageReason(bool anyRecord) const
{
    if (m_utf16)
        return QStringLiteral("Текст записан в кодировке UTF-16, а образ Intel HEX — однобайтовый текст.");
    if (anyRecord)
        return QStringLiteral("В нём нет ни одной записи данных (тип 00).");
    if (m_binary)
        return QStringLiteral("Это не текстовый файл.");
    for (const QByteArray &line : m_lines)
        if (!line.trimmed().isEmpty())
            return QStringLiteral("Ни одна строка не начинается с двоеточия, как записи Intel HEX.");
    return QStringLiteral("Файл пуст.");
}
