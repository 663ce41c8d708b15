/*
 * Runs the phonebook grid's model on small books built in memory, with no window around it.
 * Contacts pass from a TSymbianPhonebook into rows, at once through FillGrid or piecemeal through
 * BeginFill and FillSlice; sorting and filtering then settle which rows show and in what order,
 * and ShownFirstNames reads the outcome back. First names mostly serve as labels for telling
 * contacts apart. The model has to be given its book before it is filled, and later changes to the
 * book reach it through a callback the test hooks up or a direct call. Selection models and
 * persistent indexes stand in for the view, which must keep hold of the same contacts while rows
 * move.
 */
#include "windows/phonebook/grid/PhonebookGridModel.h"

#include "GridTestContacts.h"
#include "link/core/DisplayTexts.h"
#include "windows/phonebook/grid/PhonebookColumns.h"

#include <QItemSelectionModel>
#include <QPersistentModelIndex>

#include <gtest/gtest.h>

namespace {

using namespace GridTest;
namespace Tag = PhonebookColumnTag;
using namespace FieldKind;
using FieldLocation::Business;
using FieldLocation::General;
using FieldLocation::Home;

// One sort expectation: the contacts are added in the listed order, which matters because ties
// fall back on it.
struct SortCase
{
    const char *title;
    int tag;
    std::vector<TContact> contacts;
    // First names, ascending; the descending order is its reverse unless
    // given (rows that compare equal keep the phonebook's order both ways).
    std::vector<const char *> ascending;
    // Left empty when no two rows compare equal, since the test then reverses the ascending list
    // itself.
    std::vector<const char *> descending;
};

// Brings expected labels into the type ShownFirstNames returns, so that a mismatch is compared as
// whole lists. An empty vector gives an empty list, which is what a filter that shows nothing
// expects.
QStringList Names(const std::vector<const char *> &names)
{
    QStringList list;
    for (const char *name : names)
        list << S(name);
    return list;
}

// Sorts each case both ways on the same model, so the descending sort starts from rows already in
// ascending order instead of from a fresh fill.
TEST(PhonebookGridModel, SortsByEveryColumnKind)
{
    // Contacts without a value sort first in the ascending lists. In the mobile case "c" has just
    // a pager and so an empty key, "b" has 200, "d" has 200 followed by 100 and comes after "b" as
    // the longer text, and "a" is last with 300. Birthday is the one case with a descending list
    // of its own: a plain reversal would put "1990b" before "1990", but the two share a date and
    // keep the book's order.
    const SortCase cases[] = {
        // Scripts apart: how one script sorts against another depends on
        // the user's locale (NameOrderIsTheLocaleComparisonOfFullNames).
        {"name: Cyrillic, case ignored",
         Tag::Name,
         {{.First = "1", .Last = "Борисов"},
          {.First = "2", .Last = "анна"},
          {.First = "3", .Last = "Яковлев"},
          {.First = "4", .Last = "БОРИС"},
          {.First = "5", .Last = "ангелина"}},
         {"5", "2", "4", "1", "3"},
         {}},
        {"name: Greek, case ignored",
         Tag::Name,
         {{.First = "1", .Last = "Ωμέγα"}, {.First = "2", .Last = "άλφα"}, {.First = "3", .Last = "Βήτα"}},
         {"2", "3", "1"},
         {}},
        {"name: Latin, case ignored",
         Tag::Name,
         {{.First = "1", .Last = "zeta"}, {.First = "2", .Last = "Alpha"}, {.First = "3", .Last = "beta"}},
         {"2", "3", "1"},
         {}},
        {"marks: phone, then disk, then deleted, each by name",
         Tag::Marks,
         {{.First = "deleted-a", .Last = "A", .Deleted = true},
          {.First = "disk-b", .Last = "B", .Storage = 1},
          {.First = "phone-c", .Last = "C"},
          {.First = "disk-a", .Last = "A", .Storage = 1},
          {.First = "phone-d", .Last = "D"},
          {.First = "deleted-disk", .Last = "A", .Storage = 1, .Deleted = true}},
         {"phone-c", "phone-d", "disk-a", "disk-b", "deleted-a", "deleted-disk"},
         {}},
        {"picture first, each group by name",
         Tag::Picture,
         {{.First = "b", .Last = "Ж"},
          {.First = "a", .Last = "Я", .Picture = QSize(4, 4)},
          {.First = "c", .Last = "Б"},
          {.First = "d", .Last = "Д", .Picture = QSize(4, 4)}},
         {"d", "a", "c", "b"},
         {}},
        {"birthday, none first",
         Tag::Birthday,
         {{.First = "1990", .Birthday = "1990-05-01"},
          {.First = "none"},
          {.First = "1975", .Birthday = "1975-12-31"},
          {.First = "1990b", .Birthday = "1990-05-01"}},
         {"none", "1975", "1990", "1990b"},
         {"1990", "1990b", "1975", "none"}},
        {"address: general, home and business joined",
         Tag::Address,
         {{.First = "home-b", .Fields = {{City, Home, "Bonn"}}},
          {.First = "general-c", .Fields = {{City, General, "Celle"}, {City, Business, "Aachen"}}},
          {.First = "none"},
          {.First = "general-a", .Fields = {{City, General, "Aue"}}},
          {.First = "z", .Fields = {{City, Business, "Zürich"}}}},
         {"none", "general-a", "home-b", "general-c", "z"},
         {}},
        {"occupation: company, then name",
         Tag::Occupation,
         {{.First = "x", .Last = "Zorn", .Company = "acme"},
          {.First = "y", .Last = "Abel", .Company = "Acme"},
          {.First = "z", .Last = "Abel", .Company = "Zeiß"},
          {.First = "w", .Last = "Abel"}},
         {"w", "y", "x", "z"},
         {}},
        {"mobile: by the mobiles alone, never the pagers",
         Tag::Mobile,
         {{.First = "a", .Fields = {{Mobile, General, "300"}, {Pager, General, "100"}}},
          {.First = "b", .Fields = {{Mobile, Home, "200"}}},
          {.First = "c", .Fields = {{Pager, General, "999"}}},
          {.First = "d", .Fields = {{Mobile, General, "200"}, {Mobile, General, "100"}}}},
         {"c", "b", "d", "a"},
         {}},
        {"e-mail: the values as lines of one text",
         Tag::Email,
         {{.First = "a", .Fields = {{Email, General, "b@x"}, {Email, Home, "a@x"}}},
          {.First = "b", .Fields = {{Email, General, "A@x"}}},
          {.First = "c", .Fields = {{Email, Business, "é@x"}}}},
         {"b", "a", "c"},
         {}},
        {"web call",
         Tag::WebCall,
         {{.First = "a", .Fields = {{WebCall, General, "sip:b"}}},
          {.First = "b", .Fields = {{WebCall, General, "sip:a"}}},
          {.First = "c", .Fields = {{Telephone, General, "0"}}}},
         {"c", "b", "a"},
         {}},
    };
    for (const SortCase &c : cases) {
        SCOPED_TRACE(c.title);
        // The book is declared before the model because the model keeps its address: FillGrid
        // takes no argument and reads the contacts from there. Locals are destroyed in reverse
        // order, so the book outlives the model.
        TSymbianPhonebook book;
        AddContacts(book, c.contacts);
        TPhonebookGridModel model;
        model.SetPhonebook(&book);
        model.FillGrid();
        model.sort(ColumnIndexOfTag(c.tag), Qt::AscendingOrder);
        EXPECT_EQ(ShownFirstNames(model), Names(c.ascending));
        model.sort(ColumnIndexOfTag(c.tag), Qt::DescendingOrder);
        QStringList descending = Names(c.descending);
        // An empty list stands for "the mirror image of ascending", not for "no rows expected".
        if (c.descending.empty()) {
            descending = Names(c.ascending);
            std::reverse(descending.begin(), descending.end());
        }
        EXPECT_EQ(ShownFirstNames(model), descending);
        // The header needs to know what the rows are sorted by, so the model must report the
        // latest column and direction.
        EXPECT_EQ(model.SortColumn(), ColumnIndexOfTag(c.tag));
        EXPECT_EQ(model.SortOrder(), Qt::DescendingOrder);
    }
}

// Compares neighbouring rows with the same locale comparison instead of listing a fixed order,
// because the order of mixed scripts, accents and apostrophes differs between locales.
TEST(PhonebookGridModel, NameOrderIsTheLocaleComparisonOfFullNames)
{
    const char *lastNames[] = {"Éclair", "eclair", "Ärger", "zebra", "Яков", "ёж", "Еремей", "ίσως", "Ίκαρος",
                               "Ωρίων", "12", "ωμέγα", "Zoë", "d'Arc", "de Gaulle", "Dean"};
    TSymbianPhonebook book;
    for (const char *last : lastNames)
        AddContact(book, {.First = "x", .Last = last});
    TPhonebookGridModel model;
    model.SetPhonebook(&book);
    model.FillGrid();
    model.sort(ColumnIndexOfTag(Tag::Name));
    // Starts at 1 because each step looks back one row; 16 names give 15 pairs. If no neighbour is
    // out of order, the whole list is in order.
    for (int row = 1; row < model.rowCount(); ++row) {
        const QString before = model.RowAt(row - 1)->Entry->GetFullName();
        const QString after = model.RowAt(row)->Entry->GetFullName();
        // Zero is accepted as well, since a locale may treat two different spellings as equal.
        EXPECT_LE(WideCompareText(before, after), 0) << before.toStdString() << " / " << after.toStdString();
    }
}

// One filter and the contacts it lets through. The order of the names does not matter here,
// because the test sorts them before comparing.
struct FilterCase
{
    const char *title;
    TPhonebookFilter filter;
    std::vector<const char *> shown;
};

// Puts one filled and sorted model through all the filters in turn, so a filter also has to bring
// back rows that the one before it had hidden.
TEST(PhonebookGridModel, FilterRows)
{
    // Phone/disk, caller groups, deleted or not.
    const std::vector<TContact> contacts = {
        {.First = "phone-g1", .Groups = {1}},
        {.First = "phone-deleted", .Deleted = true},
        {.First = "disk-g2", .Storage = 1, .Groups = {2}},
        {.First = "disk-g12-deleted", .Storage = 1, .Deleted = true, .Groups = {1, 2}},
        {.First = "phone"},
    };
    using L = TLocationFilter;
    // The deleted-items view overrides the other settings: asked for group 2 on the phone as well,
    // it still shows "phone-deleted", which has no group, and "disk-g12-deleted", which is on
    // disk. Elsewhere the conditions add up: "group 2 on disk" leaves out "disk-g12-deleted"
    // because deleted contacts were not asked for. Assorted means in no group at all, which leaves
    // "phone", and "phone-deleted" once deleted ones are allowed.
    const FilterCase cases[] = {
        {"everything but deleted", {}, {"phone-g1", "disk-g2", "phone"}},
        {"everything", {.ShowDeleted = true},
         {"phone-g1", "phone-deleted", "disk-g2", "disk-g12-deleted", "phone"}},
        {"deleted items", {.DeletedView = true}, {"phone-deleted", "disk-g12-deleted"}},
        {"deleted items whatever the location and group",
         {.DeletedView = true, .AssortedView = true, .GroupFilter = 2, .Location = L::PhoneContactsOnly},
         {"phone-deleted", "disk-g12-deleted"}},
        {"assorted", {.AssortedView = true}, {"phone"}},
        {"assorted with deleted", {.AssortedView = true, .ShowDeleted = true}, {"phone-deleted", "phone"}},
        {"group 1", {.GroupFilter = 1}, {"phone-g1"}},
        {"group 1 with deleted", {.GroupFilter = 1, .ShowDeleted = true}, {"phone-g1", "disk-g12-deleted"}},
        {"group 2 on disk", {.GroupFilter = 2, .Location = L::DiskContactsOnly}, {"disk-g2"}},
        {"phone only", {.Location = L::PhoneContactsOnly}, {"phone-g1", "phone"}},
        {"disk only with deleted", {.ShowDeleted = true, .Location = L::DiskContactsOnly},
         {"disk-g2", "disk-g12-deleted"}},
        {"an unknown group", {.GroupFilter = 7, .ShowDeleted = true}, {}},
    };
    TSymbianPhonebook book;
    AddContacts(book, contacts);
    TPhonebookGridModel model;
    model.SetPhonebook(&book);
    model.FillGrid();
    // Sorted by name first: filtering keeps the order.
    model.sort(ColumnIndexOfTag(Tag::Name), Qt::DescendingOrder);
    for (const FilterCase &c : cases) {
        SCOPED_TRACE(c.title);
        model.SetFilter(c.filter);
        // Works from all the rows and not from those now visible: "group 2 on disk" leaves one
        // row, and the next case must show two.
        model.FilterRows();
        // The comparison is turned round (greater than zero) to match the descending name sort
        // made before the loop.
        QStringList expected = Names(c.shown);
        // Their full names are their first names.
        std::sort(expected.begin(), expected.end(),
                  [](const QString &a, const QString &b) { return WideCompareText(a, b) > 0; });
        EXPECT_EQ(ShownFirstNames(model), expected);
        // Holds the visible rows against RowPassesFilter too, so that the free function and the
        // model's own filtering cannot drift apart.
        for (int row = 0; row < model.rowCount(); ++row)
            EXPECT_TRUE(RowPassesFilter(*model.RowAt(row), c.filter));
    }
}

// The deleted contact shows as well: a fill alone hides nothing under the default filter, which
// takes effect when the filter is applied.
TEST(PhonebookGridModel, FillGridShowsEveryContactInThePhonebooksOrder)
{
    TSymbianPhonebook book;
    AddContacts(book, {{.First = "b", .Deleted = true, .Picture = QSize(10, 10)},
                       {.First = "a", .Fields = {{Mobile, General, "1"}, {Mobile, General, "2"}, {Pager, Home, "3"}}},
                       {.First = "c", .Company = "Acme", .JobTitle = "Boss"}});
    TPhonebookGridModel model;
    model.SetPhonebook(&book);
    model.FillGrid();
    EXPECT_EQ(ShownFirstNames(model), Texts({"b", "a", "c"}));
    EXPECT_EQ(model.TotalRowCount(), 3);
    EXPECT_FALSE(model.RowAt(0)->GreyPicture.isNull());
    EXPECT_TRUE(model.RowAt(1)->GreyPicture.isNull());
    // The tallest cell decides: the mobile column stacks two mobiles and a pager, so the row has
    // three lines.
    EXPECT_EQ(model.RowAt(1)->LineCount, 3);
    EXPECT_EQ(model.RowAt(1)->Height, 60);
    EXPECT_EQ(model.RowAt(2)->LineCount, 2);
    const int mobile = ColumnIndexOfTag(Tag::Mobile);
    // Pagers are shown in this column after the mobiles, although sorting by it ignores them.
    EXPECT_EQ(model.index(1, mobile).data().toString(), QStringLiteral("1\n2\n3"));
    EXPECT_EQ(model.index(2, ColumnIndexOfTag(Tag::Occupation)).data().toString(), QStringLiteral("Acme\nBoss"));
    // Entry numbers count from one, so row 1 shows "2".
    EXPECT_EQ(model.index(1, ColumnIndexOfTag(Tag::EntryNumber)).data().toString(), QStringLiteral("2"));
    // The role hands out the address of the model's own row, not a copy, so a cell painter sees
    // what RowAt gives.
    EXPECT_EQ(model.index(1, ColumnIndexOfTag(Tag::Name)).data(TPhonebookGridModel::RowRole)
                  .value<const TPhonebookRow *>(),
              model.RowAt(1));
    EXPECT_EQ(model.headerData(ColumnIndexOfTag(Tag::Mobile), Qt::Horizontal).toString(), QStringLiteral("Mobile"));

    // Taller lines and a font make every row anew.
    model.SetRowMetrics(40, 50, 70);
    // Three lines at the new line height of 40 make 120; at the metrics before, the same three
    // lines made 60. No new fill is needed for this.
    EXPECT_EQ(model.RowAt(1)->Height, 120);
    EXPECT_EQ(model.RowAt(0)->Height, 52);
}

// LinesRole gives the cell as separate lines: the full name, the labelled nickname, and the
// ringing tone cut down from its path to the file name.
TEST(PhonebookGridModel, NameCellShowsNicknameAndRingingTone)
{
    TSymbianPhonebook book;
    AddContact(book, {.First = "Anna", .Last = "Berg", .Ringtone = "C:\\Sounds\\tone.mp3", .Nickname = "Annie"});
    TPhonebookGridModel model;
    model.SetPhonebook(&book);
    model.FillGrid();
    EXPECT_EQ(model.index(0, ColumnIndexOfTag(Tag::Name)).data(TPhonebookGridModel::LinesRole).toStringList(),
              Texts({"Berg Anna", "Nickname: Annie", "tone.mp3"}));
}

// A selection model follows its contacts through the model's change signals, so sorting and
// filtering must announce where each row went. The selected contact and the focused one differ
// here on purpose, to check that both are carried along.
TEST(PhonebookGridModel, SortAndFilterKeepTheSelectionOnItsContacts)
{
    TSymbianPhonebook book;
    AddContacts(book,
                {{.First = "c", .Last = "C"}, {.First = "a", .Last = "A", .Storage = 1}, {.First = "b", .Last = "B"}});
    TPhonebookGridModel model;
    model.SetPhonebook(&book);
    model.FillGrid();
    QItemSelectionModel selection(&model);
    const int name = ColumnIndexOfTag(Tag::Name);
    selection.select(model.index(1, name), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // NoUpdate moves the focus to "b" and leaves the selection on "a"; another flag could change
    // the selection along with it.
    selection.setCurrentIndex(model.index(2, name), QItemSelectionModel::NoUpdate);

    // The order goes from c, a, b to a, b, c: the selected row moves from 1 to 0 and the focused
    // one from 2 to 1.
    model.sort(name);
    ASSERT_EQ(selection.selectedRows().size(), 1);
    EXPECT_EQ(model.RowAt(selection.selectedRows()[0].row())->Entry->GetFirstName(), QStringLiteral("a"));
    EXPECT_EQ(model.RowAt(selection.currentIndex().row())->Entry->GetFirstName(), QStringLiteral("b"));
    EXPECT_EQ(selection.currentIndex().column(), name);

    model.SetFilter({.Location = TLocationFilter::PhoneContactsOnly});
    model.ApplyFilter();
    // "a" is on disk, so the filter hides it and its selection goes with it. The focus stays on
    // "b", now row 0.
    EXPECT_TRUE(selection.selectedRows().isEmpty());
    EXPECT_EQ(ShownFirstNames(model), Texts({"b", "c"}));
    EXPECT_EQ(model.RowAt(selection.currentIndex().row())->Entry->GetFirstName(), QStringLiteral("b"));
    // The entry number counts every row in the current order, hidden ones
    // too.
    EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("2"));
}

TEST(PhonebookGridModel, RemovedContactLosesItsRow)
{
    TSymbianPhonebook book;
    AddContacts(book, {{.First = "a"}, {.First = "b"}, {.First = "c"}, {.First = "d", .Storage = 1}});
    TPhonebookGridModel model;
    model.SetPhonebook(&book);
    // The book reports a removal through this callback, and RemoveEntryRows drops the row while
    // the entry can still be looked up by its pointer.
    book.OnDelete = [&model](TSymbianPhonebook *, TSymbianPhonebookEntry *entry) { model.RemoveEntryRows(entry); };
    model.FillGrid();
    model.SetFilter({.Location = TLocationFilter::PhoneContactsOnly});
    model.FilterRows();
    // A persistent index shows whether the removal is announced properly: taking out "b" above it
    // must move it from row 2 to row 1.
    const QPersistentModelIndex c = model.index(2, 3);

    book.RemoveEntry(book.GetEntry(1));
    EXPECT_EQ(ShownFirstNames(model), Texts({"a", "c"}));
    EXPECT_EQ(c.row(), 1);
    EXPECT_EQ(model.index(1, 0).data().toString(), QStringLiteral("2"));
    // A hidden row goes as well.
    book.RemoveEntry(book.GetEntry(2));
    // After "b" is gone the book holds a, c, d, so entry 2 was "d", hidden by the phone-only
    // filter. The total drops to 2 while the visible count was 2 already.
    EXPECT_EQ(model.TotalRowCount(), 2);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.RowOfEntry(nullptr), nullptr);
}

