/*
 * Keeps settings as an ordered list of sections, each an ordered list of name/value keys, loaded
 * from one XML file and written back whole. The open count makes nested users share one load and
 * one save. load reads the file through SafeFile, decodes it, and either parses it or records why
 * it could not and warns once. parse keeps the text around the root block; composeFile writes that
 * text around a freshly written block. save checks the file's state and kind, backs up a damaged
 * file first, then replaces the file through FileReplacement. Every write only marks the store
 * dirty.
 */
#include "XmlStore.h"

#include "FileReplacement.h"
#include "SafeFile.h"
#include "StoredText.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

Q_LOGGING_CATEGORY(lcSettings, "taviron.settings", QtWarningMsg)

namespace {

const QString RootName = QStringLiteral("FORMS");
const QString ValueAttr = QStringLiteral("value");
const QString EscapedAttr = QStringLiteral("escaped");
const QString BackupSuffix = QStringLiteral(".bak");
const QString Declaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

// Files from the earlier tool are Windows-1251 and say so in their declaration;
// ours are UTF-8.
QString decodeFile(const QByteArray &bytes)
{
    // A byte order mark, or a first '<' in UTF-16 or UTF-32, says it all.
    const auto unicode = QStringConverter::encodingForData(bytes, u'<');
    // A byte order mark, or a UTF-16 or UTF-32 first '<', settles the encoding. A UTF-8 mark falls
    // through, so UTF-8 text is handled by the fallback below whether or not it has a mark.
    if (unicode && *unicode != QStringConverter::Utf8) {
        QStringDecoder decoder(*unicode);
        return decoder.decode(bytes);
    }
    // Only the first 200 bytes are searched, read as Latin-1, which is enough for a declaration
    // written in ASCII. An encoding name the decoder does not know is ignored.
    static const QRegularExpression declared(QStringLiteral(R"(^\s*<\?xml[^>]*encoding\s*=\s*["']([A-Za-z0-9_.:-]+)["'])"));
    const auto m = declared.match(QString::fromLatin1(bytes.left(200)));
    if (m.hasMatch()) {
        QStringDecoder decoder(m.captured(1).toLatin1().constData());
        if (decoder.isValid())
            return decoder.decode(bytes);
    }
    // Undeclared text is tried as strict UTF-8 first, and Windows-1251 is used only when that
    // fails. An undeclared Windows-1251 file from the earlier tool is read that way.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return QStringDecoder("windows-1251").decode(bytes);
}

} // namespace

XmlStore::XmlStore(QString fileName)
    : m_fileName(std::move(fileName))
{
}

void XmlStore::open()
{
    // Only the first open reads the file; nested opens share the contents already loaded.
    if (m_openCount++ == 0)
        load();
}

bool XmlStore::close()
{
    if (m_openCount == 0)
        return true;
    // Inner closes only count down, so only the outermost close may save.
    if (--m_openCount > 0)
        return true;
    bool ok = true;
    // A missing or empty file is written at the last close even with nothing changed, unless the
    // store is read-only.
    if (m_dirty || (m_createOnClose && !m_readOnly))
        ok = save();
    // The contents are dropped whether or not the save worked. A failed save loses the unsaved
    // values, and the file stays as it was.
    forget();
    return ok;
}

void XmlStore::forget()
{
    m_sections.clear();
    m_before.clear();
    m_after.clear();
    m_dirty = false;
    m_createOnClose = false;
}

void XmlStore::load()
{
    // Each first open starts from nothing. m_state is reset here because forget leaves it alone.
    forget();
    m_error.clear();
    m_problem.clear();
    m_state = FileState::Read;

    const QString name = QDir::toNativeSeparators(m_fileName);
    const QString backup = QDir::toNativeSeparators(m_fileName + BackupSuffix);
    const SafeFile::ReadResult file = SafeFile::read(m_fileName, MaxFileBytes);
    switch (file.status) {
    case SafeFile::ReadResult::Missing:
        // A missing file is a normal start: no warning, and the previous warning is cleared so a
        // later problem is reported again.
        m_createOnClose = true;
        m_lastWarning.clear();
        return;
    case SafeFile::ReadResult::NotRegular:
        m_state = FileState::Refused;
        m_problem = QStringLiteral("это не обычный файл");
        warn(QStringLiteral("%1 не обычный файл (устройство, канал или папка) и не может быть файлом настроек. Программа "
                            "работает с настройками по умолчанию и ничего в него не записывает.")
                 .arg(name));
        return;
    case SafeFile::ReadResult::TooLarge:
        m_state = FileState::Refused;
        m_problem = file.reason(SafeFile::Language::Russian) + QStringLiteral(", это не файл настроек");
        warn(QStringLiteral("Файл настроек %1 не читается: %2. Программа работает с настройками по умолчанию и ничего в "
                            "него не записывает.")
                 .arg(name, file.reason(SafeFile::Language::Russian)));
        return;
    case SafeFile::ReadResult::Failed:
        // Unlike a refused file, a file that could not be read stays writable. save first copies
        // it to the .bak name.
        m_state = FileState::Damaged;
        m_problem = file.error;
        warn(QStringLiteral("Файл настроек %1 не удалось прочитать (%2). Программа работает с настройками по умолчанию; "
                            "прежде чем записать настройки, она сохранит его копию как %3.")
                 .arg(name, file.error, backup));
        return;
    case SafeFile::ReadResult::Ok:
        break;
    }

    const QString text = decodeFile(file.bytes);
    // An empty or whitespace-only file gives no root element; it is treated like a missing file
    // rather than as damage.
    if (text.trimmed().isEmpty()) {
        m_createOnClose = true; // no root element: start from an empty skeleton
        m_lastWarning.clear();
        return;
    }
    // parse may have filled some sections before it failed; forget drops them so the defaults
    // apply.
    if (!parse(text)) {
        forget();
        m_state = FileState::Damaged;
        warn(QStringLiteral("Файл настроек %1 повреждён (%2). Программа работает с настройками по умолчанию; прежде чем "
                            "записать настройки, она сохранит его копию как %3.")
                 .arg(name, m_problem, backup));
        return;
    }
    m_lastWarning.clear();
}

