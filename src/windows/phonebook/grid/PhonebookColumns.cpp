/*
 * Defines the contacts grid's columns in one fixed table and translates between a column's index,
 * its tag, its caption and the kind of field it shows. Index and tag are separate numberings: the
 * index is the place in the table, while the tag names the column in the switches here and in the
 * cell editing. The model number matters only for the web-call column, which turns into a
 * video-call column on models without internet calls.
 */
#include "windows/phonebook/grid/PhonebookColumns.h"

#include "contacts/model/PhoneNumber.h"

#include <QCoreApplication>

namespace {

// Columns the form does not size itself get the header's own limits.
constexpr int AnyMin = 10;
constexpr int AnyMax = 10000;

namespace Tag = PhonebookColumnTag;

// The first number of each row must equal its place: ColumnTagOfIndex goes by place,
// ColumnIndexOfTag returns the number. A column put in between means renumbering the rest, and the
// cell editing also compares plain indexes, such as the first two, which take no new items.
const std::array<TPhonebookColumn, PhonebookColumnCount> Columns = {{
    {0, Tag::EntryNumber, nullptr, 30, AnyMin, 100, -1, true, false},
    {1, Tag::Marks, nullptr, 42, 16, 42, -1, false, false},
    {2, Tag::Picture, QT_TRANSLATE_NOOP("TPhonebookForm", "Picture"), 70, 50, 300, -1, true, false},
    {3, Tag::Name, QT_TRANSLATE_NOOP("TPhonebookForm", "Name"), 100, 50, 1000, -1, true, false},
    {4, Tag::Occupation, QT_TRANSLATE_NOOP("TPhonebookForm", "Occupation"), 100, 50, 1000, -1, true, true},
    {5, Tag::General, QT_TRANSLATE_NOOP("TPhonebookForm", "General"), 90, 50, 1000, 144, true, true},
    {6, Tag::Mobile, QT_TRANSLATE_NOOP("TPhonebookForm", "Mobile"), 90, AnyMin, AnyMax, 84, true, true},
    {7, Tag::Fax, QT_TRANSLATE_NOOP("TPhonebookForm", "Fax"), 90, AnyMin, AnyMax, 148, true, true},
    {8, Tag::Birthday, QT_TRANSLATE_NOOP("TPhonebookForm", "Birthday"), 90, AnyMin, AnyMax, 19, true, true},
    {9, Tag::Address, QT_TRANSLATE_NOOP("TPhonebookForm", "Address"), 90, AnyMin, AnyMax, 149, true, true},
    {10, Tag::Email, QT_TRANSLATE_NOOP("TPhonebookForm", "E-mail"), 90, AnyMin, AnyMax, 150, true, true},
    {11, Tag::Web, QT_TRANSLATE_NOOP("TPhonebookForm", "WWW"), 90, AnyMin, AnyMax, 152, true, true},
    {12, Tag::Note, QT_TRANSLATE_NOOP("TPhonebookForm", "Note"), 90, AnyMin, AnyMax, 151, true, true},
    {13, Tag::WebCall, QT_TRANSLATE_NOOP("TPhonebookForm", "Web call"), 90, AnyMin, AnyMax, 355, true, true},
}};

const char *const VideoCallCaption = QT_TRANSLATE_NOOP("TPhonebookForm", "Video call");

} // namespace

const std::array<TPhonebookColumn, PhonebookColumnCount> &PhonebookColumns()
{
    return Columns;
}

int ColumnTagOfIndex(int index)
{
    // Indexes outside the table, such as the -1 of an invalid model index, must not reach the
    // subscript.
    if (index < 0 || index >= PhonebookColumnCount)
        return Tag::None;
    return Columns[size_t(index)].Tag;
}

int ColumnIndexOfTag(int tag)
{
    for (const TPhonebookColumn &column : Columns) {
        if (column.Tag == tag)
            return column.Index;
    }
    return -1;
}

