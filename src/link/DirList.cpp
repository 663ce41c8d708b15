// Special media folders and "Specials.dat".

#include "DirList.h"

#include "FileTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Wide text as hex of its UCS-2 big-endian form, four upper-case digits per
// character, so that any name survives an 8-bit file.
QString WideToHex(const QString &text)
{
    static const char digits[] = "0123456789ABCDEF";
    QString hex;
    hex.reserve(text.size() * 4);
    for (const QChar c : text) {
        // The shifts 12, 8, 4 and 0 pick the digits from the top down, so 'A' (0x0041) becomes
        // "0041".
        const uint u = c.unicode();
        for (int shift = 12; shift >= 0; shift -= 4)
            hex.append(QLatin1Char(digits[(u >> shift) & 0xF]));
    }
    return hex;
}

// Gives 0 to 15, or -1 for anything that is not a hex digit. Lower case is accepted too, though
// WideToHex writes only upper case.
int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Decoding stops at the first pair that is not hex; an odd trailing byte is
// no character.
QString HexToWide(const QString &hex)
{
    QByteArray bytes;
    for (qsizetype i = 0; i + 1 < hex.size(); i += 2) {
        const int high = HexDigit(hex.at(i));
        const int low = HexDigit(hex.at(i + 1));
        if (high < 0 || low < 0)
            break;
        bytes.append(char(high * 16 + low));
    }
    QString text;
    // The casts to quint8 keep a byte of 0x80 or more from being sign-extended into the other
    // half: bytes 0x00 and 0xE9 must give 0x00E9.
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        text.append(QChar(char16_t((quint8(bytes.at(i)) << 8) | quint8(bytes.at(i + 1)))));
    return text;
}

// The kinds sit one bit higher in a flag byte than in Kinds. With sdfAllKinds clear, 4 gives 4 >>
// 1 = 2, masked by sdkAll; with it set, the other bits do not matter.
int FlagByteKinds(int flagByte)
{
    return (flagByte & sdfAllKinds) ? sdkAll : (flagByte >> 1) & sdkAll;
}

} // namespace

QString TSpecialDirInfo::SaveToString() const
{
    return QString::number(Kinds) + QLatin1Char('\t') + WideToHex(Path);
}

bool TSpecialDirInfo::LoadFromString(const QString &line)
{
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    if (tab < 0)
        return false;
    bool ok = false;
    const int kinds = line.left(tab).toInt(&ok);
    if (!ok || kinds < 0 || kinds > sdkAll)
        return false;
    const QString path = HexToWide(line.mid(tab + 1));
    // An empty path would be the parent of every folder.
    if (path.isEmpty())
        return false;
    // Assigned only after every check has passed, so a rejected line leaves the object as it was.
    Kinds = kinds;
    Path = path;
    return true;
}

int TSpecialDirectoryList::Add(const QString &path, int flagByte)
{
    int index = IndexOf(path);
    if (index < 0) {
        TSpecialDirInfo info;
        info.Path = path;
        items_.push_back(info);
        index = Count() - 1;
    }
    // Runs for new and known paths alike: adding a listed path again keeps its index and spelling
    // but replaces its kinds.
    items_[std::size_t(index)].Kinds = FlagByteKinds(flagByte);
    return index;
}

// An unlisted path is ignored. Removing an entry moves the later ones down, so indexes obtained
// earlier no longer hold.
void TSpecialDirectoryList::Delete(const QString &path)
{
    const int index = IndexOf(path);
    if (index >= 0)
        items_.erase(items_.begin() + index);
}

int TSpecialDirectoryList::IndexOf(const QString &path) const
{
    const QString key = PathKey(path);
    for (int i = 0; i < Count(); ++i) {
        if (PathKey(items_[std::size_t(i)].Path) == key)
            return i;
    }
    return -1;
}

// The longest listed key that begins the path's key wins, so the nearest folder beats those above
// it, and a listed path finds itself. The result is -1 when none matches.
int TSpecialDirectoryList::FindParent(const QString &path) const
{
    const QString key = PathKey(path);
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < Count(); ++i) {
        const QString candidate = PathKey(items_[std::size_t(i)].Path);
        if (candidate.size() > bestLength && key.startsWith(candidate)) {
            best = i;
            bestLength = candidate.size();
        }
    }
    return best;
}

bool TSpecialDirectoryList::LoadFromFile(const QString &file)
{
    QFile in(file);
    if (!in.exists())
        return true;
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // The whole file is read before Clear, so a read error keeps the current list. A missing file
    // also leaves it untouched, but counts as success.
    const QByteArray content = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return false;
    Clear();
    bool whole = true;
    for (QByteArray line : content.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        TSpecialDirInfo info;
        if (!info.LoadFromString(QString::fromLatin1(line))) {
            // A bad line is skipped and the rest still loads; false then means a partial list, not
            // an empty one.
            whole = false;
            continue;
        }
        // Add expects a flag byte, so the shift up cancels the shift down in FlagByteKinds. If a
        // path occurs twice, the later line's kinds win.
        Add(info.Path, info.Kinds << 1);
    }
    return whole;
}

bool TSpecialDirectoryList::SaveToFile(const QString &file) const
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QByteArray content;
    for (const TSpecialDirInfo &info : items_)
        content += info.SaveToString().toLatin1() + "\r\n";
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    // The result needs no check here: QSaveFile remembers a failed write, and commit then returns
    // false and leaves the old file in place.
    out.write(content);
    return out.commit();
}
