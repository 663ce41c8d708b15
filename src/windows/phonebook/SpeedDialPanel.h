#pragma once
// TSpeedDialPanel: the speed-dial panel below the contacts grid. Its cells
// draw the contact each position calls; numbers are dragged onto it from
// the grid or from one cell to another, Delete empties a cell and a double
// click shows the contact in the grid; the context menu's "Speed dial"
// items bind the focused number. Only the phonebook in memory changes: the
// positions reach the phone with its next write.

#include <QCoreApplication>
#include <QObject>
#include <QString>

#include <functional>

class IPhonebookContext;
class QFrame;
class QMimeData;
class QPoint;
class QTableWidget;
class TPhonebookGrid;
class TSymbianPhoneNumber;
class TSymbianPhonebookEntry;

class TSpeedDialPanel : public QObject
{
    // The panel's texts are the contacts window's.
    Q_DECLARE_TR_FUNCTIONS(TPhonebookForm)
public:
    // What the panel asks of the window beyond its context.
    struct THooks
    {
        // The window is the section shown: the cells draw only then.
        std::function<bool()> WindowShown;
        // The contact's row is focused in the grid, on the field.
        std::function<void(const TSymbianPhonebookEntry *entry, const TSymbianPhoneNumber *field)> LocateContact;
        // The panel's caption folds the panel away or opens it again.
        std::function<void()> ToggleCollapsed;
    };

    // A cell's drag carries this format with the position's digit.
    static const QString DragMimeType;

    // Draws `grid` (inside `panel`) and takes its events; the contacts
    // grid's drags of a field carry `fieldDragMimeType`. The window is the
    // parent; its widgets outlive the panel's use of them.
    TSpeedDialPanel(IPhonebookContext &context, TPhonebookGrid *contactsGrid, QFrame *panel, QTableWidget *grid,
                    const QString &fieldDragMimeType, THooks hooks, QObject *parent);

    // The position of a cell of the panel as it is shaped now; 0 for none.
    int SpeedDialOfCell(int row, int column) const;
    // The columns share the panel's width.
    void FitColumns();
    bool DragAllowed(int row, int column) const;
    // `source` is the drag's source, `pos` the pointer in the panel grid's
    // viewport; true when the drop is (or would be) taken.
    bool DragOver(const QObject *source, const QMimeData *data, const QPoint &pos);
    bool DragDrop(const QObject *source, const QMimeData *data, const QPoint &pos);
    // True when the key was used.
    bool KeyDown(int key);
    void CellDoubleClicked();
    void CaptionDoubleClicked();
    // Binds the contacts grid's focused number to position `position` (0:
    // takes its position away).
    void BindFocusedNumber(int position);

private:
    // The number of the contacts grid a drop may take, or none.
    TSymbianPhoneNumber *DroppableGridField() const;
    TSymbianPhoneNumber *ContactsDial(int position) const;
    int Ask(const QString &text);
    // The grids, the phone's node and the commands after a change.
    void Changed();

    // The cells' drawing, and Qt's events of the panel and its grid.
    class TDelegate;
    class TEvents;
    IPhonebookContext &context_;
    TPhonebookGrid *contactsGrid_;
    QFrame *panel_;
    QTableWidget *grid_;
    QString fieldDragMimeType_;
    THooks hooks_;
};
