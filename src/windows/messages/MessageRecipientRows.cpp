/*
 * Builds rows of phone numbers from the phonebook and offers them to a view as a table with
 * optional favorite boxes. ContactNumberRows makes the rows, SetRows or Append hands them to the
 * model, and the delegate gets kind, label and default mark through the model's own roles. A row
 * made from a contact keeps a pointer to its phonebook field, so ticking a box changes the field
 * itself, and the field has to outlive the row.
 */
#include "windows/messages/MessageRecipientRows.h"

#include "contacts/model/FieldKinds.h"
#include "contacts/model/PhoneNumber.h"
#include "contacts/model/PhoneNumberList.h"
#include "contacts/model/Phonebook.h"
#include "contacts/model/PhonebookEntry.h"

#include <QCollator>
#include <QCoreApplication>

#include <algorithm>
#include <numeric>

namespace {

// The context of this file's texts in the language files.
struct RecipientRowsTexts
{
    Q_DECLARE_TR_FUNCTIONS(TSelectMsgRecipientsForm)
};

TRecipientNumber NumberRowOf(const QString &name, TSymbianPhoneNumber *field)
{
    TRecipientNumber row;
    row.Name = name;
    row.Field = field;
    row.Value = field->GetValueText();
    // Kind 2 is a mobile number and 1 stands for the other numbers; the delegate picks its picture
    // by this value.
    row.Kind = field->GetKind() == FieldKind::Mobile ? 2 : 1;
    row.Label = ShownFieldLabel(field->GetKind(), field->FieldLabel());
    row.DefaultSMS = field->GetDefaultSMS();
    return row;
}

} // namespace

// Rows follow the order of the phonebook, and of the fields within a contact, except that
// defaultFirst lifts default numbers to the top of their own contact. A contact without a fitting
// number gives no row.
QList<TRecipientNumber> ContactNumberRows(const TSymbianPhonebook &book, bool favoritesOnly, bool defaultFirst,
                                     int groupId)
{
    QList<TRecipientNumber> rows;
    // Two numbers per contact is only a guess to save reallocations; the list still grows beyond
    // it.
    rows.reserve(book.Count() * 2);
    for (int i = 0; i < book.Count(); ++i) {
        const TSymbianPhonebookEntry *contact = book.GetEntry(i);
        if (!contact)
            continue;
        if (groupId != NoGroupFilter && !contact->Groups.Values().contains(groupId))
            continue;
        // A contact without a first name is known by its last name.
        const QString name = contact->GetFirstName().isEmpty() ? contact->GetLastName() : contact->GetDisplayName();
        const TSymbianPhoneNumberList &fields = contact->Fields();
        // Marks where this contact's rows begin. With numbers A, B and C and B as the default, B
        // is inserted here and the order becomes B, A, C. If a contact had two defaults, the later
        // one would stand first.
        const qsizetype first = rows.size();
        for (int f = 0; f < fields.Count(); ++f) {
            TSymbianPhoneNumber *field = fields.GetField(f);
            const TFieldKind kind = field->GetKind();
            if (kind != FieldKind::Telephone && kind != FieldKind::Mobile)
                continue;
            if (favoritesOnly && !field->IsFavorite())
                continue;
            if (defaultFirst && field->GetDefaultSMS())
                rows.insert(first, NumberRowOf(name, field));
            else
                rows.append(NumberRowOf(name, field));
        }
    }
    return rows;
}

// A number that belongs to no contact: it counts as a telephone number and is given no name or
// field.
TRecipientNumber BareNumberRow(const QString &number)
{
    TRecipientNumber row;
    row.Value = number;
    row.Kind = 1;
    return row;
}

TNumberRowsModel::TNumberRowsModel(int columns, QObject *parent) : QAbstractTableModel(parent), columns_(columns)
{
}

int TNumberRowsModel::rowCount(const QModelIndex &parent) const
{
    // A table has no rows below a row, so a valid parent gets 0.
    return parent.isValid() ? 0 : int(rows_.size());
}

int TNumberRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columns_;
}

