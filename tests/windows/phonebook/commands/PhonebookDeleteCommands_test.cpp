// Restoring contacts in the deleted-items view on a stand-in for the
// contacts window: the rows are a real grid model over real contacts, the
// focused cell and the selection are set by the test. What the tests read is
// where the focus lands once the restored rows have left the view: before
// the last restored row when that row held the focus, else after it, never
// on a row that leaves with it.

#include "contacts/phone/n7650pbk.h"
#include "GridTestContacts.h"
#include "RecordingPhonebookContext.h"
#include "support/TestText.h"
#include "support/shell/FakeShellHost.h"
#include "windows/phonebook/grid/PhonebookColumns.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"
#include "windows/phonebook/commands/PhonebookCellContext.h"
#include "windows/phonebook/commands/PhonebookDeleteCommands.h"

#include <gtest/gtest.h>

#include <optional>

namespace PhonebookDeleteCommandsTest {

// The grid around the rows as the delete commands see it: the focused cell
// is the test's, the rest is kept for the test to read.
class TRecordingCells : public IPhonebookCellContext
{
public:
    explicit TRecordingCells(TRecordingContext &context) : context_(context) {}

    QModelIndex FocusedCell() const override { return Focused; }
    TSymbianPhoneNumber *FocusedField() const override { return nullptr; }
    void SetFocusedField(TSymbianPhoneNumber *) override {}
    int FocusedLine() const override { return 1; }
    void SetFocusedLine(int) override {}
    void FocusedCellChanged() override { ++FocusChanges; }
    bool CellEditing() const override { return false; }
    void EditCell(const QModelIndex &) override {}
    QWidget *CellEditor() const override { return nullptr; }
    int SelectedRowCount() const override { return int(context_.Selected.size()); }
    bool HasSelection() const override { return !context_.Selected.isEmpty(); }
    void SelectAllRows() override {}
    void UnselectVisibleRows(const QList<int> &rows) override { Unselected += rows.size(); }
    void SetGridPainting(bool) override {}
    bool DeletedContactsShown() const override { return true; }
    bool DeletedItemsShown() const override { return true; }
    bool FieldLabelsShown() const override { return false; }
    bool BirthdaysShown() const override { return false; }
    void ClearBirthdays() override {}
    void SetBirthdaysPainting(bool) override {}
    void RefreshBirthdayList() override {}
    void RebuildBookmarkTabs() override {}
    bool CommandEnabled(const char *) const override { return true; }
    void CentreFocusedCell() override {}
    void TickMenuItem(const char *, int) override {}

    QModelIndex Focused;
    int FocusChanges = 0;
    int Unselected = 0;

private:
    TRecordingContext &context_;
};

TEST(PhonebookDeleteCommands, RestoredRowsLeaveTheDeletedViewAndTheFocusGoesToAStayingNeighbour)
{
    const struct
    {
        const char *title;
        const char *focused;
        QStringList restored;
        // The row focused afterwards; none: the focus is only read anew.
        std::optional<QString> focusedAfter;
    } cases[] = {
        {"the focused row: the one before it", "Carl", GridTest::Texts({"Carl"}), S("Boris")},
        {"another row: the one after it", "Anna", GridTest::Texts({"Carl"}), S("Dora")},
        {"the focused first row: the one after it", "Anna", GridTest::Texts({"Anna"}), S("Boris")},
        {"a row before leaves too: skipped", "Carl", GridTest::Texts({"Boris", "Carl"}), S("Anna")},
        {"a row after leaves too: skipped", "Anna", GridTest::Texts({"Boris", "Carl"}), S("Dora")},
        {"the last rows: the one before them", "Emil", GridTest::Texts({"Dora", "Emil"}), S("Carl")},
        {"every row: nothing to focus", "Carl", GridTest::Texts({"Anna", "Boris", "Carl", "Dora", "Emil"}),
         std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        T7650Phonebook book;
        GridTest::AddContacts(book, {{.First = "Anna", .Deleted = true},
                                     {.First = "Boris", .Deleted = true},
                                     {.First = "Carl", .Deleted = true},
                                     {.First = "Dora", .Deleted = true},
                                     {.First = "Emil", .Deleted = true}});
        TFakeShellHost shell;
        TPhonebookGridModel rows;
        rows.SetPhonebook(&book);
        rows.FillGrid();
        rows.SetFilter({.DeletedView = true});
        rows.ApplyFilter();
        ASSERT_EQ(GridTest::ShownFirstNames(rows).size(), 5);
        TRecordingContext context(shell, rows);
        context.Contacts = &book;
        TRecordingCells cells(context);
        const auto rowOf = [&rows](const QString &name) { return int(GridTest::ShownFirstNames(rows).indexOf(name)); };
        for (const QString &name : c.restored)
            context.Selected.append(rowOf(name));
        cells.Focused = rows.index(rowOf(S(c.focused)), ColumnIndexOfTag(PhonebookColumnTag::Name));

        TPhonebookDeleteCommands(context, cells).RestoreFromDeletedButtonClick();

        QStringList left = GridTest::Texts({"Anna", "Boris", "Carl", "Dora", "Emil"});
        for (const QString &name : c.restored)
            left.removeOne(name);
        EXPECT_EQ(GridTest::ShownFirstNames(rows), left);
        EXPECT_EQ(context.Focused, c.focusedAfter);
        EXPECT_EQ(cells.FocusChanges, c.focusedAfter ? 0 : 1);
        // Every selected row left: the selection is cleared at once, not
        // row by row.
        EXPECT_EQ(cells.Unselected, 0);
    }
}

} // namespace PhonebookDeleteCommandsTest
