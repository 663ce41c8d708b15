// In-place cell editing in a tree view: the keys that store, cancel or stay
// in the editor, the filtered edit's character filter, blank texts, focus
// loss and the link acting once.

#include "shell/controls/FilteredEdit.h"
#include "shell/controls/TreeEdit.h"
#include "shell/controls/TreeMaskEdit.h"

#include "link/core/DisplayTexts.h"
#include "link/core/TraceLog.h"

#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDeadlineTimer>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTranslator>
#include <QTreeView>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// A row in the middle, so that Up and Down both have a neighbour to move to.
constexpr int EditedRow = 2;
constexpr int RowCount = 5;
const QDate OldDate(2006, 3, 14);

// What the cells under test are: one set for every cell of the grid.
struct TCellSetup
{
    // The defaults describe a plain text cell holding "old"; a test changes only what it is about,
    // and does so before it opens the editor.
    TEditorClass Class = TEditorClass::Edit;
    QVariant Value = QStringLiteral("old");
    QStringList PickList;
    QString ValidChars;
    QByteArray Mask;
    int MaxLength = 0;
};

// Stands in for a real property. It answers the editor's questions from the setup and appends what
// the editor hands back to a list, so a test can tell a value stored once from one stored twice or
// not at all.
class TTestTreeEdit : public ITreeEdit
{
public:
    TTestTreeEdit(const TCellSetup &setup, QList<QVariant> &stored)
        : Setup(setup)
        , Stored(stored)
    {
    }
    TEditorClass GetEditorClass() override { return Setup.Class; }
    QByteArray GetEditMask() override { return Setup.Mask; }
    QVariant GetValue() override { return Setup.Value; }
    void SetValue(const QVariant &value) override { Stored.append(value); }
    // A refusal goes into the same list behind a mark, so one that is not expected breaks the
    // checks on stored values.
    void RefuseValue(const QString &typed) override { Stored.append(QStringLiteral("refused: ") + typed); }
    QStringList GetPickList() override { return Setup.PickList; }
    // The ten extra pixels at the bottom let the bounds test see that the adjusted rectangle is
    // the one used.
    QRect AdjustEditBounds(const QRect &proposed) override { return proposed.adjusted(0, 0, 0, 10); }
    QString GetValidChars() override { return Setup.ValidChars; }
    int GetMaxLength() override { return Setup.MaxLength; }

private:
    // Both members are references: the setup and the list must outlive this object, and a later
    // change to the setup is seen by an editor already open.
    const TCellSetup &Setup;
    QList<QVariant> &Stored;
};

// Runs the event loop in slices of at most 20 ms until the condition holds or the time is up. The
// condition is asked once more at the end, so success in the last slice still counts.
bool WaitFor(const std::function<bool()> &done, int ms = 2000)
{
    const QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// The widget a key goes to: an open popup's, else the focused one.
QWidget *KeyTarget()
{
    // A popup takes the keyboard while the focus widget stays as it was, so it has to be asked
    // first. A popup without a focused child gets the key itself.
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    return QApplication::focusWidget();
}

// Sends a press and a release directly, so the press has been handled when sendEvent returns. The
// ASSERT leaves only this function; the calling test goes on.
void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = {})
{
    QWidget *target = KeyTarget();
    ASSERT_NE(target, nullptr);
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(target, &press);
    // The press may have closed the editor or its list, so the target is looked up again and the
    // old pointer is not used for the release.
    if (QWidget *after = KeyTarget()) {
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QCoreApplication::sendEvent(after, &release);
    }
    // Lets work that the key handler posted run before the caller looks at the result.
    QApplication::processEvents();
}

// Gives a test a shown, active window with a tree of five rows and a second widget that can take
// the focus. A test fills in Cell, calls Edit(), sends keys and then reads Stored.
class TreeEditTest : public ::testing::Test
{
protected:
    QWidget Window;
    QTreeView *View = nullptr;
    QLineEdit *Other = nullptr;
    QStandardItemModel Model{RowCount, 2};
    TTreeEditDelegate *Delegate = nullptr;
    TCellSetup Cell;
    QList<QVariant> Stored;

