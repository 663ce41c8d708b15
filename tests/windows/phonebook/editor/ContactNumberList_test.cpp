/*
 * Drives the contact editor's number list with simulated keys and mouse clicks and checks its
 * rows, edit state, focus, drawing data and calls to its host. A fixture puts the list in a shown,
 * active window and gives it a fake host, which answers the list's questions and records what it
 * is told. Tests set the host's model and the list's kind, open an edit in a cell, end it with
 * Enter, Escape, a loss of focus or EndEdit, then compare the rows with the host's counters. The
 * key tests need the window to be active first, because the list follows the keyboard focus. Case
 * tables cover starting locations, text limits and the colour of texts that are too long.
 */
#include "windows/phonebook/editor/ContactNumberList.h"

#include "contacts/model/FieldKinds.h"
#include "contacts/model/PhoneNumber.h"
#include "support/widgets/ServeEvents.h"

#include <QApplication>
#include <QFont>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int NokiaModel = 6600; // 48 characters for numbers, 150 for e-mail
// With this model the insert cases expect new e-mail and web address rows at Business, where the
// Nokia model starts e-mail at General.
constexpr int UIQModel = 800;

// The editor side of a list: default labels by the built-in texts, and a
// count of what the list asked for.
class TFakeHost : public INumberListHost
{
public:
    // Uses the same table of built-in texts as the expectations, so a label test checks which
    // location the list asked for, not how the label is spelled.
    QString DefaultRowLabel(const TContactNumberList *list, int location) const override
    {
        return BuiltInFieldLabel(list->Kind(), location);
    }
    int ListModelNumber() const override { return Model; }
    void ListChanged() override { ++Changes; }
    // Records the pointer without deleting the field, so the test that made the field still owns
    // it and can compare addresses.
    void QueueDeletedField(TSymbianPhoneNumber *field) override { Deleted.push_back(field); }
    bool ConfirmRowDelete() override
    {
        // Counted even when the answer is no, so a test can tell "asked and refused" from "never
        // asked".
        ++Questions;
        return Answer;
    }
    bool BoldDefaults() const override { return Bold; }
    QColor IllegalColor() const override { return QColor(Qt::red); }

    // The host's answers are plain fields read at each call, so a test may change them at any
    // time; after a change that affects drawing it calls RepaintRows.
    int Model = NokiaModel;
    bool Bold = true;
    bool Answer = true;
    int Changes = 0;
    int Questions = 0;
    std::vector<TSymbianPhoneNumber *> Deleted;
};

// Activation and editors come within a few event-loop turns.
bool WaitFor(const std::function<bool()> &done)
{
    // False means the condition was still unmet when the wait ran out. SetUp turns that into a
    // skipped test; callers that drop the result check the list's state afterwards.
    return ServeEventsUntil(done, 2000);
}

// Without a field the row stands for one the user has just added, which the phone does not know
// yet. The marks and the location keep the defaults of TNumberData unless the test sets them.
TNumberData ListRow(const char *label, const char *value, TSymbianPhoneNumber *field = nullptr)
{
    TNumberData data;
    data.Number = field;
    data.Label = QString::fromUtf8(label);
    data.Value = QString::fromUtf8(value);
    return data;
}

// The caller owns the field and hands rows its bare address, so the pointer must stay in the test
// body for as long as the rows are used.
std::unique_ptr<TSymbianPhoneNumber> NewField(TFieldKind kind)
{
    auto field = std::make_unique<TSymbianPhoneNumber>();
    field->SetKind(kind);
    return field;
}