TEST(PhonebookGridModel, ChangedContactIsMeasuredAndSortedAnew)
{
    TSymbianPhonebook book;
    AddContacts(book, {{.First = "a", .Last = "Alpha"}, {.First = "b", .Last = "Beta"}});
    TPhonebookGridModel model;
    model.SetPhonebook(&book);
    model.FillGrid();
    model.sort(ColumnIndexOfTag(Tag::Name));
    TSymbianPhonebookEntry *alpha = book.GetEntry(0);
    // Each setter below reports through this callback, so the row is brought up to date without
    // the test telling the model.
    alpha->OnChange = [&model](TSymbianPhonebookEntry *entry) { model.EntryChanged(entry); };

    alpha->SetLastName(QStringLiteral("Omega"));
    alpha->Fields().AddNewField(-1, QString(), QStringLiteral("1"), 0, Fax, General, false, 0);
    alpha->Fields().AddNewField(-1, QString(), QStringLiteral("2"), 0, Fax, Home, false, 0);
    // Two fax numbers make two lines. The measuring is done by EntryChanged itself, before any new
    // sort.
    EXPECT_EQ(model.RowOfEntry(alpha)->LineCount, 2);
    // The new order is asked for separately: with Alpha renamed to Omega, Beta now comes first.
    model.Resort();
    EXPECT_EQ(ShownFirstNames(model), Texts({"b", "a"}));

    book.MarkDeleted(alpha);
    // The default filter leaves out deleted contacts, so marking one and applying the filter again
    // hides it.
    model.ApplyFilter();
    EXPECT_EQ(ShownFirstNames(model), Texts({"b"}));
}