    void SetUp() override
    {
        for (int row = 0; row < RowCount; ++row)
            for (int column = 0; column < 2; ++column)
                Model.setItem(row, column, new QStandardItem(QStringLiteral("cell %1.%2").arg(row).arg(column)));
        Model.setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Number")});
        auto *layout = new QVBoxLayout(&Window);
        View = new QTreeView(&Window);
        View->setModel(&Model);
        View->setSelectionBehavior(QAbstractItemView::SelectRows);
        // The factory builds a new property object whenever it is called, and that object refers
        // to the fixture's Cell and Stored. Changing Cell between two edits is therefore enough to
        // change the kind of editor.
        View->setItemDelegate(new TTreeEditDelegate(View, [this](const QModelIndex &) {
            return std::make_unique<TTestTreeEdit>(Cell, Stored);
        }));
        Delegate = static_cast<TTreeEditDelegate *>(View->itemDelegate());
        layout->addWidget(View);
        Other = new QLineEdit(&Window);
        layout->addWidget(Other);
        Window.resize(400, 300);
        Window.show();
        Window.activateWindow();
        QApplication::setActiveWindow(&Window);
        // Without an active window the focus widget is not reliable and the key tests would fail
        // for no fault of the editor, so the test is skipped.
        if (!WaitFor([&] { return Window.isActiveWindow(); }))
            GTEST_SKIP() << "the window system gives the window no focus";
    }

    void TearDown() override
    {
        // A popup left open by a failed test would otherwise take the keys of the next one.
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    }

    QModelIndex Cell1(int row) const { return Model.index(row, 1); }

    // Starts editing the second column of `row` and waits for the editor.
    QWidget *Edit(int row = EditedRow)
    {
        // The view gets the focus first, so the edit begins from the state a user would start in
        // and does not follow from focus being elsewhere.
        View->setFocus();
        View->setCurrentIndex(Cell1(row));
        View->edit(Cell1(row));
        QApplication::processEvents();
        // This is null when the cell opened no editor, so callers check it before they use it.
        return View->indexWidget(Cell1(row));
    }

    // A cell counts as being edited for as long as the view holds a widget for it.
    bool Editing(int row = EditedRow) const { return View->indexWidget(Cell1(row)) != nullptr; }
};

// ------------------------------------------------------------ the keys

struct TKeyCase
{
    const char *Name;
    TEditorClass Class;
    // Left empty, it keeps the editor as it opened, which for a combo box means with its list
    // down.
    std::function<void(QWidget *editor)> Change; // what the user did first
    int KeyCode;
    Qt::KeyboardModifiers Modifiers;
    bool Ends;
    // No value means that nothing may be stored, which differs from storing an empty text.
    std::optional<QVariant> StoredValue;
    int CurrentRowAfter; // -1: no row is current
};

// Handles the line edits and the memo; any other kind of editor is left unchanged.
void SetText(QWidget *editor, const QString &text)
{
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        edit->setText(text);
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(editor))
        memo->setPlainText(text);
}

// The text is captured by value because the returned function runs long after the argument is
// gone.
std::function<void(QWidget *)> Typed(const QString &text)
{
    return [text](QWidget *editor) { SetText(editor, text); };
}

// The list drops down by itself when the edit begins, so the closed state has to be brought about.
void CloseList(QWidget *editor)
{
    static_cast<QComboBox *>(editor)->hidePopup();
    QApplication::processEvents();
}

// Index 1 is "Two" in the pick list, which differs from the "One" selected at the start.
void PickSecond(QWidget *editor)
{
    static_cast<QComboBox *>(editor)->setCurrentIndex(1);
    CloseList(editor);
}

