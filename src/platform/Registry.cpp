// The emulated registry: one in-memory key tree per root, shared by every
// Registry and RegIniFile object of the process and guarded by a mutex, read
// from its text file on first use and written back whole and atomically.

#include "platform/Registry.h"

#include "platform/AtomicFile.h"
#include "platform/BoundedRead.h"
#include "platform/PlatformTrace.h"
#include "platform/ProgramDir.h"
#include "platform/RegularFiles.h"
#include "platform/UnreadableFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStringDecoder>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace Zandrel {

namespace {

// Windows limits a key name to 255 characters and a key's depth to 512
// levels; the file format keeps names free of line breaks and other control
// characters. Every key is written with its whole path, so without the depth
// limit one deep key line would grow the file quadratically at each save.
constexpr qsizetype MaxKeyNameLength = 255;
// Each path that enters the tree passes SplitKeyPath or KeyPath, and both hold to this limit.
// AppendKey calls itself once per level, so the limit also bounds how deep a save recurses.
constexpr qsizetype MaxKeyDepth = 512;
// A settings file is a few hundred kilobytes at most; anything far larger is
// not ours, and only its beginning is read.
constexpr qint64 MaxFileSize = 64 * 1024 * 1024;
// A registry file that did not load whole is kept beside the new one as
// "<file>.damaged", then "<file>.damaged-2" and so on: each damage under a
// name of its own.
QString DamagedCopyName(const QString &fileName, const QDateTime &, int suffix)
{
    return suffix == 1 ? fileName + QStringLiteral(".damaged")
                       : fileName + QStringLiteral(".damaged-") + QString::number(suffix);
}

// Serialize writes this as the last line and Parse looks for it there. Without it, a file cut
// exactly at a line break would read as whole and the lost keys would go unnoticed.
const char EndLine[] = "; end of file";

// Names compare as the Windows registry compares them: each UTF-16 unit
// upper-cased on its own, then ordinal. The same form orders the listings.
QString Fold(const QString &name)
{
    // Mapping unit by unit keeps the length, so the buffer can be sized up front: "Run" becomes
    // "RUN", and "ß" stays one unit where a full string conversion would make "SS" of it.
    QString folded(name.size(), Qt::Uninitialized);
    QChar *out = folded.data();
    for (qsizetype i = 0; i < name.size(); ++i)
        out[i] = name.at(i).toUpper();
    return folded;
}

bool ValidKeyName(const QString &name)
{
    // The length counts UTF-16 units: 255 pass, 256 do not. A backslash is refused because the
    // name would read back as two keys, while a forward slash is an ordinary character.
    if (name.isEmpty() || name.size() > MaxKeyNameLength)
        return false;
    for (QChar c : name) {
        if (c.unicode() < 0x20 || c == QLatin1Char('\\'))
            return false;
    }
    return true;
}

// Splits a key path onto `names`; false when a name in it is not valid or
// the path, with the names already there, goes deeper than a key may.
bool SplitKeyPath(const QString &path, QStringList &names)
{
    // Leading, trailing and doubled backslashes are ignored, so "\Software\\App\" gives "Software"
    // and "App". An empty path adds no names, which for an empty list means the root itself. On
    // failure `names` may already hold the first parts, so the callers give it up.
    const QStringList parts = path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    if (names.size() + parts.size() > MaxKeyDepth)
        return false;
    for (const QString &part : parts) {
        if (!ValidKeyName(part))
            return false;
        names.append(part);
    }
    return true;
}

// One named value; `type` tells which of text, number and bytes counts, and the others keep their
// defaults. An empty name is the key's default value, written as "@" in the file.
struct Value
{
    QString name;
    RegDataType type = RegDataType::String;
    QString text;
    qint32 number = 0;
    QByteArray bytes;

    // SetValue uses this to skip writes that change nothing. Two values of type Unknown never
    // count as equal, so storing one is treated as a change.
    bool SameData(const Value &other) const
    {
        if (type != other.type)
            return false;
        switch (type) {
        case RegDataType::String:
            return text == other.text;
        case RegDataType::Integer:
            return number == other.number;
        case RegDataType::Binary:
            return bytes == other.bytes;
        case RegDataType::Unknown:
            break;
        }
        return false;
    }
};

// One key of the tree. The maps are keyed by folded name for lookup and order, while `name` keeps
// the spelling the key was made with. A Node pointer stays good when other keys are added, but not
// once its key is erased or the tree discarded, so it is used only while the store's lock is held.
struct Node
{
    Node() = default;
    Node(const Node &) = delete;
    Node &operator=(const Node &) = delete;
    // Takes the sub-trees apart one level at a time: however deep a tree
    // got, its end never recurses.
    ~Node()
    {
        // Each node hands its children to `pending` before it is destroyed, so its own destructor
        // finds no keys left. For a chain a\b\c the list holds a, then b, then c, never more than
        // one call deep in sub-trees.
        std::vector<std::unique_ptr<Node>> pending;
        auto adopt = [&pending](Node &node) {
            for (auto &entry : node.keys)
                pending.push_back(std::move(entry.second));
            node.keys.clear();
        };
        adopt(*this);
        while (!pending.empty()) {
            std::unique_ptr<Node> node = std::move(pending.back());
            pending.pop_back();
            adopt(*node);
        }
    }

