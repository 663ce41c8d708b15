// Finding and replacing text in the contacts window's field values, and
// adding or removing a prefix of numbers, called as the dialogs call them.

#include "contacts/phone/n7650pbk.h"
#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/PhoneNumber.h"
#include "GridTestContacts.h"
#include "OnePhoneWindow.h"
#include "support/shell/ModalDialogs.h"
#include "support/widgets/FormControl.h"
#include "windows/phonebook/dialogs/PBPrefix.h"
#include "windows/phonebook/dialogs/PhonebookFindForm.h"
#include "windows/phonebook/dialogs/PhonebookReplaceForm.h"
#include "windows/phonebook/dialogs/ReplacePrefix.h"
#include "windows/phonebook/Phonebook.h"
#include "windows/phonebook/commands/PhonebookSearch.h"
#include "windows/phonebook/grid/PhonebookColumns.h"
#include "windows/phonebook/grid/PhonebookGrid.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"
#include "shell/controls/Wait2.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QTest>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace GridTest;
namespace Tag = PhonebookColumnTag;
namespace L = FieldLocation;

// The box that ends a search or a replacement once no further match is left. Tests compare the
// whole list of boxes, so its presence or absence tells a finished run from a stopped or cancelled
// one.
const QString kFinished = QStringLiteral("Finished searching the phonebook");

// Both arguments go into one arg call, which fills the two places in a single pass, so a "%2"
// inside the searched text would not be taken for a place to fill.
QString Question(const char *find, const char *replace)
{
    return QStringLiteral("Do you want to replace \"%1\" to \"%2\"?").arg(S(find), S(replace));
}

// Base for the find, replace and prefix tests. Message boxes never open here: their texts collect
// in boxes and their replies come from answers, so a test sets answers before the command and
// compares boxes after it. Commands run directly on window->Search(), and the focus helpers read
// back where the grid ended up.
class PhonebookFindTest : public OnePhoneWindowTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, so the message box handler assigned below is the one in
        // place when the test body starts.
        OnePhoneWindowTest::SetUp();
        // The answers come one by one, the last one repeated.
        services.MessageBox = [this](QWidget *, int, const QString &text, int) {
            boxes << text;
            const int answer = answers.isEmpty() ? QMessageBox::Ok : answers.first();
            // The last answer stays in the list, so a test need not provide for the closing box:
            // with {No, Yes} the first question gets No, the second Yes, and the "finished" box
            // Yes again. An empty list answers Ok.
            if (answers.size() > 1)
                answers.removeFirst();
            return answer;
        };
    }

    // Sorted by name: Anna, Boris, Clara; Dora is kept on the computer only
    // and hidden by the filter for phone contacts.
    void OpenContacts()
    {
        // Five numbers start with "+49 ": Anna's mobile, Boris's mobile and pager, Clara's fax and
        // Dora's mobile. Clara's telephone does not, and "example.org" stands only in Anna's email
        // and Boris's note. The expected counts and stops in the tests follow from this, so a
        // changed value here shifts them.
        Open({{.First = "Anna", .Fields = {{FieldKind::Email, L::General, "Anna@Example.org"},
                                           {FieldKind::Mobile, L::General, "+49 170 111"}}},
              {.First = "Boris", .Fields = {{FieldKind::Mobile, L::General, "+49 170 222"},
                                            {FieldKind::Pager, L::General, "+49 170 333"},
                                            {FieldKind::Note, L::General, "see example.org"}}},
              {.First = "Clara", .Fields = {{FieldKind::Telephone, L::General, "030 444"},
                                            {FieldKind::Fax, L::General, "+49 30 555"}}},
              {.First = "Dora", .Storage = 1, .Fields = {{FieldKind::Mobile, L::General, "+49 170 666"}}}});
        // Four contacts are opened and the filter leaves three rows, which is what separates
        // commands that work on the shown rows from those that work on the whole book.
        window->StatusPane().ChooseLocation(TLocationFilter::PhoneContactsOnly);
        ASSERT_EQ(window->GridModel()->rowCount(), 3);
    }

    // Reads the first field of the kind at any location. A contact without such a field gives a
    // null string, which compares equal to an empty one.
    QString ValueOf(const char *first, TFieldKind kind) const
    {
        const TSymbianPhoneNumber *field = Contact(first)->Fields().FindKind(kind, L::Any);
        return field ? field->ValueText() : QString();
    }

    // Every value of the contact but its name, in field order.
    QStringList ValuesOf(const char *first) const
    {
        QStringList values;
        const TSymbianPhoneNumberList &fields = Contact(first)->Fields();
        for (int i = 0; i < fields.Count(); ++i) {
            if (fields.GetField(i)->GetKind() != FieldKind::FirstName)
                values << fields.GetField(i)->ValueText();
        }
        return values;
    }

    // An empty name stands for no focused row, or for a row that has no contact behind it.
    QString FocusedFirstName() const
    {
        const TPhonebookRow *row = window->GridModel()->RowAt(Grid()->currentIndex().row());
        return row && row->Entry ? row->Entry->GetFirstName() : QString();
    }

    // Compares columns by tag rather than by position, so the expectations hold whatever order the
    // columns have.
    int FocusedTag() const { return ColumnTagOfIndex(Grid()->currentIndex().column()); }

    // Runs a command over many rows, one row a slice, while the user presses
    // Esc as soon as the progress window is there and confirms the stop;
    // how often the stop was asked.
    int StoppedAtOnce(const std::function<void()> &command)
    {
        window->Search().RowSliceMs = 0;
        int asked = 0;
        window->Progress.AskStop = [&asked] {
            ++asked;
            return true;
        };
        QTimer escape;
        // A zero interval fires on each pass of the event loop, so the stop comes at the first
        // pass that finds the progress window there.
        escape.setInterval(0);
        QObject::connect(&escape, &QTimer::timeout, [] {
            // The window pointer is null until the progress window exists. The check of Cancelled
            // keeps later ticks from cancelling again, which is why callers can expect the stop
            // question exactly once.
            if (WaitForm2 && !WaitForm2->Cancelled)
                WaitForm2->SetCancelled(true);
        });
        // The timer has to run before the command, because the command returns only when its work
        // is finished or stopped. Being local, the timer ends with this function.
        escape.start();
        command();
        return asked;
    }

    // Replies for the coming message boxes, used from the front. Each test or case assigns the
    // list anew, since a run consumes all but the last one.
    QList<int> answers;
};

