#include "link/core/RecordText.h"

#include "link/core/Base64.h"
#include "link/core/Converters.h"

#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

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

void AppendItemText(QByteArray &out, QByteArrayView item)
{
    if (!NeedsQuotes(item)) {
        out.append(item);
        return;
    }
    out.append('"');
    const char *p = item.data();
    const char *const end = p + item.size();
    while (p < end) {
        const auto *quote = static_cast<const char *>(std::memchr(p, '"', size_t(end - p)));
        if (!quote) {
            out.append(p, end - p);
            break;
        }
        out.append(p, quote + 1 - p);
        out.append('"');
        p = quote + 1;
    }
    out.append('"');
}

// Items joined with "," into one buffer sized up front; `itemAt` gives the
// i-th item.
template <typename ItemAt> QByteArray JoinItems(qsizetype count, qsizetype bytes, ItemAt itemAt)
{
    if (count == 1 && itemAt(0).isEmpty())
        return "\"\"";
    QByteArray out;
    // Room for a comma and two quotes an item: the doubled quotes of the
    // rare item that has them may still grow it.
    out.reserve(bytes + 3 * count);
    for (qsizetype i = 0; i < count; ++i) {
        const QByteArrayView item = itemAt(i);
        if (NeedsQuotes(item)) {
            if (i > 0)
                out.append(',');
            AppendItemText(out, item);
            continue;
        }
        // The usual item: the comma and its bytes in one step, within the
        // room reserved.
        const qsizetype at = out.size();
        const qsizetype comma = i > 0 ? 1 : 0;
        out.resize(at + comma + item.size());
        char *const to = out.data() + at;
        if (comma)
            *to = ',';
        std::memcpy(to + comma, item.data(), size_t(item.size()));
    }
    return out;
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
    // The items are joined as JoinItems joins them: a comma between two, and
    // an item with a separator in quotes, its own quotes doubled.
    size_ += (items_ > 0 ? 1 : 0) + name.size() + 1 + size + (quoted ? 2 + quotes : 0);
    ++items_;
}

void TRecordTextSize::Add(QByteArrayView name, QByteArrayView value)
{
    if (value.isEmpty())
        return;
    if (!NeedsQuotes(name) && !NeedsQuotes(value)) {
        AddItem(name, value.size());
        return;
    }
    AddItem(name, value.size(), true, name.count('"') + value.count('"'));
}

void TRecordTextSize::AddNumber(QByteArrayView name, qint64 value)
{
    AddItem(name, DecimalSize(value));
}

void TRecordTextSize::AddFlag(QByteArrayView name, bool)
{
    AddItem(name, 1);
}

void TRecordTextSize::AddFloat(QByteArrayView name, double value)
{
    if (IsWholeFloat(value))
        AddNumber(name, qint64(value));
    else
        Add(name, GeneralFloatText(value));
}

void TRecordTextSize::AddNumbers(QByteArrayView name, const QList<qint32> &values)
{
    qsizetype size = 0;
    for (qint32 value : values)
        size += DecimalSize(value) + 1;
    // Its commas put the list in quotes.
    AddItem(name, size, true);
}

void TRecordTextSize::AddHex(QByteArrayView name, QStringView text)
{
    AddItem(name, WideHexSize(text));
}

void TRecordTextSize::AddBase64(QByteArrayView name, const QByteArray &bytes)
{
    AddItem(name, ::Base64Size(bytes.size()));
}

void TRecordTextSize::AddList(QByteArrayView name, qsizetype size)
{
    AddItem(name, size, true);
}

qsizetype TRecordTextSize::Base64Size() const
{
    return ::Base64Size(size_);
}

QByteArray JoinCommaText(const QByteArrayList &items)
{
    qsizetype bytes = 0;
    for (const QByteArray &item : items)
        bytes += item.size();
    return JoinItems(items.size(), bytes, [&items](qsizetype i) { return QByteArrayView(items[i]); });
}

QByteArrayList SplitCommaText(QByteArrayView text)
{
    return TRecordText::FromCommaText(text).Items();
}

void TRecordText::AddItem(QByteArrayView name, QByteArrayView value)
{
    if (value.isEmpty())
        return;
    std::memcpy(AddItemRoom(name, value.size()), value.data(), size_t(value.size()));
}

char *TRecordText::AddItemRoom(QByteArrayView name, qsizetype size)
{
    if (Raw.capacity() == 0) {
        // Room for a field's record (twenty-odd items, some 350 bytes)
        // without growing: fields are the most records by far.
        Raw.reserve(512);
        Spans.reserve(24);
    }
    // One growth and plain copies: a record is tens of short items, and
    // three appends an item cost more than the bytes they copy.
    const qsizetype begin = Raw.size();
    Raw.resize(begin + name.size() + 1 + size);
    char *const out = Raw.data() + begin;
    std::memcpy(out, name.data(), size_t(name.size()));
    out[name.size()] = '=';
    // Names are a few letters: a plain loop, not a library search per item.
    const qsizetype eq = std::find(name.begin(), name.end(), '=') - name.begin();
    Spans.push_back({begin, Raw.size() - begin, eq});
    ItemCopiesValid = false;
    return out + name.size() + 1;
}

void TRecordText::Add(QByteArrayView name, const QByteArray &value)
{
    AddItem(name, value);
}

void TRecordText::AddNumber(QByteArrayView name, qint64 value)
{
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    AddItem(name, QByteArrayView(digits, written.ptr - digits));
}

void TRecordText::AddFlag(QByteArrayView name, bool value)
{
    AddItem(name, value ? QByteArrayView("1") : QByteArrayView("0"));
}

void TRecordText::AddFloat(QByteArrayView name, double value)
{
    if (IsWholeFloat(value)) {
        AddNumber(name, qint64(value));
        return;
    }
    AddItem(name, GeneralFloatText(value));
}

void TRecordText::AddNumbers(QByteArrayView name, const QList<qint32> &values)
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
    AddItem(name, text);
}

void TRecordText::AddHex(QByteArrayView name, QStringView text)
{
    if (!text.isEmpty())
        WriteWideHex(text, AddItemRoom(name, WideHexSize(text)));
}

void TRecordText::AddBase64(QByteArrayView name, const QByteArray &bytes)
{
    AddItem(name, Base64Encode(bytes));
}

QByteArray TRecordText::CommaText() const
{
    return JoinItems(qsizetype(Spans.size()), Raw.size(), [this](qsizetype i) { return ItemAt(i); });
}

QByteArray TRecordText::ToBase64() const
{
    return Base64Encode(CommaText());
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
        Spans.push_back({begin, w - begin, eq ? eq - (d + begin) : -1});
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

bool TRecordText::Has(QByteArrayView name) const
{
    return IndexOfName(name) >= 0;
}

QByteArrayView TRecordText::ValueView(QByteArrayView name) const
{
    const int i = IndexOfName(name);
    if (i < 0)
        return {};
    return ItemAt(i).sliced(Spans[i].Eq + 1);
}

QByteArray TRecordText::Value(QByteArrayView name) const
{
    return ValueView(name).toByteArray();
}

bool TRecordText::Flag(QByteArrayView name) const
{
    return ValueView(name) == "1";
}

bool TRecordText::ReadNumber(QByteArrayView name, qint32 *value) const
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

bool TRecordText::ReadFloat(QByteArrayView name, double *value) const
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
