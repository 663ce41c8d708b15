/*
 * Turns the phonebook window's layout into named text values and back, and moves these between the
 * registry and memory. Loading reads the whole section into a TPhonebookStoredValues, applies the
 * columns over a current layout and then the remaining settings. Saving builds the list of names
 * and texts first and writes it afterwards. Both directions share the value names and the text
 * forms, so a change to one needs the same change in the other. Column places change only through
 * MoveColumn once a layout exists, which keeps every position taken exactly once.
 */
#include "windows/phonebook/PhonebookSettings.h"

#include "contacts/model/FieldKinds.h"
#include "contacts/model/PhoneNumber.h"
#include "platform/Registry.h"
#include "shell/MainIntf.h"
#include "windows/phonebook/grid/PhonebookModelLayout.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace {

namespace Tag = PhonebookColumnTag;

const QString Section = QStringLiteral("Phonebook");

// Taken when no readable "SortColumn" is stored, whatever column the current layout sorts by.
constexpr int DefaultSortColumn = 3;

// The number is a place in the grid, not a column index: "Column5" holds the tag of the column
// shown at position 5.
QString ColumnValueName(int position)
{
    return QStringLiteral("Column") + QString::number(position);
}

// The text's number as the registry's INI reader takes it: decimal with a
// sign, or hexadecimal after "$" or "0x"; nothing when it is not one.
std::optional<int> ParseInteger(const QString &stored)
{
    // For "-$1F" the sign goes first, then the "$" sets base 16, "1F" reads as 31 and the result
    // is -31.
    QString text = stored.trimmed();
    const bool negative = text.startsWith(u'-');
    if (negative || text.startsWith(u'+'))
        text.remove(0, 1);
    int base = 10;
    if (text.startsWith(u'$')) {
        text.remove(0, 1);
        base = 16;
    } else if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        text.remove(0, 2);
        base = 16;
    }
    // The sign was taken above; another one makes no number.
    if (text.startsWith(u'-') || text.startsWith(u'+'))
        return std::nullopt;
    bool ok = false;
    // Read in 64 bits so that the range check sees what an int could not hold: "-2147483648" has
    // the magnitude 2147483648, too big for an int, yet the negated value fits. An empty text
    // leaves ok false.
    const qint64 value = text.toLongLong(&ok, base);
    const qint64 result = negative ? -value : value;
    if (!ok || result < std::numeric_limits<int>::min() || result > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(result);
}

// "<width>,<visible>" as the window writes it. The parts are read one by
// one: a width that is not a number keeps the column's width, a visibility
// that is not one shows the column, so a bare "120" is a visible column of
// 120 pixels.
void ParseWidthValue(const QString &stored, int &width, bool &visible)
{
    // With the comma added, "120" splits into "120" and an empty text; the latter is no number, so
    // the visibility falls back to 1.
    const QStringList parts = (stored + u',').split(u',');
    // 0 stands for "no usable width" here, and the caller then keeps the width it has. A stored
    // "0,0" therefore hides the column without changing its width.
    width = ParseInteger(parts.value(0)).value_or(0);
    visible = ParseInteger(parts.value(1)).value_or(1) != 0;
}

} // namespace

int TPhonebookLayout::ColumnAtPosition(int position) const
{
    for (const TPhonebookColumnLayout &column : Columns) {
        // The column's index is its offset in the array, so the loop must go over references, not
        // copies.
        if (column.Position == position)
            return int(&column - Columns.data());
    }
    return -1;
}

void TPhonebookLayout::MoveColumn(int index, int position)
{
    if (index < 0 || index >= PhonebookColumnCount || position < 0 || position >= PhonebookColumnCount)
        return;
    // Lists the column indexes from left to right. This relies on the positions being each of 0 to
    // PhonebookColumnCount - 1 once: one out of range would write outside the vector.
    std::vector<int> order(PhonebookColumnCount);
    for (int i = 0; i < PhonebookColumnCount; ++i)
        order[size_t(Columns[size_t(i)].Position)] = i;
    // Taking the column out before putting it in makes `position` its final place in either
    // direction. With five columns 0 1 2 3 4, moving 4 to position 2 leaves 0 1 2 3 and then gives
    // 0 1 4 2 3.
    order.erase(std::find(order.begin(), order.end(), index));
    order.insert(order.begin() + position, index);
    for (int p = 0; p < PhonebookColumnCount; ++p)
        Columns[size_t(order[size_t(p)])].Position = p;
}

