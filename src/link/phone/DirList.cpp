// Special media folders and "Specials.dat".

#include "link/phone/DirList.h"

#include "link/core/Converters.h"
#include "link/phone/FileTree.h"
#include "link/store/CacheFile.h"
#include "platform/AtomicFile.h"
#include "platform/RegularFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// 0x0A, images and videos, gives 5. With 0x10 set the answer is 7 whatever the other bits say.
int FlagByteKinds(int flagByte)
{
    return (flagByte & sdfAllKinds) ? sdkAll : (flagByte >> 1) & sdkAll;
}

} // namespace

QString TSpecialDirInfo::SaveToString() const
{
    return QString::number(Kinds) + QLatin1Char('\t') + QString::fromLatin1(WideStrToHex(Path));
}

// Both fields are parsed into locals and assigned together at the end, so no failed check leaves a
// half-changed item.
bool TSpecialDirInfo::LoadFromString(const QString &line)
{
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    if (tab < 0)
        return false;
    bool ok = false;
    const int kinds = line.left(tab).toInt(&ok);
    if (!ok || kinds < 0 || kinds > sdkAll)
        return false;
    const QString path = HexToWideStr(QStringView(line).mid(tab + 1));
    // An empty path would be the parent of every folder.
    if (path.isEmpty())
        return false;
    Kinds = kinds;
    Path = path;
    return true;
}

// Folders are matched by PathKey, not by their spelling. A folder already listed keeps its place
// and its stored path; only its kinds change.
int TSpecialDirectoryList::Add(const QString &path, int flagByte)
{
    int index = IndexOf(path);
    if (index < 0) {
        TSpecialDirInfo info;
        info.Path = path;
        items_.push_back(info);
        keys_.push_back(PathKey(path));
        index = Count() - 1;
    }
    items_[std::size_t(index)].Kinds = FlagByteKinds(flagByte);
    return index;
}

// Both vectors lose the same index, as look-ups search keys_ and their answer is used on items_.
// Indexes of later folders move down by one.
void TSpecialDirectoryList::Delete(const QString &path)
{
    const int index = IndexOf(path);
    if (index >= 0) {
        items_.erase(items_.begin() + index);
        keys_.erase(keys_.begin() + index);
    }
}

int TSpecialDirectoryList::IndexOf(const QString &path) const
{
    const QString key = PathKey(path);
    for (int i = 0; i < Count(); ++i) {
        if (keys_[std::size_t(i)] == key)
            return i;
    }
    return -1;
}

// This is a plain text prefix test, so it relies on listed paths being in folder form: without the
// closing backslash "C:\A" would count as a parent of "C:\AB\". With "C:\A\" and "C:\A\B\" both
// listed, a path below the second answers the second, whatever their order.
int TSpecialDirectoryList::FindParent(const QString &path) const
{
    const QString key = PathKey(path);
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < Count(); ++i) {
        const QString &candidate = keys_[std::size_t(i)];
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
    // exists() follows links, so a link to a missing target has to be told apart from a missing
    // file; it goes on to the opening checks.
    if (!in.exists() && !QFileInfo(file).isSymLink())
        return true;
    if (!OpenRegularFileForReading(in) || !CacheFileSizeRefusal(in, file).isEmpty())
        return false;
    const QByteArray content = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return false;
    // The old list is dropped only once the file has been read without error; the failures above
    // leave it as it was.
    Clear();
    bool whole = true;
    for (QByteArray line : content.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        TSpecialDirInfo info;
        if (!info.LoadFromString(QString::fromLatin1(line))) {
            whole = false;
            continue;
        }
        // Add wants a flag byte, hence the shift: kinds 5 go in as 10 and come out as 5. The
        // highest, 7, gives 14 and stays clear of sdfAllKinds. For a folder on two lines, the
        // later kinds win.
        Add(info.Path, info.Kinds << 1);
    }
    return whole;
}

bool TSpecialDirectoryList::SaveToFile(const QString &file) const
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QByteArray content;
    // Latin-1 loses nothing here, as a line holds only digits, a TAB and hex.
    for (const TSpecialDirInfo &info : items_)
        content += info.SaveToString().toLatin1() + "\r\n";
    const auto write = [&content](QIODevice &device, QString *reason) { return Zandrel::WriteAllTo(device, content, reason); };
    return Zandrel::SaveFileAtomically(file, write) == Zandrel::SaveResult::Saved;
}
