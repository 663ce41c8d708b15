/*
 * Turns a contact's fields into the lines, counts and heights a grid row is drawn with, and
 * reduces a set of rows to their initial keys or to the one setting they share. CellLines builds a
 * cell; CellLineCount and RowLineCount reach their numbers without building one, so a change to
 * what a cell lists has to be made in all three. FieldOfLine goes from a line to its field and
 * PlaceOfField from a field to its column and line. The row's LineCount then feeds RowHeight.
 * Nothing is kept between calls.
 */
#include "windows/phonebook/grid/PhonebookRows.h"

#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/PhoneNumber.h"
#include "contacts/model/PhoneNumberList.h"
#include "link/core/DateTimeValue.h"
#include "link/core/DisplayTexts.h"
#include "link/media/BitmapImage.h"
#include "link/media/PictureFiles.h"
#include "link/media/PictureFitting.h"
#include "windows/phonebook/grid/PhonebookColumns.h"

#include <QFontMetrics>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <array>

namespace {

namespace Tag = PhonebookColumnTag;

// This order is also the order of the formatted addresses within the cell.
constexpr int AddressLocations[] = {FieldLocation::General, FieldLocation::Home, FieldLocation::Business};

QString ShortDateText(TDateTime value)
{
    return QLocale::system().toString(DatePart(value), QLocale::ShortFormat);
}

// Adds below whatever lines already holds, which is how CellLines puts pagers under mobiles and
// one-line addresses under the formatted ones. The entry must not be null.
void AppendFields(const TSymbianPhonebookEntry *entry, TFieldKind kind, TCellLines &lines)
{
    const QList<TSymbianPhoneNumber *> fields = entry->Fields().ListKind(kind, FieldLocation::Any);
    for (TSymbianPhoneNumber *field : fields)
        lines.append({field, field->GetLocation(), field->GetValueText()});
}

// Uses the same non-empty test as the address case of CellLines; if the two differed, the count
// would no longer match the lines built. The result is 0 to 3.
int NonEmptyAddressCount(const TSymbianPhonebookEntry *entry)
{
    int count = 0;
    for (int location : AddressLocations) {
        if (!entry->GetAddress(location).isEmpty())
            ++count;
    }
    return count;
}

QString FromCodePoint(char32_t character)
{
    return QString::fromUcs4(&character, 1);
}

// Needs at least one code unit, because text[0] is read without a length test; the callers rule
// out empty text first. A surrogate pair is joined, so a character stored as D835 DC00 comes back
// as 1D400, while a lone surrogate is returned as it stands.
char32_t FirstCodePoint(QStringView text)
{
    if (text.size() >= 2 && text[0].isHighSurrogate() && text[1].isLowSurrogate())
        return QChar::surrogateToUcs4(text[0], text[1]);
    return text[0].unicode();
}

} // namespace

TCellLines CellLines(const TSymbianPhonebookEntry *entry, int tag)
{
    TCellLines lines;
    if (!entry || !IsLineListColumn(tag))
        return lines;
    switch (tag) {
    case Tag::Mobile:
        AppendFields(entry, FieldKind::Mobile, lines);
        AppendFields(entry, FieldKind::Pager, lines);
        break;
    case Tag::Address:
        for (int location : AddressLocations) {
            // A formatted address is put together from several fields, so the line has no single
            // field to point to and its location tells the addresses apart.
            const QString address = entry->GetAddress(location);
            if (!address.isEmpty())
                lines.append({nullptr, location, address});
        }
        AppendFields(entry, FieldKind::OneLineAddress, lines);
        break;
    case Tag::Birthday:
        // FindKind gives one field at most, so this cell never has more than one line.
        if (TSymbianPhoneNumber *field = entry->Fields().FindKind(FieldKind::Birthday, FieldLocation::Any))
            lines.append({field, field->GetLocation(), ShortDateText(field->ValueDateTime())});
        break;
    default:
        // The kind behind a column can depend on the phone model, so the contact's own model
        // number goes into the lookup.
        AppendFields(entry, ColumnFieldKind(tag, entry->ModelNumber()), lines);
        break;
    }
    return lines;
}

// Gives the size CellLines would return without collecting values or formatting the birthday. Each
// case mirrors the one there and has to change with it.
int CellLineCount(const TSymbianPhonebookEntry *entry, int tag)
{
    if (!entry || !IsLineListColumn(tag))
        return 0;
    switch (tag) {
    case Tag::Mobile:
        return CountFieldsOfKind(entry, FieldKind::Mobile) + CountFieldsOfKind(entry, FieldKind::Pager);
    case Tag::Address:
        return NonEmptyAddressCount(entry) + CountFieldsOfKind(entry, FieldKind::OneLineAddress);
    case Tag::Birthday:
        return entry->Fields().FindKind(FieldKind::Birthday, FieldLocation::Any) ? 1 : 0;
    default:
        return CountFieldsOfKind(entry, ColumnFieldKind(tag, entry->ModelNumber()));
    }
}