TEST_F(TreeEditTest, KeysStoreCancelOrStayInTheEditor)
{
    using C = TEditorClass;
    const QString typed = QStringLiteral("new");
    // An empty brace in the seventh column stands for no stored value. Rows where the edit ends
    // without one are cancels; rows where it does not end must leave both the editor and the list
    // of stored values alone.
    const TKeyCase cases[] = {
        {"edit: Enter stores", C::Edit, Typed(typed), Qt::Key_Return, {}, true, typed, EditedRow},
        {"edit: Shift+Enter stores", C::Edit, Typed(typed), Qt::Key_Enter, Qt::ShiftModifier, true, typed, EditedRow},
        {"edit: Down stays", C::Edit, Typed(typed), Qt::Key_Down, {}, false, {}, EditedRow},
        {"edit: Tab is swallowed", C::Edit, Typed(typed), Qt::Key_Tab, {}, false, {}, EditedRow},
        {"edit: Esc discards", C::Edit, Typed(typed), Qt::Key_Escape, {}, true, {}, EditedRow},
        {"memo: Enter makes a line", C::Memo, Typed(typed), Qt::Key_Return, {}, false, {}, EditedRow},
        {"memo: Ctrl+Enter stores", C::Memo, Typed(typed), Qt::Key_Return, Qt::ControlModifier, true, typed,
         EditedRow},
        {"memo: Esc discards", C::Memo, Typed(typed), Qt::Key_Escape, {}, true, {}, EditedRow},
        {"combo, list closed: Down stores and moves down", C::ComboBox, PickSecond, Qt::Key_Down, {}, true,
         QStringLiteral("Two"), EditedRow + 1},
        {"combo, list closed: Up stores and moves up", C::ComboBox, CloseList, Qt::Key_Up, {}, true,
         QStringLiteral("One"), EditedRow - 1},
        {"combo, list closed: Shift+Down stays", C::ComboBox, CloseList, Qt::Key_Down, Qt::ShiftModifier, false, {},
         EditedRow},
        {"combo, list open: Down moves in the list", C::ComboBox, nullptr, Qt::Key_Down, {}, false, {}, EditedRow},
        {"date: Enter stores the date", C::DatePicker, nullptr, Qt::Key_Return, {}, true, QVariant(OldDate),
         EditedRow},
        {"mask: Enter on a half-filled mask stays", C::MaskEdit,
         [](QWidget *editor) {
             // Typing the digit marks the text as changed by the user. That matters because a mask
             // with gaps is only refused once its text was modified.
             auto *edit = static_cast<QLineEdit *>(editor);
             edit->setCursorPosition(0);
             QKeyEvent one(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
             QCoreApplication::sendEvent(edit, &one);
             // Removes the four characters after the first, so only the "1" remains of "12:34".
             edit->setSelection(1, 4);
             edit->del();
         },
         Qt::Key_Return, {}, false, {}, EditedRow},
        {"mask: Enter on a filled mask stores", C::MaskEdit,
         [](QWidget *editor) {
             // Under a mask a typed character replaces the one at the cursor: "12:34" becomes
             // "92:34".
             auto *edit = static_cast<QLineEdit *>(editor);
             edit->setCursorPosition(0);
             QKeyEvent nine(QEvent::KeyPress, Qt::Key_9, Qt::NoModifier, QStringLiteral("9"));
             QCoreApplication::sendEvent(edit, &nine);
         },
         Qt::Key_Return, {}, true, QStringLiteral("92:34"), EditedRow},
    };
    // The rows share one window and one model, so a pass resets Stored and Cell at its start and
    // has to close its editor at its end.
    for (const TKeyCase &c : cases) {
        SCOPED_TRACE(c.Name);
        Stored.clear();
        // Assigning keeps the same object, so the references held by the property objects stay
        // good.
        Cell = {};
        Cell.Class = c.Class;
        Cell.PickList = {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")};
        if (c.Class == C::ComboBox)
            Cell.Value = QStringLiteral("one"); // picked without regard to case
        if (c.Class == C::DatePicker)
            Cell.Value = OldDate;
        if (c.Class == C::MaskEdit) {
            Cell.Mask = "00:00;1;_";
            Cell.Value = QStringLiteral("12:34");
        }
        QWidget *editor = Edit();
        ASSERT_NE(editor, nullptr);
        if (c.Change)
            c.Change(editor);
        QWidget *list = c.Class == C::ComboBox ? static_cast<QComboBox *>(editor)->view() : nullptr;
        // The selected list row is noted before the key, so the move can be measured afterwards.
        const int listRow = list ? static_cast<QComboBox *>(editor)->view()->currentIndex().row() : -1;
        // The combo box's list drops down as the edit begins.
        const bool listOpen = list && list->isVisible();
        // For a combo box the list is open unless the row's preparation closed it; for the other
        // kinds there is no list.
        EXPECT_EQ(listOpen, c.Class == C::ComboBox && !c.Change);

        Key(c.KeyCode, c.Modifiers);

        EXPECT_EQ(!Editing(), c.Ends);
        if (c.StoredValue) {
            // The count is checked first: it catches a value stored twice and keeps first() off an
            // empty list.
            ASSERT_EQ(Stored.size(), 1);
            EXPECT_EQ(Stored.first(), *c.StoredValue);
        } else {
            EXPECT_TRUE(Stored.isEmpty());
        }
        const QModelIndex current = View->currentIndex();
        EXPECT_EQ(current.isValid() ? current.row() : -1, c.CurrentRowAfter);
        if (c.Ends) {
            EXPECT_TRUE(View->hasFocus());
            if (current.isValid()) {
                // When the current row moved on, the selection must have moved with it and not
                // merely grown.
                EXPECT_TRUE(View->selectionModel()->isRowSelected(current.row(), {}));
                if (current.row() != EditedRow) {
                    EXPECT_FALSE(View->selectionModel()->isRowSelected(EditedRow, {}));
                }
            }
        } else {
            // The same widget must still be there, not a new editor opened in its place.
            EXPECT_EQ(View->indexWidget(Cell1(EditedRow)), editor);
        }
        if (c.Class == C::Memo && !c.Ends) {
            // The text "new" has no line break, so the single one found comes from the Enter key.
            EXPECT_EQ(static_cast<QPlainTextEdit *>(editor)->toPlainText().count(QLatin1Char('\n')), 1);
        }
        if (listOpen) {
            EXPECT_TRUE(list->isVisible());
            // The open list keeps the key to itself: its selection moves down one row while the
            // tree's current row stays.
            EXPECT_EQ(static_cast<QComboBox *>(editor)->view()->currentIndex().row(), listRow + 1);
        }
        // With a list open, the first Escape only closes the list and the second one ends the
        // edit.
        if (!c.Ends)
            Key(Qt::Key_Escape); // closes an open list first
        if (Editing())
            Key(Qt::Key_Escape);
        // An editor left open would spoil the remaining rows, so the test stops here.
        ASSERT_FALSE(Editing());
    }
}

TEST_F(TreeEditTest, UpAndDownAtTheEdgesLeaveNoRowFocused)
{
    Cell.Class = TEditorClass::ComboBox;
    Cell.PickList = {QStringLiteral("One")};
    Cell.Value = QStringLiteral("One");
    const struct
    {
        // Row 0 has nothing above it and row 4 nothing below it.
        int row;
        int key;
    } cases[] = {{0, Qt::Key_Up}, {RowCount - 1, Qt::Key_Down}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        Stored.clear();
        QWidget *editor = Edit(c.row);
        ASSERT_NE(editor, nullptr);
        CloseList(editor);
        Key(c.key);
        EXPECT_FALSE(Editing(c.row));
        // The value is stored all the same; only the move to a neighbouring row finds no target.
        EXPECT_EQ(Stored, QList<QVariant>{QStringLiteral("One")});
        EXPECT_FALSE(View->currentIndex().isValid());
        EXPECT_FALSE(View->selectionModel()->hasSelection());
    }
}

TEST_F(TreeEditTest, BlankTextCancelsAndKeepsTheOldValue)
{
    using C = TEditorClass;
    const struct
    {
        C cls;
        QString text;
        // Plain Enter would add a line to the memo, so it needs Ctrl to confirm.
        Qt::KeyboardModifiers modifiers;
    } cases[] = {
        {C::Edit, QString(), {}},
        {C::FilteredEdit, QStringLiteral("   "), {}},
        {C::Memo, QStringLiteral(" \n "), Qt::ControlModifier},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.cls));
        Cell.Class = c.cls;
        // Blanks must get through the filter or be dropped by it with the same outcome: a text
        // with nothing in it is not stored.
        Cell.ValidChars = QString::fromLatin1(PhoneNumberChars);
        QWidget *editor = Edit();
        ASSERT_NE(editor, nullptr);
        SetText(editor, c.text);
        Key(Qt::Key_Return, c.modifiers);
        EXPECT_FALSE(Editing());
        EXPECT_TRUE(Stored.isEmpty());
        // Neither path writes to the model: the test's property stores into a list, and the cell
        // keeps its own text.
        EXPECT_EQ(Model.data(Cell1(EditedRow)).toString(), QStringLiteral("cell 2.1"));
    }
}

