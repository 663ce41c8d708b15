#include "link/core/RecordText.h"

#include "link/core/Base64.h"
#include "link/core/Converters.h"

#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

bool IsBlank(char c) { return quint8(c) <= ' '; }

// True when one of the eight bytes may be a blank, a comma or (with
// `quote`) a double quote; never false when one is. Long values (pictures
// in Base64) are scanned a word at a time this way.
template <bool quote> bool MayHoldSeparator(quint64 word)
{
    constexpr quint64 ones = 0x0101010101010101ULL;
    constexpr quint64 highs = 0x8080808080808080ULL;
    const auto hasZero = [](quint64 x) { return (x - ones) & ~x & highs; };
    quint64 hit = ((word - ones * 0x21) & ~word & highs) | hasZero(word ^ (ones * ','));
    if constexpr (quote)
        hit |= hasZero(word ^ (ones * '"'));
    return hit != 0;
}

template <bool quote> bool IsSeparator(char c)
{
    return IsBlank(c) || c == ',' || (quote && c == '"');
}

// The position of the first blank, comma or (with `quote`) double quote at
// or after p; n when there is none.
template <bool quote> qsizetype FindSeparator(const char *d, qsizetype p, qsizetype n)
{
    for (;;) {
        for (quint64 word; n - p >= 8; p += 8) {
            std::memcpy(&word, d + p, sizeof word);
            if (MayHoldSeparator<quote>(word))
                break;
        }
        for (const qsizetype end = qMin(n, p + 8); p < end; ++p) {
            if (IsSeparator<quote>(d[p]))
                return p;
        }
        if (p >= n)
            return n;
    }
}

bool NeedsQuotes(QByteArrayView item)
{
    return FindSeparator<true>(item.data(), 0, item.size()) < item.size();
}

// Names compare without regard to case; Latin-1 letters beyond ASCII are
// left to Qt's comparison.
bool SameName(const char *a, QByteArrayView name)
{
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char x = a[i];
        const char y = name[i];
        if (x == y)
            continue;
        if (quint8(x | y) >= 0x80)
            return QByteArrayView(a, name.size()).compare(name, Qt::CaseInsensitive) == 0;
        const char lower = char(x | 0x20);
        if (lower != char(y | 0x20) || lower < 'a' || lower > 'z')
            return false;
    }
    return true;
}

// Whether an item goes in double quotes. One known to be quoted holds no
// double quote of its own.
bool IsQuoted(QByteArrayView item, TRecordQuoting quoting)
{
    return quoting == TRecordQuoting::Look ? NeedsQuotes(item) : quoting == TRecordQuoting::Quoted;
}

// The size of an item in the comma text.
qsizetype ItemTextSize(QByteArrayView item, TRecordQuoting quoting)
{
    if (!IsQuoted(item, quoting))
        return item.size();
    return item.size() + 2 + (quoting == TRecordQuoting::Look ? item.count('"') : 0);
}

// The comma text of `count` items, given to `sink` (Add(QByteArrayView),
// Add(char)) piece by piece: a comma between two, and an item that holds a
// separator in double quotes, its own doubled. `itemAt(i)` gives the i-th
// item and how it is quoted.
template <class Sink, class ItemAt>
void PutCommaText(Sink &sink, qsizetype count, ItemAt itemAt)
{
    if (count == 1 && itemAt(0).first.isEmpty()) {
        sink.Add('"');
        sink.Add('"');
        return;
    }
    for (qsizetype i = 0; i < count; ++i) {
        const auto [item, quoting] = itemAt(i);
        if (i > 0)
            sink.Add(',');
        if (!IsQuoted(item, quoting)) {
            sink.Add(item);
            continue;
        }
        sink.Add('"');
        QByteArrayView rest = item;
        for (qsizetype quote; quoting == TRecordQuoting::Look && (quote = rest.indexOf('"')) >= 0;
             rest = rest.sliced(quote + 1)) {
            sink.Add(rest.first(quote + 1));
            sink.Add('"');
        }
        sink.Add(rest);
        sink.Add('"');
    }
}

template <class ItemAt>
qsizetype CommaTextSize(qsizetype count, ItemAt itemAt)
{
    if (count == 1 && itemAt(0).first.isEmpty())
        return 2;
    qsizetype size = std::max<qsizetype>(count - 1, 0);
    for (qsizetype i = 0; i < count; ++i) {
        const auto [item, quoting] = itemAt(i);
        size += ItemTextSize(item, quoting);
    }
    return size;
}

// Writes pieces one after the other into room made for them.
struct TTextSink
{
    char *Out;

