// INI files read and written as the Windows profile functions do, kept in
// memory between a read and an atomic write.

#include "platform/IniFile.h"

#include "platform/AnsiCodec.h"
#include "platform/AtomicFile.h"
#include "platform/BoundedRead.h"
#include "platform/RegularFiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace Zandrel {

namespace {

// Only space and tab count as blanks, in names and values alike; other white space stays part of
// the text.
bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Moves both ends inward past blanks. A text of blanks only brings begin up to end, so the second
// loop stops at once and the result is empty.
QString TrimBlanks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlank(text.at(begin)))
        ++begin;
    while (end > begin && IsBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

bool IsQuote(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('\'');
}

bool Enclosed(const QString &text)
{
    // The size test comes first because front() and back() need a character, and because a lone
    // quote would otherwise match itself as a pair.
    return text.size() >= 2 && IsQuote(text.front()) && text.back() == text.front();
}

// Takes off one pair only, so ""a"" gives "a". The text must be trimmed already: a blank after the
// closing quote would hide the pair.
QString Unquote(const QString &trimmed)
{
    return Enclosed(trimmed) ? trimmed.mid(1, trimmed.size() - 2) : trimmed;
}

// A value as one line holds it: line breaks and zero characters, which no
// line keeps, become blanks. The reader takes values so too, so that what was
// read is what is written.
QString OnOneLine(QString value)
{
    for (QChar &c : value) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0))
            c = QLatin1Char(' ');
    }
    return value;
}

// The form that reads back as `value` through TrimBlanks and Unquote.
QString ValueText(const QString &value)
{
    const QString text = OnOneLine(value);
    // Reading cuts blanks at the ends and one pair of quotes, so a value with either gets an outer
    // pair to lose. 'x' is written as "'x'" and reads back as 'x'; a lone quote is not enclosed
    // and needs nothing.
    const bool needsQuotes =
        !text.isEmpty() && (IsBlank(text.front()) || IsBlank(text.back()) || Enclosed(text));
    return needsQuotes ? QLatin1Char('"') + text + QLatin1Char('"') : text;
}

// Sets `result` only on success, so ReadInteger can pass in a variable that already holds the
// default.
bool ParseInteger(const QString &text, qint32 &result)
{
    const QString t = TrimBlanks(text);
    bool ok = false;
    if (t.startsWith(QLatin1Char('$')) || t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        const QString digits = t.mid(t.startsWith(QLatin1Char('$')) ? 1 : 2);
        // Eight hexadecimal digits fill 32 bits; a longer text is refused even when its extra
        // digits are zeros.
        if (digits.isEmpty() || digits.size() > 8)
            return false;
        const uint value = digits.toUInt(&ok, 16);
        // The bits are taken as they stand, so $FFFFFFFF gives -1 and $80000000 the lowest qint32.
        if (ok)
            result = static_cast<qint32>(value);
        return ok;
    }
    // A number outside the range, such as 2147483648, fails here and the caller falls back to its
    // default.
    const int value = t.toInt(&ok, 10);
    if (ok)
        result = value;
    return ok;
}

} // namespace

// Ends in one of three states: read (loaded_), missing (neither flag, so a save may create the
// file), or refused (unreadable_ with loadError_ and no lines). For a user's file, UpdateFile goes
// by unreadable_ alone.
IniFile::IniFile(const QString &fileName, IniFileOwner owner) : fileName_(fileName), owner_(owner)
{
    if (owner_ == IniFileOwner::Program) {
        LoadKept();
        return;
    }
    QFile file(fileName);
    if (!file.exists())
        return;
    const QFileInfo info(fileName);
    // A folder also passes exists(), so it has to be turned away here.
    if (!info.isFile()) {
        unreadable_ = true;
        loadError_ = QStringLiteral("\"%1\" is not a file").arg(fileName);
        return;
    }
    if (info.size() > MaxFileSize) {
        unreadable_ = true;
        loadError_ = QCoreApplication::translate("IniFile", "\"%1\" is too large for a settings file").arg(fileName);
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        unreadable_ = true;
        loadError_ = QStringLiteral("Cannot read \"%1\": %2").arg(fileName, file.errorString());
        return;
    }
    // Read at most one byte past the limit, in case the file grew meanwhile.
    const QByteArray bytes = ReadAtMost(file, MaxFileSize + 1);
    // A file of exactly MaxFileSize bytes is accepted; the one extra byte asked for is what shows
    // that there was more.
    if (bytes.size() > MaxFileSize || file.error() != QFileDevice::NoError) {
        unreadable_ = true;
        loadError_ = QStringLiteral("Cannot read \"%1\"").arg(fileName);
        return;
    }
    Parse(bytes);
    loaded_ = true;
}