TEST_F(TreeEditTest, ComboWithoutAPickCancels)
{
    Cell.Class = TEditorClass::ComboBox;
    Cell.PickList = {QStringLiteral("One"), QStringLiteral("Two")};
    // A value missing from the pick list selects nothing, so the index is -1 and Enter has no text
    // to store.
    Cell.Value = QStringLiteral("Neither");
    QWidget *editor = Edit();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(static_cast<QComboBox *>(editor)->currentIndex(), -1);
    CloseList(editor);
    Key(Qt::Key_Return);
    EXPECT_FALSE(Editing());
    EXPECT_TRUE(Stored.isEmpty());
}

// ------------------------------------------------------------ filtering

TEST_F(TreeEditTest, LetterTypedIntoANumberDisappearsWithTheCaretInPlace)
{
    Cell.Class = TEditorClass::FilteredEdit;
    // The rows below show that "p" and "#" belong to this set while "x", "k" and a letter outside
    // ASCII do not.
    Cell.ValidChars = QString::fromLatin1(PhoneNumberChars);
    Cell.Value = QStringLiteral("5551234");
    const struct
    {
        int caret;
        QString typed;
        QString text;
        // A refused character leaves the caret where it was; an accepted one moves it on by one.
        int caretAfter;
    } cases[] = {
        {3, QStringLiteral("x"), QStringLiteral("5551234"), 3},
        {7, QStringLiteral("k"), QStringLiteral("5551234"), 7},
        {0, QStringLiteral("\u00e4"), QStringLiteral("5551234"), 0},
        {3, QStringLiteral("p"), QStringLiteral("555p1234"), 4},
        {7, QStringLiteral("#"), QStringLiteral("5551234#"), 8},
    };
    // Escape at the end of a pass drops the change, so each row starts again from "5551234".
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString() + " at " + std::to_string(c.caret));
        auto *edit = qobject_cast<TFilteredEdit *>(Edit());
        ASSERT_NE(edit, nullptr);
        edit->setCursorPosition(c.caret);
        // A line edit inserts the text carried by the event, so the key code need not match the
        // character.
        Key(Qt::Key_unknown, Qt::NoModifier, c.typed);
        EXPECT_EQ(edit->text(), c.text);
        EXPECT_EQ(edit->cursorPosition(), c.caretAfter);
        Key(Qt::Key_Escape);
        ASSERT_FALSE(Editing());
    }
}