TEST_F(PhonebookFindTest, FindWalksTheShownRowsMatchByMatchIgnoringCaseUnlessAsked)
{
    OpenContacts();
    // Where the grid must stand after one find: the contact, the column, the line within the cell
    // counted from 1, and the full value of the focused field.
    struct TStop
    {
        const char *first;
        int tag;
        int line;
        const char *value;
    };
    const struct
    {
        const char *name;
        const char *text;
        bool caseSensitive;
        // The matches in the order they must be reached. An empty list means that the very first
        // find already ends with the "finished" box.
        std::vector<TStop> stops;
    } cases[] = {
        {"any case", "EXAMPLE", false,
         {{"Anna", Tag::Email, 1, "Anna@Example.org"}, {"Boris", Tag::Note, 1, "see example.org"}}},
        {"exact case", "Example", true, {{"Anna", Tag::Email, 1, "Anna@Example.org"}}},
        {"exact case, none", "EXAMPLE", true, {}},
        // The pager shows below the mobiles in their column; the deleted
        // computer-only contact's number is not among the shown rows.
        {"numbers", "+49 170", false,
         {{"Anna", Tag::Mobile, 1, "+49 170 111"},
          {"Boris", Tag::Mobile, 1, "+49 170 222"},
          {"Boris", Tag::Mobile, 2, "+49 170 333"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        window->Search().FindText = S(c.text);
        window->Search().FindCaseSensitive = c.caseSensitive;
        // Row and field index of the last match. Setting both to -1 makes each case start before
        // the first row instead of behind the match of the case before.
        window->Search().FindRow = -1;
        window->Search().FindIndex = -1;
        boxes.clear();
        for (const TStop &stop : c.stops) {
            SCOPED_TRACE(stop.value);
            window->Search().FindNextItemClick();
            EXPECT_EQ(FocusedFirstName(), S(stop.first));
            EXPECT_EQ(FocusedTag(), stop.tag);
            EXPECT_EQ(Grid()->FocusedLine(), stop.line);
            ASSERT_NE(Grid()->FocusedField(), nullptr);
            EXPECT_EQ(Grid()->FocusedField()->ValueText(), S(stop.value));
            // The row of the previous match must not stay selected along with the new one.
            EXPECT_EQ(Grid()->SelectedRowCount(), 1);
        }
        EXPECT_TRUE(boxes.isEmpty());
        // One find more than there are matches: only this one may bring up a box, as the check
        // above has shown that none came while matches were left.
        window->Search().FindNextItemClick();
        EXPECT_EQ(boxes, QStringList{kFinished});
    }
}

TEST_F(PhonebookFindTest, FindNextGoesOnFromWhereTheArrowKeysTookTheFocus)
{
    OpenContacts();
    window->Search().FindText = QStringLiteral("+49");
    window->Search().FindNextItemClick();
    ASSERT_EQ(FocusedFirstName(), QStringLiteral("Anna"));
    // Down leaves Anna's only mobile for the first line of Boris's: the
    // next match is the pager below it, not Anna's mobile again.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    // sendEvent delivers the key before it returns, so the focus has already moved when the next
    // line checks it.
    QApplication::sendEvent(Grid(), &down);
    ASSERT_EQ(FocusedFirstName(), QStringLiteral("Boris"));
    window->Search().FindNextItemClick();
    EXPECT_EQ(FocusedFirstName(), QStringLiteral("Boris"));
    EXPECT_EQ(FocusedTag(), Tag::Mobile);
    EXPECT_EQ(Grid()->FocusedLine(), 2);
    ASSERT_NE(Grid()->FocusedField(), nullptr);
    EXPECT_EQ(Grid()->FocusedField()->ValueText(), QStringLiteral("+49 170 333"));
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(PhonebookFindTest, AMatchTakesTheKeyboardToTheGrid)
{
    OpenContacts();
    window->window()->activateWindow();
    // A widget reports focus only while its window is the active one, and activation may arrive
    // late, so the test waits for it before it looks at the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window->window()));
    // The focus is taken away first, so that the check at the end can only pass if the find itself
    // gave it to the grid.
    Grid()->clearFocus();
    ASSERT_FALSE(Grid()->hasFocus());
    window->Search().FindText = QStringLiteral("+49");
    window->Search().FindNextItemClick();
    ASSERT_EQ(FocusedFirstName(), QStringLiteral("Anna"));
    EXPECT_TRUE(Grid()->hasFocus());
}

TEST_F(PhonebookFindTest, AFindFromAnotherRowStartsThereAndAnEmptyTextDoesNothing)
{
    OpenContacts();
    window->Search().FindText = QStringLiteral("+49");
    TSymbianPhoneNumber *found = nullptr;
    // From Clara's row, before her first field.
    const int clara = window->GridModel()->VisibleRowOfEntry(Contact("Clara"));
    // The index goes in and out: -1 starts before the contact's first field, and on a match it
    // holds the position of the found field in the contact's list.
    int index = -1;
    ASSERT_TRUE(window->Search().FindNext(clara, index, &found));
    // Clara's first number, "030 444", does not hold "+49", so the search passes over it to the
    // fax in the same row.
    EXPECT_EQ(found->ValueText(), QStringLiteral("+49 30 555"));
    EXPECT_EQ(Contact("Clara")->Fields().GetField(index), found);
    EXPECT_EQ(FocusedTag(), Tag::Fax);

    window->Search().FindText.clear();
    index = 0;
    boxes.clear();
    // found still points to Clara's fax from the call above, so the null check below shows that a
    // failed find resets it. The focus must stay on Clara and no box may appear, not even the
    // "finished" one.
    EXPECT_FALSE(window->Search().FindNext(-1, index, &found));
    EXPECT_EQ(found, nullptr);
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(FocusedFirstName(), QStringLiteral("Clara"));
}

TEST_F(PhonebookFindTest, ReplaceAsksForEachMatchAndFoldsCaseAsTheSearchDid)
{
    OpenContacts();
    window->Search().FindText = QStringLiteral("example");
    window->Search().ReplaceText = QStringLiteral("sample");
    const QString question = Question("example", "sample");
    const struct
    {
        const char *name;
        bool caseSensitive;
        bool all;
        QList<int> answers;
        QStringList boxes;
        // Tells whether a value was replaced, not whether the run reached its end: "only Anna's"
        // is cut short by Cancel and gives true, while "no to each" goes through to the end and
        // gives false.
        bool result;
        const char *anna;
        const char *boris;
    } cases[] = {
        // Anna's "Example" is found without the case, and so replaced.
        {"yes to each", false, false, {QMessageBox::Yes}, {question, question, kFinished}, true,
         "Anna@sample.org", "see sample.org"},
        {"no, then yes", false, false, {QMessageBox::No, QMessageBox::Yes}, {question, question, kFinished}, true,
         "Anna@Example.org", "see sample.org"},
        {"no to each", false, false, {QMessageBox::No}, {question, question, kFinished}, false, "Anna@Example.org",
         "see example.org"},
        {"cancel at once", false, false, {QMessageBox::Cancel}, {question}, false, "Anna@Example.org",
         "see example.org"},
        {"all at the first", false, false, {QMessageBox::YesToAll}, {question, kFinished}, true, "Anna@sample.org",
         "see sample.org"},
        {"all from the start", false, true, {}, {kFinished}, true, "Anna@sample.org", "see sample.org"},
        {"only Anna's", false, false, {QMessageBox::Yes, QMessageBox::Cancel}, {question, question}, true,
         "Anna@sample.org", "see example.org"},
        // The case kept: Anna's is not found, and not replaced.
        {"case-sensitive", true, false, {QMessageBox::Yes}, {question, kFinished}, true, "Anna@Example.org",
         "see sample.org"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the opened contacts, so both values are put back before each one. The
        // Changed flags are cleared after that, so a flag found set later comes from the
        // replacement.
        Contact("Anna")->Fields().FindKind(FieldKind::Email, L::Any)->SetValueText(QStringLiteral("Anna@Example.org"));
        Contact("Boris")->Fields().FindKind(FieldKind::Note, L::Any)->SetValueText(QStringLiteral("see example.org"));
        Contact("Anna")->Changed = false;
        Contact("Boris")->Changed = false;
        window->Search().FindCaseSensitive = c.caseSensitive;
        answers = c.answers;
        boxes.clear();
        // Starting at -1 puts the run ahead of the first contact. With c.all set it replaces
        // without a question; otherwise it asks at each match until the answer is YesToAll or
        // Cancel.
        EXPECT_EQ(window->Search().ReplaceNext(-1, c.all, -1), c.result);
        EXPECT_EQ(boxes, c.boxes);
        EXPECT_EQ(ValueOf("Anna", FieldKind::Email), S(c.anna));
        EXPECT_EQ(ValueOf("Boris", FieldKind::Note), S(c.boris));
        // A contact counts as changed only if its value really differs: a match that was answered
        // with No must leave the flag clear.
        EXPECT_EQ(Contact("Anna")->Changed, ValueOf("Anna", FieldKind::Email) != QStringLiteral("Anna@Example.org"));
        EXPECT_EQ(Contact("Boris")->Changed, ValueOf("Boris", FieldKind::Note) != QStringLiteral("see example.org"));
    }
}

// Many contacts, each with one value holding the text in one case or
// another, for the replacements that go over all of them.
class PhonebookReplaceAllTest : public PhonebookFindTest
{
protected:
    // Large enough that a run with one row a slice goes through many slices, so a stop can fall
    // between the first row and the last.
    static constexpr int kContacts = 40;

    void OpenMany()
    {
        for (int i = 0; i < kContacts; ++i) {
            // The number is padded to three digits so that sorting by name keeps the order of
            // creation: C002 comes before C010. The tests rely on contact i standing in row i.
            names.push_back(QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0')).toUtf8());
            const QString value = i % 2 ? QStringLiteral("Load01.%1@example.org load01").arg(i)
                                        : QStringLiteral("note LOAD01 %1").arg(i);
            values.push_back(value.toUtf8());
        }
        // The contacts take plain char pointers into names and values. Both are members of the
        // fixture, so the bytes outlive this function and can serve Restore as well.
        std::vector<TContact> contacts;
        for (int i = 0; i < kContacts; ++i)
            contacts.push_back({.First = names[size_t(i)].constData(),
                                .Fields = {{i % 2 ? FieldKind::Email : FieldKind::Note, L::General,
                                            values[size_t(i)].constData()}}});
        Open(contacts);
        ASSERT_EQ(window->GridModel()->rowCount(), kContacts);
        window->Search().FindText = QStringLiteral("load01");
        window->Search().ReplaceText = QStringLiteral("load02");
        window->Search().FindCaseSensitive = false;
    }

    // A contact from OpenMany has either an email or a note, so the first one found is its value.
    // The result is null for a contact with neither, and callers do not check for that.
    static TSymbianPhoneNumber *ValueField(const TSymbianPhonebookEntry *contact)
    {
        TSymbianPhoneNumber *field = contact->Fields().FindKind(FieldKind::Email, L::Any);
        return field ? field : contact->Fields().FindKind(FieldKind::Note, L::Any);
    }

    // The contacts' values in the grid's order.
    QStringList Values() const
    {
        QStringList shown;
        for (int row = 0; row < window->GridModel()->rowCount(); ++row)
            shown << ValueField(window->GridModel()->RowAt(row)->Entry)->ValueText();
        return shown;
    }

    // Contacts are looked up by name rather than by row, so the original values go back to the
    // right ones whatever the grid's order. Clearing Changed last leaves no trace of the run
    // before.
    void Restore()
    {
        for (int i = 0; i < kContacts; ++i) {
            TSymbianPhonebookEntry *contact = Contact(names[size_t(i)].constData());
            ValueField(contact)->SetValueText(QString::fromUtf8(values[size_t(i)]));
            contact->Changed = false;
        }
    }

    std::vector<QByteArray> names;
    std::vector<QByteArray> values;
};

TEST_F(PhonebookReplaceAllTest, YesToAllInSlicesGivesWhatYesToEachGives)
{
    OpenMany();
    // The single Yes is repeated for every box of the run: 40 questions, one for each contact, and
    // the "finished" box, which makes the 41 counted below.
    answers = {QMessageBox::Yes};
    EXPECT_TRUE(window->Search().ReplaceNext(-1, false, -1));
    // The result of asking at each match is the yardstick for the run without questions.
    const QStringList eachAsked = Values();
    EXPECT_EQ(boxes.size(), kContacts + 1);

    Restore();
    // One row a slice: the rows change over many passes of the event loop.
    window->Search().RowSliceMs = 0;
    // YesToAll answers the first question and ends the asking, so just that question and the
    // "finished" box may appear.
    answers = {QMessageBox::YesToAll};
    boxes.clear();
    EXPECT_TRUE(window->Search().ReplaceNext(-1, false, -1));
    EXPECT_EQ(boxes, (QStringList{Question("load01", "load02"), kFinished}));
    EXPECT_EQ(Values(), eachAsked);
    // Every case the search found is replaced, each occurrence in a value.
    for (const QString &value : eachAsked) {
        SCOPED_TRACE(value.toStdString());
        EXPECT_FALSE(value.contains(QLatin1String("load01"), Qt::CaseInsensitive));
    }
    EXPECT_EQ(eachAsked.first(), QStringLiteral("note load02 0"));
    // Contact 1 held the text twice, as "Load01" and "load01". Both are replaced in one step,
    // after a single question in the first run.
    EXPECT_EQ(eachAsked.at(1), QStringLiteral("load02.1@example.org load02"));
    // The grid shows the new values, and the last match is focused.
    const QModelIndex last = window->GridModel()->index(kContacts - 1, ColumnIndexOfTag(Tag::Email));
    // Contact 39 is odd, so its value is an email and shows in that column. The check is for
    // containing the value, so other text in the cell does not matter.
    EXPECT_TRUE(last.data().toString().contains(eachAsked.last()));
    EXPECT_EQ(Grid()->currentIndex().row(), kContacts - 1);
}

TEST_F(PhonebookReplaceAllTest, AStopKeepsWhatWasReplacedAndLeavesTheRest)
{
    OpenMany();
    EXPECT_EQ(StoppedAtOnce([this] { EXPECT_TRUE(window->Search().ReplaceNext(-1, true, -1)); }), 1);
    // No "finished" box after a stop.
    EXPECT_TRUE(boxes.isEmpty());
    const QStringList after = Values();
    int replaced = 0;
    // Counts the leading rows that no longer hold the old text; the first row that still does
    // marks where the stop took effect.
    while (replaced < kContacts && !after.at(replaced).contains(QLatin1String("load01"), Qt::CaseInsensitive))
        ++replaced;
    // How many rows are done when the stop comes is left open. At least one shows that the run had
    // begun, and fewer than all shows that it was really cut short.
    EXPECT_GE(replaced, 1);
    EXPECT_LT(replaced, kContacts);
    for (int row = 0; row < kContacts; ++row) {
        const TSymbianPhonebookEntry *contact = window->GridModel()->RowAt(row)->Entry;
        SCOPED_TRACE(contact->GetFirstName().toStdString());
        // Replaced rows first, in order; the rest as they were.
        EXPECT_EQ(after.at(row).contains(QLatin1String("load02")), row < replaced);
        // Value and flag have to agree for each row, so the stop may not leave a contact replaced
        // but unmarked, or marked but not replaced.
        EXPECT_EQ(contact->Changed, row < replaced);
    }
    // The window must take input again after a stopped run too, not only after a finished one.
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(PhonebookFindTest, AReplacementThatKeepsTheTextGoesOnBehindTheMatchedField)
{
    // The replacement "xx" holds the searched "x" again, so a search that looked at the same field
    // once more would find it without end.
    Open({{.First = "Anna", .Fields = {{FieldKind::Note, L::General, "x"}, {FieldKind::Email, L::General, "x@x"}}}});
    window->Search().FindText = QStringLiteral("x");
    window->Search().ReplaceText = QStringLiteral("xx");
    // Both occurrences in "x@x" are replaced in one pass, giving "xx@xx". The run then moves on to
    // the next field and never looks at its own result.
    EXPECT_TRUE(window->Search().ReplaceNext(-1, true, -1));
    // Each field once, however often the replacement holds the text again.
    EXPECT_EQ(ValuesOf("Anna"), (QStringList{QStringLiteral("xx"), QStringLiteral("xx@xx")}));
    EXPECT_EQ(boxes, QStringList{kFinished});
}

TEST_F(PhonebookFindTest, APrefixComesOffOnlyWhereItStandsAndGoesOnEveryChosenNumber)
{
    OpenContacts();
    // Builds the set of chosen kinds, with each kind's value used as the position of its bit.
    const auto kinds = [](std::initializer_list<int> list) {
        TPhonebookSearch::TFieldKindSet set;
        for (int kind : list)
            set.set(size_t(kind));
        return set;
    };
    // The cases run in order on the same contacts and nothing is put back between them, so each
    // expectation includes the changes made before. Clara's fax goes from "+49 30 555" to "30 555"
    // in the second case and stays that way in the rest.
    const struct
    {
        const char *name;
        bool add;
        const char *prefix;
        TPhonebookSearch::TFieldKindSet kinds;
        // The numbers really changed, not the numbers of the chosen kinds. The second case covers
        // five shown numbers, but only the fax still starts with "+49 ", so it counts 1.
        int count;
        QStringList anna;
        QStringList boris;
        QStringList clara;
    } cases[] = {
        {"remove from mobiles and pagers", false, "+49 ", kinds({FieldKind::Mobile, FieldKind::Pager}), 3,
         {"Anna@Example.org", "170 111"}, {"170 222", "170 333", "see example.org"}, {"030 444", "+49 30 555"}},
        // The mobiles lost it before: only the fax still starts with it.
        {"remove where it stands", false, "+49 ",
         kinds({FieldKind::Telephone, FieldKind::Mobile, FieldKind::Fax}), 1, {"Anna@Example.org", "170 111"},
         {"170 222", "170 333", "see example.org"}, {"030 444", "30 555"}},
        {"add to telephones", true, "0", kinds({FieldKind::Telephone}), 1, {"Anna@Example.org", "170 111"},
         {"170 222", "170 333", "see example.org"}, {"0030 444", "30 555"}},
        {"no kinds", true, "0", {}, 0, {"Anna@Example.org", "170 111"}, {"170 222", "170 333", "see example.org"},
         {"0030 444", "30 555"}},
        {"empty prefix", true, "", kinds({FieldKind::Telephone}), 0, {"Anna@Example.org", "170 111"},
         {"170 222", "170 333", "see example.org"}, {"0030 444", "30 555"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Without kinds or with an empty prefix the call must return 0 and leave all values as the
        // earlier cases made them.
        EXPECT_EQ(window->Search().AddOrRemovePrefix(c.add, S(c.prefix), c.kinds), c.count);
        EXPECT_EQ(ValuesOf("Anna"), c.anna);
        EXPECT_EQ(ValuesOf("Boris"), c.boris);
        EXPECT_EQ(ValuesOf("Clara"), c.clara);
    }
    // Hidden rows stay as they were.
    EXPECT_EQ(ValuesOf("Dora"), QStringList{QStringLiteral("+49 170 666")});
    // Dora's mobile starts with "+49 " and its kind was chosen twice, so only the filter on the
    // shown rows can have kept it unchanged.
    EXPECT_FALSE(Contact("Dora")->Changed);
    EXPECT_TRUE(Contact("Clara")->Changed);
}

TEST_F(PhonebookFindTest, TheFindDialogFindsInAnotherCaseUnlessCaseSensitive)
{
    OpenContacts();
    const struct
    {
        const char *name;
        const char *typed;
        bool caseSensitive;
        bool ok;
        // The search text left behind by the dialog. The third case types "Boris" and cancels, so
        // the text of the second case must still be there.
        const char *findText;
        const char *found; // null: nothing focused by the search
        QStringList boxes;
    } cases[] = {
        {"another case, trimmed", "  EXAMPLE ", false, true, "EXAMPLE", "Anna", {}},
        {"case-sensitive", "EXAMPLE", true, true, "EXAMPLE", nullptr, {kFinished}},
        {"cancelled", "Boris", false, false, "EXAMPLE", nullptr, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the current index along with the selection, so no focus from the case before
        // decides where the search begins.
        Grid()->selectionModel()->clear();
        boxes.clear();
        QString shownText;
        bool shownCase = false;
        // The handler is set up before the command because FindItemClick opens the dialog modally
        // and returns only after the handler has closed it.
        OnModal([&](QDialog &dialog) {
            auto &find = static_cast<TPhonebookFindForm &>(dialog);
            // The initial state is read before the fields are overwritten, since it is later
            // compared with the last search.
            shownText = FormControl<QLineEdit>(find, "FindEdit")->text();
            shownCase = FormControl<QCheckBox>(find, "CaseSensitiveCheckBox")->isChecked();
            FormControl<QLineEdit>(find, "FindEdit")->setText(S(c.typed));
            FormControl<QCheckBox>(find, "CaseSensitiveCheckBox")->setChecked(c.caseSensitive);
            if (c.ok)
                find.accept();
            else
                find.reject();
        });
        // An accepted dialog overwrites these two settings, so they are saved before the click for
        // the comparison with what the dialog showed.
        const QString before = window->Search().FindText;
        const bool caseBefore = window->Search().FindCaseSensitive;
        window->Search().FindItemClick();
        // The dialog shows the last search.
        EXPECT_EQ(shownText, before);
        EXPECT_EQ(shownCase, caseBefore);
        EXPECT_EQ(window->Search().FindText, S(c.findText));
        EXPECT_EQ(boxes, c.boxes);
        if (c.found) {
            EXPECT_EQ(FocusedFirstName(), S(c.found));
            EXPECT_EQ(FocusedTag(), Tag::Email);
            EXPECT_EQ(window->Search().FindRow, Grid()->currentIndex().row());
        } else {
            // Without a match no row is remembered. The cancelled case finds -1 as well, because
            // the failed search before it left it so and a cancel starts no new one.
            EXPECT_EQ(window->Search().FindRow, -1);
        }
    }
}

TEST_F(PhonebookFindTest, ReplacingAPrefixReportsTheCountAndACancelReportsNone)
{
    OpenContacts();
    // Stands for an earlier use of the dialog, so that the first case can check that it opens with
    // the last prefixes.
    window->Search().ReplacePrefixOld = QStringLiteral("+49 ");
    window->Search().ReplacePrefixNew = QStringLiteral("0");
    const struct
    {
        const char *name;
        bool ok;
        const char *oldPrefix;
        const char *newPrefix;
        const char *box;
        const char *annaMobile;
    } cases[] = {
        {"cancelled", false, "+49 ", "0", "Phone numbers updated: 0", "+49 170 111"},
        // Every number of the phone's contacts, the hidden one's too.
        {"replaced", true, "+49 ", "0049 ", "Phone numbers updated: 5", "0049 170 111"},
        {"nothing starts with it", true, "+33", "0033", "Phone numbers updated: 0", "0049 170 111"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        QString shownOld;
        QString shownNew;
        OnModal([&](QDialog &dialog) {
            auto &replace = static_cast<TReplacePrefixForm &>(dialog);
            shownOld = FormControl<QLineEdit>(replace, "OldPrefixEdit")->text();
            shownNew = FormControl<QLineEdit>(replace, "NewPrefixEdit")->text();
            FormControl<QLineEdit>(replace, "OldPrefixEdit")->setText(S(c.oldPrefix));
            FormControl<QLineEdit>(replace, "NewPrefixEdit")->setText(S(c.newPrefix));
            // Confirms through the form's own OK handler, so whatever it does with the typed
            // prefixes is part of the test.
            if (c.ok)
                replace.OkButtonClick();
            else
                replace.reject();
        });
        const QString oldBefore = window->Search().ReplacePrefixOld;
        const QString newBefore = window->Search().ReplacePrefixNew;
        window->Search().ReplacePrefixItemClick();
        EXPECT_EQ(shownOld, oldBefore);
        EXPECT_EQ(shownNew, newBefore);
        // A box appears in every case, also after a cancel, which reports 0 updated numbers.
        EXPECT_EQ(boxes, QStringList{S(c.box)});
        EXPECT_EQ(ValueOf("Anna", FieldKind::Mobile), S(c.annaMobile));
        // The grid shows the numbers as they are now.
        const QModelIndex cell = window->GridModel()->index(
            window->GridModel()->VisibleRowOfEntry(Contact("Anna")), ColumnIndexOfTag(Tag::Mobile));
        EXPECT_EQ(cell.data(TPhonebookGridModel::LinesRole).toStringList(), QStringList{S(c.annaMobile)});
        // Accepted prefixes are remembered even if nothing was replaced, as in the third case.
        // They are also what the next dialog has to show.
        if (c.ok) {
            EXPECT_EQ(window->Search().ReplacePrefixOld, S(c.oldPrefix));
            EXPECT_EQ(window->Search().ReplacePrefixNew, S(c.newPrefix));
        }
    }
}

// Many contacts with numbers, a fourth of them kept on the computer and
// hidden, for the prefix replacement that goes over the whole book.
class PhonebookPrefixRunTest : public PhonebookFindTest
{
protected:
    static constexpr int kContacts = 40;

    void OpenMany()
    {
        for (int i = 0; i < kContacts; ++i) {
            names.push_back(QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0')).toUtf8());
            mobiles.push_back(QStringLiteral("+49 170 %1").arg(i).toUtf8());
        }
        std::vector<TContact> contacts;
        for (int i = 0; i < kContacts; ++i) {
            // Every fourth contact, 3, 7 and so on up to 39, is kept on the computer. These ten
            // are hidden by the filter, which leaves 30 of the 40 rows.
            TContact contact{.First = names[size_t(i)].constData(), .Storage = quint8(i % 4 == 3 ? 1 : 0),
                             .Fields = {{FieldKind::Mobile, L::General, mobiles[size_t(i)].constData()}}};
            // Not a number: never replaced.
            if (i % 3 == 0)
                contact.Fields.push_back({FieldKind::Email, L::General, "+49@example.org"});
            // The fax has no space after "+49", so the prefix "+49 " matches the 40 mobiles only,
            // while "+49" matches the eight faxes too.
            if (i % 5 == 0)
                contact.Fields.push_back({FieldKind::Fax, L::General, "+4930 555"});
            contacts.push_back(contact);
        }
        Open(contacts);
        window->StatusPane().ChooseLocation(TLocationFilter::PhoneContactsOnly);
        ASSERT_EQ(window->GridModel()->rowCount(), kContacts - kContacts / 4);
    }

    // Every contact's values in the book's order.
    std::vector<QStringList> BookValues() const
    {
        // Goes through the book and not the grid, so hidden contacts are included. Names are
        // fields as well and are kept in the lists, so a comparison also shows that they stayed
        // the same.
        std::vector<QStringList> all;
        for (int i = 0; i < book->Count(); ++i) {
            QStringList values;
            const TSymbianPhoneNumberList &fields = book->GetEntry(i)->Fields();
            for (int f = 0; f < fields.Count(); ++f)
                values << fields.GetField(f)->ValueText();
            all.push_back(values);
        }
        return all;
    }

    // Values go back by position, so the book must still have the contacts and fields, in the same
    // order, that it had when BookValues took them.
    void Restore(const std::vector<QStringList> &values)
    {
        for (int i = 0; i < book->Count(); ++i) {
            TSymbianPhoneNumberList &fields = book->GetEntry(i)->Fields();
            for (int f = 0; f < fields.Count(); ++f)
                fields.GetField(f)->SetValueText(values[size_t(i)].at(f));
            book->GetEntry(i)->Changed = false;
        }
    }

    std::vector<QByteArray> names;
    std::vector<QByteArray> mobiles;
};

TEST_F(PhonebookPrefixRunTest, ReplacingAPrefixInSlicesGivesWhatTheWholeBookGives)
{
    OpenMany();
    const std::vector<QStringList> before = BookValues();
    const struct
    {
        const char *name;
        const char *oldPrefix;
        const char *newPrefix;
    } cases[] = {
        {"every mobile", "+49 ", "0"},
        {"mobiles and faxes", "+49", "0049"},
        {"a prefix nothing starts with", "+33", "0033"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Restore(before);
        // The book's own replacement in one go serves as the reference for values and count. The
        // contacts are then restored, so that the run in slices starts from the same numbers.
        const int wholeCount = book->ReplacePrefix(S(c.oldPrefix), S(c.newPrefix));
        const std::vector<QStringList> whole = BookValues();
        Restore(before);
        // One contact a slice: the book changes over many passes.
        window->Search().RowSliceMs = 0;
        EXPECT_EQ(window->Search().ReplacePrefix(S(c.oldPrefix), S(c.newPrefix)), wholeCount);
        EXPECT_EQ(BookValues(), whole);
        // The grid shows the new numbers.
        const TSymbianPhonebookEntry *first = window->GridModel()->RowAt(0)->Entry;
        const QModelIndex cell = window->GridModel()->index(0, ColumnIndexOfTag(Tag::Mobile));
        // The expected number is read from the contact instead of being written out, so the check
        // also fits the last case, where the cell must still show the old number.
        EXPECT_EQ(cell.data(TPhonebookGridModel::LinesRole).toStringList(),
                  QStringList{first->Fields().FindKind(FieldKind::Mobile, L::Any)->ValueText()});
        // A hidden contact's numbers are replaced too.
        EXPECT_EQ(Contact("C003")->Fields().FindKind(FieldKind::Mobile, L::Any)->ValueText().startsWith(
                      S(c.newPrefix)),
                  wholeCount > 0);
        EXPECT_TRUE(window->isEnabled());
    }
}

TEST_F(PhonebookPrefixRunTest, AStopInAPrefixReplacementKeepsWhatWasChangedAndLeavesTheRest)
{
    OpenMany();
    int count = 0;
    EXPECT_EQ(StoppedAtOnce([this, &count] { count = window->Search().ReplacePrefix(S("+49 "), S("0")); }), 1);
    // The contacts in the book's order: those changed first, the rest as
    // they were, and the count is that of the changed numbers.
    int changed = 0;
    // Counts the contacts from the start of the book whose mobile already has the new prefix. The
    // original mobiles all start with "+49 ", so a leading 0 can only come from the replacement.
    while (changed < kContacts && book->GetEntry(changed)->Fields().FindKind(FieldKind::Mobile, L::Any)->ValueText()
                                      .startsWith(u'0'))
        ++changed;
    EXPECT_GE(changed, 1);
    EXPECT_LT(changed, kContacts);
    // Numbers and contacts can be compared directly because "+49 " matches one number in each
    // contact: the mobile, but not the fax "+4930 555".
    EXPECT_EQ(count, changed);
    for (int i = 0; i < kContacts; ++i) {
        const TSymbianPhonebookEntry *contact = book->GetEntry(i);
        SCOPED_TRACE(contact->GetFirstName().toStdString());
        const QString mobile = contact->Fields().FindKind(FieldKind::Mobile, L::Any)->ValueText();
        // The expected number is rebuilt from the name: "C007" without its first letter gives 7,
        // so the mobile is "0170 7" if it was reached and "+49 170 7" if not.
        EXPECT_EQ(mobile, i < changed ? QStringLiteral("0170 %1").arg(contact->GetFirstName().mid(1).toInt())
                                      : QStringLiteral("+49 170 %1").arg(contact->GetFirstName().mid(1).toInt()));
        EXPECT_EQ(contact->Changed, i < changed);
    }
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(PhonebookFindTest, ThePrefixDialogAddsToTheCheckedTypesAndReportsTheCount)
{
    OpenContacts();
    OnModal([](QDialog &dialog) {
        auto &prefix = static_cast<TPBPrefixForm &>(dialog);
        FormControl<QLineEdit>(prefix, "PrefixEdit")->setText(QStringLiteral("0"));
        prefix.SetAddRemoveIndex(TPBPrefixForm::AddPrefix);
        // Item 0 stands for the telephone kind.
        auto *types = FormControl<QListWidget>(prefix, "NumberTypesCheckList");
        // Each item is set explicitly, so the result does not depend on which types the dialog
        // checks when it opens.
        for (int i = 0; i < types->count(); ++i)
            types->item(i)->setCheckState(i == 0 ? Qt::Checked : Qt::Unchecked);
        prefix.OkButtonClick();
    });
    window->Search().AddRemovePrefixItemClick();
    // Clara's "030 444" is the only telephone in the shown rows, hence the count of 1.
    EXPECT_EQ(boxes, QStringList{QStringLiteral("1 phone number(s) are changed successfully")});
    EXPECT_EQ(ValueOf("Clara", FieldKind::Telephone), QStringLiteral("0030 444"));
    // The fax type was unchecked, so this number must not get the prefix although it belongs to
    // the same contact.
    EXPECT_EQ(ValueOf("Clara", FieldKind::Fax), QStringLiteral("+49 30 555"));
}

} // namespace
