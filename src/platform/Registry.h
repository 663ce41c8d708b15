#pragma once
// The registry the program keeps its settings in: HKEY_CURRENT_USER and
// HKEY_LOCAL_MACHINE as key trees held in memory once per process and kept in
// readable text files under ProgramDir()/Registry/ (format: README.md here).
// `Registry` works on keys and typed values; `RegIniFile` reads and writes a
// key's sub-keys as INI sections of text values, as the options code does.
//
// Key and value names compare without regard to case and keep the case they
// were first created with. A key path is a "\"-separated list of names; a
// leading or trailing "\" and empty names between two "\" are ignored.
//
// Changes reach the file when the key they were made through is closed
// (CloseKey, opening another key, the object's end), at UpdateFile/Flush, and
// at the end of the application object; every object of the process sees
// every change at once. One object belongs to one thread; any number of
// objects on any threads share the state safely.

#include "platform/Exception.h"
#include "platform/UnreadableFiles.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

namespace Zandrel {

// How the reason of a registry file that could not be opened at all (no
// regular file, or unreadable) begins: nothing of it was read.
inline constexpr char RegistryUnopenedReason[] = "cannot be read: ";

enum class RootKey { CurrentUser, LocalMachine };

inline constexpr RootKey HKEY_CURRENT_USER = RootKey::CurrentUser;
inline constexpr RootKey HKEY_LOCAL_MACHINE = RootKey::LocalMachine;

// Types of stored values. Booleans written through `RegIniFile` are texts;
// `Registry::WriteBool` stores an integer, as the program's key-level code
// expects to read back with ReadBool/ReadInteger.
enum class RegDataType { Unknown, String, Integer, Binary };

enum class RegAccess { ReadWrite, ReadOnly };

// A value that is missing or of another type than asked for, a write through
// a key opened for reading, a write to a key deleted meanwhile.
class RegistryException : public Exception
{
public:
    using Exception::Exception;
};

class Registry
{
public:
    explicit Registry(RootKey root = HKEY_CURRENT_USER);
    ~Registry();
    Registry(const Registry &) = delete;
    Registry &operator=(const Registry &) = delete;

    RootKey Root() const { return root_; }
    // Closes the current key first.
    void SetRootKey(RootKey root);

    // Paths always start at the root, whichever key is open. Opening closes
    // the key that was open before. False when the key does not exist (and
    // may not be created) or a name in the path is not valid; the open key
    // then stays open.
    bool OpenKey(const QString &key, bool canCreate);
    bool OpenKeyReadOnly(const QString &key);
    // False when changes made through this key could not be written to the
    // file (they stay in memory and are written with the next flush).
    bool CloseKey();
    // From now on the changes made through this object reach the file in one
    // write, at Flush or the object's end, not as each key is closed: for a
    // pass that rewrites many keys at once.
    void HoldChanges() { holding_ = true; }
    bool HasCurrentKey() const { return keyOpen_; }
    // The open key's path from the root, "\"-separated, without leading "\".
    QString CurrentPath() const;

    // Paths as for OpenKey.
    bool KeyExists(const QString &key) const;
    bool CreateKey(const QString &key);
    // Deletes the key with all its sub-keys and values; false when it does not
    // exist or is the root.
    bool DeleteKey(const QString &key);

    // Names of the current key's sub-keys and values, in the order the names
    // sort with their letters upper-cased (the order the Windows registry lists
    // them in), each spelled as it was created.
    QStringList GetKeyNames() const;
    QStringList GetValueNames() const;
    bool HasSubKeys() const;

    // Values of the current key (or of the root while no key is open). The
    // empty name is the key's default value.
    bool ValueExists(const QString &name) const;
    RegDataType GetDataType(const QString &name) const;
    // Bytes as the registry counts them (a text as UTF-16 with its final zero
    // character); -1 for a missing value.
    int GetDataSize(const QString &name) const;
    bool DeleteValue(const QString &name);

    // A missing value reads as an empty text; a value of another type throws.
    QString ReadString(const QString &name) const;
    // These throw for a missing value or one of another type.
    qint32 ReadInteger(const QString &name) const;
    bool ReadBool(const QString &name) const;
    QByteArray ReadBinaryData(const QString &name) const;
    // Floating-point values (and date-times, a day count) are 8-byte binary
    // values; another size throws.
    double ReadFloat(const QString &name) const;
    double ReadDateTime(const QString &name) const { return ReadFloat(name); }