// Gives each test a fresh window with an empty list of mobile numbers, and a line edit beside it
// that can take the focus away from the list.
class ContactNumberListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&Window);
        List = new TContactNumberList(&Window);
        List->SetHost(&Host);
        UseKind(FieldKind::Mobile, false);
        layout->addWidget(List);
        Other = new QLineEdit(&Window);
        layout->addWidget(Other);
        Window.resize(400, 300);
        Window.show();
        Window.activateWindow();
        QApplication::setActiveWindow(&Window);
        // Activation arrives through the event loop, so it is waited for before the list takes the
        // focus. Where the window system refuses it, the test is skipped rather than failed, since
        // the keys and the focus border would prove nothing.
        if (!WaitFor([&] { return Window.isActiveWindow(); }))
            GTEST_SKIP() << "the window system gives the window no focus";
        List->setFocus();
        QApplication::processEvents();
    }

    // Kind and length kind are set together here, though the list keeps them apart: the first
    // gives the default label, the second the length limit. A list that shows locations takes rows
    // of any location; otherwise it stands for General alone.
    void UseKind(TFieldKind kind, bool showsLocation)
    {
        List->SetKind(kind);
        List->SetLengthKind(kind);
        List->SetListLocation(showsLocation ? FieldLocation::Any : FieldLocation::General);
        List->SetShowsLocation(showsLocation);
    }

    // The running edit's line edit; null when nothing is edited.
    QLineEdit *Editor() const
    {
        // An editor is found only in the current cell, and an empty list has no current cell,
        // hence the check before asking for the widget.
        return List->currentIndex().isValid() ? qobject_cast<QLineEdit *>(List->indexWidget(List->currentIndex()))
                                              : nullptr;
    }

    // Focuses the row's cell in the column and opens its editor with Space.
    QLineEdit *EditCell(int row, TContactNumberList::Column column)
    {
        // The cell must be current before the key is sent, because Space edits the current cell
        // and Editor looks there too. The result is null where the column opens no editor.
        List->setCurrentIndex(List->IndexOf(row, column));
        QTest::keyClick(List, Qt::Key_Space);
        return Editor();
    }

    // Enter in the editor ends the edit after a turn of the event loop.
    void Submit(QLineEdit *editor)
    {
        QTest::keyClick(editor, Qt::Key_Return);
        // The wait's result is not checked: an edit that never ends shows up in the expectations
        // that follow.
        WaitFor([&] { return !List->IsEditing(); });
    }

    QVariant CellData(int row, TContactNumberList::Column column, int role) const
    {
        // Reads through the model, so the tests see the data the view draws from without looking
        // at pixels.
        return List->IndexOf(row, column).data(role);
    }

    // Declared before Window so that it is destroyed after it: the list is a child of the window
    // and holds a pointer to this host until it goes.
    TFakeHost Host;
    QWidget Window;
    TContactNumberList *List = nullptr;
    QLineEdit *Other = nullptr;
};

// ------------------------------------------------------------ new rows

TEST_F(ContactNumberListTest, InsertThenEscapeTakesTheNewRowAwayAgain)
{
    List->AddRow(ListRow("Mobile", "0401"));
    List->SetFocusedRow(0);

    QTest::keyClick(List, Qt::Key_Insert);
    ASSERT_EQ(List->RowCount(), 2);
    // The state tells a new row from an existing one, and Escape depends on it: here it removes
    // the whole row, while in an EditingRow edit the row stays.
    EXPECT_EQ(List->NumberEditState(), TContactNumberList::EditingNewRow);
    QLineEdit *editor = Editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(List->FocusedRow(), 1);

    QTest::keyClicks(editor, QStringLiteral("123"));
    QTest::keyClick(editor, Qt::Key_Escape);
    QApplication::processEvents();

    ASSERT_EQ(List->RowCount(), 1);
    EXPECT_EQ(List->Row(0).Value, QStringLiteral("0401"));
    // The focus goes back to the row it was on before Insert, and the host hears nothing, so a
    // cancelled insert does not mark the contact as changed.
    EXPECT_EQ(List->FocusedRow(), 0);
    EXPECT_FALSE(List->IsEditing());
    EXPECT_EQ(List->NumberEditState(), TContactNumberList::NoEdit);
    EXPECT_EQ(Host.Changes, 0);
}