    void Add(QByteArrayView bytes)
    {
        std::memcpy(Out, bytes.data(), size_t(bytes.size()));
        Out += bytes.size();
    }
    void Add(char byte) { *Out++ = byte; }
};

// The comma text of `count` items (see PutCommaText), made in room of its
// size.
template <class ItemAt>
QByteArray JoinItems(qsizetype count, ItemAt itemAt)
{
    QByteArray text(CommaTextSize(count, itemAt), Qt::Uninitialized);
    TTextSink sink{text.data()};
    PutCommaText(sink, count, itemAt);
    return text;
}

[[maybe_unused]] bool IsPlainName(QByteArrayView name)
{
    return !name.contains('=') && !NeedsQuotes(name);
}

// A whole number's text when it needs no rounding ("-" and up to 15
// digits, no leading zero): the general path's conversions cost far more
// than the number, and every record has such values.
bool ReadWholeNumber(QByteArrayView text, double *value)
{
    const bool negative = text.startsWith('-');
    const QByteArrayView digits = negative ? text.sliced(1) : text;
    if (digits.isEmpty() || digits.size() > 15 || (digits.size() > 1 && digits.front() == '0'))
        return false;
    qint64 number = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return false;
        number = number * 10 + (c - '0');
    }
    *value = negative ? -double(number) : double(number);
    return true;
}

// Whole numbers below 10^15 print as their digits in the general format;
// -0 keeps its sign there, so it takes the general path.
bool IsWholeFloat(double value)
{
    return std::trunc(value) == value && std::fabs(value) < 1e15 && !(value == 0 && std::signbit(value));
}

// The general format with up to 15 significant digits, as the records
// always held it: upper case, no "+" in the exponent.
QByteArray GeneralFloatText(double value)
{
    QByteArray text = QByteArray::number(value, 'g', 15).toUpper();
    text.replace("E+", "E");
    return text;
}

qsizetype DecimalSize(qint64 value)
{
    char digits[24];
    return std::to_chars(digits, digits + sizeof digits, value).ptr - digits;
}

} // namespace

void TRecordTextSize::AddItem(QByteArrayView name, qsizetype size, bool quoted, qsizetype quotes)
{
    if (size == 0)
        return;
    // The items are joined as PutCommaText joins them: a comma between two,
    // and an item with a separator in quotes, its own quotes doubled.
    size_ += (items_ > 0 ? 1 : 0) + name.size() + 1 + size + (quoted ? 2 + quotes : 0);
    ++items_;
}

void TRecordTextSize::Add(TItemName name, QByteArrayView value)
{
    if (value.isEmpty())
        return;
    if (!NeedsQuotes(value)) {
        AddItem(name, value.size());
        return;
    }
    AddItem(name, value.size(), true, value.count('"'));
}

void TRecordTextSize::AddNumber(TItemName name, qint64 value)
{
    AddItem(name, DecimalSize(value));
}

void TRecordTextSize::AddFlag(TItemName name, bool)
{
    AddItem(name, 1);
}

void TRecordTextSize::AddFloat(TItemName name, double value)
{
    if (IsWholeFloat(value))
        AddNumber(name, qint64(value));
    else
        Add(name, GeneralFloatText(value));
}

void TRecordTextSize::AddNumbers(TItemName name, const QList<qint32> &values)
{
    qsizetype size = 0;
    for (qint32 value : values)
        size += DecimalSize(value) + 1;
    // Its commas put the list in quotes.
    AddItem(name, size, true);
}

void TRecordTextSize::AddHex(TItemName name, QStringView text)
{
    AddItem(name, WideHexSize(text));
}

void TRecordTextSize::AddBase64(TItemName name, const QByteArray &bytes)
{
    AddItem(name, ::Base64Size(bytes.size()));
}

void TRecordTextSize::AddList(TItemName name, qsizetype size)
{
    AddItem(name, size, true);
}

qsizetype TRecordTextSize::Base64Size() const
{
    return ::Base64Size(size_);
}

QByteArray JoinCommaText(const QByteArrayList &items)
{
    return JoinItems(items.size(),
                     [&items](qsizetype i) { return std::pair(QByteArrayView(items[i]), TRecordQuoting::Look); });
}

QByteArrayList SplitCommaText(QByteArrayView text)
{
    return TRecordText::FromCommaText(text).Items();
}

void TRecordText::AddItem(QByteArrayView name, QByteArrayView value)
{
    if (value.isEmpty())
        return;
    const TRecordQuoting quoting = NeedsQuotes(value) ? TRecordQuoting::Look : TRecordQuoting::Plain;
    std::memcpy(AddItemRoom(name, value.size(), quoting), value.data(), size_t(value.size()));
}