int FocusedColumnTag(int index)
{
    // The columns in front of the picture, 0 and 1, count as the name. Index 2 is the picture and
    // keeps its own tag, and a negative index falls through to the none tag.
    if (index >= 0 && index < ColumnIndexOfTag(Tag::Picture))
        return Tag::Name;
    return ColumnTagOfIndex(index);
}

QString ColumnCaption(int tag, int modelNumber)
{
    const int index = ColumnIndexOfTag(tag);
    if (index < 0)
        return QString();
    // Null for the columns without a heading, which get an empty string below. The table's text is
    // the untranslated source and is looked up at each call.
    const char *caption = Columns[size_t(index)].Caption;
    if (tag == Tag::WebCall && ColumnFieldKind(tag, modelNumber) == FieldKind::VideoCall)
        caption = VideoCallCaption;
    return caption ? QCoreApplication::translate("TPhonebookForm", caption) : QString();
}

// Gives one kind per column, so it does not fully reverse ColumnTagOfFieldKind: a pager leads to
// the mobile column, but that column leads back to the mobile kind.
TFieldKind ColumnFieldKind(int tag, int modelNumber)
{
    switch (tag) {
    case Tag::General:
        return FieldKind::Telephone;
    case Tag::Mobile:
        return FieldKind::Mobile;
    case Tag::Fax:
        return FieldKind::Fax;
    case Tag::Birthday:
        return FieldKind::Birthday;
    case Tag::Address:
        return FieldKind::Unlabelled8;
    case Tag::Email:
        return FieldKind::Email;
    case Tag::Web:
        return FieldKind::WebAddress;
    case Tag::Note:
        return FieldKind::Note;
    case Tag::WebCall:
        return TSymbianPhoneNumber::IsFieldSupported(FieldKind::WebCall, FieldLocation::General, modelNumber)
                   ? FieldKind::WebCall
                   : FieldKind::VideoCall;
    default:
        return FieldKind::Unknown;
    }
}

int ColumnTagOfFieldKind(TFieldKind kind)
{
    switch (kind) {
    case FieldKind::Telephone:
        return Tag::General;
    case FieldKind::Mobile:
    case FieldKind::Pager:
        return Tag::Mobile;
    case FieldKind::Fax:
        return Tag::Fax;
    case FieldKind::Email:
        return Tag::Email;
    case FieldKind::WebAddress:
        return Tag::Web;
    case FieldKind::Note:
        return Tag::Note;
    case FieldKind::Birthday:
        return Tag::Birthday;
    case FieldKind::WebCall:
    case FieldKind::VideoCall:
        return Tag::WebCall;
    default:
        // The address parts are recognised by their range, so this depends on the order of the
        // kinds: one inserted between these two ends would land in the address column. Kinds not
        // matched at all go to the name.
        if (kind == FieldKind::Unlabelled8 || (kind >= FieldKind::PostOfficeBox && kind <= FieldKind::OneLineAddress))
            return Tag::Address;
        return Tag::Name;
    }
}

bool IsLineListColumn(int tag)
{
    // Also a range, here over the tag values: a tag numbered between these two counts as a line
    // list, and the web call is named separately.
    return (tag >= Tag::General && tag <= Tag::Note) || tag == Tag::WebCall;
}

// Has to list the same tags as CellEditRule. A tag added only here would pass the checks in
// CellEditing and AddItem but get a rule without an editor.
bool InPlaceEditable(int tag)
{
    switch (tag) {
    case PhonebookColumnTag::General:
    case PhonebookColumnTag::Mobile:
    case PhonebookColumnTag::Fax:
    case PhonebookColumnTag::Birthday:
    case PhonebookColumnTag::Email:
    case PhonebookColumnTag::Web:
    case PhonebookColumnTag::Note:
    case PhonebookColumnTag::WebCall:
        return true;
    default:
        return false;
    }
}