    QString name;
    std::map<QString, std::unique_ptr<Node>> keys;  // by folded name
    std::map<QString, Value> values;                // by folded name
};

QString RootName(RootKey root)
{
    return root == RootKey::LocalMachine ? QStringLiteral("HKEY_LOCAL_MACHINE")
                                         : QStringLiteral("HKEY_CURRENT_USER");
}

// ---------------------------------------------------------------------------
// The text form

void AppendQuoted(QString &out, const QString &text)
{
    // The exact reverse of LineParser::Quoted: each escape written here must be one that it reads.
    // Line breaks have to be escaped because the file is split into lines before anything is
    // parsed.
    out += QLatin1Char('"');
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        // A complete pair is copied as it is, as UTF-8 can carry it. The index moves past the
        // second half, which would otherwise be escaped as if it stood alone.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
            continue;
        }
        switch (u) {
        case u'\\': out += QLatin1String("\\\\"); continue;
        case u'"': out += QLatin1String("\\\""); continue;
        case u'\n': out += QLatin1String("\\n"); continue;
        case u'\r': out += QLatin1String("\\r"); continue;
        case u'\t': out += QLatin1String("\\t"); continue;
        // The reader takes exactly one character after the backslash, so a null followed by the
        // digit 1 is written as "\01" and comes back as the same two characters.
        case 0: out += QLatin1String("\\0"); continue;
        default: break;
        }
        // Other control characters, and halves of surrogate pairs that UTF-8
        // cannot carry (texts from phones are UCS-2 and may hold them).
        if (u < 0x20 || u == 0x7F || c.isSurrogate())
            out += QStringLiteral("\\u%1").arg(uint(u), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    out += QLatin1Char('"');
}

// Writes one line that ParseValue accepts. A value of type Unknown is written as text, so it loads
// again as a String.
void AppendValue(QString &out, const Value &value)
{
    if (value.name.isEmpty())
        out += QLatin1Char('@');
    else
        AppendQuoted(out, value.name);
    out += QLatin1Char('=');
    switch (value.type) {
    case RegDataType::Integer:
        // The cast to unsigned gives negative numbers eight digits as well: 10 becomes "0000000a"
        // and -1 becomes "ffffffff", which the parser casts back to -1.
        out += QStringLiteral("dword:%1").arg(quint32(value.number), 8, 16, QLatin1Char('0'));
        break;
    case RegDataType::Binary: {
        out += QLatin1String("hex:");
        // The bytes 0 and 255 become "00,ff". Empty data leaves a bare "hex:", which ParseValue
        // reads as a binary value of no bytes.
        const QByteArray hex = value.bytes.toHex(',');
        out += QLatin1String(hex);
        break;
    }
    case RegDataType::String:
    case RegDataType::Unknown:
        AppendQuoted(out, value.text);
        break;
    }
    out += QLatin1Char('\n');
}

// A key name as the file spells it. UTF-8 cannot carry half of a surrogate
// pair, so a name holding one is written as a quoted text with the escapes of
// values; so is a name that begins with a quote, which would read as one.
QString KeyNameInFile(const QString &name)
{
    // A quote further inside the name does no harm, because KeyPath looks for one only at the
    // name's start.
    bool quote = name.startsWith(QLatin1Char('"'));
    for (qsizetype i = 0; i < name.size() && !quote; ++i) {
        const QChar c = name.at(i);
        if (c.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate())
            ++i;
        else
            quote = c.isSurrogate();
    }
    if (!quote)
        return name;
    QString quoted;
    AppendQuoted(quoted, name);
    return quoted;
}

// Writes a key's values straight after its key line and before any sub-key, since a value line
// belongs to the key line last read. `path` already holds names spelt for the file, so a quoted
// parent name is not quoted again.
void AppendKey(QString &out, const Node &node, const QString &path)
{
    // Only the root has an empty path. It gets no key line: its values stand before the first one,
    // where Parse still has the root as its current key. Other keys get a line even without
    // values, so empty keys survive a save.
    if (!path.isEmpty()) {
        out += QLatin1Char('\n');
        out += QLatin1Char('[');
        out += path;
        out += QLatin1String("]\n");
    }
    for (const auto &entry : node.values)
        AppendValue(out, entry.second);
    for (const auto &entry : node.keys) {
        const Node &child = *entry.second;
        const QString name = KeyNameInFile(child.name);
        AppendKey(out, child, path.isEmpty() ? name : path + QLatin1Char('\\') + name);
    }
}

QByteArray Serialize(const Node &root, RootKey rootKey)
{
    // The header lines begin with a semicolon, so Parse skips them as comments. The maps are
    // ordered, so the same tree gives the same bytes whatever the order of its changes.
    QString out;
    out.reserve(64 * 1024);
    out += QStringLiteral("; Zandrel II registry: %1\n").arg(RootName(rootKey));
    out += QLatin1String("; Edit only while the program is not running; keep the last line.\n");
    out += QLatin1String("; [key\\path], then \"name\"=\"text\", \"name\"=dword:0000000a, \"name\"=hex:00,ff; "
                         "@ is a key's default value.\n");
    if (!root.values.empty())
        out += QLatin1Char('\n');
    AppendKey(out, root, QString());
    out += QLatin1Char('\n');
    out += QLatin1String(EndLine);
    out += QLatin1Char('\n');
    return out.toUtf8();
}

// Reads one line, or one key path, from left to right with `i_` as the next unread position. It
// keeps a reference to the text and no copy, so the string must outlive the parser.
class LineParser
{
public:
    explicit LineParser(const QString &line) : s_(line) {}

    void SkipBlanks()
    {
        while (i_ < s_.size() && (s_.at(i_) == QLatin1Char(' ') || s_.at(i_) == QLatin1Char('\t')))
            ++i_;
    }
    bool AtEnd()
    {
        SkipBlanks();
        return i_ == s_.size();
    }
    bool Take(QChar c)
    {
        if (i_ < s_.size() && s_.at(i_) == c) {
            ++i_;
            return true;
        }
        return false;
    }
    // The case is ignored, so "DWORD:" typed by hand is read too. On a mismatch the position stays
    // where it was, which lets ParseValue try one word after the other.
    bool TakeWord(QLatin1String word)
    {
        if (QStringView(s_).mid(i_).startsWith(word, Qt::CaseInsensitive)) {
            i_ += word.size();
            return true;
        }
        return false;
    }
    static int HexDigit(QChar c)
    {
        const char16_t u = c.unicode();
        if (u >= '0' && u <= '9')
            return u - '0';
        if (u >= 'a' && u <= 'f')
            return u - 'a' + 10;
        if (u >= 'A' && u <= 'F')
            return u - 'A' + 10;
        return -1;
    }
    // Reads exactly `digits` hexadecimal digits, highest first: "0a" gives 0, then 0 << 4 | 10,
    // which is 10. The position moves only when all of them are good; after a failure `result` may
    // hold a part of the number and must not be used.
    bool Hex(int digits, quint32 &result)
    {
        if (s_.size() - i_ < digits)
            return false;
        result = 0;
        for (int k = 0; k < digits; ++k) {
            const int d = HexDigit(s_.at(i_ + k));
            if (d < 0)
                return false;
            result = result << 4 | quint32(d);
        }
        i_ += digits;
        return true;
    }
    // Appends to `out` and does not clear it, so callers pass an empty string. On failure `out`
    // keeps what was read so far and the position is somewhere inside the text, which is why the
    // callers then give up the whole line.
    bool Quoted(QString &out)
    {
        if (!Take(QLatin1Char('"')))
            return false;
        while (i_ < s_.size()) {
            const QChar c = s_.at(i_++);
            if (c == QLatin1Char('"'))
                return true;
            // An escape outside this list makes the text invalid rather than being taken
            // literally, so a damaged line is reported and not loaded as a different text.
            if (c == QLatin1Char('\\')) {
                if (i_ >= s_.size())
                    return false;
                const QChar e = s_.at(i_++);
                switch (e.unicode()) {
                case u'\\': out += QLatin1Char('\\'); break;
                case u'"': out += QLatin1Char('"'); break;
                case u'n': out += QLatin1Char('\n'); break;
                case u'r': out += QLatin1Char('\r'); break;
                case u't': out += QLatin1Char('\t'); break;
                case u'0': out += QChar(0); break;
                case u'u': {
                    quint32 code = 0;
                    if (!Hex(4, code))
                        return false;
                    out += QChar(char16_t(code));
                    break;
                }
                default:
                    return false;
                }
            } else if (c.unicode() < 0x20 && c != QLatin1Char('\t')) {
                return false;
            } else {
                out += c;
            }
        }
        return false;  // no closing quote: the line was cut
    }

