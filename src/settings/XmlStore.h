#pragma once

#include <QString>

#include <functional>
#include <vector>

// The settings store: one XML file with a root element FORMS, one element per
// section and one empty element per key carrying the attribute "value".
//
// Every user opens the store before use and closes it after. The first open
// reads the file; the last close writes it when anything was written (or the
// file was missing or empty) and forgets the contents. Lines outside the root
// block are kept as they were.
//
// The file is never cut, replaced or rewritten behind the user's back: a
// save either replaces it whole or leaves it exactly as it was; a file that
// could not be read as settings is replaced only once a ".bak" copy of it has
// been made; a name that is not a regular file (a device, a pipe, a folder)
// or a file too large to be settings is neither read nor written.
class XmlStore
{
public:
    // Larger than any settings file the program writes by far.
    static constexpr qint64 MaxFileBytes = 4 * 1024 * 1024;

    explicit XmlStore(QString fileName);

    QString fileName() const { return m_fileName; }
    void setFileName(const QString &fileName) { m_fileName = fileName; }

    // A store that never writes its file, for work that only reads settings.
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

    void open();
    // Returns false when the last close could not save the file; errorString()
    // then names the file and the reason, and the file is as it was.
    bool close();
    bool isOpen() const { return m_openCount > 0; }

    QString readString(const QString &section, const QString &key, const QString &def = {}) const;
    bool hasKey(const QString &section, const QString &key) const { return find(section, key) != nullptr; }
    // True when the file holds the section with at least one key.
    bool hasSection(const QString &section) const;
    void writeString(const QString &section, const QString &key, const QString &value);
    // A text that is not a whole number counts as absent.
    int readInteger(const QString &section, const QString &key, int def) const;
    void writeInteger(const QString &section, const QString &key, int value);

    QString errorString() const { return m_error; }

    // Told once, in plain words, when the file could not be read as settings
    // and the store started from defaults.
    std::function<void(const QString &)> onWarning;

private:
    struct Key
    {
        QString name;
        QString value;
    };
    struct Section
    {
        QString name;
        std::vector<Key> keys;
    };
    // What the first open found.
    enum class FileState {
        Read, // parsed; or missing or empty, and then created at the last close
        Damaged, // kept as ".bak" before it is replaced
        Refused, // not a regular file, or too large: never written
    };

    void load();
    void forget();
    bool save();
    bool parse(const QString &text);
    bool keepBackup();
    QString composeFile() const;
    void warn(const QString &text);
    const Key *find(const QString &section, const QString &key) const;

    QString m_fileName;
    int m_openCount = 0;
    bool m_dirty = false;
    bool m_createOnClose = false;
    bool m_readOnly = false;
    FileState m_state = FileState::Read;
    QString m_problem; // why the file could not be read
    std::vector<Section> m_sections;
    QString m_before; // text before the root block (declaration replaced on save)
    QString m_after; // text after the root block
    QString m_error;
    QString m_lastWarning;
};
