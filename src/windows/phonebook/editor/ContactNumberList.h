#pragma once
// The contact editor's list of one repeatable field kind: one row per field,
// label and text, edited in place. The editor that holds the list answers
// what a list cannot know by itself (default labels, the phone model, the
// options, the question before a delete) through INumberListHost; the list
// keeps its rows, its keys, its in-place editing and its painting.

#include "contacts/model/FieldKinds.h"

#include <QColor>
#include <QList>
#include <QPersistentModelIndex>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTreeView>

class QAbstractItemModel;
class TContactNumberList;
class TContactNumberModel;
class TSymbianPhoneNumber;

// One row of a number list.
struct TNumberData
{
    // The contact's field the row shows; null for a row added in the editor.
    // Not owned: the field belongs to the contact.
    TSymbianPhoneNumber *Number = nullptr;
    QString Label;
    // The label as the phone will keep it, when the editor itself put a
    // default label into `Label` (a reset, a move to another location):
    // `Label` shows it translated, which may read the same as the phone's
    // own label. Empty otherwise, and no longer looked at once `Label`
    // shows something else.
    QString ChosenLabel;
    QString Value;
    // 0 general, 1 home, 2 business.
    quint8 Location = FieldLocation::General;
    bool DefaultCall = false;
    bool DefaultSMS = false;
    bool DefaultMMS = false;
    bool DefaultEmail = false;
    bool DefaultVideoCall = false;
    bool DefaultInternet = false;
    bool DefaultPTT = false;

    // The default-for marks by the number the menus give them: 1 call,
    // 2 SMS, 3 MMS, 4 e-mail, 5 video call, 6 Internet call, 7 push to talk.
    // Other numbers read false and set nothing.
    bool Mark(int n) const;
    void SetMark(int n, bool value);
    bool AnyMark() const;
};

// What a number list asks of the editor that holds it.
class INumberListHost
{
public:
    // The label a new row, or a row moved to the location, takes.
    virtual QString DefaultRowLabel(const TContactNumberList *list, int location) const = 0;
    // The model number of the phone the contact belongs to (0: none known).
    virtual int ListModelNumber() const = 0;
    // The user changed a row: the editor marks its contact modified unless
    // it is filling the lists itself.
    virtual void ListChanged() = 0;
    // The field of a deleted row, to be taken out of the contact when the
    // editor applies its changes.
    virtual void QueueDeletedField(TSymbianPhoneNumber *field) = 0;
    // Whether the focused row may go: asks the user when the options say so.
    virtual bool ConfirmRowDelete() = 0;
    // The options' "bold default numbers" and illegal-text colour.
    virtual bool BoldDefaults() const = 0;
    virtual QColor IllegalColor() const = 0;

protected:
    ~INumberListHost() = default;
};

enum class TRowMove { First, Last, Up, Down };

class TContactNumberList : public QTreeView
{
    Q_OBJECT

public:
    // Columns of a list that shows its rows' locations; a list without the
    // location column starts at the label column.
    enum Column : int { LocationColumn = 0, LabelColumn = 1, TextColumn = 2 };
    static constexpr int LocationColumnWidth = 20;
    // The longest label a field may have.
    static constexpr int MaxLabelLength = 35;

    // What the running in-place edit is: none, of an existing row, or of
    // the row just inserted (cancelling that edit takes the row away again).
    enum EditState : int { NoEdit = 0, EditingRow = 1, EditingNewRow = 2 };

    explicit TContactNumberList(QWidget *parent = nullptr);
    ~TContactNumberList() override;

    QSize sizeHint() const override;

    INumberListHost *Host() const { return FHost; }
    void SetHost(INumberListHost *host) { FHost = host; }
    // The field kind of the list's rows.
    TFieldKind Kind() const { return FKind; }
    void SetKind(TFieldKind kind) { FKind = kind; }
    // The kind whose longest text cuts what is typed into the text column.
    TFieldKind LengthKind() const { return FLengthKind; }
    void SetLengthKind(TFieldKind kind) { FLengthKind = kind; }
    // 0 to 2 for a list whose fields all have that location, 3 when each
    // row has its own.
    int ListLocation() const { return FListLocation; }
    void SetListLocation(int location) { FListLocation = location; }
    // Three columns (location image, label, text) instead of two.
    bool ShowsLocation() const { return FShowsLocation; }
    void SetShowsLocation(bool shows);

    // The model's column of a logical column (-1 for the location column of
    // a list without it).
    int ColumnOf(Column column) const;

    int RowCount() const;
    TNumberData &Row(int row);
    const TNumberData &Row(int row) const;
    QList<TNumberData> Rows() const { return FRows; }
    void AddRow(const TNumberData &data);
    void ClearRows();

    // -1 when no row is focused.
    int FocusedRow() const;
    // The row becomes the focused and only selected one (-1: none).
    void SetFocusedRow(int row);

    // The Insert key: a new row at the end, edited in its text column.
    void InsertRow();
    // Starts editing the focused cell; false when nothing is edited.
    bool EditFocused();
    // The Delete key: asks, queues the row's field and takes the row out.
    void DeleteFocusedRow();
    // Ctrl+Home, End, Up and Down.
    void MoveFocusedRow(TRowMove move);
    // Ends a running edit, keeping its text.
    void EndEdit();
    bool IsEditing() const;
    int NumberEditState() const { return FEditState; }
    void ResetEditState() { FEditState = NoEdit; }
    void RepaintRows();

    // Whether the list draws its focus border now.
    bool ShowsFocusBorder() const { return FFocusBorder; }

    // The model's index of a row's cell in the logical column; invalid for
    // the location column of a list without it.
    QModelIndex IndexOf(int row, Column column) const;

Q_SIGNALS:
    // A click on the header of the label column, at this screen point.
    void labelHeaderClicked(QPoint globalPos);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool event(QEvent *event) override;

private:
    friend class TContactNumberModel;
    friend class TContactNumberDelegate;

    // What the delegate stores when an edit of a cell ends.
    void StoreEditedText(int row, int modelColumn, const QString &text);
    Column LogicalColumn(int modelColumn) const;
    void RemoveRow(int row);
    void SwapRows(int a, int b);
    void UpdateFocusBorder();
    void HeaderSectionClicked(int section);

    INumberListHost *FHost = nullptr;
    TFieldKind FKind = FieldKind::Telephone;
    TFieldKind FLengthKind = FieldKind::Telephone;
    int FListLocation = FieldLocation::General;
    bool FShowsLocation = false;
    int FEditState = NoEdit;
    bool FFocusBorder = false;
    // The running in-place edit: its cell and its editor.
    QPersistentModelIndex FEditIndex;
    QPointer<QWidget> FEditor;
    QList<TNumberData> FRows;
    TContactNumberModel *FModel = nullptr;
};
