#include "HexImage.h"

#include "HexRecord.h"
#include "settings/SafeFile.h"

#include <QFileInfo>

namespace {
constexpr quint8 DataRecord = 0;
constexpr quint8 EndOfFile = 1;
constexpr quint8 ExtendedSegmentAddress = 2;
constexpr quint8 ExtendedLinearAddress = 4;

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

// The bootloader gets no load addresses: it places each block right after the
// one before, within the address segment that the last address record set.
// Data records that leave a hole or go back would land at the wrong place.
class DataPlacement
{
public:
    // The question about the first misplaced data record; empty otherwise.
    QString take(const HexRecord &r, int lineNo)
    {
        if (r.type() == ExtendedSegmentAddress || r.type() == ExtendedLinearAddress) {
            const quint32 word = r.data().size() == 2 ? quint32(quint8(r.data()[0]) << 8 | quint8(r.data()[1])) : 0;
            m_base = r.type() == ExtendedLinearAddress ? word << 16 : word << 4;
            m_next = -1;
            return {};
        }
        if (r.type() != DataRecord)
            return {};
        const qint64 next = m_next;
        m_next = qint64(r.address()) + r.count();
        if (m_asked || next < 0 || r.address() == next)
            return {};
        m_asked = true;
        const QString why = QStringLiteral(" Загрузчик кладёт блоки подряд, адресов он не получает, поэтому всё дальше ляжет "
                                           "не на свои адреса. Продолжить?");
        if (r.address() > next)
            return QStringLiteral("Между записями данных разрыв перед строкой %1: нет данных с %2 по %3.")
                       .arg(lineNo)
                       .arg(addressText(next), addressText(qint64(r.address()) - 1))
                + why;
        return QStringLiteral("Записи данных идут не по возрастанию адресов: строка %1 начинается с %2, а данные перед ней "
                              "доходят до %3.")
                   .arg(lineNo)
                   .arg(addressText(r.address()), addressText(next - 1))
            + why;
    }

private:
    QString addressText(qint64 offset) const
    {
        const qint64 address = m_base + offset;
        return QStringLiteral("0x")
            + QString::number(address, 16).rightJustified(address > 0xFFFF ? 8 : 4, QLatin1Char('0')).toUpper();
    }

    qint64 m_base = 0;
    qint64 m_next = -1; // the offset the next data record should start at; -1: any
    bool m_asked = false;
};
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

HexImage::Check HexImage::loadAndCheck(const QString &path)
{
    QString why;
    if (!load(path, &why)) {
        Check refused;
        refused.refusal = why;
        return refused;
    }
    return check();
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
    // Bounded and never waiting: a device, a FIFO or a huge file must not
    // hang the program or fill the memory.
    const SafeFile::ReadResult file = SafeFile::read(path, MaxFileSize);
    switch (file.status) {
    case SafeFile::ReadResult::Ok:
        break;
    case SafeFile::ReadResult::Missing:
        return fail(QStringLiteral("Файл прошивки не найден:\n%1").arg(path));
    case SafeFile::ReadResult::NotRegular:
        if (file.node == SafeFile::ReadResult::Node::Folder)
            return fail(QStringLiteral("Указана папка, а не файл прошивки:\n%1").arg(path));
        return fail(QStringLiteral("Файл прошивки не прочитан: %1:\n%2").arg(file.reason(SafeFile::Language::Russian), path));
    case SafeFile::ReadResult::TooLarge:
        return fail(QStringLiteral("Файл слишком велик для образа прошивки (%1):\n%2")
                        .arg(file.reason(SafeFile::Language::Russian), path));
    case SafeFile::ReadResult::Failed:
        if (!QFileInfo(path).isReadable())
            return fail(QStringLiteral("Нет прав на чтение файла прошивки:\n%1").arg(path));
        return fail(QStringLiteral("Не удалось прочитать файл прошивки:\n%1\n(%2)").arg(path, file.error));
    }
    const QByteArray &text = file.bytes;
    m_lines = splitLines(text);
    m_utf16 = looksLikeUtf16(text);
    m_binary = looksBinary(text);
    return true;
}

qsizetype HexImage::imageEnd() const
{
    qsizetype lastRecord = -1;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const HexRecord r = HexRecord::parse(m_lines[i]);
        if (!r.isRecord())
            continue;
        lastRecord = i;
        if (r.type() == EndOfFile && r.fault(HexRecord::Field::Type) == HexRecord::Fault::None)
            return i + 1;
    }
    return lastRecord + 1;
}

HexImage::Check HexImage::check() const
{
    Check result;
    result.lines = imageEnd();
    bool checksumAsked = false;
    bool skippedRecordAsked = false;
    int dataRecords = 0;
    int lastType = -1; // of the last record that will be sent
    bool anyRecord = false;
    DataPlacement placement;
    for (qsizetype i = 0; i < result.lines; ++i) {
        const int lineNo = static_cast<int>(i + 1);
        const HexRecord r = HexRecord::parse(m_lines[i]);
        // The transfer ends at such a line: what follows would never reach
        // the terminal, and the bootloader's entry has erased its firmware.
        if (r.endsTransfer()) {
            result.refusal = QStringLiteral("Файл прошивки повреждён, ничего не отправлено.\n"
                                            "Строка %1 пустая или из одного символа: передача закончилась бы на ней, "
                                            "не дойдя до конца образа.")
                                 .arg(lineNo);
            return result;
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
        const QString misplaced = placement.take(r, lineNo);
        if (!misplaced.isEmpty())
            result.questions.append(misplaced);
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
        result.refusal
            = QStringLiteral("В файле нет образа прошивки Intel HEX, ничего не отправлено.\n") + noImageReason(anyRecord);
        return result;
    }
    // Two images in one file, as two files joined, would load only the first.
    for (qsizetype i = result.lines; i < m_lines.size(); ++i) {
        if (HexRecord::parse(m_lines[i]).isRecord()) {
            result.questions.append(
                QStringLiteral("После записи конца файла (строка %1) есть ещё записи, со строки %2: они не будут "
                               "отправлены. Продолжить?")
                    .arg(result.lines)
                    .arg(i + 1));
            break;
        }
    }
    // A file cut short at a line boundary looks whole but for this record.
    if (lastType != EndOfFile)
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