TEST(PhonebookGridModel, NewContactGetsOneRowShownLastUntilTheNextSort)
{
    TSymbianPhonebook book;
    AddContacts(book,
                {{.First = "a", .Last = "Alpha", .Groups = {1}}, {.First = "c", .Last = "Gamma", .Groups = {1}}});
    TPhonebookGridModel model;
    model.SetPhonebook(&book);
    model.FillGrid();
    model.SetFilter({.GroupFilter = 1});
    model.ApplyFilter();
    // Watches Gamma while a row is put in above it: row 1 now, row 2 once Beta is sorted in
    // between.
    const QPersistentModelIndex gamma = model.index(1, 2);

    // Outside the group the filter shows, yet shown: the user has just made it.
    TSymbianPhonebookEntry *beta = AddContact(book, {.First = "b", .Last = "Beta"});
    // The row goes to the end, past both the sort order and the filter, and the returned pointer
    // is the row the caller can focus or edit.
    TPhonebookRow *row = model.AddEntryRow(beta);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Entry, beta);
    EXPECT_EQ(ShownFirstNames(model), Texts({"a", "c", "b"}));
    EXPECT_EQ(model.TotalRowCount(), 3);
    EXPECT_EQ(model.VisibleRowOf(row), 2);
    // Adding the same contact again gives back the row it has, so the counts stay at 3; a null
    // contact gives null and no row.
    EXPECT_EQ(model.AddEntryRow(beta), row) << "a contact has one row";
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.AddEntryRow(nullptr), nullptr);

    // Resort puts the rows in order but does not filter, so "b" moves between its neighbours and
    // still shows. It disappears when ApplyFilter checks its group.
    model.Resort();
    EXPECT_EQ(ShownFirstNames(model), Texts({"a", "b", "c"}));
    EXPECT_EQ(gamma.row(), 2);
    model.ApplyFilter();
    EXPECT_EQ(ShownFirstNames(model), Texts({"a", "c"}));
}