QVariant TNumberRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const TRecipientNumber &row = rows_.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    // Display gives the bare number, because the delegate adds the label itself and would
    // otherwise show and measure it twice. Accessible text carries the label in brackets, as what
    // is painted cannot be read out.
    case Qt::AccessibleTextRole:
        if (index.column() == NameColumn)
            return row.Name;
        if (index.column() == PhoneColumn)
            return row.Label.isEmpty() || role == Qt::DisplayRole ? row.Value
                                                                   : row.Value + QStringLiteral(" (") + row.Label +
                                                                         QLatin1Char(')');
        return {};
    case Qt::CheckStateRole:
        // Rows without a field have nowhere to keep the mark and so get no box; flags and setData
        // hold to the same rule.
        if (favoriteBoxes_ && index.column() == NameColumn && row.Field)
            return row.Field->IsFavorite() ? Qt::Checked : Qt::Unchecked;
        return {};
    case KindRole: return row.Kind;
    case LabelRole: return row.Label;
    case DefaultRole: return row.DefaultSMS;
    default: return {};
    }
}

QVariant TNumberRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    if (section == NameColumn)
        return RecipientRowsTexts::tr("Name");
    if (section == PhoneColumn)
        return RecipientRowsTexts::tr("Phone");
    return QString();
}

Qt::ItemFlags TNumberRowsModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (favoriteBoxes_ && index.isValid() && index.column() == NameColumn && rows_.at(index.row()).Field)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

bool TNumberRowsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!favoriteBoxes_ || role != Qt::CheckStateRole || !index.isValid() || index.column() != NameColumn)
        return false;
    TSymbianPhoneNumber *field = rows_.at(index.row()).Field;
    if (!field)
        return false;
    field->SetFavorite(value.toInt() == Qt::Checked);
    // Needed for the view to redraw the box, as the change was made in the field and not in the
    // row.
    Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

// A full reset makes attached views drop their selection and current row.
void TNumberRowsModel::SetRows(QList<TRecipientNumber> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void TNumberRowsModel::Append(const TRecipientNumber &row)
{
    // Both ends are the size before the append: with three rows the new one is announced as row 3.
    beginInsertRows({}, int(rows_.size()), int(rows_.size()));
    rows_.append(row);
    endInsertRows();
}

void TNumberRowsModel::RemoveRows(QList<int> rows)
{
    // Highest first, so that a removal does not shift the rows still to go: for 1 and 3, taking
    // out 3 leaves 1 in place.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    // A row named twice would otherwise take its neighbour with it on the second pass. This relies
    // on the sorting above, since only adjacent equals are dropped.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int row : rows) {
        if (row < 0 || row >= rows_.size())
            continue;
        beginRemoveRows({}, row, row);
        rows_.removeAt(row);
        endRemoveRows();
    }
}

// Sorts a list of positions by prepared keys and then moves the rows over in that order. Columns
// other than name and phone leave the rows as they are.
void TNumberRowsModel::SortBy(int column)
{
    if (column != NameColumn && column != PhoneColumn)
        return;
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseSensitive);
    // Keys once per row: a collator comparison of raw texts is the cost.
    QList<QCollatorSortKey> keys;
    keys.reserve(rows_.size());
    for (const TRecipientNumber &row : rows_)
        keys.append(collator.sortKey(column == NameColumn ? row.Name : row.Value));
    QList<int> order(rows_.size());
    std::iota(order.begin(), order.end(), 0);
    // Stable, so rows with equal keys keep their order, such as several numbers under one name.
    std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) { return keys[a].compare(keys[b]) < 0; });
    QList<TRecipientNumber> sorted;
    sorted.reserve(rows_.size());
    // Order 2, 0, 1 puts the old third row first. Each position occurs once, so no row is moved
    // from twice.
    for (int i : order)
        sorted.append(std::move(rows_[i]));
    SetRows(std::move(sorted));
}

// Searches from the top in the present order, ignoring case, and answers -1 for no match. Empty
// text is turned away first because every name starts with it.
int TNumberRowsModel::FindNamePrefix(const QString &text) const
{
    if (text.isEmpty())
        return -1;
    for (qsizetype i = 0; i < rows_.size(); ++i) {
        if (rows_[i].Name.startsWith(text, Qt::CaseInsensitive))
            return int(i);
    }
    return -1;
}
