#pragma once
// The rows of the recipients dialog's lists: one telephone or mobile number
// of a contact with the name shown for it, or a number no contact has. The
// model sorts by name or number in the locale's case-sensitive order and
// finds the first name beginning with a typed text in any case; the
// builders turn a phonebook (all of it, its favourites, one caller group's
// members) into rows.

#include <QAbstractTableModel>
#include <QList>
#include <QString>

class TSymbianCallerGroup;
class TSymbianPhoneNumber;
class TSymbianPhonebook;

struct TRecipientNumber
{
    QString Name;
    // The contact's field; null for a number no contact has. Not owned:
    // the rows live for one modal run of their dialog, when no field is
    // freed (windows/phonebook/editor/README.md says why); after it only
    // the texts are read.
    TSymbianPhoneNumber *Field = nullptr;
    // The field's value, or the bare number.
    QString Value;
    // 1 telephone, 2 mobile.
    int Kind = 1;
    QString Label;
    bool DefaultSMS = false;
};

// One row per telephone or mobile field of every contact, in the contacts'
// order; with `defaultFirst` a contact's default number for messages comes
// before its others. `favoritesOnly` keeps the favourite fields; `groupId`
// (when not NoGroupFilter) the members of that caller group.
inline constexpr int NoGroupFilter = -1;
QList<TRecipientNumber> ContactNumberRows(const TSymbianPhonebook &book, bool favoritesOnly, bool defaultFirst,
                                     int groupId = NoGroupFilter);
// The row of a number no contact has: no name, a telephone number.
TRecipientNumber BareNumberRow(const QString &number);

class TNumberRowsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // Roles beside the standard ones.
    enum : int { KindRole = Qt::UserRole + 1, LabelRole, DefaultRole };
    enum : int { NameColumn = 0, PhoneColumn = 1 };

    // `columns`: 2 for the contacts, 3 for the recipients (the third hidden).
    explicit TNumberRowsModel(int columns, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Ticking a name's box marks the field a favourite at once.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

    // The name cells carry a box ticked for a favourite field.
    void SetFavoriteBoxes(bool shown) { favoriteBoxes_ = shown; }

    void SetRows(QList<TRecipientNumber> rows);
    void Append(const TRecipientNumber &row);
    // Removes the rows, given in any order.
    void RemoveRows(QList<int> rows);
    const TRecipientNumber &Row(int row) const { return rows_.at(row); }
    const QList<TRecipientNumber> &Rows() const { return rows_; }
    // Ascending by the names (column 0) or the numbers (column 1).
    void SortBy(int column);
    // The first row whose name begins with `text`, case ignored; -1 when none.
    int FindNamePrefix(const QString &text) const;

private:
    int columns_;
    bool favoriteBoxes_ = false;
    QList<TRecipientNumber> rows_;
};