TEST_F(ContactNumberListTest, InsertTypingAndEnterKeepsTheNewRow)
{
    QTest::keyClick(List, Qt::Key_Insert);
    QLineEdit *editor = Editor();
    ASSERT_NE(editor, nullptr);
    // The trailing blank is typed on purpose: it is trimmed when the text is stored, while the
    // blanks inside the number stay.
    QTest::keyClicks(editor, QStringLiteral("+358 40 1234567 "));
    Submit(editor);

    ASSERT_EQ(List->RowCount(), 1);
    const TNumberData &row = List->Row(0);
    EXPECT_EQ(row.Number, nullptr);
    EXPECT_EQ(row.Label, QStringLiteral("Mobile"));
    EXPECT_EQ(row.Value, QStringLiteral("+358 40 1234567"));
    EXPECT_EQ(row.Location, FieldLocation::General);
    EXPECT_FALSE(row.AnyMark());
    EXPECT_EQ(List->NumberEditState(), TContactNumberList::NoEdit);
    EXPECT_EQ(List->FocusedRow(), 0);
    EXPECT_TRUE(List->selectionModel()->isRowSelected(0, {}));
    // Only a lower bound, since adding a row and storing its text may each be reported; an edit of
    // an existing row is held to exactly one report further down.
    EXPECT_GE(Host.Changes, 1);

    // An edit of the kept row is an edit of an existing one: Esc keeps it.
    editor = EditCell(0, TContactNumberList::TextColumn);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(List->NumberEditState(), TContactNumberList::EditingRow);
    QTest::keyClick(editor, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(List->RowCount(), 1);
    EXPECT_EQ(List->NumberEditState(), TContactNumberList::NoEdit);
}

TEST_F(ContactNumberListTest, EnterInAnEmptyListInsertsAndInAFullOneEdits)
{
    // With no row to edit, Enter acts as Insert does. Once a row exists the same key edits the
    // focused one, so the count stays at 1.
    QTest::keyClick(List, Qt::Key_Return);
    ASSERT_EQ(List->RowCount(), 1);
    EXPECT_EQ(List->NumberEditState(), TContactNumberList::EditingNewRow);
    QLineEdit *editor = Editor();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("5"));
    Submit(editor);

    QTest::keyClick(List, Qt::Key_Return);
    EXPECT_EQ(List->RowCount(), 1);
    EXPECT_EQ(List->NumberEditState(), TContactNumberList::EditingRow);
    EXPECT_NE(Editor(), nullptr);
}

// Location is the expected result: where a row inserted for this model and kind must start.
struct TInsertLocationCase
{
    int Model;
    TFieldKind Kind;
    int Location;
};

class ContactNumberListInsertLocation : public ContactNumberListTest,
                                        public ::testing::WithParamInterface<TInsertLocationCase>
{};

TEST_P(ContactNumberListInsertLocation, NewRowStartsWhereThePhoneKeepsTheKind)
{
    const TInsertLocationCase &c = GetParam();
    // Model and kind must be set before Insert, because the new row's location is chosen when the
    // row is made.
    Host.Model = c.Model;
    UseKind(c.Kind, true);

    QTest::keyClick(List, Qt::Key_Insert);
    ASSERT_EQ(List->RowCount(), 1);
    EXPECT_EQ(List->Row(0).Location, c.Location);
    // The label is the general one whatever the row's location.
    EXPECT_EQ(List->Row(0).Label, BuiltInFieldLabel(c.Kind, FieldLocation::General));
    // Two names are enough because the cases below expect no location but Business and General.
    const QString shown = c.Location == FieldLocation::Business ? QStringLiteral("Business")
                                                                 : QStringLiteral("General");
    EXPECT_EQ(CellData(0, TContactNumberList::LocationColumn, Qt::AccessibleTextRole).toString(), shown);
    // The location column is not edited: the text column is.
    EXPECT_EQ(List->currentIndex(), List->IndexOf(0, TContactNumberList::TextColumn));
}

// Both parts of the choice are covered: the same e-mail kind starts at Business or General
// depending on the model, and on one model Internet telephone differs from e-mail and web address.
INSTANTIATE_TEST_SUITE_P(Models, ContactNumberListInsertLocation,
                         ::testing::Values(TInsertLocationCase{UIQModel, FieldKind::Email, FieldLocation::Business},
                                           TInsertLocationCase{UIQModel, FieldKind::WebAddress,
                                                               FieldLocation::Business},
                                           TInsertLocationCase{UIQModel, FieldKind::InternetTelephone,
                                                               FieldLocation::General},
                                           TInsertLocationCase{NokiaModel, FieldKind::Email,
                                                               FieldLocation::General}));

// ------------------------------------------------------------ storing typed text

