// TIntegerList: identifier lists and their comma text.

#include "link/core/IntegerList.h"

#include <type_traits>

// Called once the items are in their new state, so that a listener can read them through its
// argument.
void TIntegerList::Changed()
{
    if (OnChange)
        OnChange(this);
}

// Runs before the items are touched: a bad index leaves the list as it was and fires no OnChange.
void TIntegerList::CheckIndex(int index) const
{
    if (index < 0 || index >= Items.size())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

qint32 TIntegerList::Get(int index) const
{
    CheckIndex(index);
    return Items.at(index);
}

void TIntegerList::Put(int index, qint32 value)
{
    CheckIndex(index);
    Items[index] = value;
    Changed();
}

void TIntegerList::Delete(int index)
{
    CheckIndex(index);
    Items.removeAt(index);
    Changed();
}

int TIntegerList::IndexOf(qint32 value) const
{
    return int(Items.indexOf(value));
}

int TIntegerList::Add(qint32 value)
{
    Items.append(value);
    Changed();
    return int(Items.size() - 1);
}

// Searches from the start, so the cost grows with the list. OnChange fires only when the value was
// missing.
int TIntegerList::AddUnique(qint32 value)
{
    const int index = IndexOf(value);
    return index >= 0 ? index : Add(value);
}

void TIntegerList::Remove(qint32 value)
{
    const int index = IndexOf(value);
    if (index >= 0)
        Delete(index);
}

void TIntegerList::Clear()
{
    Items.clear();
    Changed();
}

// A list assigned to itself is left alone without OnChange; any other source fires it, even one
// with equal values.
void TIntegerList::Assign(const TIntegerList &source)
{
    if (&source == this)
        return;
    Items = source.Items;
    Changed();
}

// The comma after the last value matters: SetCommaText drops a piece without one, so "5,-2" would
// read back as 5 alone.
QString TIntegerList::GetCommaText() const
{
    QString text;
    for (qint32 value : Items) {
        text += QString::number(value);
        text += QLatin1Char(',');
    }
    return text;
}

namespace {

// A piece that is just "-" and up to nine digits: the form the lists are
// written in, read without a conversion to a wide text.
bool ReadPlainInteger(QByteArrayView piece, qint32 *value)
{
    const bool negative = piece.startsWith('-');
    const QByteArrayView digits = negative ? piece.sliced(1) : piece;
    // Nine digits reach 999999999 at most, which a qint32 holds, so the loop below needs no
    // overflow test; longer pieces are left to ReadPiece.
    if (digits.isEmpty() || digits.size() > 9)
        return false;
    qint32 number = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return false;
        number = number * 10 + (c - '0');
    }
    *value = negative ? -number : number;
    return true;
}

bool ReadPiece(QStringView piece, qint32 *value)
{
    bool ok = false;
    *value = piece.trimmed().toInt(&ok, 10);
    return ok;
}

} // namespace

void TIntegerList::SetCommaText(QAnyStringView text)
{
    Items.clear();
    text.visit([this](auto view) {
        using View = decltype(view);
        if constexpr (std::is_same_v<View, QStringView>) {
            qsizetype start = 0;
            // The step moves `start` behind the comma before it searches again. When no comma is
            // left the loop ends, and the text after the last one is not read.
            for (qsizetype comma = view.indexOf(u','); comma >= 0; start = comma + 1, comma = view.indexOf(u',', start)) {
                qint32 value = 0;
                if (ReadPiece(view.sliced(start, comma - start), &value))
                    Items.append(value);
            }
        } else {
            // An 8-bit text (as the cache records hold): anything but a plain
            // number goes the wide way, so both read alike.
            const QByteArrayView all(view.data(), view.size());
            qsizetype start = 0;
            for (qsizetype comma = all.indexOf(','); comma >= 0; start = comma + 1, comma = all.indexOf(',', start)) {
                const QByteArrayView piece = all.sliced(start, comma - start);
                qint32 value = 0;
                // " 7" fails the plain reading because of the space, then ReadPiece trims it to 7;
                // "x" and an empty piece fail both and add nothing.
                if (ReadPlainInteger(piece, &value) || ReadPiece(View(piece).toString(), &value))
                    Items.append(value);
            }
        }
    });
    Changed();
}