    // The names of a key line's path: "\\"-separated, empty names ignored,
    // a name in quotes read as a quoted text. False when a name is not valid
    // or the path goes deeper than a key may.
    bool KeyPath(QStringList &names)
    {
        // The loop reads one separator or one name per round, so an empty path succeeds with no
        // names and stands for the root.
        while (i_ < s_.size()) {
            if (Take(QLatin1Char('\\')))
                continue;
            QString name;
            if (s_.at(i_) == QLatin1Char('"')) {
                // After its closing quote a name must end at a backslash or at the end of the
                // path. Otherwise "a"b would be read as two names with no separator between them.
                if (!Quoted(name) || (i_ < s_.size() && s_.at(i_) != QLatin1Char('\\')))
                    return false;
            } else {
                qsizetype end = s_.indexOf(QLatin1Char('\\'), i_);
                if (end < 0)
                    end = s_.size();
                name = s_.mid(i_, end - i_);
                i_ = end;
            }
            // The depth is tested before the name is added, so 512 names pass and the next one
            // fails. ValidKeyName also covers quoted names, whose escapes could otherwise bring in
            // a backslash or a control character.
            if (names.size() >= MaxKeyDepth || !ValidKeyName(name))
                return false;
            names.append(name);
        }
        return true;
    }

    // name=data; false when the line is not a whole value.
    bool ParseValue(Value &value)
    {
        // `value` must be new when this is called, because names, texts and bytes are appended to
        // it. On failure it may be partly filled, and Parse drops it.
        SkipBlanks();
        if (!Take(QLatin1Char('@')) && !Quoted(value.name))
            return false;
        SkipBlanks();
        if (!Take(QLatin1Char('=')))
            return false;
        SkipBlanks();
        if (i_ < s_.size() && s_.at(i_) == QLatin1Char('"')) {
            value.type = RegDataType::String;
            if (!Quoted(value.text))
                return false;
        } else if (TakeWord(QLatin1String("dword:"))) {
            // Exactly eight digits, so a line cut inside the number is not
            // taken for a smaller one.
            quint32 number = 0;
            if (!Hex(8, number))
                return false;
            value.type = RegDataType::Integer;
            value.number = qint32(number);
        } else if (TakeWord(QLatin1String("hex:"))) {
            value.type = RegDataType::Binary;
            SkipBlanks();
            // Nothing after "hex:" is valid and means no bytes. Once there is something, each
            // round needs two digits, and a comma demands another round: "00,ff" gives two bytes
            // and "00," fails.
            if (i_ < s_.size()) {
                for (;;) {
                    SkipBlanks();
                    quint32 byte = 0;
                    if (!Hex(2, byte))
                        return false;  // also a trailing comma: the line was cut
                    value.bytes.append(char(byte));
                    SkipBlanks();
                    if (!Take(QLatin1Char(',')))
                        break;
                }
            }
        } else {
            return false;
        }
        // Anything but blanks after the data makes the whole line invalid, so "dword:0000000a5" is
        // refused and not read as 10.
        return AtEnd();
    }

private:
    const QString &s_;
    qsizetype i_ = 0;
};

struct LoadResult
{
    QStringList problems;
    bool damaged = false;
};

// Walks down from `root` and makes each key that is missing, parents included. A key that exists
// keeps its first spelling. `created` is only ever set to true, so the caller must start it as
// false; no names at all give back the root.
Node *CreatePath(Node &root, const QStringList &names, bool *created = nullptr)
{
    Node *node = &root;
    for (const QString &name : names) {
        auto &slot = node->keys[Fold(name)];
        if (!slot) {
            slot = std::make_unique<Node>();
            slot->name = name;
            if (created)
                *created = true;
        }
        node = slot.get();
    }
    return node;
}

// Reads as much of `bytes` as is sound into `root`. A line that does not
// parse is dropped; values after a broken key line are dropped up to the next
// sound key line, so none lands in the wrong key.
LoadResult Parse(QByteArray bytes, Node &root)
{
    LoadResult result;
    // Some editors put a byte order mark at the start when they save UTF-8. Left in, it would
    // become part of the first line and spoil its parsing.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // A file that ends in a line break splits into one empty piece too many, which is removed
    // below. A file that does not end in one may have been cut inside its last line, so that line
    // is treated differently.
    const bool wholeLastLine = bytes.isEmpty() || bytes.endsWith('\n');
    QList<QByteArray> lines = bytes.split('\n');
    if (bytes.endsWith('\n'))
        lines.removeLast();

    // Only the first 100 messages are kept, so that a file of rubbish does not fill the memory and
    // the trace with them. Line numbers are shown counting from 1.
    auto problem = [&](qsizetype lineIndex, const QString &what) {
        result.damaged = true;
        if (result.problems.size() < 100)
            result.problems.append(QCoreApplication::translate("Registry", "line %1: %2").arg(lineIndex + 1).arg(what));
    };

    Node *current = &root;
    bool sawEnd = false;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QByteArray raw = lines.at(n);
        if (raw.endsWith('\r'))
            raw.chop(1);
        if (n == lines.size() - 1 && !wholeLastLine) {
            // Only the end line is taken without its line break: any other
            // line may have been cut anywhere.
            sawEnd = raw.trimmed() == EndLine;
            if (!sawEnd)
                problem(n, QCoreApplication::translate("Registry", "cut short"));
            break;
        }
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        const QString line = decoder(raw);
        if (decoder.hasError()) {
            problem(n, QCoreApplication::translate("Registry", "not UTF-8 text"));
            sawEnd = false;
            continue;
        }
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty())
            continue;
        if (trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#'))) {
            // The end line must be the last thing in the file but for blank lines: a later
            // comment, key or value clears the flag again.
            sawEnd = trimmed == QLatin1String(EndLine);
            continue;
        }
        sawEnd = false;
        // One bracket is enough to treat the line as a key line, so that "[Software" or
        // "Software]" is reported as a broken key rather than as a broken value.
        if (trimmed.startsWith(QLatin1Char('[')) || trimmed.endsWith(QLatin1Char(']'))) {
            QStringList names;
            const QString path = trimmed.mid(1, trimmed.size() - 2);
            if (trimmed.size() >= 2 && trimmed.startsWith(QLatin1Char('['))
                && trimmed.endsWith(QLatin1Char(']')) && LineParser(path).KeyPath(names)) {
                // A key line that occurs twice leads to the same node, so the values of both parts
                // are merged.
                current = CreatePath(root, names);
            } else {
                problem(n, QCoreApplication::translate("Registry", "not a key line; its values are skipped"));
                current = nullptr;
            }
            continue;
        }
        Value value;
        if (!LineParser(line).ParseValue(value)) {
            problem(n, QStringLiteral("not a value"));
            continue;
        }
        // The value was parsed first, so a broken line is reported even where its sound neighbours
        // are not stored.
        if (!current)
            continue;
        // When a name occurs twice in one key, the later line wins, with its own spelling.
        current->values[Fold(value.name)] = std::move(value);
    }
    if (!sawEnd && !lines.isEmpty()) {
        result.damaged = true;
        result.problems.append(
            QCoreApplication::translate("Registry", "the file ends early (its last line is missing)"));
    }
    return result;
}

