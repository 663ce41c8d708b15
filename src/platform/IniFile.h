#pragma once
// INI files as the Windows profile functions read and write them: 8-bit text
// (Windows-1252), "[Section]" lines, "Key=Value" lines ended by CR LF, section
// and key names compared without regard to case, the first of two equal
// names winning. The file is read once and held in memory; writes change the
// memory copy in place (a key keeps its line, a new one goes after the last
// key of its section) and UpdateFile writes the whole file atomically. Lines
// this class does not understand, comments and other sections are kept as
// they were read.

#include "platform/UnreadableFiles.h"

#include <QByteArray>
#include <QFileDevice>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>

namespace Zandrel {

// Whose file it is. A user's file is read as it is found and written only
// when asked. A file the program keeps for itself goes through the rule for
// every such file (UnreadableFiles.h): one that does not read whole (too
// large, holding the zero bytes no text file holds, a link, a FIFO, a
// folder) is set aside at the read, under "<name>.<stamp>.err", and
// UpdateFile writes a new one in its place; one that cannot be set aside is
// never written over.
enum class IniFileOwner { User, Program };

class IniFile
{
public:
    // Files larger than this are refused as damaged: an INI file is small.
    static constexpr qint64 MaxFileSize = 4 * 1024 * 1024;

    // Reads the file when it exists; a missing file is an empty one. A file
    // that exists but cannot be read (or is too large) also reads as empty;
    // LoadError tells why, and UpdateFile then refuses to write over it (a
    // user's) or writes a new one beside the copy set aside (the program's).
    explicit IniFile(const QString &fileName, IniFileOwner owner = IniFileOwner::User);

    QString FileName() const { return fileName_; }
    // True when the file existed and was read.
    bool Loaded() const { return loaded_; }
    QString LoadError() const { return loadError_; }

    // Values are read with surrounding blanks cut and one pair of enclosing
    // quotes (" or ') removed.
    QString ReadString(const QString &section, const QString &ident, const QString &defaultValue) const;
    // Decimal with an optional sign, or hexadecimal after "$" or "0x"; a
    // missing value or another text gives the default.
    qint32 ReadInteger(const QString &section, const QString &ident, qint32 defaultValue) const;

    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &ident) const;
    // The key names of a section, spelled as in the file, in file order.
    QStringList ReadSection(const QString &section) const;
    QStringList ReadSections() const;

    // Sets the value; the key is spelled as given from now on, and further
    // entries of the same key in the section are removed. Line breaks and NUL
    // characters in the value become spaces (they would end the line); a
    // value whose blanks or quotes at its ends would be lost on reading is
    // written in double quotes.
    void WriteString(const QString &section, const QString &ident, const QString &value);
    void WriteInteger(const QString &section, const QString &ident, qint32 value);
    // Removes every entry of the key in the section.
    void DeleteKey(const QString &section, const QString &ident);
    void EraseSection(const QString &section);

    // The whole file as it would be written.
    QByteArray ToBytes() const;
    // Writes the whole file to `device`; false with the device's reason when it
    // refused some of it.
    bool WriteTo(QIODevice &device, QString *error = nullptr) const;

    // Writes the file through a temporary file and a rename; a failure leaves
    // the old file whole and is returned with its reason. `permissions`, when
    // given, are the new file's (say owner read and write only).
    bool UpdateFile(QString *error = nullptr, QFileDevice::Permissions permissions = {});

private:
    enum class LineKind { Other, Section, Key };
    struct Line
    {
        LineKind kind = LineKind::Other;
        QString name;     // section or key name, trimmed
        QString value;    // key value as read (trimmed, quotes removed)
        QByteArray bytes; // the line as it stands in the file, without its end
    };

    // The read of a file the program keeps.
    void LoadKept();
    void Parse(const QByteArray &bytes);
    // Index of the section's header line, -1 when absent.
    qsizetype FindSection(const QString &section) const;
    // One past the last line of the section that begins at `header`.
    qsizetype SectionEnd(qsizetype header) const;
    qsizetype FindKey(const QString &section, const QString &ident) const;

    QString fileName_;
    IniFileOwner owner_;
    TUnreadCacheFiles unread_;
    QList<Line> lines_;
    bool loaded_ = false;
    bool unreadable_ = false;
    QString loadError_;
};

} // namespace Zandrel