// The name format decides the text that names are sorted by, so changing it must also move the
// rows, with no call to sort in between.
TEST(PhonebookGridModel, NameFormatOfTheSelectedContacts)
{
    TSymbianPhonebook book;
    AddContacts(book, {{.First = "Zoe", .Last = "Adams"}, {.First = "Adam", .Last = "Young"}});
    TPhonebookGridModel model;
    model.SetPhonebook(&book);
    model.FillGrid();
    model.sort(ColumnIndexOfTag(Tag::Name));
    EXPECT_EQ(ShownFirstNames(model), Texts({"Zoe", "Adam"}));

    // The same row pointers are used again after each format change, so re-sorting may reorder the
    // rows but must not replace them.
    const QList<const TPhonebookRow *> rows = model.VisibleRows();
    model.SetSelectedNameFormat(rows, QStringLiteral("%Last"));
    // A format that names just one part is completed with the missing ones, so no part of the name
    // is lost.
    EXPECT_EQ(GetSelectedNameFormat(rows), QStringLiteral("%Last %First %Middle"));
    model.SetSelectedNameFormat(rows, QStringLiteral("%First %Middle %Last"));
    EXPECT_EQ(GetSelectedNameFormat(rows), QStringLiteral("%First %Middle %Last"));
    // The names now read "Adam Young" and "Zoe Adams", which swaps the two rows; with the last
    // name first it was Adams before Young.
    EXPECT_EQ(ShownFirstNames(model), Texts({"Adam", "Zoe"}));
}