// ---------------------------------------------------------------------------
// The shared state of one root

void FlushAtExit();

void RegisterExitFlush()
{
    // Touch comes here at every change, but the routine must be added only once. Qt calls it while
    // the application object is being destroyed, which saves changes that no object has flushed by
    // then.
    static std::once_flag once;
    std::call_once(once, [] { qAddPostRoutine(FlushAtExit); });
}

// The tree of one root with its file. Find, Create, Erase, SetValue and DeleteValue expect the
// caller to hold `lock` from the lookup until the node is no longer used. Problems, TakeSetAside,
// FileBytes, Flush and Discard take it themselves and would deadlock if called with it held, as
// the mutex is not recursive.
class Store
{
public:
    explicit Store(RootKey root) : root_(root) {}

    QMutex lock;  // guards everything below but the file write itself

    // Call with `lock` held.
    Node &Tree()
    {
        if (!tree_)
            Load();
        return *tree_;
    }
    // No names give the root, so this returns null only when a key on the way is missing. The
    // first call may read the file, as it goes through Tree.
    Node *Find(const QStringList &names)
    {
        Node *node = &Tree();
        for (const QString &name : names) {
            const auto it = node->keys.find(Fold(name));
            if (it == node->keys.end())
                return nullptr;
            node = it->second.get();
        }
        return node;
    }
    // Finding that all keys exist already is no change, so opening or writing into existing keys
    // does not by itself cause a save.
    Node *Create(const QStringList &names)
    {
        bool created = false;
        Node *node = CreatePath(Tree(), names, &created);
        if (created)
            Touch();
        return node;
    }
    bool Erase(const QStringList &names)
    {
        // The root has no parent to be removed from, so it cannot be erased. For other keys the
        // erased map entry takes the whole sub-tree with it.
        if (names.isEmpty())
            return false;
        Node *parent = Find(names.mid(0, names.size() - 1));
        if (!parent || parent->keys.erase(Fold(names.last())) == 0)
            return false;
        Touch();
        return true;
    }
    void SetValue(Node &node, Value value)
    {
        // Writing the data a value already has returns before Touch, so programs that store all
        // their settings at each exit do not rewrite the file. A change of type alone counts as
        // new data.
        auto it = node.values.find(Fold(value.name));
        if (it == node.values.end()) {
            const QString key = Fold(value.name);
            node.values.emplace(key, std::move(value));
        } else {
            if (it->second.SameData(value))
                return;
            value.name = it->second.name;  // the name keeps its first spelling
            it->second = std::move(value);
        }
        Touch();
    }
    bool DeleteValue(Node &node, const QString &name)
    {
        if (node.values.erase(Fold(name)) == 0)
            return false;
        Touch();
        return true;
    }
    QStringList Problems()
    {
        QMutexLocker locker(&lock);
        // The call is made for its effect: it loads the file if that has not happened yet, and
        // only then is the list of problems filled.
        Tree();
        return problems_;
    }
    QList<TSetAsideFile> TakeSetAside()
    {
        QMutexLocker locker(&lock);
        // Takes the list and leaves an empty one, so each file is handed out once.
        return std::exchange(setAside_, {});
    }

    bool Flush(QString *error);
    // The file as Flush would write it now.
    QByteArray FileBytes()
    {
        QMutexLocker locker(&lock);
        return Serialize(Tree(), root_);
    }

    void Discard()
    {
        // Waits for a running save and takes the two locks in the same order as Flush. Unsaved
        // changes are dropped, and the next access reads the file again. `generation_` goes on
        // counting, so a later change is still newer than anything written before.
        QMutexLocker writing(&writeLock_);
        QMutexLocker locker(&lock);
        tree_.reset();
        problems_.clear();
        setAside_.clear();
        unread_ = TUnreadCacheFiles(DamagedCopyName);
        dirty_ = false;
    }

    QString FilePath() const
    {
        return ProgramPath(QStringLiteral("Registry/") + RootName(root_) + QStringLiteral(".reg"));
    }
    quint64 FileWrites() const { return fileWrites_; }

private:
    // Every change of the tree must end here, or Flush will see nothing to save. The caller holds
    // `lock`.
    void Touch()
    {
        ++generation_;
        dirty_ = true;
        RegisterExitFlush();
    }

    void Load();

    RootKey root_;
    // Taking the two locks in the other order could deadlock with a save that holds this one and
    // waits for `lock`.
    QMutex writeLock_;  // orders file writes; taken before `lock` when both are held
    std::unique_ptr<Node> tree_;
    // Set by Load and then used by Flush, so the tree is written to the file it was read from.
    QString filePath_;
    QStringList problems_;
    // The file's load and its saves go through the one rule for files the
    // program keeps: what did not load whole is set aside before anything
    // is written in its place, or else is never written over.
    TUnreadCacheFiles unread_{DamagedCopyName};
    // What loads did not read whole, until the user is told.
    QList<TSetAsideFile> setAside_;
    // True while the tree holds changes that the file lacks. A failed save leaves it set, so the
    // next Flush tries again.
    bool dirty_ = false;
    // Counts the changes. Flush notes the number together with the bytes it writes, and so can
    // tell afterwards whether the tree changed in the meantime.
    quint64 generation_ = 0;
    quint64 writtenGeneration_ = 0;
    // Atomic because FileWrites reads it without a lock.
    std::atomic<quint64> fileWrites_ = 0;
};

