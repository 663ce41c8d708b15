// The search's commands on a stand-in for the contacts window: the rows are
// a real grid model over real contacts, the progress window the shell's own,
// but the window is a bare widget the test may close while a command that
// changes many rows runs, or the user stops the run; and "Find next" after
// the user has moved the focus.

#include "contacts/phone/n7650pbk.h"
#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/PhoneNumber.h"
#include "GridTestContacts.h"
#include "RecordingPhonebookContext.h"
#include "shell/controls/Wait2.h"
#include "support/shell/FakeShellHost.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"
#include "windows/phonebook/PhonebookProgress.h"
#include "windows/phonebook/commands/PhonebookSearch.h"
#include "windows/phonebook/grid/PhonebookColumns.h"

#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using namespace GridTest;

constexpr int kContacts = 40;

// The stand-in whose window can go while a command runs.
class TClosableContext : public TRecordingContext
{
public:
    using TRecordingContext::TRecordingContext;
    QWidget *DialogParent() override { return Closable; }
    QPointer<QWidget> Closable = new QWidget;
};

// The search over a grid of the book's contacts, through the stand-in.
template <class TContext>
class TSearchRig : public ::testing::Test
{
protected:
    TFakeShellHost shell;
    T7650Phonebook book;
    TPhonebookGridModel rows;
    TContext context{shell, rows};
    TPhonebookProgress progress;
    TPhonebookSearch search{context, progress};
};