char *TRecordText::AddItemRoom(QByteArrayView name, qsizetype size, TRecordQuoting quoting)
{
    // One growth now and then and plain copies: a record is tens of short
    // items, and growing the text for each cost more than its bytes. The
    // first room holds a field's record (twenty-odd items, some 350 bytes):
    // fields are the most records by far.
    const qsizetype begin = RawUsed;
    RawUsed += name.size() + 1 + size;
    if (RawUsed > Raw.size()) {
        Raw.resize(std::max<qsizetype>({512, RawUsed, 2 * Raw.size()}));
        Spans.reserve(24);
    }
    char *const out = Raw.data() + begin;
    std::memcpy(out, name.data(), size_t(name.size()));
    out[name.size()] = '=';
    Q_ASSERT(IsPlainName(name));
    // Made in place: a span made aside and copied in is read back before
    // its parts are stored, which waits.
    Spans.push_back({begin, RawUsed - begin, name.size(), quoting});
    ItemCopiesValid = false;
    return out + name.size() + 1;
}

void TRecordText::Add(TItemName name, const QByteArray &value)
{
    AddItem(name, value);
}

void TRecordText::AddNumber(TItemName name, qint64 value)
{
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    const qsizetype size = written.ptr - digits;
    std::memcpy(AddItemRoom(name, size, TRecordQuoting::Plain), digits, size_t(size));
}

void TRecordText::AddFlag(TItemName name, bool value)
{
    *AddItemRoom(name, 1, TRecordQuoting::Plain) = value ? '1' : '0';
}

void TRecordText::AddFloat(TItemName name, double value)
{
    if (IsWholeFloat(value)) {
        AddNumber(name, qint64(value));
        return;
    }
    const QByteArray text = GeneralFloatText(value);
    std::memcpy(AddItemRoom(name, text.size(), TRecordQuoting::Plain), text.constData(), size_t(text.size()));
}

void TRecordText::AddNumbers(TItemName name, const QList<qint32> &values)
{
    if (values.isEmpty())
        return;
    QByteArray text;
    text.reserve(values.size() * 12);
    char digits[16];
    for (qint32 value : values) {
        const auto written = std::to_chars(digits, digits + sizeof digits, value);
        text.append(digits, written.ptr - digits);
        text.append(',');
    }
    std::memcpy(AddItemRoom(name, text.size(), TRecordQuoting::Quoted), text.constData(), size_t(text.size()));
}

void TRecordText::AddHex(TItemName name, QStringView text)
{
    if (!text.isEmpty())
        WriteWideHex(text, AddItemRoom(name, WideHexSize(text), TRecordQuoting::Plain));
}

void TRecordText::AddBase64(TItemName name, const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    const QByteArray text = Base64Encode(bytes);
    std::memcpy(AddItemRoom(name, text.size(), TRecordQuoting::Plain), text.constData(), size_t(text.size()));
}

void TRecordText::AddList(TItemName name, const std::vector<TRecordText> &records)
{
    qsizetype size = 0;
    for (const TRecordText &record : records)
        size += ::Base64Size(record.CommaTextSize()) + 1;
    if (size == 0)
        return;
    // Each record's Base64 goes straight into its place.
    char *out = AddItemRoom(name, size, TRecordQuoting::Quoted);
    for (const TRecordText &record : records) {
        out = record.WriteBase64(out);
        *out++ = ',';
    }
}

qsizetype TRecordText::CommaTextSize() const
{
    return ::CommaTextSize(qsizetype(Spans.size()), [this](qsizetype i) { return ItemToJoin(i); });
}

QByteArray TRecordText::CommaText() const
{
    return JoinItems(qsizetype(Spans.size()), [this](qsizetype i) { return ItemToJoin(i); });
}

QByteArray TRecordText::ToBase64() const
{
    QByteArray text(::Base64Size(CommaTextSize()), Qt::Uninitialized);
    WriteBase64(text.data());
    return text;
}

char *TRecordText::WriteBase64(char *out) const
{
    // Coded as the comma text comes, never made whole: a contact's record
    // runs to kilobytes, a picture's to tens of them.
    TBase64Writer writer(out);
    PutCommaText(writer, qsizetype(Spans.size()), [this](qsizetype i) { return ItemToJoin(i); });
    return writer.Finish();
}