void Store::Load()
{
    // The tree is made before anything is read, so from here on Tree has one to return even when
    // the file cannot be opened. Runs with `lock` held, called from Tree.
    tree_ = std::make_unique<Node>();
    problems_.clear();
    filePath_ = FilePath();

    const QFileInfo info(filePath_);
    // For a link that leads nowhere exists() is false, hence the second test: such a link is not
    // taken for a missing file. When the file is really missing the tree stays empty and is not
    // marked as changed, so merely reading creates no file.
    if (!info.exists() && !info.isSymLink()) {
        unread_.LoadedWhole(filePath_);
        return;
    }
    // Neither a FIFO (whose open would wait for a writer) nor a link (a
    // save would write wherever it leads) is read.
    QFile file(filePath_);
    QString why;
    if (!OpenRegularFileForReading(file, &why)) {
        problems_.append(QLatin1String(RegistryUnopenedReason) + why);
    } else {
        // One byte more than the limit is asked for, so that a file of exactly the limit can be
        // told from a larger one.
        QByteArray bytes = ReadAtMost(file, MaxFileSize + 1);
        if (file.error() != QFileDevice::NoError)
            problems_.append(
                QCoreApplication::translate("Registry", "could not be read whole: %1").arg(file.errorString()));
        if (bytes.size() > MaxFileSize) {
            // The cut will mostly fall inside a line. Parse then drops that line, as it has no
            // line break.
            bytes.truncate(MaxFileSize);
            problems_.append(QCoreApplication::translate("Registry", "too large; only its beginning was read"));
        }
        const LoadResult result = Parse(bytes, *tree_);
        problems_ += result.problems;
    }
    // Any entry in the list counts, whether from opening, reading, size or parsing. Only a file
    // without one is recorded as loaded whole.
    if (problems_.isEmpty()) {
        unread_.LoadedWhole(filePath_);
        return;
    }
    PlatformTrace(QStringLiteral("Registry file %1 is damaged; what is sound was read: %2")
                      .arg(filePath_, problems_.join(QStringLiteral("; "))));
    // A record of its own: a load of the registry that happens inside a
    // phone's load is no cache of that phone's.
    const TSetAsideRecord record;
    unread_.LoadedInPart(filePath_, problems_.first());
    setAside_ += record.Files();
    // What was sound goes back under the file's name, also when this run
    // changes nothing: the next start reads it there.
    if (!unread_.Holds(filePath_))
        Touch();
}

bool Store::Flush(QString *error)
{
    // Held to the end, so two saves of the same root cannot overlap and an older state cannot
    // replace a newer one in the file.
    QMutexLocker writing(&writeLock_);
    QByteArray bytes;
    quint64 generation = 0;
    QString path;
    {
        QMutexLocker locker(&lock);
        // Having nothing to save is a success. The test looks at `tree_` itself and not through
        // Tree(), so a flush does not load a registry that nobody used.
        if (!tree_ || !dirty_ || writtenGeneration_ >= generation_)
            return true;
        // The bytes, their generation and the path are taken under one lock, so they belong
        // together.
        bytes = Serialize(*tree_, root_);
        generation = generation_;
        path = filePath_;
    }
    // The file lock is held from here on, but not the state lock: readers on
    // other threads go on while the file is written.

    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        PlatformTrace(why);
        return false;
    };

    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return fail(
            QCoreApplication::translate("Registry", "Cannot create the folder of the registry file %1").arg(path));

    // What could not be read is kept, never written over. (The file lock
    // keeps Load away: it runs only while no tree is there to write.)
    QString refused;
    if (!unread_.MayWrite(path,
                          QCoreApplication::translate("Registry",
                                                      "The registry file %1 could not be read whole and is kept; "
                                                      "the settings were not saved."),
                          &refused))
        return fail(refused);

    QString why;
    const auto write = [&bytes](QIODevice &device, QString *reason) { return WriteAllTo(device, bytes, reason); };
    // It holds IMEIs, paths and settings: the user's alone, like the caches.
    if (SaveFileAtomically(path, write, &why, QFileDevice::ReadOwner | QFileDevice::WriteOwner) != SaveResult::Saved)
        return fail(QCoreApplication::translate("Registry", "Cannot write the registry file %1: %2").arg(path, why));

    // The number noted with the bytes is stored, not the current one, which may have moved on
    // while the file was being written.
    writtenGeneration_ = generation;
    ++fileWrites_;
    QMutexLocker locker(&lock);
    // If the save took generation 7 and another thread has since made change 8, the numbers
    // differ, `dirty_` stays set and the next Flush writes change 8.
    if (generation_ == generation)
        dirty_ = false;
    return true;
}

Store &StoreOf(RootKey root)
{
    // Made on first use and then kept for the process, so all objects with the same root work on
    // one tree.
    static Store currentUser(RootKey::CurrentUser);
    static Store localMachine(RootKey::LocalMachine);
    return root == RootKey::LocalMachine ? localMachine : currentUser;
}

void FlushAtExit()
{
    Registry::FlushAll();
}

// Accepts a null node, so the result of Find can be passed straight in: a missing key then looks
// like a missing value. The pointer leads into the tree and is good only under the store's lock.
const Value *FindValue(const Node *node, const QString &name)
{
    if (!node)
        return nullptr;
    const auto it = node->values.find(Fold(name));
    return it == node->values.end() ? nullptr : &it->second;
}

// Gives the names as they were spelt, in the order of their folded forms. A missing key gives an
// empty list.
QStringList KeyNames(const Node *node)
{
    QStringList names;
    if (node) {
        names.reserve(qsizetype(node->keys.size()));
        for (const auto &entry : node->keys)
            names.append(entry.second->name);
    }
    return names;
}

QStringList ValueNames(const Node *node)
{
    QStringList names;
    if (node) {
        names.reserve(qsizetype(node->values.size()));
        for (const auto &entry : node->values)
            names.append(entry.second.name);
    }
    return names;
}

[[noreturn]] void ThrowMissing(const QString &name)
{
    throw RegistryException(
        QCoreApplication::translate("Registry", "The registry value \"%1\" does not exist").arg(name));
}

[[noreturn]] void ThrowType(const QString &name)
{
    throw RegistryException(
        QCoreApplication::translate("Registry", "The registry value \"%1\" is not of the type asked for").arg(name));
}

// A copy of a value that must exist with the given type, taken under the
// store's lock; a missing value or another type is an error to the caller.
Value TypedValue(Store &store, const QStringList &path, const QString &name, RegDataType type)
{
    // The copy for the return value is made before the locker releases the lock, so the caller's
    // value stays good if another thread then changes the key.
    QMutexLocker locker(&store.lock);
    const Value *value = FindValue(store.Find(path), name);
    if (!value)
        ThrowMissing(name);
    if (value->type != type)
        ThrowType(name);
    return *value;
}