    // Writes throw RegistryException when the key is open for reading only or
    // was deleted meanwhile.
    void WriteString(const QString &name, const QString &value);
    void WriteInteger(const QString &name, qint32 value);
    void WriteBool(const QString &name, bool value);
    void WriteBinaryData(const QString &name, const QByteArray &value);
    void WriteFloat(const QString &name, double value);
    void WriteDateTime(const QString &name, double value) { WriteFloat(name, value); }

    // Writes this root's changes to its file now. False (with the reason in
    // `error`) when the file could not be written; the old file then stays
    // whole and the changes stay pending.
    bool Flush(QString *error = nullptr);
    // Writes this root's whole file, as Flush would write it now, to `device`
    // instead; false (with the reason) when the device refused it. The changes
    // stay pending for the file.
    bool Flush(QIODevice &device, QString *error = nullptr);

    // Every root with pending changes to its file.
    static bool FlushAll(QString *error = nullptr);
    // Forgets what was read, as at the start of a new process: the next use
    // reads the files again. Pending changes are lost.
    static void DiscardLoadedState();
    // The file that keeps a root.
    static QString FilePath(RootKey root);
    // What was wrong with the root's file when it was last read (empty when
    // it was sound or absent). What is sound in a damaged file is read; the
    // file itself (also a link, a FIFO or a folder under its name, or one
    // too large) is set aside at that read as "<file>.damaged" (then
    // "<file>.damaged-2" ...), as every file the program keeps is, and what
    // was read goes back under the file's name at the next write. One that
    // cannot be set aside is never written over: writes then fail.
    static QStringList LoadProblems(RootKey root);
    // The files of both roots that a read since the last call found damaged:
    // each with the name it is kept under (empty when it could not be set
    // aside) and why. The user is told of them once.
    static QList<TSetAsideFile> TakeSetAsideFiles();
    // How often this process has written the root's file.
    static quint64 FileWrites(RootKey root);

private:
    // Splits `key` into its names; false when one is not valid.
    bool ResolvePath(const QString &key, QStringList &names) const;
    void CheckWritable(const QString &name) const;

    RootKey root_;
    bool keyOpen_ = false;
    bool readOnly_ = false;
    bool pending_ = false;
    bool holding_ = false;
    QStringList path_;
};

// A key seen as an INI file: each sub-key is a section ("" is the key itself,
// "Phonebook\Duplicates" a sub-key two levels down), each value an entry.
// Values are stored as text: integers in decimal, Booleans "1" and "0".
// Reading never throws: a missing section or value, or a text that does not
// convert, gives the default. Writing throws RegistryException when the key
// was opened for reading only.
class RegIniFile
{
public:
    // ReadWrite opens the key and creates it when missing; ReadOnly leaves a
    // missing key missing (every read gives its default).
    explicit RegIniFile(const QString &keyPath, RootKey root = HKEY_CURRENT_USER,
                        RegAccess access = RegAccess::ReadWrite);
    ~RegIniFile();
    RegIniFile(const RegIniFile &) = delete;
    RegIniFile &operator=(const RegIniFile &) = delete;

    // The key path as given.
    QString FileName() const { return fileName_; }

    // An integer value reads as its decimal text; a binary value as the default.
    QString ReadString(const QString &section, const QString &ident, const QString &defaultValue) const;
    // Decimal with an optional sign, or hexadecimal after "$" or "0x"; blanks
    // around are ignored.
    qint32 ReadInteger(const QString &section, const QString &ident, qint32 defaultValue) const;
    // Any integer text: not 0 is true; also "True" and "False" in any case.
    bool ReadBool(const QString &section, const QString &ident, bool defaultValue) const;

    void WriteString(const QString &section, const QString &ident, const QString &value);
    void WriteInteger(const QString &section, const QString &ident, qint32 value);
    void WriteBool(const QString &section, const QString &ident, bool value);

    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &ident) const;
    // Value names of a section; the sections (sub-keys) of the key; a
    // section's text and integer values as "name=value". Order as Registry's.
    QStringList ReadSection(const QString &section) const;
    QStringList ReadSections() const;
    QStringList ReadSectionValues(const QString &section) const;
    // Deletes the section's sub-key with everything below it.
    void EraseSection(const QString &section);
    // Deletes one value.
    void DeleteKey(const QString &section, const QString &ident);

    // Writes pending changes now; false (with the reason) when the file could
    // not be written.
    bool UpdateFile(QString *error = nullptr);

private:
    bool SectionPath(const QString &section, QStringList &names) const;

    QString fileName_;
    RootKey root_;
    bool valid_ = true;
    bool readOnly_;
    bool pending_ = false;
    QStringList path_;
};

} // namespace Zandrel