// The store tells its user once and lets it decide how to show it; the log
// only follows along.
void XmlStore::warn(const QString &text)
{
    // The log gets every warning; onWarning gets it only when it differs from the last one, which
    // a clean load clears.
    qCInfo(lcSettings).noquote() << text;
    // Every first open reads the file anew; a file that stays damaged is
    // reported once, not at every use of the store.
    if (text == m_lastWarning)
        return;
    m_lastWarning = text;
    if (onWarning)
        onWarning(text);
}

bool XmlStore::parse(const QString &text)
{
    QXmlStreamReader xml(text);
    int depth = 0;
    qint64 rootStart = -1;
    qint64 rootEnd = -1;
    Section *section = nullptr;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (depth == 1) {
                // characterOffset() at a start element points just past its start tag, so it only
                // marks where the root block begins.
                rootStart = xml.characterOffset();
            } else if (depth == 2) {
                // Each second-level element starts a new section, even when its name repeats. find
                // and writeString then use only the first section of that name, yet composeFile
                // writes them all back.
                m_sections.push_back({ xml.name().toString(), {} });
                section = &m_sections.back();
            } else if (depth == 3 && section) {
                const QString name = xml.name().toString();
                const QXmlStreamAttributes attributes = xml.attributes();
                QString value = attributes.value(ValueAttr).toString();
                if (attributes.value(EscapedAttr) == QLatin1String("1"))
                    value = StoredText::unescape(value);
                // Keys deeper than the third level and text content are ignored. A key that
                // repeats within one section keeps its last value.
                auto it = std::find_if(section->keys.begin(), section->keys.end(), [&](const Key &k) { return k.name == name; });
                if (it == section->keys.end())
                    section->keys.push_back({ name, value });
                else
                    it->value = value;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (depth == 1)
                rootEnd = xml.characterOffset();
            if (depth == 2)
                section = nullptr;
            --depth;
        }
    }
    // Both offsets are needed: a root that never closes, or no element at all, counts as damage,
    // like a syntax error.
    if (xml.hasError() || rootStart < 0 || rootEnd < 0) {
        m_problem = xml.hasError() ? QStringLiteral("%1 (строка %2)").arg(xml.errorString()).arg(xml.lineNumber())
                                   : QStringLiteral("нет корневого элемента");
        return false;
    }
    // characterOffset() points after the root's start tag; step back to its '<'.
    const qint64 start = text.lastIndexOf(QLatin1Char('<'), rootStart - 1);
    // The text before the root keeps comments and the like as they were. m_after starts right
    // after the root's end tag.
    m_before = text.left(start < 0 ? 0 : start);
    m_after = text.mid(rootEnd);
    static const QRegularExpression decl(QStringLiteral(R"(<\?xml[^>]*\?>)"));
    // The file is always written as UTF-8, so any declaration in the kept text is replaced by the
    // UTF-8 one. A Windows-1251 file then does not claim an encoding it no longer has.
    m_before.replace(decl, Declaration);
    return true;
}