// INI-style texts: decimal with a sign, or hexadecimal after "$" or "0x".
bool ParseIniInteger(const QString &text, qint32 &result)
{
    const QString t = text.trimmed();
    bool ok = false;
    if (t.startsWith(QLatin1Char('$')) || t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        // The hexadecimal form covers all 32 bits: "$FF" gives 255 and "0xFFFFFFFF" gives -1. A
        // sign after the prefix is refused.
        const QString digits = t.mid(t.startsWith(QLatin1Char('$')) ? 1 : 2);
        const uint value = digits.toUInt(&ok, 16);
        if (ok && !digits.isEmpty() && !digits.startsWith(QLatin1Char('+'))
            && !digits.startsWith(QLatin1Char('-'))) {
            result = qint32(value);
            return true;
        }
        return false;
    }
    // Fails for empty text and for numbers outside 32 bits such as "2147483648", and leaves
    // `result` untouched then.
    const int value = t.toInt(&ok, 10);
    if (ok)
        result = value;
    return ok;
}

} // namespace

// ---------------------------------------------------------------------------
// Registry

Registry::Registry(RootKey root) : root_(root) {}

Registry::~Registry()
{
    // `pending_` means that this object changed something since its last flush. A destructor has
    // nobody to return an error to, so a failure is only traced; the store stays dirty and the
    // flush at exit tries again.
    if (pending_) {
        QString error;
        if (!StoreOf(root_).Flush(&error))
            PlatformTrace(QStringLiteral("Registry changes not saved: ") + error);
    }
}

void Registry::SetRootKey(RootKey root)
{
    // Must come before `root_` changes, since CloseKey saves to the root that `root_` names. While
    // changes are being held it does not save, and the next test does it instead.
    CloseKey();
    if (pending_)
        Flush(); // held changes belong to the root they were made in
    root_ = root;
}

bool Registry::ResolvePath(const QString &key, QStringList &names) const
{
    // The path is taken from the root and not from the open key, with or without a leading
    // backslash.
    names.clear();
    return SplitKeyPath(key, names);
}

bool Registry::OpenKey(const QString &key, bool canCreate)
{
    // The key is looked up before the old one is closed, so a call that fails leaves the open key,
    // its path and its mode as they were.
    QStringList names;
    if (!ResolvePath(key, names))
        return false;
    bool created = false;
    {
        Store &store = StoreOf(root_);
        QMutexLocker locker(&store.lock);
        if (!store.Find(names)) {
            if (!canCreate)
                return false;
            store.Create(names);
            created = true;
        }
    }
    // Comes after the inner block because it may flush, and Flush takes the store's lock that the
    // block held.
    CloseKey();
    keyOpen_ = true;
    readOnly_ = false;
    path_ = names;
    // CloseKey has just cleared `pending_` if it saved, so a key created here is noted afterwards.
    // If that save already wrote the new key, the next flush finds nothing newer and writes no
    // file.
    pending_ = pending_ || created;
    return true;
}

bool Registry::OpenKeyReadOnly(const QString &key)
{
    if (!OpenKey(key, false))
        return false;
    // Set last, because OpenKey clears the flag on success.
    readOnly_ = true;
    return true;
}

bool Registry::CloseKey()
{
    bool saved = true;
    // While `holding_` is set the changes stay pending and no file is written. Otherwise
    // `pending_` is cleared even when the save fails: the caller learns of it from the result, and
    // the store itself stays dirty.
    if (pending_ && !holding_) {
        saved = StoreOf(root_).Flush(nullptr);
        pending_ = false;
    }
    keyOpen_ = false;
    readOnly_ = false;
    path_.clear();
    return saved;
}

QString Registry::CurrentPath() const
{
    return path_.join(QLatin1Char('\\'));
}

bool Registry::KeyExists(const QString &key) const
{
    QStringList names;
    if (!ResolvePath(key, names))
        return false;
    Store &store = StoreOf(root_);
    QMutexLocker locker(&store.lock);
    return store.Find(names) != nullptr;
}

bool Registry::CreateKey(const QString &key)
{
    QStringList names;
    if (readOnly_ || !ResolvePath(key, names))
        return false;
    Store &store = StoreOf(root_);
    QMutexLocker locker(&store.lock);
    if (!store.Find(names)) {
        store.Create(names);
        pending_ = true;
    }
    return true;
}

bool Registry::DeleteKey(const QString &key)
{
    QStringList names;
    // Deleting the open key is possible. `path_` then leads nowhere, so listings are empty and
    // writes throw until a key is opened or the path is made again.
    if (readOnly_ || !ResolvePath(key, names))
        return false;
    Store &store = StoreOf(root_);
    QMutexLocker locker(&store.lock);
    if (!store.Erase(names))
        return false;
    pending_ = true;
    return true;
}

QStringList Registry::GetKeyNames() const
{
    Store &store = StoreOf(root_);
    QMutexLocker locker(&store.lock);
    return KeyNames(store.Find(path_));
}

QStringList Registry::GetValueNames() const
{
    Store &store = StoreOf(root_);
    QMutexLocker locker(&store.lock);
    return ValueNames(store.Find(path_));
}

bool Registry::HasSubKeys() const
{
    Store &store = StoreOf(root_);
    QMutexLocker locker(&store.lock);
    const Node *node = store.Find(path_);
    return node && !node->keys.empty();
}

bool Registry::ValueExists(const QString &name) const
{
    Store &store = StoreOf(root_);
    QMutexLocker locker(&store.lock);
    return FindValue(store.Find(path_), name) != nullptr;
}

RegDataType Registry::GetDataType(const QString &name) const
{
    Store &store = StoreOf(root_);
    QMutexLocker locker(&store.lock);
    const Value *value = FindValue(store.Find(path_), name);
    return value ? value->type : RegDataType::Unknown;
}

// A text counts as UTF-16 with its closing null: "abc" gives (3 + 1) * 2 = 8 bytes. A missing
// value gives -1, which tells it from binary data of no bytes, with size 0.
int Registry::GetDataSize(const QString &name) const
{
    Store &store = StoreOf(root_);
    QMutexLocker locker(&store.lock);
    const Value *value = FindValue(store.Find(path_), name);
    if (!value)
        return -1;
    switch (value->type) {
    case RegDataType::String:
        return int((value->text.size() + 1) * 2);
    case RegDataType::Integer:
        return 4;
    case RegDataType::Binary:
        return int(value->bytes.size());
    case RegDataType::Unknown:
        break;
    }
    return -1;
}

bool Registry::DeleteValue(const QString &name)
{
    if (readOnly_)
        return false;
    Store &store = StoreOf(root_);
    QMutexLocker locker(&store.lock);
    Node *node = store.Find(path_);
    if (!node || !store.DeleteValue(*node, name))
        return false;
    pending_ = true;
    return true;
}

QString Registry::ReadString(const QString &name) const
{
    Store &store = StoreOf(root_);
    QMutexLocker locker(&store.lock);
    const Value *value = FindValue(store.Find(path_), name);
    // A missing text reads as empty, unlike the numeric and binary readers, which throw for a
    // missing value through TypedValue. A value of another type throws here as well.
    if (!value)
        return QString();
    if (value->type != RegDataType::String)
        ThrowType(name);
    return value->text;
}