TEST_F(TreeEditTest, PastedTextKeepsOnlyTheAllowedCharacters)
{
    Cell.Class = TEditorClass::FilteredEdit;
    // The blank is among the allowed characters. That is why "call me" leaves a single blank and
    // the text after "Tel.:" keeps its leading one.
    Cell.ValidChars = QStringLiteral("+0123456789 ()-");
    const struct
    {
        QString pasted;
        QString text;
    } cases[] = {
        {QStringLiteral("+1 (555) 12-34"), QStringLiteral("+1 (555) 12-34")},
        {QStringLiteral("Tel.: +44-20/7946x0018"), QStringLiteral(" +44-2079460018")},
        {QStringLiteral("call me"), QStringLiteral(" ")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pasted.toStdString());
        auto *edit = qobject_cast<TFilteredEdit *>(Edit());
        ASSERT_NE(edit, nullptr);
        // Emptied first, so the result holds nothing but what was pasted.
        edit->clear();
        QApplication::clipboard()->setText(c.pasted);
        Key(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(edit->text(), c.text);
        // The caret has to follow the filtered text, which may be shorter than the one pasted.
        EXPECT_EQ(edit->cursorPosition(), c.text.size());
        Key(Qt::Key_Escape);
        ASSERT_FALSE(Editing());
    }
}

TEST(FilteredEditTest, FiltersSetTextsOnlyOnceCharactersAreGiven)
{
    // With no allowed characters given, the edit takes any text. Once "12" is set, a text assigned
    // in code is filtered as well: "Other text: 1, 2, é" leaves "12".
    TFilteredEdit edit;
    edit.setText(QStringLiteral("Any text: 1, 2, \u00e9"));
    EXPECT_EQ(edit.text(), QStringLiteral("Any text: 1, 2, \u00e9"));
    edit.AllowedChars = QStringLiteral("12");
    edit.setText(QStringLiteral("Other text: 1, 2, \u00e9"));
    EXPECT_EQ(edit.text(), QStringLiteral("12"));
}

// ------------------------------------------------------------ the link

TEST_F(TreeEditTest, DatePickerKeepsEditingWhileItsCalendarIsOpen)
{
    Cell.Class = TEditorClass::DatePicker;
    Cell.Value = OldDate;
    const struct
    {
        bool calendarOpen;
        // Losing the focus ends the edit and stores the date, except while the picker's own
        // calendar is open.
        bool ends;
    } cases[] = {{true, false}, {false, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.calendarOpen);
        Stored.clear();
        auto *picker = qobject_cast<QDateEdit *>(Edit());
        ASSERT_NE(picker, nullptr);
        // The date is moved by one day, so a stored value can be told from the one the cell began
        // with.
        picker->setDate(OldDate.addDays(1));
        if (c.calendarOpen) {
            // A click on the drop-down arrow at the right edge.
            const QPoint arrow(picker->width() - 4, picker->height() / 2);
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(arrow), QPointF(picker->mapToGlobal(arrow)),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(picker, &press);
            // The rest of the pass makes sense only with the calendar on screen, so the test waits
            // for it and stops if it does not come.
            ASSERT_TRUE(WaitFor([&] { return picker->calendarWidget()->isVisible(); }));
        }
        Other->setFocus(Qt::MouseFocusReason);
        if (c.calendarOpen) {
            // While a popup is open Qt keeps the focus widget; the focus
            // moves on once the popup closes.
            ASSERT_EQ(QApplication::focusWidget(), Other);
            // The event is sent by hand so that the picker hears of the lost focus while its
            // calendar is still up.
            QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
            QCoreApplication::sendEvent(picker, &out);
        }
        QApplication::processEvents();
        EXPECT_EQ(!Editing(), c.ends);
        if (c.ends) {
            EXPECT_EQ(Stored, QList<QVariant>{QVariant(OldDate.addDays(1))});
        } else {
            EXPECT_TRUE(Stored.isEmpty());
        }
        // Cleans up for the next pass in order: first the calendar, then the focus, and last an
        // editor that is still open.
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        View->setFocus();
        if (Editing())
            View->closePersistentEditor(Cell1(EditedRow));
        QApplication::processEvents();
        if (Editing())
            FAIL() << "the edit did not end";
    }
}

TEST_F(TreeEditTest, EndAndCancelActOnce)
{
    const struct
    {
        const char *name;
        bool endFirst;
    } cases[] = {{"end first", true}, {"cancel first", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Stored.clear();
        // The link is driven directly here, without the delegate, so the results of its calls can
        // be seen.
        TPropertyEditLink link(std::make_unique<TTestTreeEdit>(Cell, Stored));
        ASSERT_TRUE(link.PrepareEdit(nullptr, Cell1(EditedRow), View->viewport()));
        ASSERT_TRUE(link.BeginEdit());
        static_cast<QLineEdit *>(link.Editor())->setText(QStringLiteral("new"));
        EXPECT_TRUE(c.endFirst ? link.EndEdit() : link.CancelEdit());
        // Ending hides the editor but leaves the pointer valid, and the link can still be asked
        // for it.
        EXPECT_FALSE(link.Editor()->isVisible());
        // After the first end or cancel the link is spent and refuses all four calls. The second
        // round shows that a refused call does not revive it.
        for (int again = 0; again < 2; ++again) {
            EXPECT_FALSE(link.EndEdit());
            EXPECT_FALSE(link.CancelEdit());
            EXPECT_FALSE(link.BeginEdit());
            EXPECT_FALSE(link.PrepareEdit(nullptr, Cell1(EditedRow), View->viewport()));
        }
        // The refused calls must leave no trace: one stored value when the end came first, none
        // after a cancel.
        EXPECT_EQ(Stored, c.endFirst ? QList<QVariant>{QStringLiteral("new")} : QList<QVariant>{});
    }
}

namespace {

// A language whose editor hints are the English ones behind a mark.
class TMarkedHints : public QTranslator
{
public:
    // A translator with no loaded file reports itself empty, and Qt sends no LanguageChange event
    // when an empty one is installed.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        // A null string tells Qt that this translator has no answer, so texts of other contexts
        // stay as they are.
        return QByteArray(context) == "TPropertyEditLink" ? QStringLiteral("[de] ") + QString::fromUtf8(source)
                                                         : QString();
    }
};

} // namespace

// An editor open while the user switches the language is named after its
// column and hints in the new language, as one opened after the switch is.
TEST_F(TreeEditTest, AnOpenEditorsNameAndHintFollowALanguageSwitch)
{
    using C = TEditorClass;
    for (const C cls : {C::Edit, C::FilteredEdit, C::MaskEdit, C::Memo}) {
        SCOPED_TRACE(int(cls));
        // The previous pass left the second column named "Nummer", so the old name has to be put
        // back before the editor opens.
        Model.setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Number")});
        Cell.Class = cls;
        QWidget *editor = Edit();
        ASSERT_NE(editor, nullptr);
        ASSERT_EQ(editor->accessibleName(), QStringLiteral("Number"));

        // The window names its columns in the new language as it hears of
        // the switch.
        TMarkedHints language;
        // The header changes before the translator is installed, so the new column name is already
        // there when the editor hears of the switch.
        Model.setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Nummer")});
        QCoreApplication::installTranslator(&language);
        // The application posts the event to its windows; delivering it here lets the editor react
        // before its name and hint are read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        // Both texts are copied now because removing the translator switches the language back. It
        // must also be removed before `language` goes out of scope.
        const QString name = editor->accessibleName();
        const QString hint = editor->toolTip();
        QCoreApplication::removeTranslator(&language);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);

        EXPECT_EQ(name, QStringLiteral("Nummer"));
        EXPECT_TRUE(hint.startsWith(QStringLiteral("[de] "))) << hint.toStdString();
        Key(Qt::Key_Escape);
        EXPECT_FALSE(Editing());
    }
}

