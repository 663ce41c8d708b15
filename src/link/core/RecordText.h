#pragma once
// TRecordText: one record of a cache or contact file as Name=Value items in
// comma text, usually carried Base64-encoded on one line. Contacts, their
// fields, caller groups and calendar entries are kept this way.
//
// Writing: items are joined with ","; an item holding a character up to and
// including blank, a double quote or a comma is written in double quotes with
// inner quotes doubled. An item whose value is empty is not written at all.
// Numbers use "." whatever the locale. Reading: names are found without
// regard to case (the first match wins) and an absent name reads as the
// empty value; numbers are read with "." or ",".

#include "link/core/DateTimeValue.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>
#include <QList>
#include <QStringView>

#include <type_traits>
#include <utility>
#include <vector>

// How an item goes into a record's comma text: as it is, in double quotes
// (it holds a separator but no double quote), or as a look at it decides
// (items read, and values from outside).
enum class TRecordQuoting : quint8 { Plain, Quoted, Look };

// An item's name: a literal's length is known as it is compiled (the
// compiler works the length out where it sees the literal). Records name
// tens of items each, and a search for the end of every name cost as much
// as a tenth of writing them.
class TItemName
{
public:
    template <size_t Size>
    constexpr TItemName(const char (&literal)[Size]) noexcept
        : View(literal, LiteralLength(literal, Size))
    {
    }
    // Any other text (a template, so that a literal takes the form above).
    template <typename Pointer, std::enable_if_t<std::is_same_v<Pointer, const char *>, bool> = true>
    TItemName(const Pointer &name) noexcept : View(name)
    {
    }
    constexpr TItemName(QByteArrayView name) noexcept : View(name) {}
    TItemName(const QByteArray &name) noexcept : View(name) {}

    constexpr operator QByteArrayView() const noexcept { return View; }
    constexpr qsizetype size() const noexcept { return View.size(); }

    QByteArrayView View;

private:
    // Up to the first NUL, within the array.
    static constexpr qsizetype LiteralLength(const char *literal, size_t size) noexcept
    {
#if defined(__GNUC__) && !defined(__clang__)
        return qsizetype(__builtin_strnlen(literal, size));
#else
        qsizetype length = 0;
        while (size_t(length) < size && literal[length] != '\0')
            ++length;
        return length;
#endif
    }
};

class TRecordText
{
public:
    TRecordText() = default;

    // ---- Writing ----
    // Names are words of letters and digits: never quoted, and the first
    // "=" of an item ends its name.
    // Skipped when the value is empty.
    void Add(TItemName name, const QByteArray &value);
    void AddNumber(TItemName name, qint64 value);
    // "1" or "0".
    void AddFlag(TItemName name, bool value);
    // The general format with up to 15 significant digits and ".".
    void AddFloat(TItemName name, double value);
    // Every value in decimal followed by "," (an identifier list's comma
    // text); skipped when there are none.
    void AddNumbers(TItemName name, const QList<qint32> &values);
    // The hex form of a wide text (WideStrToHex); the Base64 of bytes.
    void AddHex(TItemName name, QStringView text);
    void AddBase64(TItemName name, const QByteArray &bytes);
    // The Base64 of each record (ToBase64), each followed by a comma: the
    // records of a record's parts.
    void AddList(TItemName name, const std::vector<TRecordText> &records);

    QByteArray CommaText() const;
    qsizetype CommaTextSize() const;
    QByteArray ToBase64() const;

    // ---- Reading ----
    static TRecordText FromCommaText(QByteArrayView text);
    static TRecordText FromBase64(QByteArrayView text);

    bool Has(TItemName name) const;
    // The value after the first "=" of the first item of that name; empty
    // when there is none.
    QByteArray Value(TItemName name) const;
    // The same without a copy: valid while the record lives unchanged.
    QByteArrayView ValueView(TItemName name) const;
    // True exactly when the value is "1".
    bool Flag(TItemName name) const;
    // These change *value only when the item is present and converts; they
    // tell whether it did.
    bool ReadNumber(TItemName name, qint32 *value) const;
    bool ReadFloat(TItemName name, double *value) const;

    const QByteArrayList &Items() const;

private:
    // An item's place in Raw; Eq is the offset of its first "=" (-1: none).
    struct ItemSpan
    {
        qsizetype Begin;
        qsizetype Size;
        qsizetype Eq;
        TRecordQuoting Quoting;
    };

    // A value from outside.
    void AddItem(QByteArrayView name, QByteArrayView value);
    // Adds an item of the name and a value of `size` bytes, which the
    // caller writes at the answer; `quoting` is the value's own.
    char *AddItemRoom(QByteArrayView name, qsizetype size, TRecordQuoting quoting);
    // Splits the comma text held in Raw into its items.
    void ParseRaw();
    QByteArrayView ItemAt(qsizetype index) const { return {Raw.constData() + Spans[index].Begin, Spans[index].Size}; }
    int IndexOfName(QByteArrayView name) const;
    // The item and how it goes into the comma text.
    std::pair<QByteArrayView, TRecordQuoting> ItemToJoin(qsizetype index) const
    {
        return {ItemAt(index), Spans[index].Quoting};
    }
    // Writes ToBase64's text at `out`; answers its end.
    char *WriteBase64(char *out) const;

    // The items' bytes one after the other, as written or as read (quotes
    // already taken off), in the first RawUsed bytes: a record is built and
    // read without an allocation per item.
    QByteArray Raw;
    qsizetype RawUsed = 0;
    std::vector<ItemSpan> Spans;
    // Items() is for the rare caller that wants copies.
    mutable QByteArrayList ItemCopies;
    mutable bool ItemCopiesValid = false;
};

// The size of the text a TRecordText of the same items gives, counted
// without making it: a save learns how long its records are before it
// writes them, at a small part of their cost. Items are added as to a
// TRecordText (a record's writer is a template of either).
class TRecordTextSize
{
public:
    void Add(TItemName name, QByteArrayView value);
    void AddNumber(TItemName name, qint64 value);
    void AddFlag(TItemName name, bool value);
    void AddFloat(TItemName name, double value);
    void AddNumbers(TItemName name, const QList<qint32> &values);
    void AddHex(TItemName name, QStringView text);
    void AddBase64(TItemName name, const QByteArray &bytes);
    // A value of `size` bytes that is items each followed by a comma and
    // holds no blank or double quote: the Base64 records of a record's
    // parts.
    void AddList(TItemName name, qsizetype size);

    // The sizes of CommaText and ToBase64.
    qsizetype CommaTextSize() const { return size_; }
    qsizetype Base64Size() const;

private:
    // An item of the name and a value of `size` bytes (none when 0), which
    // is quoted and has `quotes` double quotes doubled when `quoted`.
    void AddItem(QByteArrayView name, qsizetype size, bool quoted = false, qsizetype quotes = 0);

    qsizetype size_ = 0;
    qsizetype items_ = 0;
};

// The comma-text form of a list of items, and the list of one.
QByteArray JoinCommaText(const QByteArrayList &items);
QByteArrayList SplitCommaText(QByteArrayView text);