qint32 Registry::ReadInteger(const QString &name) const
{
    return TypedValue(StoreOf(root_), path_, name, RegDataType::Integer).number;
}

bool Registry::ReadBool(const QString &name) const
{
    return ReadInteger(name) != 0;
}

QByteArray Registry::ReadBinaryData(const QString &name) const
{
    return TypedValue(StoreOf(root_), path_, name, RegDataType::Binary).bytes;
}

double Registry::ReadFloat(const QString &name) const
{
    // Floats are kept as binary values of eight little-endian bytes, so data of any other length
    // is reported as the wrong type. Copying the bits avoids reading a double through a pointer of
    // another type.
    const QByteArray bytes = ReadBinaryData(name);
    if (bytes.size() != int(sizeof(double)))
        ThrowType(name);
    const quint64 bits = qFromLittleEndian<quint64>(bytes.constData());
    double result;
    std::memcpy(&result, &bits, sizeof result);
    return result;
}

void Registry::CheckWritable(const QString &name) const
{
    // Each writer calls this first, so a refused write changes neither the tree nor `pending_`.
    if (readOnly_) {
        throw RegistryException(
            QCoreApplication::translate("Registry",
                                        "Cannot write the registry value \"%1\": the key is open for reading only")
                .arg(name));
    }
}

namespace {

// Writes `name` as a value of `type` into the key at `path`; `fill` sets
// its data.
template <class Fill>
void WriteValue(RootKey root, const QStringList &path, const QString &name, RegDataType type, Fill fill)
{
    // The value is built before the lock is taken, so `fill` runs without blocking other threads.
    Value value;
    value.name = name;
    value.type = type;
    fill(value);
    Store &store = StoreOf(root);
    QMutexLocker locker(&store.lock);
    // Find and not Create: a key that was deleted in the meantime is not brought back by a write.
    // With no key open the path is empty and the value goes to the root.
    Node *node = store.Find(path);
    if (!node) {
        throw RegistryException(
            QCoreApplication::translate("Registry", "Cannot write the registry value \"%1\": the key no longer exists")
                .arg(value.name));
    }
    store.SetValue(*node, std::move(value));
}

} // namespace

void Registry::WriteString(const QString &name, const QString &text)
{
    CheckWritable(name);
    WriteValue(root_, path_, name, RegDataType::String, [&](Value &value) { value.text = text; });
    // Set also when the value was the same as before. The store is then not marked as changed, and
    // a flush for it writes nothing by itself.
    pending_ = true;
}

void Registry::WriteInteger(const QString &name, qint32 number)
{
    CheckWritable(name);
    WriteValue(root_, path_, name, RegDataType::Integer, [&](Value &value) { value.number = number; });
    pending_ = true;
}

void Registry::WriteBool(const QString &name, bool flag)
{
    WriteInteger(name, flag ? 1 : 0);
}

void Registry::WriteBinaryData(const QString &name, const QByteArray &bytes)
{
    CheckWritable(name);
    WriteValue(root_, path_, name, RegDataType::Binary, [&](Value &value) { value.bytes = bytes; });
    pending_ = true;
}

void Registry::WriteFloat(const QString &name, double number)
{
    quint64 bits;
    // Stores the bits in little-endian order whatever the machine, so files can be read elsewhere:
    // 1.0 becomes 00 00 00 00 00 00 f0 3f.
    std::memcpy(&bits, &number, sizeof bits);
    QByteArray bytes(sizeof bits, Qt::Uninitialized);
    qToLittleEndian(bits, bytes.data());
    WriteBinaryData(name, bytes);
}

bool Registry::Flush(QString *error)
{
    // The whole root is saved, including changes made through other objects. The flag is cleared
    // even if saving fails, but the store remembers that it is dirty.
    pending_ = false;
    return StoreOf(root_).Flush(error);
}

bool Registry::Flush(QIODevice &device, QString *error)
{
    // Writes a copy of the current tree to the device. The registry file is not touched and
    // unsaved changes stay unsaved, so `pending_` is left alone.
    QString why;
    if (WriteAllTo(device, StoreOf(root_).FileBytes(), &why))
        return true;
    why = QCoreApplication::translate("Registry", "Cannot write the registry: %1").arg(why);
    if (error)
        *error = why;
    qWarning("%s", qPrintable(why));
    return false;
}

bool Registry::FlushAll(QString *error)
{
    // Both roots are saved even if the first fails. `error` reports the current user's failure
    // when there is one, and the local machine's only when that is the single failure.
    const bool user = StoreOf(RootKey::CurrentUser).Flush(error);
    QString machineError;
    const bool machine = StoreOf(RootKey::LocalMachine).Flush(&machineError);
    if (!machine && user && error)
        *error = machineError;
    return user && machine;
}

void Registry::DiscardLoadedState()
{
    StoreOf(RootKey::CurrentUser).Discard();
    StoreOf(RootKey::LocalMachine).Discard();
}

QString Registry::FilePath(RootKey root)
{
    return StoreOf(root).FilePath();
}

quint64 Registry::FileWrites(RootKey root)
{
    return StoreOf(root).FileWrites();
}

QStringList Registry::LoadProblems(RootKey root)
{
    return StoreOf(root).Problems();
}

QList<TSetAsideFile> Registry::TakeSetAsideFiles()
{
    // Reading them is what loads them, when nothing has yet.
    (void)LoadProblems(RootKey::CurrentUser);
    (void)LoadProblems(RootKey::LocalMachine);
    return StoreOf(RootKey::CurrentUser).TakeSetAside() + StoreOf(RootKey::LocalMachine).TakeSetAside();
}

// ---------------------------------------------------------------------------
// RegIniFile

RegIniFile::RegIniFile(const QString &keyPath, RootKey root, RegAccess access)
    : fileName_(keyPath), root_(root), readOnly_(access == RegAccess::ReadOnly)
{
    // An invalid name leaves the view on nothing: reads give defaults and
    // writes fail.
    if (!SplitKeyPath(keyPath, path_)) {
        // SplitKeyPath may have left the first names of the bad path here.
        path_.clear();
        valid_ = false;
        readOnly_ = true;
        return;
    }
    // Only a writable view creates its key at once; a read-only one leaves a missing key missing
    // and then reads defaults.
    if (!readOnly_) {
        Store &store = StoreOf(root_);
        QMutexLocker locker(&store.lock);
        if (!store.Find(path_)) {
            store.Create(path_);
            pending_ = true;
        }
    }
}