struct TStoredTextCase
{
    // Becomes part of the test's name, so it must be unique and hold only letters and digits.
    const char *Name;
    int Model;
    TFieldKind LengthKind;
    TContactNumberList::Column Column;
    QString Typed;
    QString Stored;
};

class ContactNumberListStoredText : public ContactNumberListTest,
                                    public ::testing::WithParamInterface<TStoredTextCase>
{};

TEST_P(ContactNumberListStoredText, EditedTextIsCleanedAndCut)
{
    const TStoredTextCase &c = GetParam();
    Host.Model = c.Model;
    // Replaces only the length kind set up by the fixture. The list stays one of mobile numbers,
    // so a limit of 150 in the e-mail case can come only from this setting.
    List->SetLengthKind(c.LengthKind);
    // The starting label and value differ from every expected text, so each case is a real change
    // and must be reported exactly once.
    List->AddRow(ListRow("Mobile", "1"));

    QLineEdit *editor = EditCell(0, c.Column);
    ASSERT_NE(editor, nullptr);
    // As pasted: the editor itself takes any length.
    editor->setText(c.Typed);
    Submit(editor);

    const TNumberData &row = List->Row(0);
    EXPECT_EQ(c.Column == TContactNumberList::LabelColumn ? row.Label : row.Value, c.Stored);
    EXPECT_EQ(Host.Changes, 1);
}

// The order of cleaning and cutting matters. Three blanks, 48 digits and two blanks make 53
// characters; cut first, only 45 digits would survive. In the label case 30 L, five reserved
// characters and 10 M make 45; cleaning leaves 40 and the cut gives 30 L and 5 M, where cutting
// first would leave no M at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContactNumberListStoredText,
    ::testing::Values(
        TStoredTextCase{"NumberCutToTheModelsLimit", NokiaModel, FieldKind::Telephone, TContactNumberList::TextColumn,
                        QString(60, QLatin1Char('7')), QString(48, QLatin1Char('7'))},
        TStoredTextCase{"EmailHasALimitOfItsOwn", NokiaModel, FieldKind::Email, TContactNumberList::TextColumn,
                        QString(160, QLatin1Char('a')), QString(150, QLatin1Char('a'))},
        TStoredTextCase{"NoLimitWithoutAModel", 0, FieldKind::Telephone, TContactNumberList::TextColumn,
                        QString(60, QLatin1Char('7')), QString(60, QLatin1Char('7'))},
        TStoredTextCase{"BlanksAndControlsTrimmedBeforeTheCut", NokiaModel, FieldKind::Telephone,
                        TContactNumberList::TextColumn, QStringLiteral("\t  ") + QString(48, QLatin1Char('1')) + QStringLiteral("  "),
                        QString(48, QLatin1Char('1'))},
        TStoredTextCase{"LabelLosesTheCharactersThePhoneReserves", NokiaModel, FieldKind::Telephone,
                        TContactNumberList::LabelColumn, QStringLiteral(" Work: [main], ext=2.1 "),
                        QStringLiteral("Work main ext21")},
        TStoredTextCase{"LabelCutTo35", NokiaModel, FieldKind::Telephone, TContactNumberList::LabelColumn,
                        QString(30, QLatin1Char('L')) + QStringLiteral("...:,") + QString(10, QLatin1Char('M')),
                        QString(30, QLatin1Char('L')) + QString(5, QLatin1Char('M'))}),
    [](const ::testing::TestParamInfo<TStoredTextCase> &info) { return std::string(info.param.Name); });

// Opening a cell and pressing Enter is not a change in itself. If it were reported, merely looking
// at a number would mark the contact as changed.
TEST_F(ContactNumberListTest, UnchangedTextDoesNotMarkTheContact)
{
    List->AddRow(ListRow("Mobile", "0401"));
    QLineEdit *editor = EditCell(0, TContactNumberList::TextColumn);
    ASSERT_NE(editor, nullptr);
    Submit(editor);
    EXPECT_EQ(List->Row(0).Value, QStringLiteral("0401"));
    EXPECT_EQ(Host.Changes, 0);
}

