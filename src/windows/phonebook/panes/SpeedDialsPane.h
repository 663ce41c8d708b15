#pragma once
// TSpeedDialsPane: the speed-dial pane below the contacts grid. Its cells
// draw the contact each position calls; numbers are dragged onto it from
// the grid or from one cell to another, Delete empties a cell and a double
// click asks for the contact in the grid; the context menu's "Speed dial"
// items bind the focused number. Its caption folds it to one line. Only the
// phonebook in memory changes: the positions reach the phone with its next
// write. The pane keeps its own shape and fold; the window hears of an
// edit or a chosen contact by the pane's signals.

#include <QFrame>
#include <QString>

#include <functional>
#include <memory>

class IPhonebookContext;
class QMimeData;
class QPoint;
class TPhonebookGrid;
struct TPhonebookModelLayout;
class TSymbianPhoneNumber;
class TSymbianPhonebookEntry;
namespace Ui {
class TSpeedDialsPane;
}

class TSpeedDialsPane : public QFrame
{
    Q_OBJECT
public:
    // A cell's drag carries this format with the position's digit.
    static const QString DragMimeType;

    // Made by the window's form; nothing is drawn or taken before Attach.
    explicit TSpeedDialsPane(QWidget *parent = nullptr);
    ~TSpeedDialsPane() override;

    // The pane works on the phonebook `context` shows; the contacts grid's
    // drags of a field carry `fieldDragMimeType`. The cells draw only while
    // `windowShown` holds. Both outlive the pane's use of them.
    void Attach(IPhonebookContext &context, TPhonebookGrid *contactsGrid, const QString &fieldDragMimeType,
                std::function<bool()> windowShown);

    // The cells for the phone model's positions, at its height; a folded
    // pane stays folded as the user left it.
    void ApplyShape(const TPhonebookModelLayout &layout);

    // The fold as shown, and the user's choice, which the window keeps
    // between runs and shows with ShowFoldChoice.
    bool IsCollapsed() const;
    void SetCollapsed(bool collapsed);
    bool CollapsedChoice() const { return collapsedChoice_; }
    void SetCollapsedChoice(bool collapsed) { collapsedChoice_ = collapsed; }

    // The position of a cell of the pane as it is shaped now; 0 for none.
    int SpeedDialOfCell(int row, int column) const;
    // The columns share the pane's width.
    void FitColumns();
    bool DragAllowed(int row, int column) const;
    // `source` is the drag's source, `pos` the pointer in the cells'
    // viewport; true when the drop is (or would be) taken.
    bool DragOver(const QObject *source, const QMimeData *data, const QPoint &pos);
    bool DragDrop(const QObject *source, const QMimeData *data, const QPoint &pos);
    // True when the key was used.
    bool KeyDown(int key);
    void CellDoubleClicked();
    // Folds the pane or opens it again: the user's choice.
    void CaptionDoubleClicked();

public Q_SLOTS:
    // The cells draw anew: the contacts they name changed.
    void Repaint();
    // The cells take the main font's family and size.
    void TakeFont(const QFont &main);
    void Retranslate();
    // Shows the fold the user chose (CollapsedChoice).
    void ShowFoldChoice();
    // Binds the contacts grid's focused number to position `position` (0:
    // takes its position away).
    void BindFocusedNumber(int position);

Q_SIGNALS:
    // A position was bound, moved or freed in the phonebook in memory.
    void SpeedDialsEdited();
    // The user asked for the contact a cell dials, on that number.
    void ContactChosen(const TSymbianPhonebookEntry *entry, const TSymbianPhoneNumber *field);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    // The number of the contacts grid a drop may take, or none.
    TSymbianPhoneNumber *DroppableGridField() const;
    TSymbianPhoneNumber *ContactsDial(int position) const;
    int Ask(const QString &text);
    void Edited();

    // The cells' drawing, and Qt's events of the cells.
    class TDelegate;
    class TEvents;
    std::unique_ptr<Ui::TSpeedDialsPane> ui_;
    IPhonebookContext *context_ = nullptr;
    TPhonebookGrid *contactsGrid_ = nullptr;
    QString fieldDragMimeType_;
    std::function<bool()> windowShown_;
    // The pane's full height for the model shown.
    int fullHeight_ = 133;
    bool collapsedChoice_ = false;
};