RegIniFile::~RegIniFile()
{
    if (pending_) {
        QString error;
        if (!StoreOf(root_).Flush(&error))
            PlatformTrace(QStringLiteral("Registry changes not saved: ") + error);
    }
}

bool RegIniFile::SectionPath(const QString &section, QStringList &names) const
{
    if (!valid_)
        return false;
    // The section is added to the view's own path, so its depth counts from the root. An empty
    // section is the key itself, and "A\B" leads to a key two levels below it.
    names = path_;
    return SplitKeyPath(section, names);
}

QString RegIniFile::ReadString(const QString &section, const QString &ident, const QString &defaultValue) const
{
    QStringList names;
    if (!SectionPath(section, names))
        return defaultValue;
    Store &store = StoreOf(root_);
    QMutexLocker locker(&store.lock);
    const Value *value = FindValue(store.Find(names), ident);
    if (!value)
        return defaultValue;
    // Numbers written as Integer through a Registry object are given as decimal text, so 10 reads
    // as "10". Binary data has no text form here and gives the default.
    switch (value->type) {
    case RegDataType::String:
        return value->text;
    case RegDataType::Integer:
        return QString::number(value->number);
    case RegDataType::Binary:
    case RegDataType::Unknown:
        break;
    }
    return defaultValue;
}

qint32 RegIniFile::ReadInteger(const QString &section, const QString &ident, qint32 defaultValue) const
{
    // Goes through the text, so both a real Integer and a String such as "$0A" are understood. A
    // missing value gives empty text, which does not parse and so gives the default.
    const QString text = ReadString(section, ident, QString());
    qint32 result = 0;
    return ParseIniInteger(text, result) ? result : defaultValue;
}

bool RegIniFile::ReadBool(const QString &section, const QString &ident, bool defaultValue) const
{
    const QString text = ReadString(section, ident, QString()).trimmed();
    qint32 number = 0;
    // Numbers are tried first: "0" is false and any other number, such as "-1", is true. After
    // that only the words true and false count, in any case.
    if (ParseIniInteger(text, number))
        return number != 0;
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return defaultValue;
}

void RegIniFile::WriteString(const QString &section, const QString &ident, const QString &text)
{
    QStringList names;
    if (readOnly_ || !SectionPath(section, names)) {
        throw RegistryException(
            QCoreApplication::translate("Registry", "Cannot write the registry value \"%1\" in \"%2\"")
                .arg(ident, section));
    }
    Value value;
    value.name = ident;
    value.type = RegDataType::String;
    value.text = text;
    Store &store = StoreOf(root_);
    QMutexLocker locker(&store.lock);
    // Makes the section if it is missing, under the same lock as the write, so no other thread can
    // erase it in between.
    store.SetValue(*store.Create(names), std::move(value));
    pending_ = true;
}

void RegIniFile::WriteInteger(const QString &section, const QString &ident, qint32 value)
{
    // Numbers and flags are stored as text, as in an INI file. Registry::ReadInteger asks for the
    // type Integer and throws for such a value.
    WriteString(section, ident, QString::number(value));
}

void RegIniFile::WriteBool(const QString &section, const QString &ident, bool value)
{
    WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool RegIniFile::SectionExists(const QString &section) const
{
    QStringList names;
    if (!SectionPath(section, names))
        return false;
    Store &store = StoreOf(root_);
    QMutexLocker locker(&store.lock);
    return store.Find(names) != nullptr;
}

bool RegIniFile::ValueExists(const QString &section, const QString &ident) const
{
    QStringList names;
    if (!SectionPath(section, names))
        return false;
    Store &store = StoreOf(root_);
    QMutexLocker locker(&store.lock);
    return FindValue(store.Find(names), ident) != nullptr;
}

QStringList RegIniFile::ReadSection(const QString &section) const
{
    QStringList names;
    if (!SectionPath(section, names))
        return {};
    Store &store = StoreOf(root_);
    QMutexLocker locker(&store.lock);
    return ValueNames(store.Find(names));
}

QStringList RegIniFile::ReadSections() const
{
    if (!valid_)
        return {};
    Store &store = StoreOf(root_);
    QMutexLocker locker(&store.lock);
    // Lists only the keys directly below the view's key; deeper ones are not included, though they
    // can be reached with a path as section name.
    return KeyNames(store.Find(path_));
}

QStringList RegIniFile::ReadSectionValues(const QString &section) const
{
    QStringList names;
    if (!SectionPath(section, names))
        return {};
    Store &store = StoreOf(root_);
    QMutexLocker locker(&store.lock);
    QStringList lines;
    // Gives "name=data" lines for texts and numbers and leaves out binary values, so the list can
    // be shorter than that of ReadSection.
    if (const Node *node = store.Find(names)) {
        for (const auto &entry : node->values) {
            const Value &value = entry.second;
            if (value.type == RegDataType::String)
                lines.append(value.name + QLatin1Char('=') + value.text);
            else if (value.type == RegDataType::Integer)
                lines.append(value.name + QLatin1Char('=') + QString::number(value.number));
        }
    }
    return lines;
}

void RegIniFile::EraseSection(const QString &section)
{
    QStringList names;
    if (readOnly_ || !SectionPath(section, names))
        throw RegistryException(
            QCoreApplication::translate("Registry", "Cannot erase the registry section \"%1\"").arg(section));
    Store &store = StoreOf(root_);
    QMutexLocker locker(&store.lock);
    // The path is longer than the view's own only when the section has a name. Its key is then
    // erased with all its sub-keys, and a section that does not exist is no error.
    if (names.size() > path_.size()) {
        if (store.Erase(names))
            pending_ = true;
        return;
    }
    // The nameless section is the key's own values; its sub-keys are the
    // other sections and stay.
    if (Node *node = store.Find(names)) {
        // The names are copied first, because DeleteValue removes entries from the very map that
        // would be walked.
        const QStringList values = ValueNames(node);
        for (const QString &name : values)
            store.DeleteValue(*node, name);
        if (!values.isEmpty())
            pending_ = true;
    }
}

void RegIniFile::DeleteKey(const QString &section, const QString &ident)
{
    QStringList names;
    if (readOnly_ || !SectionPath(section, names))
        throw RegistryException(
            QCoreApplication::translate("Registry", "Cannot delete the registry value \"%1\"").arg(ident));
    Store &store = StoreOf(root_);
    QMutexLocker locker(&store.lock);
    // Deleting a value that does not exist is silent and leaves nothing to save.
    if (Node *node = store.Find(names); node && store.DeleteValue(*node, ident))
        pending_ = true;
}

bool RegIniFile::UpdateFile(QString *error)
{
    // Saves the whole root as Registry::Flush does. After a failure the destructor does not try
    // again, but the store stays dirty for the flush at exit.
    pending_ = false;
    return StoreOf(root_).Flush(error);
}

} // namespace Zandrel