TEST_F(ContactNumberListTest, TheLocationColumnIsNeverEdited)
{
    UseKind(FieldKind::Email, true);
    List->AddRow(ListRow("E-mail", "a@b.example"));
    EXPECT_EQ(EditCell(0, TContactNumberList::LocationColumn), nullptr);
    EXPECT_EQ(List->NumberEditState(), TContactNumberList::NoEdit);
}

TEST_F(ContactNumberListTest, LosingTheFocusEndsTheEditKeepingItsText)
{
    List->AddRow(ListRow("Mobile", "0401"));
    EXPECT_TRUE(List->ShowsFocusBorder());
    QLineEdit *editor = EditCell(0, TContactNumberList::TextColumn);
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("0409"));
    // The list's own editor holding the focus is the list holding it.
    EXPECT_TRUE(List->ShowsFocusBorder());

    // Leaving the list stores the text, unlike Escape. The edit ends through the event loop, so
    // the row is read only after the wait.
    Other->setFocus();
    WaitFor([&] { return !List->IsEditing(); });

    EXPECT_FALSE(List->IsEditing());
    EXPECT_EQ(List->Row(0).Value, QStringLiteral("0409"));
    EXPECT_EQ(List->NumberEditState(), TContactNumberList::NoEdit);
    EXPECT_FALSE(List->ShowsFocusBorder());
}

TEST_F(ContactNumberListTest, EndEditKeepsTheTextOfANewRow)
{
    QTest::keyClick(List, Qt::Key_Insert);
    QLineEdit *editor = Editor();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("555"));
    // Ends the edit at once: the row and the state are checked without serving events in between.
    // A new row ended this way is kept with its text, not taken back as on Escape.
    List->EndEdit();
    ASSERT_EQ(List->RowCount(), 1);
    EXPECT_EQ(List->Row(0).Value, QStringLiteral("555"));
    EXPECT_EQ(List->NumberEditState(), TContactNumberList::NoEdit);
}

// ------------------------------------------------------------ moves