TSymbianPhoneNumber *FieldOfLine(const TSymbianPhonebookEntry *entry, int tag, int line)
{
    const TCellLines lines = CellLines(entry, tag);
    return line >= 1 && line <= lines.size() ? lines[line - 1].Field : nullptr;
}

TFieldPlace PlaceOfField(const TSymbianPhonebookEntry *entry, const TSymbianPhoneNumber *field)
{
    TFieldPlace place;
    place.Tag = Tag::Name;
    if (!entry || !field)
        return place;
    const TFieldKind kind = field->GetKind();
    place.Tag = ColumnTagOfFieldKind(kind);
    const QList<TSymbianPhoneNumber *> same = entry->Fields().ListKind(kind, FieldLocation::Any);
    place.Line = std::max<int>(1, int(same.indexOf(const_cast<TSymbianPhoneNumber *>(field))) + 1);
    if (kind == FieldKind::Pager)
        place.Line += CountFieldsOfKind(entry, FieldKind::Mobile);
    return place;
}

int RowLineCount(const TSymbianPhonebookEntry *entry)
{
    if (!entry)
        return 1;
    // One pass over the fields instead of one per kind: rows are counted
    // for every contact whenever the grid fills.
    std::array<int, FieldKind::Last + 1> counts{};
    const TSymbianPhoneNumberList &fields = entry->Fields();
    for (int i = 0; i < fields.Count(); ++i) {
        const TFieldKind kind = fields.GetField(i)->GetKind();
        // A kind beyond Last has no slot in the array and is left out of the count.
        if (kind <= FieldKind::Last)
            ++counts[kind];
    }
    // Formatting the addresses is the dear part of a count: a contact
    // without any address part has none to format.
    int addressParts = 0;
    // Relies on the address parts being one unbroken run of kinds. If a contact had only a part
    // from outside this range, the sum would stay 0 and its address would not be counted.
    for (int kind = FieldKind::PostOfficeBox; kind <= FieldKind::Country; ++kind)
        addressParts += counts[size_t(kind)];
    int lines = 1;
    // The fullest cell decides, not the sum of the cells: 3 telephones, 2 mobiles and 2 pagers
    // need 4 lines, because the mobiles and pagers share a cell.
    for (int kind = FieldKind::Telephone; kind <= FieldKind::Unlabelled8; ++kind) {
        int count = counts[size_t(kind)];
        if (kind == FieldKind::Mobile)
            count += counts[FieldKind::Pager];
        if (kind == FieldKind::Unlabelled8)
            count += counts[FieldKind::OneLineAddress] + (addressParts > 0 ? NonEmptyAddressCount(entry) : 0);
        lines = std::max(lines, count);
    }
    if (!entry->GetCompany().isEmpty() && !entry->GetJobTitles().isEmpty())
        lines = std::max(lines, 2);
    if (!entry->GetRingtone().isEmpty())
        lines = std::max(lines, 2);
    return lines;
}

int RowHeight(const TPhonebookRow &row, int defaultRowHeight, int textHeight, int pictureColumnWidth)
{
    // A line count below 1 is taken as 1. With 2 lines, a default height of 18 and a text height
    // of 16, the row starts at 36 and the text's 18 changes nothing; a picture fitted to 60 pixels
    // high would raise it to 62.
    int height = std::max(1, row.LineCount) * defaultRowHeight;
    height = std::max(height, textHeight + 2);
    if (row.Entry && pictureColumnWidth > 0) {
        const TBitmap *picture = row.Entry->GetPicture();
        if (picture && !picture->isNull()) {
            const QSize size(picture->width(), picture->height());
            // The box is as tall as the picture itself, which leaves the column's width as the
            // only limit on the fit.
            const QRect fitted = GetProportionalRect(QRect(0, 0, pictureColumnWidth, size.height()), size);
            height = std::max(height, fitted.height() + 2);
        }
    }
    return height;
}

int TextHeightOfW(const QFont &font)
{
    return QFontMetrics(font).size(Qt::TextSingleLine, QStringLiteral("W")).height();
}