void IniFile::LoadKept()
{
    const QFileInfo info(fileName_);
    // exists() follows links and is false for a link whose target is gone. The isSymLink() test
    // keeps such a link from passing as a missing file.
    if (fileName_.isEmpty() || (!info.exists() && !info.isSymLink())) {
        unread_.LoadedWhole(fileName_);
        return;
    }
    // Neither a FIFO (whose open would wait for a writer) nor a link (a
    // save would write wherever it leads) is read.
    QFile file(fileName_);
    QString why;
    QByteArray bytes;
    if (OpenRegularFileForReading(file, &why)) {
        bytes = ReadAtMost(file, MaxFileSize + 1);
        if (file.error() != QFileDevice::NoError)
            why = file.errorString();
        else if (bytes.size() > MaxFileSize)
            why = QCoreApplication::translate("IniFile", "It is too large for a settings file.");
        else if (bytes.contains('\0'))
            why = QCoreApplication::translate("IniFile", "It holds bytes no settings file holds.");
    }
    // An empty `why` is the only sign of a good read, so each way to fail above has to leave a
    // text in it.
    if (!why.isEmpty()) {
        unreadable_ = true;
        loadError_ = QCoreApplication::translate("IniFile", "\"%1\" could not be read: %2").arg(fileName_, why);
        unread_.LoadedInPart(fileName_, why);
        return;
    }
    unread_.LoadedWhole(fileName_);
    Parse(bytes);
    loaded_ = true;
}

// Turns the bytes into one Line for each line of the file, in order. The Find methods rely on that
// order, since a section is simply its header and what follows up to the next header.
void IniFile::Parse(const QByteArray &bytes)
{
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        // For "a\r\nb" the first round has end 2 and next 3, and the CR is cut from the line; the
        // second finds no LF and takes the rest. A line feed at the very end of the file adds no
        // empty line.
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        if (end < 0)
            end = bytes.size();
        QByteArray raw = bytes.mid(start, end - start);
        if (raw.endsWith('\r'))
            raw.chop(1);
        start = next;

        Line line;
        // The raw bytes are kept beside the decoded name and value, so a line nobody changes is
        // written back with its own spacing, quotes and spelling.
        line.bytes = raw;
        const QString text = TrimBlanks(AnsiCodec::toUnicode(raw));
        if (text.startsWith(QLatin1Char('['))) {
            // A header without "]" runs to the end of its line: "[Main" and "[Main]" both give the
            // name Main. Text after the bracket is ignored but stays in the bytes.
            qsizetype close = text.indexOf(QLatin1Char(']'));
            if (close < 0)
                close = text.size();
            line.kind = LineKind::Section;
            line.name = TrimBlanks(text.mid(1, close - 1));
        } else if (!text.startsWith(QLatin1Char(';'))) {
            const qsizetype eq = text.indexOf(QLatin1Char('='));
            // A line with no "=", or with nothing before it, stays of kind Other: it is kept and
            // written but no lookup finds it.
            if (eq > 0) {
                const QString name = TrimBlanks(text.left(eq));
                if (!name.isEmpty()) {
                    line.kind = LineKind::Key;
                    line.name = name;
                    // Trimming before unquoting lets blanks inside the quotes survive: Key = " a "
                    // gives the value with its two blanks.
                    line.value = OnOneLine(Unquote(TrimBlanks(text.mid(eq + 1))));
                }
            }
        }
        lines_.append(std::move(line));
    }
}