TEST(PhonebookGridModel, InitialLetterTabsAndJumps)
{
    TSymbianPhonebook book;
    AddContacts(book, {{.First = "upper-b", .Last = "Berg"},
                       {.First = "lower-a", .Last = "adams"},
                       {.First = "lower-b", .Last = "bauer"},
                       {.First = "hidden-c", .Last = "Cole", .Storage = 1}});
    TPhonebookGridModel model;
    model.SetPhonebook(&book);
    model.FillGrid();
    model.SetFilter({.Location = TLocationFilter::PhoneContactsOnly});
    model.FilterRows();

    // Upper and lower case share one key, and Cole adds none because the filter hides it.
    EXPECT_EQ(model.BookmarkKeys(), Texts({"Aa", "Bb"}));
    const QList<TBookmarkTab> tabs = BookmarkTabs(model.BookmarkKeys());
    // Two letters give three tabs: the first has no caption and the tag 0, so it stands for no
    // letter.
    ASSERT_EQ(tabs.size(), 3);
    EXPECT_EQ(tabs[0].Caption, QString());
    EXPECT_EQ(tabs[0].Tag, 0);
    EXPECT_EQ(tabs[1].Caption, QStringLiteral("Aa"));
    EXPECT_EQ(tabs[2].Caption, QStringLiteral("Bb"));
    // FindInitial answers with a negative number when no visible row fits; an empty name stands
    // for that here, since RowAt needs a real row.
    const auto firstOf = [&model](char32_t character) {
        const int row = model.FindInitial(character);
        return row < 0 ? QString() : model.RowAt(row)->Entry->GetFirstName();
    };
    // Each tab jumps by its tag.
    EXPECT_EQ(firstOf(char32_t(tabs[1].Tag)), QStringLiteral("lower-a"));
    // The jump goes to the first match in the current order. Unsorted that is Berg in row 0; after
    // the sort by name bauer stands before Berg, and the same letter finds "lower-b".
    EXPECT_EQ(firstOf(char32_t(tabs[2].Tag)), QStringLiteral("upper-b"));
    EXPECT_EQ(firstOf(U'C'), QString());
    model.sort(ColumnIndexOfTag(Tag::Name));
    EXPECT_EQ(firstOf(U'b'), QStringLiteral("lower-b"));
}