QImage MakeGreyPicture(const TSymbianPhonebookEntry *entry)
{
    if (!entry || !entry->Deleted)
        return QImage();
    const TBitmap *picture = entry->GetPicture();
    if (!picture || picture->isNull())
        return QImage();
    QImage grey = BitmapToImage(*picture);
    ConvertToGrayscale(grey);
    return grey;
}

int MarksImageIndex(const TSymbianPhonebookEntry *entry)
{
    if (!entry)
        return -1;
    switch (entry->PhoneStorage()) {
    case 0:
        return 79;
    case 1:
        return 78;
    default:
        return -1;
    }
}

// The result can still be empty, when the contact has neither name.
QString ShownName(const TSymbianPhonebookEntry &entry)
{
    const QString name = entry.GetDisplayName();
    return name.isEmpty() ? entry.GetCompany().trimmed() : name;
}

int MarksStateImageIndex(const TSymbianPhonebookEntry *entry)
{
    if (!entry)
        return -1;
    if (entry->Deleted)
        return 20;
    return entry->Changed ? 132 : -1;
}

// Either text may be the longer one: "an" matches "Anna" on two characters, and typing "Annabel"
// still matches "Anna", because only four are compared.
bool MatchesIncrementalSearch(QStringView typed, QStringView displayName)
{
    const qsizetype length = std::min(typed.size(), displayName.size());
    return typed.first(length).compare(displayName.first(length), Qt::CaseInsensitive) == 0;
}

QStringList BookmarkKeys(const QList<const TPhonebookRow *> &rows)
{
    // The set merges equal initials: "Anna" and "adam" both give "Aa" and leave one key.
    QSet<QString> keys;
    for (const TPhonebookRow *row : rows) {
        if (!row || !row->Entry)
            continue;
        const QString key = BookmarkKeyOf(row->Entry->GetFullName());
        if (!key.isEmpty())
            keys.insert(key);
    }
    return SortBookmarkKeys(keys);
}

QString BookmarkKeyOf(QStringView fullName)
{
    if (fullName.isEmpty())
        return QString();
    // Case is mapped on the whole code point, not on its first half, so a letter outside the
    // 16-bit range keeps its pair together; with two cases its key is four code units long.
    const char32_t first = FirstCodePoint(fullName);
    const char32_t upper = QChar::toUpper(first);
    const char32_t lower = QChar::toLower(first);
    return upper != lower ? FromCodePoint(upper) + FromCodePoint(lower) : FromCodePoint(first);
}

QStringList SortBookmarkKeys(const QSet<QString> &keys)
{
    QStringList sorted(keys.begin(), keys.end());
    // Keys the locale holds equal still get one fixed order.
    std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
        const int order = WideCompareText(a, b);
        return order != 0 ? order < 0 : a < b;
    });
    return sorted;
}

// The keys "7" and "Aa" give three tabs: the empty one with 0, then 55 and 65. For a letter with
// two cases the tag is the upper-case code, since the key starts with it.
QList<TBookmarkTab> BookmarkTabs(const QStringList &keys)
{
    QList<TBookmarkTab> tabs{{QString(), 0}};
    for (const QString &key : keys) {
        if (!key.isEmpty())
            tabs.append({key, int(FirstCodePoint(key))});
    }
    return tabs;
}

// Both cases are tried because a tab's tag holds only one of them: 65 has to find "anna" as well
// as "Anna".
bool BeginsWithInitial(QStringView text, char32_t character)
{
    return text.startsWith(FromCodePoint(QChar::toUpper(character)))
           || text.startsWith(FromCodePoint(QChar::toLower(character)));
}

// The first row with a contact sets the value and the first one that differs ends the walk. Rows
// without a contact are passed over and do not count as a difference.
int GetSelectedStorage(const QList<const TPhonebookRow *> &rows)
{
    int storage = -1;
    bool first = true;
    for (const TPhonebookRow *row : rows) {
        if (!row || !row->Entry)
            continue;
        const int own = row->Entry->PhoneStorage();
        if (first) {
            storage = own;
            first = false;
        } else if (own != storage) {
            return -1;
        }
    }
    return storage;
}

QString GetSelectedNameFormat(const QList<const TPhonebookRow *> &rows)
{
    QString format;
    // The flag marks the first contact because an empty format cannot: if the first contact's
    // format were empty and the second's not, testing for emptiness would take the second one's
    // format as shared.
    bool first = true;
    for (const TPhonebookRow *row : rows) {
        if (!row || !row->Entry)
            continue;
        if (first) {
            format = row->Entry->FullNameFormat();
            first = false;
        } else if (row->Entry->FullNameFormat() != format) {
            return QString();
        }
    }
    return format;
}