TEST_F(TreeEditTest, EditorsGetTheCellsLimitsHintsAndBounds)
{
    using C = TEditorClass;
    const QString edit = QStringLiteral("Press \"Enter\" to confirm input,\n\"Esc\" - to discard changes");
    const QString memo = QStringLiteral("Press \"Ctrl+Enter\" to confirm input,\n\"Esc\" - to discard changes");
    const struct
    {
        C cls;
        // The memo has a hint of its own because plain Enter makes a new line there.
        QString hint;
    } cases[] = {{C::Edit, edit}, {C::FilteredEdit, edit}, {C::MaskEdit, edit}, {C::Memo, memo}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.cls));
        Cell.Class = c.cls;
        Cell.MaxLength = 5;
        // Nine characters against a limit of five, so a limit that is not applied would show.
        Cell.Value = QStringLiteral("123456789");
        QWidget *editor = Edit();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->toolTip(), c.hint);
        EXPECT_EQ(editor->accessibleName(), QStringLiteral("Number"));
        // The cell's rectangle is in viewport coordinates and the editor's geometry in those of
        // its parent, hence the shift. The last step is the ten pixels added by AdjustEditBounds.
        EXPECT_EQ(editor->geometry(), View->visualRect(Cell1(EditedRow))
                                          .translated(View->viewport()->mapTo(editor->parentWidget(), QPoint()))
                                          .adjusted(0, 0, 0, 10));
        if (auto *memoEditor = qobject_cast<QPlainTextEdit *>(editor)) {
            // A plain text edit has no length property in Qt, so the limit is tested by setting a
            // longer text and reading back what is left.
            memoEditor->setPlainText(QStringLiteral("123456789"));
            EXPECT_EQ(memoEditor->toPlainText(), QStringLiteral("12345"));
        } else {
            EXPECT_EQ(static_cast<QLineEdit *>(editor)->maxLength(), 5);
        }
        Key(Qt::Key_Escape);
        ASSERT_FALSE(Editing());
    }
}