QString XmlStore::composeFile() const
{
    QString block;
    QXmlStreamWriter xml(&block);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartElement(RootName);
    for (const Section &s : m_sections) {
        xml.writeStartElement(s.name);
        for (const Key &k : s.keys) {
            xml.writeEmptyElement(k.name);
            // XML 1.0 has no way to write some characters; such a value is
            // kept escaped rather than losing them.
            if (StoredText::needsEscape(k.value)) {
                xml.writeAttribute(ValueAttr, StoredText::escape(k.value));
                xml.writeAttribute(EscapedAttr, QStringLiteral("1"));
            } else {
                xml.writeAttribute(ValueAttr, k.value);
            }
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    // An empty result tells save the writer failed; a successful compose is never empty, because
    // it always holds the root element.
    if (xml.hasError())
        return {};

    // A file written from nothing gets the declaration and a line break; a parsed one keeps its
    // own leading text and ending.
    QString text = m_before.isEmpty() ? Declaration + QLatin1Char('\n') : m_before;
    text += block.trimmed(); // the writer starts with a line break of its own
    text += m_after.isEmpty() ? QStringLiteral("\n") : m_after;
    return text;
}

bool XmlStore::save()
{
    const QString name = QDir::toNativeSeparators(m_fileName);
    auto refuse = [&](const QString &reason) {
        m_error = QStringLiteral("%1: %2").arg(name, reason);
        qCInfo(lcSettings).noquote() << "settings not saved:" << m_error;
        return false;
    };
    // The checks run from cheapest to costliest: read-only and refused stores stop before the file
    // is touched again.
    if (m_readOnly)
        return refuse(QStringLiteral("настройки открыты только для чтения"));
    if (m_state == FileState::Refused)
        return refuse(m_problem);
    // The file may have changed kind since it was read.
    const SafeFile::Kind kind = SafeFile::kind(m_fileName);
    // A missing file may be created; anything that is now a device, pipe or folder is left alone
    // even if it was regular when read.
    if (kind != SafeFile::Kind::Regular && kind != SafeFile::Kind::Missing)
        return refuse(QStringLiteral("это не обычный файл"));
    // A damaged file is only replaced after its copy is kept. If keepBackup fails it has already
    // set m_error.
    if (m_state == FileState::Damaged && kind == SafeFile::Kind::Regular && !keepBackup())
        return false;

    const QString text = composeFile();
    if (text.isEmpty())
        return refuse(QStringLiteral("значения не удалось записать в XML"));
    QString reason;
    // Replacement is all or nothing, so on failure the old file is what remains.
    if (!FileReplacement::replace(m_fileName, text.toUtf8(), &reason))
        return refuse(reason);
    // The file now holds what the store holds.
    m_state = FileState::Read;
    return true;
}

bool XmlStore::keepBackup()
{
    const QString backup = m_fileName + BackupSuffix;
    // What is kept is what is about to be replaced, read anew.
    const SafeFile::ReadResult damaged = SafeFile::read(m_fileName, MaxFileBytes);
    QString reason;
    bool kept = false;
    switch (damaged.status) {
    case SafeFile::ReadResult::Ok:
        kept = FileReplacement::replace(backup, damaged.bytes, &reason);
        break;
    case SafeFile::ReadResult::Missing:
        return true; // gone meanwhile: nothing left to lose
    case SafeFile::ReadResult::NotRegular:
        reason = QStringLiteral("это не обычный файл");
        break;
    case SafeFile::ReadResult::TooLarge:
        reason = damaged.reason(SafeFile::Language::Russian);
        break;
    case SafeFile::ReadResult::Failed:
        reason = damaged.error;
        break;
    }
    // Any case but a successful copy refuses the save, and the reason names both the file and the
    // backup path.
    if (kept) {
        qCInfo(lcSettings).noquote() << "damaged settings file kept as" << backup;
        return true;
    }
    m_error = QStringLiteral("%1: не удалось сохранить копию повреждённого файла как %2 (%3), поэтому он не перезаписан")
                  .arg(QDir::toNativeSeparators(m_fileName), QDir::toNativeSeparators(backup), reason);
    qCInfo(lcSettings).noquote() << "settings not saved:" << m_error;
    return false;
}

const XmlStore::Key *XmlStore::find(const QString &section, const QString &key) const
{
    for (const Section &s : m_sections) {
        if (s.name != section)
            continue;
        for (const Key &k : s.keys)
            if (k.name == key)
                return &k;
    }
    return nullptr;
}

bool XmlStore::hasSection(const QString &section) const
{
    // A section that exists but holds no keys counts as absent.
    for (const Section &s : m_sections)
        if (s.name == section && !s.keys.empty())
            return true;
    return false;
}

QString XmlStore::readString(const QString &section, const QString &key, const QString &def) const
{
    const Key *k = find(section, key);
    return k ? k->value : def;
}

void XmlStore::writeString(const QString &section, const QString &key, const QString &value)
{
    // A new section or key goes at the end, so the order from the file is kept and additions
    // follow it.
    auto s = std::find_if(m_sections.begin(), m_sections.end(), [&](const Section &x) { return x.name == section; });
    if (s == m_sections.end()) {
        m_sections.push_back({ section, {} });
        s = std::prev(m_sections.end());
    }
    auto k = std::find_if(s->keys.begin(), s->keys.end(), [&](const Key &x) { return x.name == key; });
    if (k == s->keys.end())
        s->keys.push_back({ key, value });
    else
        k->value = value;
    m_dirty = true;
}

int XmlStore::readInteger(const QString &section, const QString &key, int def) const
{
    const Key *k = find(section, key);
    if (!k)
        return def;
    bool ok = false;
    // Surrounding spaces are allowed, but anything else that is not a base-10 int, such as "12a"
    // or an empty value, gives def.
    const int v = k->value.trimmed().toInt(&ok);
    return ok ? v : def;
}

void XmlStore::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}
