#pragma once
// In-place editing of grid cells. A window answers, through an ITreeEdit of
// its own, which editor the focused cell gets, what its limits are and how a
// value is stored. TPropertyEditLink makes and fills that editor, ends or
// cancels the edit on the keys and on focus loss, and hands the value back.
// TTreeEditDelegate runs one link for every edit its view starts, so a grid
// gets in-place editing by installing it:
//     view->setItemDelegate(new TTreeEditDelegate(view, makeTreeEdit));
// A grid that paints its cells itself derives its painter from
// TTreeEditDelegate instead. UI thread only.

#include <QByteArray>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QDateTime>
#include <QVariant>

#include <functional>
#include <memory>
#include <unordered_map>

class QAbstractItemView;
class QEvent;

// The editor controls a cell can have. Every text is wide in Qt, so the
// plain and the Unicode variants of the edit and the memo are one class each.
enum class TEditorClass {
    None,         // the cell is not editable
    Edit,         // one line of text
    FilteredEdit, // one line of text limited to GetValidChars (TFilteredEdit)
    Memo,         // several lines; Ctrl+Enter stores
    MaskEdit,     // one line following GetEditMask (TTreeMaskEdit)
    ComboBox,     // one of GetPickList
    DatePicker,   // a date with a drop-down calendar, or typed whole (TTypedDateEdit)
};

// What a window says about the cell being edited; the link asks it once the
// edit starts and gives the result back once it ends.
class ITreeEdit
{
public:
    // The editor for the view's focused cell; None when it is not editable.
    virtual TEditorClass GetEditorClass() = 0;
    // The mask of a MaskEdit editor, in the program's mask notation (see
    // MaskEditToInputMask in TreeMaskEdit.h).
    virtual QByteArray GetEditMask() = 0;
    // The cell's current value as the editor shows it.
    virtual QVariant GetValue() = 0;
    // Stores the edited value: a QDate (a QDateTime when GetValue gave one)
    // from a date picker, else a QString that is never blank.
    virtual void SetValue(const QVariant &value) = 0;
    // A DatePicker's typed text that reads as no date: nothing is stored
    // and the cell keeps its value; the window tells the user why.
    virtual void RefuseValue(const QString &typed) = 0;
    // The items of a ComboBox editor.
    virtual QStringList GetPickList() = 0;
    // Turns the cell rectangle the view proposes into the editor's bounds.
    virtual QRect AdjustEditBounds(const QRect &proposed) = 0;
    // The characters a FilteredEdit accepts; empty accepts every character.
    virtual QString GetValidChars() = 0;
    // The longest text the editor takes; 0 means no limit.
    virtual int GetMaxLength() = 0;
    virtual ~ITreeEdit() = default;
};

// One edit of one cell: made when the edit starts, dropped when it is over.
// The link owns the editor widget (its parent is the view's viewport, which
// frees it should the view go first). EndEdit and CancelEdit act once:
// whichever comes first wins and later calls return false.
class TPropertyEditLink
{
public:
    explicit TPropertyEditLink(std::unique_ptr<ITreeEdit> treeEdit);
    ~TPropertyEditLink();
    TPropertyEditLink(const TPropertyEditLink &) = delete;
    TPropertyEditLink &operator=(const TPropertyEditLink &) = delete;

    // Shows the editor and gives it the focus: its text selected, a combo
    // box's list dropped down. False once the edit has ended.
    bool BeginEdit();
    // Hides the editor and has the view close it without storing. False when
    // the edit had already ended.
    bool CancelEdit();
    // Stores the editor's value through SetValue (a blank text stores
    // nothing) and hides the editor. False when the edit had already ended;
    // should SetValue throw, the link may end again and the exception passes.
    bool EndEdit();
    // Makes the editor for `index` as a hidden child of `parent` and fills it
    // from the ITreeEdit. False when the cell is not to be edited.
    bool PrepareEdit(QAbstractItemView *view, const QModelIndex &index, QWidget *parent);
    // The editor's geometry; empty without an editor.
    QRect Bounds() const;
    // The editor goes where AdjustEditBounds puts `bounds`.
    void SetBounds(const QRect &bounds);
    QWidget *Editor() const { return FEdit; }
    TEditorClass EditorClass() const { return FClass; }
    bool Stopping() const { return FStopping; }

    // An event for the editor or a widget inside it, as the view's delegate
    // filters it: the keys that end or cancel the edit, the keys that stay
    // in the editor, and focus loss. True when the event is consumed.
    bool EditorEvent(QObject *receiver, QEvent *event);
    // Handles a key pressed in the editor; true when it is swallowed.
    bool EditKeyDown(int key, Qt::KeyboardModifiers modifiers);

    // The hints the editors show (translated).
    static QString EditHint();
    static QString MemoHint();

private:
    bool DropDownOpen() const;
    bool KeyEndsEdit(int key, Qt::KeyboardModifiers modifiers) const;
    bool BlankResult() const;
    // The view's side of ending an edit: it asks the delegate to store the
    // value (which calls EndEdit) and closes the editor.
    void EndNodeEdit();
    void CancelNodeEdit();
    void MoveFocus(int key);
    void HideEditor();
    // A screen reader names the editor after its column and reads its hint;
    // both again after a language switch while it is open.
    void NameEditor();

    QPointer<QWidget> FEdit;
    QPointer<QAbstractItemView> FTree;
    QPersistentModelIndex FNode;
    int FColumn = -1;
    bool FStopping = false;
    std::unique_ptr<ITreeEdit> FTreeEdit;
    TEditorClass FClass = TEditorClass::None;
    // A date picker given a QDateTime hands one back with its time kept;
    // invalid when it was given a QDate.
    QDateTime FDateTime;
};

// The delegate that runs a TPropertyEditLink for each edit of its view. The
// factory gives the ITreeEdit of a cell (null: the cell is not editable).
class TTreeEditDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using TTreeEditFactory = std::function<std::unique_ptr<ITreeEdit>(const QModelIndex &)>;

    explicit TTreeEditDelegate(QObject *parent = nullptr, TTreeEditFactory factory = {});
    ~TTreeEditDelegate() override;

    void SetTreeEditFactory(TTreeEditFactory factory) { Factory = std::move(factory); }
    // The editors open on the view's parent, over their cell, rather than
    // inside the view: an item view shows a screen reader its cells only,
    // so an editor within it is out of the reader's reach, and the reader
    // goes on reading the cell's old value while the user types. On by
    // default; only a view without a parent keeps its editors inside.
    void SetEditorsOverView(bool over) { EditorsOverView = over; }
    // The link behind an open editor; null for any other widget.
    TPropertyEditLink *LinkOf(const QWidget *editor) const;
    // The editor of the edit in progress, wherever it opened; null when no
    // cell is being edited.
    QWidget *OpenEditor() const;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    // The link filled the editor when it made it; a model change while the
    // user types must not overwrite the text.
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    TTreeEditFactory Factory;
    bool EditorsOverView = true;
    // Shared so that a link stays alive while one of its own handlers runs
    // the view's closing of the editor.
    mutable std::unordered_map<const QWidget *, std::shared_ptr<TPropertyEditLink>> Links;
};
