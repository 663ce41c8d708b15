#pragma once
// TPhonebookGridPane: the frame of the phonebook window that holds the
// contacts grid and its initial-letter tabs. It owns the grid's rows (the
// model and the filler that brings them a slice per event-loop pass), the
// focus a fill gives the first row, the filter, the tabs, and the columns'
// widths, visibility and places. It needs no phone session: the window
// hands it the contacts to show and answers the node's part of the filter
// through ViewFilter; the pane tells the window by signals when a fill has
// counted its contacts and when its last row is in.

#include "windows/phonebook/PhonebookSettings.h"

#include <QColor>
#include <QFrame>
#include <QHash>
#include <QList>
#include <QPersistentModelIndex>

#include <functional>

class QMimeData;
class QTabBar;
class TPhonebookGrid;
class TPhonebookGridFiller;
class TPhonebookGridModel;
class TFieldLabelList;
class TSymbianPhonebook;
struct TPhonebookCounts;
struct TPhonebookFilter;
struct TPhonebookWindowOptions;

class TPhonebookGridPane : public QFrame
{
    Q_OBJECT
public:
    explicit TPhonebookGridPane(QWidget *parent = nullptr);
    ~TPhonebookGridPane() override;

    // The grid and the tabs the window's form made inside the pane; set
    // once, before anything else. The pane makes the rows' model here.
    void Attach(TPhonebookGrid *grid, QTabBar *tabs);
    TPhonebookGrid *Grid() const { return grid_; }
    TPhonebookGridModel *Model() const { return model_; }

    // ---- the rows ----
    // Every contact's row of `book` (none: an empty grid) made anew, the
    // first rows now and the rest a slice per event-loop pass: the grid is
    // complete once Filling turns false (at once for a book of one slice).
    void StartRebuild(TSymbianPhonebook *book);
    // True while a rebuild's rows are still coming.
    bool Filling() const;
    // The rows still to come at once: commands that work on the grid's
    // rows run on all of them.
    void Complete();
    // The rows the filter lets through, the tabs of their initials, and the
    // focus on the first row when no row has it.
    void ApplyFilter();

    // ---- the initial-letter tabs ----
    void BuildBookmarkTabs();
    // A tab chosen: the grid jumps to the first row of its initial.
    void BookmarkTabsChange(int index);

    // ---- the columns ----
    // Widths, visibility and places of the columns from the layout.
    void ApplyColumns(const TPhonebookLayout &layout);
    // The columns and the sort order as they stand into `layout`; a
    // hidden column keeps the width it will show at.
    void StoreColumns(TPhonebookLayout &layout) const;
    void Sort(int column, Qt::SortOrder order);
    // Fits the columns still at their design width once the next fill
    // with rows has ended.
    void FitUnsizedColumns();
    // The entry-number column and the painter's number marks as the
    // options say.
    void ApplyNumbersColumn(const TPhonebookWindowOptions &options);
    // The background of the marks, picture and name columns.
    void ApplyFixedColumnColours(const TPhonebookWindowOptions &options);
    QColor FixedColumnsBackground() const { return fixedColumnsBackground_; }

    // ---- editing one field value in place (PhonebookCellEdit.cpp) ----
    // The grid edits the focused line of a number, birthday, e-mail, web,
    // note or web-call cell; the value goes straight into the contact in
    // memory. An edit starts only for the one selected row, on the line
    // focused before, of a contact not marked deleted, while MayEdit says
    // so.
    void EditFocusedCell();
    // An empty line below the focused cell's values, edited at once; its
    // value becomes a new field (a birthday only where there is none, a
    // note on UIQ phones only where there is none).
    void AddItem();

    // ---- dragging a field to another cell (PhonebookFieldDrag.cpp) ----
    // A field dragged from its cell onto another cell of the grid moves
    // there (to that column's kind, to that row's contact). `source` is the
    // drag's source, `pos` the pointer in the grid's viewport.
    static const QString FieldDragMimeType;
    bool DragOver(const QObject *source, const QPoint &pos) const;
    bool DragDrop(const QObject *source, const QPoint &pos);
    // The drag a drag start hands Qt: the focused field, as the grid's own.
    QMimeData *FieldDragData() const;

    // ---- what the window answers ----
    // Sets the node's part of the filter (the view shown, its caller group,
    // whether deleted contacts show); the rest of the filter is the
    // pane's.
    std::function<void(TPhonebookFilter &filter)> ViewFilter;
    // Whether an edit may start now (the window is the section shown).
    std::function<bool()> MayEdit;
    // The labels a new field takes, null when there are none.
    std::function<const TFieldLabelList *()> FieldLabels;
    // Runs a field's move to another contact with the phone tree's events
    // held, so that the tree follows once, after it.
    std::function<void(const std::function<void()> &move)> WithTreeEventsOff;

Q_SIGNALS:
    // A rebuild's last row is in: first its counts of the contacts
    // passed, then, once the tabs are built and the first row focused,
    // the end itself; `inSlices` when the fill went on after
    // StartRebuild returned.
    void Counted(const TPhonebookCounts &counts);
    void Filled(bool inSlices);
    // An edit stored its value into the contact; once the edit is over, it
    // ended with the rows brought up to date (Edited), or it was cancelled.
    void ValueStored();
    void Edited(int column);
    void EditCancelled();
    // A typed value was refused (not a date), told once the edit is over.
    void ValueRefused(const QString &text);
    // A field dropped on another column of its own row: the window changes
    // its kind as "Change type to" does.
    void FieldKindDropped(int kind);
    // A field was dropped onto another cell, whose column's kind it takes.
    void FieldDropped(int kind);

private:
    void FocusFirstRow();
    void FillProgressed();
    void FillEnded();
    TPhonebookFilter CurrentFilter() const;
    void ConnectCellEditing();
    void CellEditing(int row, int column, bool &allowed);
    void CellEdited(int row, int column);
    void CellEditCancelled(int column);
    void ConnectFieldDrags();

    TPhonebookGrid *grid_ = nullptr;
    QTabBar *tabs_ = nullptr;
    TPhonebookGridModel *model_ = nullptr;
    TPhonebookGridFiller *filler_ = nullptr;
    // The row a rebuild focused by itself: the focus goes to the first row
    // at the end unless the user moved it meanwhile.
    QPersistentModelIndex autoFocus_;
    // The rebuild went on after StartRebuild returned.
    bool fillInSlices_ = false;
    // The tabs are being made: their current-tab changes are no choice.
    bool rebuildingTabs_ = false;
    // Each column's last width while shown: a hidden column reads as 0 wide
    // but keeps its width for when it shows again.
    QHash<int, int> shownWidths_;
    // The columns at their design width, fitted once the next fill with
    // rows has ended (FitUnsizedColumns).
    QList<int> unsizedColumns_;
    bool fitPending_ = false;
    QColor fixedColumnsBackground_;
};