TPhonebookLayout DesignPhonebookLayout()
{
    TPhonebookLayout layout;
    for (const TPhonebookColumn &column : PhonebookColumns()) {
        // Filed by the column's own index, not by its turn in the table; the same index is its
        // first position, which gives the unique positions that MoveColumn needs.
        TPhonebookColumnLayout &state = layout.Columns[size_t(column.Index)];
        state.Tag = column.Tag;
        state.Width = column.Width;
        state.Visible = true;
        state.Position = column.Index;
    }
    layout.SortColumn = ColumnIndexOfTag(Tag::Name);
    return layout;
}

QString ColumnWidthValueName(int tag)
{
    switch (tag) {
    case Tag::Picture: return QStringLiteral("PictureWidth");
    case Tag::Name: return QStringLiteral("NameWidth");
    case Tag::Occupation: return QStringLiteral("OccupationWidth");
    case Tag::General: return QStringLiteral("GeneralWidth");
    case Tag::Mobile: return QStringLiteral("MobileWidth");
    case Tag::Fax: return QStringLiteral("FaxWidth");
    case Tag::Birthday: return QStringLiteral("BirthdayWidth");
    case Tag::Address: return QStringLiteral("AddressWidth");
    case Tag::Email: return QStringLiteral("EmailWidth");
    case Tag::Web: return QStringLiteral("WebWidth");
    case Tag::Note: return QStringLiteral("NoteWidth");
    case Tag::WebCall: return QStringLiteral("WebCallWidth");
    default: return QString();
    }
}

// ---- stored values ----

void TPhonebookStoredValues::Set(const QString &name, const QString &value)
{
    // Upper case is the common form of the names; the readers convert theirs in the same way.
    // Setting a name again in another case replaces the earlier value.
    Values.insert(name.toUpper(), value);
}

QString TPhonebookStoredValues::ReadString(const QString &name, const QString &defaultValue) const
{
    const auto found = Values.constFind(name.toUpper());
    return found == Values.constEnd() ? defaultValue : *found;
}

int TPhonebookStoredValues::ReadInteger(const QString &name, int defaultValue) const
{
    const auto found = Values.constFind(name.toUpper());
    return found == Values.constEnd() ? defaultValue : ParseInteger(*found).value_or(defaultValue);
}

bool TPhonebookStoredValues::ReadBool(const QString &name, bool defaultValue) const
{
    // Only numbers count: a stored "true" is not one and gives the default.
    return ReadInteger(name, defaultValue ? 1 : 0) != 0;
}

TPhonebookStoredValues ReadPhonebookValues()
{
    const Zandrel::RegIniFile ini(QString::fromLatin1(ProgramRegistryKey), Zandrel::HKEY_CURRENT_USER,
                                  Zandrel::RegAccess::ReadOnly);
    TPhonebookStoredValues values;
    for (const QString &name : ini.ReadSection(Section))
        values.Set(name, ini.ReadString(Section, name, QString()));
    return values;
}

// ---- loading ----

TPhonebookLayout LoadColumnLayout(const TPhonebookLayout &current, const TPhonebookStoredValues &values)
{
    TPhonebookLayout layout = current;
    // A count from a grid with more columns than this one names positions
    // that do not exist here.
    const int count = std::min(values.ReadInteger(QStringLiteral("ColumnCount"), PhonebookColumnCount),
                               PhonebookColumnCount);
    // The places are filled from left to right, so each column still to be placed comes from
    // further right and pushes only columns at or behind this place. Those already set stay put,
    // unless a tag is stored twice; then its last place wins. A count of 2 or less moves nothing.
    for (int position = 2; position < count; ++position) {
        const int tag = values.ReadInteger(ColumnValueName(position), 0);
        const int index = ColumnIndexOfTag(tag);
        // The first two columns take no place from the stored values, and a negative index must
        // not reach the array below.
        if (index <= 1)
            continue;
        int width = 0;
        bool visible = true;
        ParseWidthValue(values.ReadString(ColumnWidthValueName(tag), QStringLiteral("0")), width, visible);
        TPhonebookColumnLayout &column = layout.Columns[size_t(index)];
        if (width != 0)
            column.Width = width;
        column.Visible = visible;
        layout.MoveColumn(index, position);
    }
    layout.Columns[0].Width = values.ReadInteger(QStringLiteral("Width0"), layout.Columns[0].Width);

    // Whatever was stored, the entry number, the marks, the picture and the
    // name lead.
    const int leading[] = {Tag::EntryNumber, Tag::Marks, Tag::Picture, Tag::Name};
    // Again from left to right, so that a later move does not disturb an earlier one. If the name
    // stands at 7 when its turn comes, it goes to 3 and the columns at 3 to 6 move to 4 to 7.
    for (int position = 0; position < 4; ++position)
        layout.MoveColumn(ColumnIndexOfTag(leading[position]), position);
    return layout;
}