TEST_F(TreeEditTest, NoEditorForACellThatIsNotEditable)
{
    // This class stands for a cell without an editor, so the view must hold no widget for it.
    Cell.Class = TEditorClass::None;
    EXPECT_EQ(Edit(), nullptr);
    EXPECT_FALSE(Editing());
}

TEST_F(TreeEditTest, KeysAreTraced)
{
    Cell.Class = TEditorClass::Memo;
    ASSERT_NE(Edit(), nullptr);
    // Cleared after the editor has opened, so the log holds only what the key causes.
    CallLogger.Clear();
    Key(Qt::Key_Return, Qt::ControlModifier);
    const QList<QByteArray> lines = CallLogger.Lines();
    // Exactly three lines: the key with its modifiers, the branch taken and the exit. The release
    // of the key adds none.
    ASSERT_EQ(lines.size(), 3);
    // Only the end of a line is compared, which leaves room for whatever the log puts in front.
    EXPECT_TRUE(lines[0].endsWith("MainIntf.TPropertyEditLink.EditKeyDown: [Ctrl,] Key=" +
                                  QByteArray::number(Qt::Key_Return)))
        << lines[0].constData();
    EXPECT_TRUE(lines[1].endsWith("MainIntf.TPropertyEditLink.EditKeyDown: VK_RETURN")) << lines[1].constData();
    EXPECT_TRUE(lines[2].endsWith("Exit - MainIntf.TPropertyEditLink.EditKeyDown")) << lines[2].constData();
}

// ------------------------------------------------------------ masks

TEST(TreeMaskEditTest, MasksMapOntoQtInputMasks)
{
    // The digit signs trade places: "0" in the edit mask becomes "9" and "9" becomes "0". Letters
    // change as well, so "LL" turns into "AA" and "aA" into "nN", while "<>" becomes "!" and a
    // leading "!" is dropped.
    const struct
    {
        // Up to three fields parted by semicolons: the mask, whether literals are saved, and the
        // blank character. Without the last two, literals are saved and the blank is "_". An
        // escaped semicolon belongs to the mask and parts nothing.
        QByteArray mask;
        // A literal is escaped only where Qt would read it as a mask sign: "L" stands bare but "N"
        // needs the backslash. A "_" inside the mask becomes a space.
        QString inputMask;
        bool saveLiterals;
    } cases[] = {
        {"!(999) 000-0000;1;_", QStringLiteral("(000) 999-9999;_"), true},
        {">LL<ll<>aA", QStringLiteral(">AA<aa!nN;_"), true},
        {"cC#", QStringLiteral("xX#;_"), true},
        {"\\L0_N", QStringLiteral("L9 \\N;_"), true},
        {"00:00;0;*", QStringLiteral("99:99;*"), false},
        {"0\\;0", QStringLiteral("9\\;9;_"), true},
        {"", QString(), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mask.constData());
        const TEditMaskLayout layout = ParseEditMask(c.mask);
        EXPECT_EQ(layout.InputMask, c.inputMask);
        EXPECT_EQ(layout.SaveLiterals, c.saveLiterals);
    }
}