TEST_F(ContactNumberListTest, MovedRowsTakeTheirMarksAlong)
{
    auto first = NewField(FieldKind::Mobile);
    auto second = NewField(FieldKind::Mobile);
    TNumberData callDefault = ListRow("Mobile", "111", first.get());
    // The marked row also has a field and a location of its own, so a move that left any of these
    // behind would show up below.
    callDefault.DefaultCall = true;
    callDefault.Location = FieldLocation::Home;
    List->AddRow(callDefault);
    List->AddRow(ListRow("Work", "222", second.get()));
    List->AddRow(ListRow("Other", "333"));
    List->SetFocusedRow(0);

    // The rows go from 111, 222, 333 to 222, 111, 333, and the focus and the single selected row
    // follow the moved one.
    QTest::keyClick(List, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(List->Row(0).Number, second.get());
    EXPECT_FALSE(List->Row(0).DefaultCall);
    EXPECT_EQ(List->Row(1).Number, first.get());
    EXPECT_EQ(List->Row(1).Value, QStringLiteral("111"));
    EXPECT_EQ(List->Row(1).Location, FieldLocation::Home);
    EXPECT_TRUE(List->Row(1).DefaultCall);
    EXPECT_EQ(List->FocusedRow(), 1);
    EXPECT_EQ(List->selectionModel()->selectedRows().size(), 1);
    EXPECT_TRUE(List->selectionModel()->isRowSelected(1, {}));

    // Now 222, 333, 111. From the middle row a step down and a jump to the end give the same
    // order, so this alone does not show how a jump works.
    QTest::keyClick(List, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(List->Row(2).Value, QStringLiteral("111"));
    EXPECT_EQ(List->Row(1).Value, QStringLiteral("333"));
    EXPECT_TRUE(List->Row(2).DefaultCall);
    EXPECT_EQ(List->FocusedRow(), 2);

    // The last row goes no further down; other Ctrl keys do nothing.
    QTest::keyClick(List, Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(List, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(List, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(List->FocusedRow(), 2);
    EXPECT_EQ(List->Row(2).Value, QStringLiteral("111"));

    // The jump exchanges the focused row with the first one instead of shifting the rows between:
    // 222, 333, 111 becomes 111, 333, 222, which is why 222 is expected last.
    QTest::keyClick(List, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(List->Row(0).Value, QStringLiteral("111"));
    EXPECT_EQ(List->Row(2).Value, QStringLiteral("222"));
    EXPECT_TRUE(List->Row(0).DefaultCall);
    // The first row goes no further up, so the order stays as it was.
    QTest::keyClick(List, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(List->Row(0).Value, QStringLiteral("111"));

    // A reorder is no change of the contact.
    EXPECT_EQ(Host.Changes, 0);
}

// ------------------------------------------------------------ deleting

TEST_F(ContactNumberListTest, DeleteOnAnEmptyListAsksNothing)
{
    QTest::keyClick(List, Qt::Key_Delete);
    EXPECT_EQ(Host.Questions, 0);
    EXPECT_TRUE(Host.Deleted.empty());
    EXPECT_EQ(Host.Changes, 0);
}

TEST_F(ContactNumberListTest, DeleteQueuesTheFieldAndFocusesTheNextRow)
{
    auto field = NewField(FieldKind::Mobile);
    List->AddRow(ListRow("A", "1"));
    List->AddRow(ListRow("B", "2", field.get()));
    List->AddRow(ListRow("C", "3"));
    List->SetFocusedRow(1);

    // A refused question must leave everything alone: the rows, the queue of deleted fields and
    // the change count.
    Host.Answer = false;
    QTest::keyClick(List, Qt::Key_Delete);
    EXPECT_EQ(Host.Questions, 1);
    EXPECT_EQ(List->RowCount(), 3);
    EXPECT_TRUE(Host.Deleted.empty());
    EXPECT_EQ(Host.Changes, 0);

    Host.Answer = true;
    QTest::keyClick(List, Qt::Key_Delete);
    ASSERT_EQ(List->RowCount(), 2);
    ASSERT_EQ(Host.Deleted.size(), 1u);
    // The list passes on the very field the row carried, so the host knows which one to remove
    // from the contact.
    EXPECT_EQ(Host.Deleted[0], field.get());
    EXPECT_EQ(Host.Changes, 1);
    // The index stays 1 but the row is another: with B gone, C has moved up into its place.
    EXPECT_EQ(List->FocusedRow(), 1);
    EXPECT_EQ(List->Row(1).Value, QStringLiteral("3"));

    // The last row's successor is the row before it; a new row queues nothing.
    QTest::keyClick(List, Qt::Key_Delete);
    EXPECT_EQ(List->FocusedRow(), 0);
    EXPECT_EQ(List->Row(0).Value, QStringLiteral("1"));
    EXPECT_EQ(Host.Deleted.size(), 1u);
}

// ------------------------------------------------------------ painting

struct TPaintCase
{
    const char *Name;
    int Model;
    // Whether the row already has a field. The colour marks only such rows; a new row with 60
    // characters stays uncoloured.
    bool WithField;
    int ValueLength;
    int LabelLength;
    bool IllegalValue;
    bool IllegalLabel;
};

class ContactNumberListPainting : public ContactNumberListTest, public ::testing::WithParamInterface<TPaintCase>
{};

TEST_P(ContactNumberListPainting, TooLongTextsAreDrawnInTheIllegalColour)
{
    const TPaintCase &c = GetParam();
    Host.Model = c.Model;
    auto field = NewField(FieldKind::Telephone);
    List->AddRow(ListRow("", "", c.WithField ? field.get() : nullptr));
    // Written straight into the row, because an edit would cut the text to the limit and nothing
    // too long would be left to draw. RepaintRows is called since the list is not told of the
    // change.
    List->Row(0).Value = QString(c.ValueLength, QLatin1Char('1'));
    List->Row(0).Label = QString(c.LabelLength, QLatin1Char('L'));
    List->RepaintRows();

    const QVariant value = CellData(0, TContactNumberList::TextColumn, Qt::ForegroundRole);
    const QVariant label = CellData(0, TContactNumberList::LabelColumn, Qt::ForegroundRole);
    // No colour at all means the text is drawn as usual; a brush is given only for a text that is
    // too long. Value and label are judged separately.
    EXPECT_EQ(value.isValid(), c.IllegalValue);
    EXPECT_EQ(label.isValid(), c.IllegalLabel);
    if (value.isValid()) {
        EXPECT_EQ(value.value<QBrush>().color(), QColor(Qt::red));
    }
    // What is drawn is what a screen reader reads.
    EXPECT_EQ(CellData(0, TContactNumberList::TextColumn, Qt::DisplayRole).toString(), List->Row(0).Value);
}

// The limits are inclusive: 48 and 35 characters pass, 49 and 36 are coloured.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContactNumberListPainting,
    ::testing::Values(TPaintCase{"PhoneNumberOverTheLimit", NokiaModel, true, 49, 10, true, false},
                      TPaintCase{"PhoneNumberAtTheLimit", NokiaModel, true, 48, 10, false, false},
                      TPaintCase{"NewRowIsCutWhenStoredNotColoured", NokiaModel, false, 60, 10, false, false},
                      TPaintCase{"NoModelNoLimit", 0, true, 60, 10, false, false},
                      TPaintCase{"LabelOf36", NokiaModel, true, 5, 36, false, true},
                      TPaintCase{"LabelOf35", NokiaModel, true, 5, 35, false, false}),
    [](const ::testing::TestParamInfo<TPaintCase> &info) { return std::string(info.param.Name); });

TEST_F(ContactNumberListTest, DefaultNumbersAreUnderlinedAndBold)
{
    TNumberData call = ListRow("A", "1");
    call.DefaultCall = true;
    TNumberData sms = ListRow("B", "2");
    sms.DefaultSMS = true;
    List->AddRow(call);
    List->AddRow(sms);
    List->AddRow(ListRow("C", "3"));

    // Asks the model afresh on each call, so the same helper serves before and after the bold
    // setting changes.
    const auto font = [&](int row) { return CellData(row, TContactNumberList::TextColumn, Qt::FontRole).value<QFont>(); };
    EXPECT_TRUE(font(0).underline());
    EXPECT_TRUE(font(0).bold());
    EXPECT_FALSE(font(1).underline());
    EXPECT_TRUE(font(1).bold());
    EXPECT_FALSE(font(2).underline());
    EXPECT_FALSE(font(2).bold());

    // Bold is the host's choice but the underline is not: the default call number stays
    // recognisable, while the default SMS number then loses its only font mark.
    Host.Bold = false;
    List->RepaintRows();
    EXPECT_TRUE(font(0).underline());
    EXPECT_FALSE(font(0).bold());
    EXPECT_FALSE(font(1).bold());
}

TEST_F(ContactNumberListTest, ColumnsAndTheLabelHeaderClick)
{
    const auto caption = [&](int section) {
        return List->model()->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
    };
    const auto hint = [&](int section) {
        return List->model()->headerData(section, Qt::Horizontal, Qt::ToolTipRole).toString();
    };
    ASSERT_EQ(List->model()->columnCount(), 2);
    EXPECT_EQ(caption(0), QStringLiteral("Label"));
    EXPECT_EQ(hint(0), QStringLiteral("Field label"));
    EXPECT_EQ(caption(1), QStringLiteral("Text"));
    EXPECT_EQ(hint(1), QStringLiteral("Field text"));

    // Showing locations puts a column in front, so label and text move from sections 0 and 1 to 1
    // and 2. The new column has no caption and a width of its own.
    UseKind(FieldKind::Email, true);
    ASSERT_EQ(List->model()->columnCount(), 3);
    EXPECT_EQ(caption(0), QString());
    EXPECT_EQ(List->header()->sectionSize(0), TContactNumberList::LocationColumnWidth);
    EXPECT_EQ(caption(1), QStringLiteral("Label"));
    EXPECT_EQ(caption(2), QStringLiteral("Text"));

    QSignalSpy clicks(List, &TContactNumberList::labelHeaderClicked);
    QHeaderView *header = List->header();
    // In the coordinates of the header's viewport, which receives the clicks.
    const auto centre = [&](int section) {
        return QPoint(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                      header->height() / 2);
    };
    // The text header is clicked first, to show that the signal belongs to the label section and
    // not to clicks on the header in general.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre(2));
    EXPECT_EQ(clicks.size(), 0);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre(1));
    EXPECT_EQ(clicks.size(), 1);
}

} // namespace