TRecordText TRecordText::FromCommaText(QByteArrayView text)
{
    // A byte 0 ends the text, as it always did for these records.
    const qsizetype nul = text.indexOf('\0');
    if (nul >= 0)
        text = text.first(nul);
    TRecordText record;
    record.Raw = text.toByteArray();
    record.ParseRaw();
    return record;
}

TRecordText TRecordText::FromBase64(QByteArrayView text)
{
    TRecordText record;
    record.Raw = Base64Decode(text);
    const qsizetype nul = record.Raw.indexOf('\0');
    if (nul >= 0)
        record.Raw.truncate(nul);
    record.ParseRaw();
    return record;
}

void TRecordText::ParseRaw()
{
    // The items are taken out in place: taking off quotes only ever moves
    // bytes towards the front, so the comma text becomes the items' bytes.
    Spans.clear();
    Spans.reserve(24);
    ItemCopiesValid = false;
    char *const d = Raw.data();
    const qsizetype n = Raw.size();
    qsizetype p = 0;
    qsizetype w = 0;
    const auto put = [d, &w](qsizetype from, qsizetype count) {
        if (from != w && count > 0)
            std::memmove(d + w, d + from, size_t(count));
        w += count;
    };
    const auto endItem = [this, d, &w](qsizetype begin) {
        const auto *eq = static_cast<const char *>(std::memchr(d + begin, '=', size_t(w - begin)));
        Spans.push_back({begin, w - begin, eq ? eq - (d + begin) : -1, TRecordQuoting::Look});
    };
    while (p < n && IsBlank(d[p]))
        ++p;
    while (p < n) {
        const qsizetype begin = w;
        if (d[p] == '"') {
            ++p;
            while (p < n) {
                const auto *quote = static_cast<const char *>(std::memchr(d + p, '"', size_t(n - p)));
                if (!quote) {
                    put(p, n - p);
                    p = n;
                    break;
                }
                const qsizetype at = quote - d;
                put(p, at - p);
                if (at + 1 < n && d[at + 1] == '"') {
                    put(at, 1);
                    p = at + 2;
                    continue;
                }
                p = at + 1;
                break;
            }
        } else {
            const qsizetype start = p;
            p = FindSeparator<false>(d, p, n);
            put(start, p - start);
        }
        endItem(begin);
        while (p < n && IsBlank(d[p]))
            ++p;
        if (p < n && d[p] == ',') {
            if (p + 1 == n)
                endItem(w);
            do
                ++p;
            while (p < n && IsBlank(d[p]));
        }
    }
    Raw.truncate(w);
    RawUsed = w;
}

const QByteArrayList &TRecordText::Items() const
{
    if (!ItemCopiesValid) {
        ItemCopies.clear();
        ItemCopies.reserve(qsizetype(Spans.size()));
        for (qsizetype i = 0; i < qsizetype(Spans.size()); ++i)
            ItemCopies.append(ItemAt(i).toByteArray());
        ItemCopiesValid = true;
    }
    return ItemCopies;
}

int TRecordText::IndexOfName(QByteArrayView name) const
{
    for (qsizetype i = 0; i < qsizetype(Spans.size()); ++i) {
        const ItemSpan &span = Spans[i];
        if (span.Eq == name.size() && SameName(Raw.constData() + span.Begin, name))
            return int(i);
    }
    return -1;
}

bool TRecordText::Has(TItemName name) const
{
    return IndexOfName(name) >= 0;
}

QByteArrayView TRecordText::ValueView(TItemName name) const
{
    const int i = IndexOfName(name);
    if (i < 0)
        return {};
    return ItemAt(i).sliced(Spans[i].Eq + 1);
}

QByteArray TRecordText::Value(TItemName name) const
{
    return ValueView(name).toByteArray();
}

bool TRecordText::Flag(TItemName name) const
{
    return ValueView(name) == "1";
}

bool TRecordText::ReadNumber(TItemName name, qint32 *value) const
{
    const int i = IndexOfName(name);
    if (i < 0)
        return false;
    bool ok = false;
    const qint32 number = ItemAt(i).sliced(Spans[i].Eq + 1).trimmed().toInt(&ok);
    if (ok)
        *value = number;
    return ok;
}

bool TRecordText::ReadFloat(TItemName name, double *value) const
{
    const int i = IndexOfName(name);
    if (i < 0)
        return false;
    const QByteArrayView text = ItemAt(i).sliced(Spans[i].Eq + 1).trimmed();
    if (ReadWholeNumber(text, value))
        return true;
    bool ok = false;
    const double number = DecimalTextToFloat(QString::fromLatin1(text), &ok);
    if (ok)
        *value = number;
    return ok;
}