TEST(TreeMaskEditTest, TextAndValidity)
{
    const struct
    {
        QByteArray mask;
        QString shown;
        bool typeOneMore; // modifies the text at its start
        // Text() follows the mask's second field: "12:34" is returned as "1234" when literals are
        // not saved. An unfilled place comes back as a space, as in "12:3 ".
        QString text;
        // An incomplete text counts as valid while it is as it was set; once the user types, the
        // gap makes it invalid.
        bool valid;
    } cases[] = {
        {"00:00;1;_", QStringLiteral("12:34"), false, QStringLiteral("12:34"), true},
        {"00:00;0;_", QStringLiteral("12:34"), false, QStringLiteral("1234"), true},
        {"00:00;1;_", QStringLiteral("12:3"), false, QStringLiteral("12:3 "), true},
        {"00:00;1;_", QStringLiteral("12:3"), true, QStringLiteral("52:3 "), false},
        {"00:00;1;_", QStringLiteral("12:34"), true, QStringLiteral("52:34"), true},
        {"", QStringLiteral("any"), true, QStringLiteral("5any"), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mask.constData() + (" " + c.shown.toStdString()));
        TTreeMaskEdit edit;
        edit.SetEditMask(c.mask);
        edit.SetEditText(c.shown);
        // With a mask the 5 replaces the first character, "12:34" to "52:34"; without one it is
        // inserted, "any" to "5any".
        if (c.typeOneMore) {
            edit.setCursorPosition(0);
            QKeyEvent five(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
            QCoreApplication::sendEvent(&edit, &five);
        }
        EXPECT_EQ(edit.Text(), c.text);
        EXPECT_EQ(edit.IsInputValid(), c.valid);
    }
}

TEST(TreeMaskEditTest, EscapeRestoresTheTextAndGoesOn)
{
    TTreeMaskEdit edit;
    edit.SetEditMask("00:00;1;_");
    edit.SetEditText(QStringLiteral("12:34"));
    edit.setCursorPosition(0);
    QKeyEvent five(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
    QCoreApplication::sendEvent(&edit, &five);
    // Makes sure there is a change to undo, or the check after Escape would prove nothing.
    ASSERT_EQ(edit.text(), QStringLiteral("52:34"));
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&edit, &escape);
    EXPECT_EQ(edit.text(), QStringLiteral("12:34"));
    // The key is left unaccepted although the text was restored, so it can still reach whoever
    // ends the edit.
    EXPECT_FALSE(escape.isAccepted());
}

TEST(TreeMaskEditTest, LeavingWithInputTheMaskDoesNotTakePointsAtTheGap)
{
    TTreeMaskEdit edit;
    edit.SetEditMask("00:00;1;_");
    edit.SetEditText(QStringLiteral("12:34"));
    // Positions 3 and 4 hold "34", so the text is cut back to "12:" with two gaps.
    edit.setSelection(3, 2);
    edit.del();
    // Sets the mark that typing would leave, since unmodified text with gaps is let through.
    edit.setModified(true);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(&edit, &out);
    EXPECT_TRUE(edit.ReEntryPending());
    // The digits and the colon fill positions 0 to 2, so the first gap is at 3.
    EXPECT_EQ(edit.cursorPosition(), 3);
}

} // namespace

namespace {

// The accessible object of `widget`, found by walking the tree a screen
// reader walks from the window down; null when the walk never meets it.
QAccessibleInterface *ReachedFrom(QAccessibleInterface *node, const QObject *widget, int depth = 0)
{
    // A child may be null and the tree may be deep, so the walk gives up at both; anything more
    // than 12 levels down counts as not reached.
    if (!node || depth > 12)
        return nullptr;
    if (node->object() == widget)
        return node;
    // Goes depth first and returns the first match, without visiting the remaining children.
    for (int i = 0; i < node->childCount(); ++i)
        if (QAccessibleInterface *found = ReachedFrom(node->child(i), widget, depth + 1))
            return found;
    return nullptr;
}

} // namespace

// A screen reader walking the window meets the open editor of every kind of
// text cell, with what the user has typed so far, not the cell's old value.
TEST_F(TreeEditTest, AScreenReaderReachesTheEditorAndHearsWhatIsTyped)
{
    for (const TEditorClass cls : {TEditorClass::Edit, TEditorClass::FilteredEdit, TEditorClass::Memo}) {
        SCOPED_TRACE(int(cls));
        Cell.Class = cls;
        Cell.Value = QStringLiteral("old");
        QWidget *editor = Edit();
        ASSERT_NE(editor, nullptr);
        if (auto *memo = qobject_cast<QPlainTextEdit *>(editor))
            memo->setPlainText(QStringLiteral("typed"));
        else
            static_cast<QLineEdit *>(editor)->setText(QStringLiteral("typed"));
        // The search starts at the window. Asking for the editor's own interface would succeed
        // even if no path led to it from above.
        QAccessibleInterface *reached = ReachedFrom(QAccessible::queryAccessibleInterface(&Window), editor);
        ASSERT_NE(reached, nullptr) << "the editor is out of a screen reader's reach";
        // The name comes from the column's header, so the listener learns which value is being
        // edited.
        EXPECT_EQ(reached->text(QAccessible::Name), QStringLiteral("Number"));
        const QAccessibleTextInterface *text = reached->textInterface();
        ASSERT_NE(text, nullptr);
        // Reads the whole text through the accessible interface; "old" here would mean that it
        // reports the cell's value and not the editor's.
        EXPECT_EQ(text->text(0, text->characterCount()), QStringLiteral("typed"));
        Key(Qt::Key_Escape);
        ASSERT_FALSE(Editing());
    }
}