class PhonebookSearchTest : public TSearchRig<TClosableContext>
{
protected:
    void SetUp() override
    {
        std::vector<QByteArray> names;
        std::vector<QByteArray> mobiles;
        std::vector<TContact> contacts;
        for (int i = 0; i < kContacts; ++i) {
            names.push_back(QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0')).toUtf8());
            mobiles.push_back(QStringLiteral("+49 170 %1").arg(i).toUtf8());
        }
        for (int i = 0; i < kContacts; ++i)
            contacts.push_back({.First = names[size_t(i)].constData(),
                                .Fields = {{FieldKind::Mobile, FieldLocation::General, mobiles[size_t(i)].constData()}}});
        AddContacts(book, contacts);
        rows.SetPhonebook(&book);
        rows.FillGrid();
        context.Contacts = &book;
        // One row a slice: a run takes many passes of the event loop.
        search.RowSliceMs = 0;
        search.FindText = QStringLiteral("+49 ");
        search.ReplaceText = QStringLiteral("0");
    }

    void TearDown() override
    {
        delete context.Closable;
        // The progress window goes with its stop request: the next test's
        // operation must not find it pressed.
        FreeWaitForm();
    }

    // Every number as it was, the contacts unchanged, a new window shown,
    // and nothing asked of the window or the shell yet.
    void Restore()
    {
        for (int i = 0; i < book.Count(); ++i) {
            TSymbianPhonebookEntry *contact = book.GetEntry(i);
            contact->Fields().FindKind(FieldKind::Mobile, FieldLocation::Any)->SetValueText(
                QStringLiteral("+49 170 %1").arg(i));
            contact->ResetCache();
            contact->Changed = false;
        }
        delete context.Closable;
        context.Closable = new QWidget;
        context.Closable->show();
        context.FocusedRow = -1;
        context.Repaints = 0;
        shell.Boxes.clear();
    }

    // How many rows, from the first, have lost the old prefix; the rest
    // must still have it, their contacts unchanged.
    int ChangedRows() const
    {
        int changed = 0;
        while (changed < kContacts && !MobileOfRow(changed).startsWith(QLatin1String("+49 ")))
            ++changed;
        for (int row = changed; row < kContacts; ++row) {
            EXPECT_TRUE(MobileOfRow(row).startsWith(QLatin1String("+49 "))) << row;
            EXPECT_FALSE(rows.RowAt(row)->Entry->Changed) << row;
        }
        return changed;
    }

    QString MobileOfRow(int row) const
    {
        return rows.RowAt(row)->Entry->Fields().FindKind(FieldKind::Mobile, FieldLocation::Any)->ValueText();
    }

    // Calls `act` at each pass of the event loop while `command` runs.
    static void EachPass(const std::function<void()> &act, const std::function<void()> &command)
    {
        QTimer pass;
        pass.setInterval(0);
        QObject::connect(&pass, &QTimer::timeout, act);
        pass.start();
        command();
    }

    // Every command that changes many rows, with what it returns: the
    // values changed, or (the replacement) whether any changed.
    struct TCommand
    {
        const char *name;
        std::function<int(TPhonebookSearch &)> run;
        bool countsValues = true;
    };
    static std::vector<TCommand> Commands()
    {
        TPhonebookSearch::TFieldKindSet mobiles;
        mobiles.set(size_t(FieldKind::Mobile));
        return {
            {"replace all", [](TPhonebookSearch &s) { return int(s.ReplaceNext(-1, true, -1)); }, false},
            {"remove a prefix",
             [mobiles](TPhonebookSearch &s) { return s.AddOrRemovePrefix(false, QStringLiteral("+49 "), mobiles); }},
            {"replace a prefix",
             [](TPhonebookSearch &s) { return s.ReplacePrefix(QStringLiteral("+49 "), QStringLiteral("0")); }},
        };
    }
};

TEST_F(PhonebookSearchTest, AWindowClosedDuringARunKeepsTheRowsChangedAndIsNotTouchedAgain)
{
    for (const TCommand &command : Commands()) {
        SCOPED_TRACE(command.name);
        Restore();
        int passes = 0;
        const auto closeAtTheThirdPass = [&passes, this] {
            if (++passes == 3)
                delete context.Closable;
        };
        int said = -1;
        EachPass(closeAtTheThirdPass, [&] { said = command.run(search); });
        ASSERT_TRUE(context.Closable.isNull());
        const int changed = ChangedRows();
        EXPECT_GE(changed, 1);
        EXPECT_LT(changed, kContacts);
        EXPECT_EQ(said, command.countsValues ? changed : 1);
        // No match focused, no repaint, no box, and the shell not left busy.
        EXPECT_EQ(context.FocusedRow, -1);
        EXPECT_EQ(context.Repaints, 0);
        EXPECT_TRUE(shell.Boxes.isEmpty());
        EXPECT_EQ(shell.Busy, 0);
    }
}

TEST_F(PhonebookSearchTest, AStopKeepsTheRowsChangedAndTheWindowIsLiveAgain)
{
    progress.AskStop = [] { return true; };
    for (const TCommand &command : Commands()) {
        SCOPED_TRACE(command.name);
        Restore();
        // Esc as soon as the progress window is there.
        const auto escape = [] {
            if (WaitForm2 && !WaitForm2->Cancelled)
                WaitForm2->SetCancelled(true);
        };
        int said = -1;
        EachPass(escape, [&] { said = command.run(search); });
        const int changed = ChangedRows();
        EXPECT_GE(changed, 1);
        EXPECT_LT(changed, kContacts);
        EXPECT_EQ(said, command.countsValues ? changed : 1);
        EXPECT_TRUE(context.Closable->isEnabled());
        EXPECT_EQ(shell.Busy, 0);
        // No "finished" box after a stop.
        EXPECT_TRUE(shell.Boxes.isEmpty());
    }
}

// A few contacts, the matches of "x" in their field order: Anna's mobile
// and e-mail, Cleo's note and mobile (her telephone between them), Dirk's
// e-mail (his fax after it), then the parts of Max Rex's name.
class PhonebookFindNextTest : public TSearchRig<TRecordingContext>
{
protected:
    void SetUp() override
    {
        namespace L = FieldLocation;
        AddContacts(book, {{.First = "Anna", .Fields = {{FieldKind::Mobile, L::General, "x1"},
                                                        {FieldKind::Email, L::General, "x2"}}},
                           {.First = "Bert", .Fields = {{FieldKind::Telephone, L::General, "030 1"}}},
                           {.First = "Cleo", .Fields = {{FieldKind::Note, L::General, "x3"},
                                                        {FieldKind::Telephone, L::General, "030 2"},
                                                        {FieldKind::Mobile, L::General, "x4"}}},
                           {.First = "Dirk", .Fields = {{FieldKind::Email, L::General, "x5"},
                                                        {FieldKind::Fax, L::General, "040 3"}}},
                           {.First = "Max", .Last = "Rex", .Company = "Lux"}});
        rows.SetPhonebook(&book);
        rows.FillGrid();
        search.FindText = QStringLiteral("x");
        search.FindCaseSensitive = true;
    }
};

TEST_F(PhonebookFindNextTest, FindNextGoesOnFromTheCellTheUserIsOn)
{
    namespace Tag = PhonebookColumnTag;
    struct TCell
    {
        const char *first;
        int tag;
        int line;
    };
    const struct
    {
        const char *name;
        // The value the finds from the top stop at last.
        const char *lastMatch;
        // Where the user moves the focus then; none: it stays.
        std::optional<TCell> moved;
        // The value "Find next" finds; null: none, the search is finished.
        const char *found;
    } cases[] = {
        {"unchanged, in the same row", "x1", {}, "x2"},
        {"unchanged, in the next row", "x2", {}, "x3"},
        {"unchanged, the name's next part", "Max", {}, "Rex"},
        {"unchanged, the name's last part", "Rex", {}, "Lux"},
        {"unchanged, the last match", "Lux", {}, nullptr},
        {"down past the next matches", "x2", TCell{"Dirk", Tag::Name, 1}, "x5"},
        {"down to an empty cell of a row without matches", "x1", TCell{"Bert", Tag::Mobile, 1}, "x3"},
        {"up above the last match", "x4", TCell{"Anna", Tag::Name, 1}, "x1"},
        {"up into the last match's row", "x4", TCell{"Cleo", Tag::Name, 1}, "x3"},
        {"onto another match", "x1", TCell{"Cleo", Tag::Note, 1}, "x4"},
        {"mid-row, a match later in the row", "x1", TCell{"Cleo", Tag::General, 1}, "x4"},
        {"mid-row, a match only earlier in the row", "x1", TCell{"Dirk", Tag::Fax, 1}, "Max"},
        {"onto the last match's row, another cell", "x1", TCell{"Anna", Tag::Email, 1}, "x3"},
    };
    const QString finished = QStringLiteral("Finished searching the phonebook");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        search.FindRow = -1;
        search.FindIndex = -1;
        context.FocusedRow = -1;
        context.FocusedValue.clear();
        shell.Boxes.clear();
        for (int step = 0; step < 20 && context.FocusedValue != QLatin1String(c.lastMatch); ++step)
            search.FindNextItemClick();
        ASSERT_EQ(context.FocusedValue.toStdString(), c.lastMatch);
        ASSERT_TRUE(shell.Boxes.isEmpty());
        if (c.moved) {
            context.FocusedRow = int(ShownFirstNames(rows).indexOf(QLatin1String(c.moved->first)));
            ASSERT_GE(context.FocusedRow, 0);
            context.FocusedCell = {.Tag = c.moved->tag, .Line = c.moved->line};
        }
        search.FindNextItemClick();
        if (c.found) {
            EXPECT_EQ(context.FocusedValue.toStdString(), c.found);
            EXPECT_TRUE(shell.Boxes.isEmpty());
        } else {
            EXPECT_EQ(shell.Boxes, QStringList{finished});
        }
    }
}

} // namespace