TPhonebookLayout LoadPhonebookSettings(const TPhonebookLayout &current, const TPhonebookStoredValues &values)
{
    TPhonebookLayout layout = LoadColumnLayout(current, values);
    layout.ShowFieldLabels = values.ReadBool(QStringLiteral("ShowFieldLabels"), false);
    layout.ShowBirthdayCenter = values.ReadBool(QStringLiteral("ShowBirthdayCenter"), false);
    layout.SortColumn = values.ReadInteger(QStringLiteral("SortColumn"), DefaultSortColumn);
    layout.SortDirection = values.ReadInteger(QStringLiteral("SortDirection"), 0);
    // From here on a missing value keeps what `current` has; the four above fall back to fixed
    // defaults instead.
    layout.BirthdayDateColumnWidth =
        values.ReadInteger(QStringLiteral("BirthdayDateColumnWidth"), layout.BirthdayDateColumnWidth);
    // The value holds the collapsed state as it is: "1" means collapsed, although the name speaks
    // of showing. Saving writes it the same way.
    layout.SpeedDialsCollapsed = values.ReadBool(QStringLiteral("ShowSpeedDialsPanel"), layout.SpeedDialsCollapsed);
    layout.ReplacePrefixOld = values.ReadString(QStringLiteral("ReplacePrefixOld"), layout.ReplacePrefixOld);
    layout.ReplacePrefixNew = values.ReadString(QStringLiteral("ReplacePrefixNew"), layout.ReplacePrefixNew);
    return layout;
}

TPhonebookLayout LoadPhonebookSettings(const TPhonebookLayout &current)
{
    return LoadPhonebookSettings(current, ReadPhonebookValues());
}

// ---- saving ----

QList<QPair<QString, QString>> PhonebookSettingsValues(const TPhonebookLayout &layout, int modelNumber)
{
    const bool birthdays =
        TSymbianPhoneNumber::IsFieldSupported(FieldKind::Birthday, FieldLocation::General, modelNumber);
    // One column serves both kinds of call, so either of them is enough to keep its width.
    const bool webCalls = IsFieldSupportedAnywhere(FieldKind::WebCall, modelNumber) ||
                          IsFieldSupportedAnywhere(FieldKind::VideoCall, modelNumber);
    auto number = [](int value) { return QString::number(value); };
    auto flag = [](bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); };

    QList<QPair<QString, QString>> values;
    values.append({QStringLiteral("ColumnCount"), number(PhonebookColumnCount)});
    for (int position = 2; position < PhonebookColumnCount; ++position) {
        const int index = layout.ColumnAtPosition(position);
        if (index < 0)
            continue;
        const TPhonebookColumnLayout &column = layout.Columns[size_t(index)];
        // The tag is written even where the width is skipped below, so the stored order has no
        // gaps.
        values.append({ColumnValueName(position), number(column.Tag)});
        const QString widthName = ColumnWidthValueName(column.Tag);
        if (widthName.isEmpty() || (column.Tag == Tag::Birthday && !birthdays) ||
            (column.Tag == Tag::WebCall && !webCalls))
            continue;
        values.append({widthName, number(column.Width) + u',' + flag(column.Visible)});
    }
    values.append({QStringLiteral("Width0"), number(layout.Width0())});
    values.append({QStringLiteral("ShowFieldLabels"), flag(layout.ShowFieldLabels)});
    values.append({QStringLiteral("ShowBirthdayCenter"), flag(layout.ShowBirthdayCenter)});
    values.append({QStringLiteral("SortColumn"), number(layout.SortColumn)});
    values.append({QStringLiteral("SortDirection"), number(layout.SortDirection)});
    values.append({QStringLiteral("BirthdayDateColumnWidth"), number(layout.BirthdayDateColumnWidth)});
    values.append({QStringLiteral("ShowSpeedDialsPanel"), flag(layout.SpeedDialsCollapsed)});
    values.append({QStringLiteral("ReplacePrefixOld"), layout.ReplacePrefixOld});
    values.append({QStringLiteral("ReplacePrefixNew"), layout.ReplacePrefixNew});
    return values;
}

bool SavePhonebookSettings(const TPhonebookLayout &layout, int modelNumber, QString *error)
{
    Zandrel::RegIniFile ini(QString::fromLatin1(ProgramRegistryKey));
    // Only the listed names are written; a width left out of the list keeps its stored text.
    for (const auto &[name, value] : PhonebookSettingsValues(layout, modelNumber))
        ini.WriteString(Section, name, value);
    return ini.UpdateFile(error);
}