TEST(PhonebookGridModel, IncrementalSearchFindsCyrillicInTheOtherCase)
{
    TSymbianPhonebook book;
    AddContacts(book, {{.First = "Пётр", .Last = "Иванов"},
                       {.First = "Ирина", .Last = "Смирнова"},
                       {.First = "hidden", .Last = "Смирнов", .Storage = 1},
                       {.First = "Анна", .Last = "Смирнова"}});
    TPhonebookGridModel model;
    model.SetPhonebook(&book);
    model.FillGrid();
    model.SetFilter({.Location = TLocationFilter::PhoneContactsOnly});
    model.FilterRows();
    // The search begins with the start row itself: from row 2 the letters find Анна in that very
    // row, not Ирина in row 1. The hidden contact matches too but is passed over.
    const auto found = [&model](const char *typed, int start) {
        const int row = model.FindIncrementalMatch(S(typed), start);
        return row < 0 ? QString() : model.RowAt(row)->Entry->GetFirstName();
    };
    EXPECT_EQ(found("иВ", 0), S("Пётр"));
    EXPECT_EQ(found("сМ", 0), S("Ирина"));
    EXPECT_EQ(found("СМ", 2), S("Анна"));
    // From the last row on round to the first.
    EXPECT_EQ(found("ив", 2), S("Пётр"));
    EXPECT_EQ(found("ЯК", 0), QString());
}

