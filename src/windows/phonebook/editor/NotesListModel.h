#pragma once
// The contact editor's notes: a list of label and text pairs, each with the
// contact's field it came from (null for a note added in the editor), and
// the painter that draws a note as a label band above a text band.
// Both texts are kept as they are and drawn as plain text: a note is the
// user's words, never markup.

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QStyledItemDelegate>

class TSymbianPhoneNumber;

struct TNoteItem
{
    QString Label;
    QString Text;
    // Not owned: the field belongs to the contact.
    TSymbianPhoneNumber *Field = nullptr;
    // The label as the phone will keep it when the editor reset `Label` to
    // the default, which it shows translated; empty otherwise.
    QString ChosenLabel = {};
};

class TNotesListModel : public QAbstractListModel
{
public:
    enum Role {
        LabelRole = Qt::UserRole,
        TextRole,
        // The field as a pointer (TSymbianPhoneNumber *), or null.
        FieldRole,
    };

    explicit TNotesListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    int Count() const { return int(items_.size()); }
    // Null outside the list.
    const TNoteItem *Item(int row) const;
    void Append(const TNoteItem &item);
    void Remove(int row);
    void Clear();
    // Changes the note's texts (and field) in place.
    void Replace(int row, const TNoteItem &item);
    // The two notes exchange places; nothing when either is outside.
    void Swap(int first, int second);

private:
    QList<TNoteItem> items_;
};

class TNotesDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The height of the label band of an item drawn in `font`; a click in it
    // is a click on the note's label.
    static int LabelBandHeight(const QFont &font);
};