// Gives the first header of that name. A later section of the same name is out of reach for the
// lookups and single-key changes, though ReadSections lists it and EraseSection removes it.
qsizetype IniFile::FindSection(const QString &section) const
{
    const QString name = TrimBlanks(section);
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind == LineKind::Section && lines_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// The result may equal lines_.size(). Comments and empty lines before the next header count as
// part of this section, so EraseSection takes them along.
qsizetype IniFile::SectionEnd(qsizetype header) const
{
    qsizetype i = header + 1;
    while (i < lines_.size() && lines_[i].kind != LineKind::Section)
        ++i;
    return i;
}

// The search starts after a header, so keys that stand before the first section are never found.
qsizetype IniFile::FindKey(const QString &section, const QString &ident) const
{
    const qsizetype header = FindSection(section);
    if (header < 0)
        return -1;
    const QString name = TrimBlanks(ident);
    const qsizetype end = SectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        if (lines_[i].kind == LineKind::Key && lines_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString IniFile::ReadString(const QString &section, const QString &ident, const QString &defaultValue) const
{
    const qsizetype i = FindKey(section, ident);
    // A key that is present with nothing after its "=" gives the empty text, not the default.
    return i < 0 ? defaultValue : lines_[i].value;
}

qint32 IniFile::ReadInteger(const QString &section, const QString &ident, qint32 defaultValue) const
{
    const qsizetype i = FindKey(section, ident);
    qint32 value = defaultValue;
    if (i < 0 || !ParseInteger(lines_[i].value, value))
        return defaultValue;
    return value;
}

bool IniFile::SectionExists(const QString &section) const
{
    return FindSection(section) >= 0;
}

bool IniFile::ValueExists(const QString &section, const QString &ident) const
{
    return FindKey(section, ident) >= 0;
}

QStringList IniFile::ReadSection(const QString &section) const
{
    QStringList names;
    const qsizetype header = FindSection(section);
    if (header < 0)
        return names;
    const qsizetype end = SectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        // A key entered twice is listed twice, although reads use only its first entry.
        if (lines_[i].kind == LineKind::Key)
            names.append(lines_[i].name);
    }
    return names;
}

QStringList IniFile::ReadSections() const
{
    QStringList names;
    for (const Line &line : lines_) {
        if (line.kind == LineKind::Section)
            names.append(line.name);
    }
    return names;
}

void IniFile::WriteString(const QString &section, const QString &ident, const QString &value)
{
    const QString name = TrimBlanks(ident);
    Line line;
    line.kind = LineKind::Key;
    line.name = name;
    line.bytes = AnsiCodec::fromUnicode(name + QLatin1Char('=') + ValueText(value));
    // What is stored must be what a later read gives.
    line.value = Unquote(TrimBlanks(AnsiCodec::toUnicode(line.bytes.mid(line.bytes.indexOf('=') + 1))));

    qsizetype header = FindSection(section);
    if (header < 0) {
        // Sets a new section apart with an empty line, unless the file is empty or already ends
        // with a blank one.
        if (!lines_.isEmpty() && !lines_.back().bytes.trimmed().isEmpty())
            lines_.append(Line{});
        Line head;
        head.kind = LineKind::Section;
        head.name = TrimBlanks(section);
        head.bytes = AnsiCodec::fromUnicode(QLatin1Char('[') + head.name + QLatin1Char(']'));
        lines_.append(head);
        lines_.append(line);
        return;
    }

    qsizetype end = SectionEnd(header);
    qsizetype found = -1;
    // Starting at the header puts the first key of a section without keys directly below it.
    // Otherwise a new key follows the last key, ahead of any comments or empty lines that close
    // the section.
    qsizetype lastKey = header;
    for (qsizetype i = header + 1; i < end; ++i) {
        if (lines_[i].kind != LineKind::Key)
            continue;
        if (lines_[i].name.compare(name, Qt::CaseInsensitive) != 0) {
            lastKey = i;
            continue;
        }
        if (found < 0) {
            found = i;
            lastKey = i;
        } else {
            // Duplicates lie after `found`, so removing them leaves that index valid. The next
            // line slides into place i, hence the step back, and `end` shrinks with the list.
            lines_.removeAt(i);
            --i;
            --end;
        }
    }
    if (found >= 0)
        lines_[found] = line;
    else
        lines_.insert(lastKey + 1, line);
}

void IniFile::WriteInteger(const QString &section, const QString &ident, qint32 value)
{
    WriteString(section, ident, QString::number(value));
}

void IniFile::DeleteKey(const QString &section, const QString &ident)
{
    const qsizetype header = FindSection(section);
    if (header < 0)
        return;
    const QString name = TrimBlanks(ident);
    qsizetype end = SectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        if (lines_[i].kind == LineKind::Key && lines_[i].name.compare(name, Qt::CaseInsensitive) == 0) {
            lines_.removeAt(i);
            --i;
            --end;
        }
    }
}

void IniFile::EraseSection(const QString &section)
{
    qsizetype header;
    // Each round removes at least the header it found, so the loop ends once no section of that
    // name is left. The index is looked up anew because the removal shifts the lines.
    while ((header = FindSection(section)) >= 0)
        lines_.remove(header, SectionEnd(header) - header);
}

QByteArray IniFile::ToBytes() const
{
    QByteArray bytes;
    for (const Line &line : lines_) {
        bytes += line.bytes;
        // Each line gets CR LF, whatever ended it when read, so a file with bare line feeds, or
        // none after its last line, changes there on the first save.
        bytes += "\r\n";
    }
    return bytes;
}

bool IniFile::WriteTo(QIODevice &device, QString *error) const
{
    return WriteAllTo(device, ToBytes(), error);
}

bool IniFile::UpdateFile(QString *error, QFileDevice::Permissions permissions)
{
    // Callers may pass no `error`; the reason is dropped then and only the false remains.
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // For the program's own file unread_ decides, not unreadable_: a damaged file that was set
    // aside may be replaced, though its read failed.
    if (owner_ == IniFileOwner::Program) {
        QString refused;
        if (!unread_.MayWrite(
                fileName_,
                QCoreApplication::translate("IniFile", "\"%1\" could not be read and is kept; it was not written."),
                &refused))
            return fail(refused);
    } else if (unreadable_) {
        return fail(QCoreApplication::translate("IniFile", "\"%1\" was not read and is left as it is: %2")
                        .arg(fileName_, loadError_));
    }
    QString reason;
    const auto write = [this](QIODevice &device, QString *why) { return WriteAllTo(device, ToBytes(), why); };
    if (SaveFileAtomically(fileName_, write, &reason, permissions) != SaveResult::Saved)
        return fail(QStringLiteral("Cannot write \"%1\": %2").arg(fileName_, reason));
    // The file now exists with the contents in memory, so Loaded() turns true even for one that
    // was missing at the start.
    loaded_ = true;
    return true;
}

} // namespace Zandrel