// A book whose sort keys repeat (equal names keep the phonebook's order),
// with contacts on disk and some marked deleted.
void AddSliceFillContacts(TSymbianPhonebook &book)
{
    // Seven last names go round over 23 contacts, some differing in case alone, so the sort has
    // many close neighbours to keep apart.
    const char *lasts[] = {"Olsen", "berg", "Åkerman", "Berg", "Zorn", "olsen", "Ek"};
    for (int i = 0; i < 23; ++i) {
        const QByteArray first = QByteArray::number(i);
        // The remainder runs 0, 2, 4, 1, 3 and starts again, so 23 contacts share five numbers and
        // sorting by mobile depends heavily on how ties are settled.
        const QByteArray mobile = QByteArray::number((i * 7) % 5);
        // The contact is built from pointers into the two byte arrays, which therefore have to
        // stay alive until AddContact has run.
        TContact contact{.First = first.constData(),
                         .Last = lasts[i % 7],
                         .Storage = quint8(i % 3 == 0 ? 1 : 0),
                         .Deleted = i % 8 == 5,
                         .Fields = {{Mobile, General, mobile.constData()}}};
        AddContact(book, contact);
    }
}

// Fills one model at once and another in slices from the same book, then compares the two; the
// whole fill serves as the expected result at every step.
TEST(PhonebookGridModel, FillInSlicesEndsAsAWholeFillAndIsSortedAtEveryStep)
{
    struct SliceCase
    {
        const char *title;
        int tag;
        Qt::SortOrder order;
        TPhonebookFilter filter;
        int slice;
    };
    const SliceCase cases[] = {
        {"name ascending, one row per slice", Tag::Name, Qt::AscendingOrder, {}, 1},
        {"name descending, odd slices", Tag::Name, Qt::DescendingOrder, {}, 4},
        {"mobile, many equal keys", Tag::Mobile, Qt::AscendingOrder, {}, 3},
        {"marks, deleted shown", Tag::Marks, Qt::AscendingOrder, {.ShowDeleted = true}, 5},
        {"disk contacts only", Tag::Name, Qt::AscendingOrder, {.Location = TLocationFilter::DiskContactsOnly}, 2},
        {"deleted-items view", Tag::Name, Qt::AscendingOrder, {.DeletedView = true}, 6},
        {"one slice for the book", Tag::Name, Qt::AscendingOrder, {}, 1000},
    };
    TSymbianPhonebook book;
    AddSliceFillContacts(book);
    for (const SliceCase &c : cases) {
        SCOPED_TRACE(c.title);
        TPhonebookGridModel whole;
        whole.SetPhonebook(&book);
        whole.FillGrid();
        whole.SetFilter(c.filter);
        whole.sort(ColumnIndexOfTag(c.tag), c.order);
        whole.ApplyFilter();
        const QStringList expected = ShownFirstNames(whole);

        TPhonebookGridModel sliced;
        sliced.SetPhonebook(&book);
        sliced.SetFilter(c.filter);
        // Filter and sort are set before the fill begins, so that each slice can be put straight
        // into its place among the rows already shown.
        sliced.sort(ColumnIndexOfTag(c.tag), c.order);
        sliced.BeginFill();
        EXPECT_TRUE(sliced.Filling());
        EXPECT_EQ(sliced.rowCount(), 0);
        int slices = 0;
        bool done = false;
        // The bound lets the loop end even if the fill never reports that it is done; at one
        // contact per slice 23 steps are enough, and 24 are allowed.
        while (!done && slices < book.Count() + 1) {
            const int before = sliced.TotalRowCount();
            done = sliced.FillSlice(c.slice);
            ++slices;
            // Counted over all rows, hidden ones included, since a slice may consist of contacts
            // the filter does not show.
            EXPECT_LE(sliced.TotalRowCount() - before, c.slice);
            EXPECT_EQ(sliced.Filling(), !done);
            // The rows so far stand as the whole fill orders them.
            QStringList made;
            // Picks from the final order the names that are in so far. If the end result is 4, 9,
            // 2, 7 and just 7 and 9 have rows, they must stand as 9, 7.
            for (const QString &name : expected) {
                if (made.size() < sliced.rowCount() && ShownFirstNames(sliced).contains(name))
                    made << name;
            }
            EXPECT_EQ(ShownFirstNames(sliced), made);
        }
        EXPECT_TRUE(done);
        // Rounds up: 23 contacts in slices of 4 take (23 + 3) / 4 = 6 steps. The slice that adds
        // the last contact must itself report the end, without an empty step after it.
        EXPECT_EQ(slices, (book.Count() + c.slice - 1) / c.slice);
        EXPECT_EQ(ShownFirstNames(sliced), expected);
        EXPECT_EQ(sliced.TotalRowCount(), book.Count());
        EXPECT_EQ(sliced.BookmarkKeys(), whole.BookmarkKeys());
        for (int row = 0; row < sliced.rowCount(); ++row) {
            // Entry numbers count hidden rows too, so equal numbers show that the hidden rows also
            // stand in the same places.
            EXPECT_EQ(sliced.index(row, 0).data().toString(), whole.index(row, 0).data().toString());
            EXPECT_EQ(sliced.RowAt(row)->Height, whole.RowAt(row)->Height);
        }
    }
}

// Sorts, removes, renames and adds while 15 of the 23 contacts still wait for their rows, and
// checks that finishing the fill neither loses nor undoes any of it.
TEST(PhonebookGridModel, ChangesBetweenSlicesHoldOnceTheFillEnds)
{
    TSymbianPhonebook book;
    AddSliceFillContacts(book);
    TPhonebookGridModel model;
    model.SetPhonebook(&book);
    model.sort(ColumnIndexOfTag(Tag::Name));
    model.BeginFill();
    ASSERT_FALSE(model.FillSlice(8));

    // The user picks a row and sorts by another column meanwhile.
    QItemSelectionModel selection(&model);
    // Entry 2 came in with the first slice of eight and is neither on disk nor deleted, so it has
    // a visible row to pick.
    const int picked = model.VisibleRowOfEntry(book.GetEntry(2));
    ASSERT_GE(picked, 0);
    selection.select(model.index(picked, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection.setCurrentIndex(model.index(picked, 0), QItemSelectionModel::NoUpdate);
    model.sort(ColumnIndexOfTag(Tag::Mobile), Qt::DescendingOrder);
    // A contact still waiting is taken out of the phonebook, one that has
    // its row is renamed (its keys made anew by the next slice), a new one
    // is added.
    TSymbianPhonebookEntry *gone = book.GetEntry(15);
    // Takes the contact from the model's waiting list but leaves it in the book, which is why the
    // counts below subtract one and why finishing must not read the book afresh.
    model.RemoveEntryRows(gone);
    book.GetEntry(1)->SetLastName(S("Aaberg"));
    model.EntryChanged(book.GetEntry(1));
    TSymbianPhonebookEntry *added = AddContact(book, {.First = "new", .Last = "Nilsson"});
    model.AddEntryRow(added);

    // The book now has 24 contacts; less the 8 that have rows and the one removed, 15 wait. The
    // new contact is among them: during a fill it queues with the rest.
    EXPECT_EQ(model.PendingRowCount(), book.Count() - 8 - 1);
    // Brings in all the waiting contacts in one go, as a command that needs the whole grid would.
    model.FinishFill();
    EXPECT_FALSE(model.Filling());
    EXPECT_EQ(model.RowOfEntry(gone), nullptr);
    EXPECT_EQ(model.TotalRowCount(), book.Count() - 1);
    ASSERT_EQ(selection.selectedRows().size(), 1);
    EXPECT_EQ(model.RowAt(selection.selectedRows()[0].row())->Entry, book.GetEntry(2));
    EXPECT_EQ(model.RowAt(selection.currentIndex().row())->Entry, book.GetEntry(2));

    // The rows stand as a whole sort by the new column puts them.
    const QStringList filled = ShownFirstNames(model);
    model.Resort();
    EXPECT_EQ(ShownFirstNames(model), filled);
}

} // namespace
