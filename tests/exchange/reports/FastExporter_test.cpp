/*
 * Tests the cursor base class and the list that owns the cursors, using a small cursor whose data
 * is a table it holds itself, so sorting, filtering, value lookup and links need no real phone. An
 * item is a pointer to a row, and field n is column n of that row. A cursor must be attached
 * before BuildList can give items. A detail lists rows only while its masters stand on an item, so
 * the link tests build the lists first and then move the masters.
 */
#include "exchange/reports/FastExporter.h"

#include "link/core/TraceLog.h"
#include "support/TestText.h"

#include <gtest/gtest.h>

namespace {

using TCursorRow = QVariantList;
using TCursorTable = QList<TCursorRow>;

// A section's data reduced to a table: each item is a row, field n its
// column n; a missing or invalid column is a field the cursor does not serve.
struct TCursorTableData
{
    TCursorTable Rows;
};

// Attaching to any phone (the tests hand a dummy pointer) reads `Data`.
class TTableRowsCursor : public TCustomFastExport
{
public:
    // GetItem hands out pointers into these rows. After a change to them, items listed earlier
    // must not be used until the cursor has been attached and its list built again.
    TCursorTableData Data;
    QStringList Names{QStringLiteral("Id"), QStringLiteral("Key"), QStringLiteral("Text")};
    // Counts the cursors of this class that exist now. The registry test reads it to see that a
    // replaced cursor is really freed.
    inline static int Alive = 0;

    TTableRowsCursor() { ++Alive; }
    ~TTableRowsCursor() override { --Alive; }

    // The index must be below GetCount(). The result is the address of the row itself, not a copy,
    // and GetFieldValue casts it back.
    const void *GetItem(const void *dataObject, int index) const override
    {
        return &static_cast<const TCursorTableData *>(dataObject)->Rows.at(index);
    }
    // Tests the pointer for null and does not follow it, which is why a dummy will do. On null
    // there is no data object and GetCount() gives 0, though Data keeps its rows. The field names
    // are set in either case.
    void AttachPhone(IPhone *phone, int) override
    {
        SetDataObject(phone ? &Data : nullptr);
        SetFieldNames(Names);
    }
    int GetCount() const override { return DataObject() ? int(Data.Rows.size()) : 0; }
    // Every field value read of the data.
    mutable int Reads = 0;

    // Leaves the value as it came when the row has no such column or the field is negative. The
    // read is counted before that check, so asking for an unserved field counts as well.
    void GetFieldValue(const void *item, int field, QVariant &value) const override
    {
        ++Reads;
        const TCursorRow &row = *static_cast<const TCursorRow *>(item);
        if (field >= 0 && field < row.size())
            value = row.at(field);
    }
};

// No object lives at this address, so it must not be dereferenced; it serves only as a pointer
// that is not null.
IPhone *const CursorTestPhone = reinterpret_cast<IPhone *>(0x1000);

// The first column of every listed item, in list order.
QVariantList ListedIds(const TCustomFastExport &cursor)
{
    QVariantList ids;
    // Goes through Items(), which neither moves the cursor nor adds to Reads.
    for (const void *item : cursor.Items())
        ids.append(static_cast<const TCursorRow *>(item)->value(0));
    return ids;
}

// Unlike ListedIds, this uses First, Next and GetCurrentValue, so it tests the position too and
// leaves the cursor past its last item.
QVariantList WalkIds(TCustomFastExport &cursor)
{
    QVariantList ids;
    QVariant id;
    for (cursor.First(); !cursor.IsEof(); cursor.Next()) {
        cursor.GetCurrentValue(0, id);
        ids.append(id);
    }
    return ids;
}

struct TCursorSortCase
{
    const char *Name;
    TCursorTable Rows;
    // A key n of zero or more sorts ascending on field n. A negative key sorts descending on field
    // -n - 1, as zero has no negative of its own: -1 means field 0, -2 field 1 and -3 field 2. A
    // later key decides only where the earlier ones find no difference.
    QList<int> Keys;
    QVariantList Expected;
};

class FastExporterSort : public testing::TestWithParam<TCursorSortCase>
{};

// The cursor is attached before building, as it has no items otherwise. ListedIds does not move
// it, so the index checked last is the one BuildList left.
TEST_P(FastExporterSort, ListsTheItemsInKeyOrder)
{
    TFastExportersList list;
    auto &cursor = list.RegisterFastExporter<TTableRowsCursor>(TSectionDataKind::EventLog);
    cursor.Data.Rows = GetParam().Rows;
    cursor.SetMobile(CursorTestPhone);
    cursor.BuildList(GetParam().Keys);
    EXPECT_EQ(ListedIds(cursor), GetParam().Expected);
    EXPECT_EQ(cursor.CurrentIndex(), -1) << "building leaves the position to the caller";
}

// An invalid variant stands for an empty value. It sorts before the others in both directions.
const QVariant NoCursorValue;

// Forty rows, long enough to be sorted on values read once an item: field 1
// is empty for every fourth id, else the id modulo 3.
TCursorTable FortyCursorRows()
{
    // Ten ids are multiples of four and stay empty. The other thirty split evenly into remainders
    // 0, 1 and 2, ten each, so the second key has long runs of equals to order.
    TCursorTable rows;
    for (int id = 1; id <= 40; ++id)
        rows.append({id, id % 4 == 0 ? NoCursorValue : QVariant(id % 3)});
    return rows;
}

// In the first case field 1 puts the 10s before the 20s, and -1 orders each pair by id downwards:
// 4, 2, then 3, 1. In EmptyFirstDescending the empty row 2 still leads, followed by 5 and 1.
// CaseByCode has "B", code 66, before "a", code 97. The last case gives the empty ids 40 down to
// 4, then remainders 0, 1 and 2. The case names become part of the test names, so they may hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Keys, FastExporterSort,
    testing::Values(
        // Field 1 ascending, then field 0 descending among equals.
        TCursorSortCase{"AscendingThenDescending",
                        {{1, 20}, {2, 10}, {3, 20}, {4, 10}},
                        {1, -1},
                        {4, 2, 3, 1}},
        // Nobody serves field 7: it decides nothing, the next key does.
        TCursorSortCase{"UnservedFieldLeavesTheNextKey", {{1, 5}, {2, 3}, {3, 4}}, {7, 1}, {2, 3, 1}},
        TCursorSortCase{"EmptyFirstAscending", {{1, 5}, {2, NoCursorValue}, {3, 1}}, {1}, {2, 3, 1}},
        TCursorSortCase{"EmptyFirstDescending", {{1, 5}, {2, NoCursorValue}, {3, 1}}, {-2}, {2, 1, 3}},
        TCursorSortCase{"PrefixFirst", {{1, S("abc")}, {2, S("ab")}}, {1}, {2, 1}},
        TCursorSortCase{"CaseByCode", {{1, S("a")}, {2, S("B")}}, {1}, {2, 1}},
        // Cyrillic texts keep their own order, none collapses to another.
        TCursorSortCase{"Cyrillic", {{1, S("Борис")}, {2, S("Анна")}, {3, S("Вера")}}, {1}, {2, 1, 3}},
        TCursorSortCase{"DatesByValue",
                        {{1, QDateTime(QDate(2024, 5, 1), QTime(8, 0))}, {2, QDateTime(QDate(2023, 12, 31), QTime())}},
                        {-2},
                        {1, 2}},
        TCursorSortCase{"NoKeysKeepTheDataOrder", {{3}, {1}, {2}}, {}, {3, 1, 2}},
        TCursorSortCase{"ALongListEmptiesFirstThenByValueThenIdDescending",
                        FortyCursorRows(),
                        {1, -1},
                        {40, 36, 32, 28, 24, 20, 16, 12, 8,  4,  39, 33, 30, 27, 21, 18, 15, 9,  6,  3,
                         37, 34, 31, 25, 22, 19, 13, 10, 7,  1,  38, 35, 29, 26, 23, 17, 14, 11, 5,  2}}),
    [](const testing::TestParamInfo<TCursorSortCase> &info) { return std::string(info.param.Name); });

// The contacts cursor with its locations and numbers, linked as at start.
struct TContactCursors
{
    // Must stay the first member: members are initialised in the order of declaration, and the
    // references below are made from this list, which owns the cursors.
    TFastExportersList List;
    TTableRowsCursor &Contacts = List.RegisterFastExporter<TTableRowsCursor>(TSectionDataKind::Phonebook);
    TTableRowsCursor &Locations = List.RegisterFastExporter<TTableRowsCursor>(TSectionDataKind::ContactLocations);
    TTableRowsCursor &Numbers = List.RegisterFastExporter<TTableRowsCursor>(TSectionDataKind::ContactNumbers);

    TContactCursors()
    {
        Contacts.Data.Rows = {{1, S("Ann")}, {2, S("Bob")}};
        // contact, location
        Locations.Data.Rows = {{1, 0}, {1, 1}, {2, 0}};
        // contact, location, number
        Numbers.Data.Rows = {{1, 0, S("100")}, {1, 1, S("101")}, {2, 0, S("200")}, {1, 0, S("102")}};
        // The arguments are the master's kind, the master's field and the field of this cursor
        // that must equal it. Both details match the contact id in their column 0. The numbers do
        // not follow the locations here; tests that need that link add it.
        Locations.AddMasterDetail(TSectionDataKind::Phonebook, 0, 0);
        Numbers.AddMasterDetail(TSectionDataKind::Phonebook, 0, 0);
        List.SetMobileAll(CursorTestPhone);
    }
};

QStringList ListedNumbers(const TCustomFastExport &numbers)
{
    // Column 2 is taken straight from the rows and not through GetFieldValue, so listing the
    // numbers leaves Reads unchanged. The indexing test depends on this.
    QStringList texts;
    for (const void *item : numbers.Items())
        texts.append(static_cast<const TCursorRow *>(item)->value(2).toString());
    return texts;
}

// The keys given to BuildList also hold for the lists made later by the master's moves. Key -3
// sorts field 2 descending, which gives 102, 101, 100 for contact 1 and then 200 for contact 2.
TEST(FastExporterLinks, MovingTheMasterListsTheDetailsOfItsItem)
{
    TContactCursors cursors;
    cursors.Contacts.BuildList({});
    cursors.Numbers.BuildList({-3});
    EXPECT_TRUE(cursors.Numbers.Items().isEmpty()) << "the master is not on an item yet";

    cursors.Contacts.First();
    EXPECT_EQ(ListedNumbers(cursors.Numbers), (QStringList{S("102"), S("101"), S("100")}));
    cursors.Contacts.Next();
    EXPECT_EQ(ListedNumbers(cursors.Numbers), QStringList{S("200")});
    cursors.Contacts.Next();
    EXPECT_TRUE(cursors.Numbers.Items().isEmpty()) << "past the last contact";

    // Attached again to changed data, the walk reads the new numbers.
    cursors.Numbers.Data.Rows.append({2, 1, S("201")});
    // The append may have moved the rows in memory, so the lists are renewed before they are read.
    // Numbers.BuildList is not called again, yet 201 comes before 200: the sort keys outlast a new
    // attachment.
    cursors.List.SetMobileAll(CursorTestPhone);
    cursors.Contacts.BuildList({});
    cursors.Contacts.First();
    cursors.Contacts.Next();
    EXPECT_EQ(ListedNumbers(cursors.Numbers), (QStringList{S("201"), S("200")}));
}

// The numbers have two masters here and need both on an item. With contact 1 and location 0, the
// rows of 100 and 102 match both links; 200 has the right location but belongs to contact 2 and
// stays out.
TEST(FastExporterLinks, ADetailWithAMasterAtItsEndListsNothing)
{
    TContactCursors cursors;
    cursors.Numbers.AddMasterDetail(TSectionDataKind::ContactLocations, 1, 1);
    cursors.Contacts.BuildList({});
    cursors.Locations.BuildList({});
    cursors.Contacts.First();
    cursors.Numbers.BuildList({});
    EXPECT_TRUE(cursors.Numbers.Items().isEmpty()) << "the locations cursor was never moved";

    cursors.Locations.First();
    EXPECT_EQ(ListedNumbers(cursors.Numbers), (QStringList{S("100"), S("102")}));
    cursors.Locations.Next();
    EXPECT_EQ(ListedNumbers(cursors.Numbers), QStringList{S("101")});
}

// The constructor linked contact field 0 to number field 0. A second link to the same number field
// replaces that pair, leaving {1, 0} alone, and the contacts still count the numbers as a detail
// once.
TEST(FastExporterLinks, ALinkKeepsOnePairPerDetailField)
{
    TContactCursors cursors;
    cursors.Numbers.AddMasterDetail(TSectionDataKind::Phonebook, 1, 0);
    ASSERT_EQ(cursors.Numbers.Masters().size(), 1);
    EXPECT_EQ(cursors.Numbers.Masters().at(0).Maps, (QList<std::pair<int, int>>{{1, 0}}));
    EXPECT_EQ(cursors.Contacts.Details().count(&cursors.Numbers), 1);
}

// ContactNumbers is the numbers cursor's own kind, and Messages has no cursor in this list. Both
// are refused with the same message.
TEST(FastExporterLinks, ACursorCannotFollowItselfOrAMissingMaster)
{
    TContactCursors cursors;
    for (TSectionDataKind master : {TSectionDataKind::ContactNumbers, TSectionDataKind::Messages}) {
        try {
            cursors.Numbers.AddMasterDetail(master, 0, 0);
            ADD_FAILURE() << "no error";
        } catch (const EFastExportError &error) {
            EXPECT_EQ(error.Message(), S("Can't assign master data to self"));
        }
    }
}

// A link is held at both ends, in Masters() of the detail and Details() of the master. Clearing
// one end alone would leave a master still tied to a cursor that no longer follows it.
TEST(FastExporterLinks, ResettingLeavesEveryMaster)
{
    TContactCursors cursors;
    cursors.Numbers.AddMasterDetail(TSectionDataKind::ContactLocations, 1, 1);
    cursors.Numbers.ResetMasterDetail();
    EXPECT_TRUE(cursors.Numbers.Masters().isEmpty());
    EXPECT_FALSE(cursors.Contacts.Details().contains(&cursors.Numbers));
    EXPECT_FALSE(cursors.Locations.Details().contains(&cursors.Numbers));
}

// The hook sets field 1 alone, so Key gives "shown" although the row holds "Ann", while Id comes
// from the row as 1. Names are matched regardless of case: "key" finds Key and "ID" finds Id. An
// unknown name makes the value invalid and does not leave the 1 of the call before.
TEST(FastExporterValues, TheHookAnswersFirstAndTheCursorFillsWhatItLeaves)
{
    TContactCursors cursors;
    cursors.Contacts.OnGetValue = [](const void *, int field, QVariant &value) {
        if (field == 1)
            value = S("shown");
    };
    cursors.Contacts.BuildList({});
    cursors.Contacts.First();
    QVariant value;
    cursors.Contacts.GetValueByName(S("key"), value);
    EXPECT_EQ(value, QVariant(S("shown")));
    cursors.Contacts.GetValueByName(S("ID"), value);
    EXPECT_EQ(value, QVariant(1));
    cursors.Contacts.GetValueByName(S("Nobody"), value);
    EXPECT_FALSE(value.isValid());
    QStringList names;
    cursors.Contacts.GetFieldNames(names);
    EXPECT_EQ(names, (QStringList{S("Id"), S("Key"), S("Text")}));
}

// Detaches first because the constructor has attached the cursors already. Each turn notes how
// many have a data object at that moment; 1, 2, 3 shows that the callback runs between attachments
// and not just at the end. Detaching gives no turn even when a callback is passed.
TEST(FastExporterLinks, AttachingAllGivesATurnAfterEachCursorThatTookThePhone)
{
    TContactCursors cursors;
    cursors.List.SetMobileAll(nullptr);
    const auto attached = [&cursors] {
        int count = 0;
        for (const TTableRowsCursor *cursor : {&cursors.Contacts, &cursors.Locations, &cursors.Numbers})
            count += cursor->DataObject() ? 1 : 0;
        return count;
    };
    QList<int> turns;
    cursors.List.SetMobileAll(CursorTestPhone, [&] { turns.append(attached()); });
    EXPECT_EQ(turns, (QList<int>{1, 2, 3}));
    turns.clear();
    cursors.List.SetMobileAll(nullptr, [&] { turns.append(attached()); });
    EXPECT_TRUE(turns.isEmpty());
    EXPECT_EQ(attached(), 0);
}

// With the locations as a second master there are two details and one cursor that follows nobody.
// Each turn records which cursors have been read so far, which shows both the order of indexing
// and that the contacts are left alone.
TEST(FastExporterLinks, IndexingTheLinksGivesATurnAfterEachDetailAndTheMovesThenReadNothing)
{
    TContactCursors cursors;
    cursors.Numbers.AddMasterDetail(TSectionDataKind::ContactLocations, 1, 1);
    for (TTableRowsCursor *cursor : {&cursors.Contacts, &cursors.Locations, &cursors.Numbers})
        cursor->BuildList({});
    const auto read = [&cursors] {
        return QList<bool>{cursors.Contacts.Reads > 0, cursors.Locations.Reads > 0, cursors.Numbers.Reads > 0};
    };
    // Cleared after the lists are built, so that the turns show only the reads made by indexing.
    for (TTableRowsCursor *cursor : {&cursors.Contacts, &cursors.Locations, &cursors.Numbers})
        cursor->Reads = 0;
    QList<QList<bool>> turns;
    cursors.List.IndexLinksAll([&] { turns.append(read()); });
    // The contacts follow nobody: only the two details read, each before
    // a turn of its own.
    EXPECT_EQ(turns, (QList<QList<bool>>{{false, true, false}, {false, true, true}}));

    // Indexed already: nothing is read again, and no turn is asked for.
    turns.clear();
    cursors.List.IndexLinksAll([&] { turns.append(read()); });
    EXPECT_TRUE(turns.isEmpty());

    // The numbers follow nobody: read only as a detail, not for a master's
    // current value.
    cursors.Numbers.Reads = 0;
    cursors.Contacts.First();
    cursors.Locations.First();
    EXPECT_EQ(ListedNumbers(cursors.Numbers), (QStringList{S("100"), S("102")}));
    cursors.Locations.Next();
    EXPECT_EQ(ListedNumbers(cursors.Numbers), QStringList{S("101")});
    // Moving to contact 2 gives the locations a new list but no position in it, so they need First
    // before the numbers can be listed.
    cursors.Contacts.Next();
    cursors.Locations.First();
    EXPECT_EQ(ListedNumbers(cursors.Numbers), QStringList{S("200")});
    EXPECT_EQ(cursors.Numbers.Reads, 0);

    // A list built anew reads its data afresh.
    cursors.Numbers.BuildList({});
    // One turn and not two: the numbers lost their index when their list was rebuilt, while the
    // locations kept theirs.
    cursors.List.IndexLinksAll([&] { turns.append(read()); });
    EXPECT_EQ(turns.size(), 1);
}

TEST(FastExporterValues, ANameAskedBeforeTheFieldsChangeFindsItsNewField)
{
    // A cursor attached to another phone may name its fields anew: the
    // names asked before are looked up again.
    TContactCursors cursors;
    cursors.Contacts.BuildList({});
    cursors.Contacts.First();
    QVariant value;
    cursors.Contacts.GetValueByName(S("key"), value);
    EXPECT_EQ(value, QVariant(S("Ann")));
    cursors.Contacts.GetValueByName(S("Name"), value);
    EXPECT_FALSE(value.isValid());
    // The names change without a move or a rebuild. "Name", not found before, is now field 0 and
    // gives 1; "Id" is now field 1 and gives "Ann"; "key" is gone. Both a remembered field and a
    // remembered miss must therefore be dropped.
    cursors.Contacts.SetFieldNames({S("Name"), S("Id")});
    cursors.Contacts.GetValueByName(S("key"), value);
    EXPECT_FALSE(value.isValid());
    cursors.Contacts.GetValueByName(S("Name"), value);
    EXPECT_EQ(value, QVariant(1));
    cursors.Contacts.GetValueByName(S("ID"), value);
    EXPECT_EQ(value, QVariant(S("Ann")));
}

// The filter refuses id 2 and throws for ids 1 and 3. An item whose filter throws stays listed,
// and the two throws leave a single line in the trace.
TEST(FastExporterValues, AFailingFilterKeepsItsItemsAndIsTracedOnce)
{
    TFastExportersList list;
    auto &cursor = list.RegisterFastExporter<TTableRowsCursor>(TSectionDataKind::Messages);
    cursor.Data.Rows = {{1}, {2}, {3}};
    cursor.SetMobile(CursorTestPhone);
    // The logger is shared by the whole program and may hold earlier lines, so only the growth
    // from here on is checked.
    const qsizetype traced = CallLogger.Count();
    cursor.BuildList({}, [](const void *, const void *item) -> bool {
        const int id = static_cast<const TCursorRow *>(item)->value(0).toInt();
        if (id == 2)
            return false;
        throw EFastExportError(QStringLiteral("broken test"));
    });
    EXPECT_EQ(ListedIds(cursor), (QVariantList{1, 3}));
    const QList<QByteArray> lines = CallLogger.Lines();
    ASSERT_EQ(CallLogger.Count() - traced, 1);
    EXPECT_TRUE(lines.last().contains("broken test")) << lines.last().constData();
}

// The contacts stand on an item before the phone is taken away, so their position has to be
// dropped too. The value starts as 5 to show that GetCurrentValue clears it when there is no
// current item. Building without a phone is allowed and gives an empty list.
TEST(FastExporterRegistry, DetachedCursorsAreAtTheirEnd)
{
    TContactCursors cursors;
    cursors.Contacts.BuildList({});
    cursors.Contacts.First();
    ASSERT_FALSE(cursors.Contacts.IsEof());
    cursors.List.SetMobileAll(nullptr);
    for (TCustomFastExport *cursor : {static_cast<TCustomFastExport *>(&cursors.Contacts),
                                      static_cast<TCustomFastExport *>(&cursors.Locations),
                                      static_cast<TCustomFastExport *>(&cursors.Numbers)}) {
        EXPECT_TRUE(cursor->IsEof());
        QVariant value = 5;
        cursor->GetCurrentValue(0, value);
        EXPECT_FALSE(value.isValid());
        cursor->BuildList({0});
        EXPECT_TRUE(cursor->Items().isEmpty());
    }
}

// A successful find becomes the current one. Section 0 finds nothing and leaves it, whereas
// section 13, for which this list has no cursor, clears it. Section 14 maps to no data kind.
TEST(FastExporterRegistry, FindsBySectionAndRemembersTheLastFind)
{
    TContactCursors cursors;
    EXPECT_EQ(cursors.List.FindBySection(3), &cursors.Contacts);
    EXPECT_TRUE(cursors.List.HasCurrent());
    EXPECT_EQ(cursors.List.FindBySection(0), nullptr);
    EXPECT_TRUE(cursors.List.HasCurrent()) << "no data kind leaves the last find";
    EXPECT_EQ(cursors.List.FindBySection(13), nullptr);
    EXPECT_FALSE(cursors.List.HasCurrent());
    EXPECT_EQ(cursors.List.FindBySection(11), &cursors.Numbers);
    EXPECT_EQ(GetSectionDataClass(14), TSectionDataKind::None);
    EXPECT_EQ(GetSectionDataClass(12), TSectionDataKind::ContactAddresses);
}

// After the second Phonebook cursor is registered, the reference first names a freed object and
// must not be used. Two more cursors than before are then alive, the detail and the new one. The
// inner block ends the list, so the last check shows that it frees what it owns.
TEST(FastExporterRegistry, RegisteringAKindAgainFreesTheOlderCursor)
{
    const int before = TTableRowsCursor::Alive;
    {
        TFastExportersList list;
        auto &first = list.RegisterFastExporter<TTableRowsCursor>(TSectionDataKind::Phonebook);
        auto &detail = list.RegisterFastExporter<TTableRowsCursor>(TSectionDataKind::ContactNotes);
        detail.AddMasterDetail(TSectionDataKind::Phonebook, 0, 0);
        // This find makes the first cursor the current one, which gives the HasCurrent check below
        // something to lose.
        EXPECT_EQ(list.FindByClass(TSectionDataKind::Phonebook), &first);
        auto &second = list.RegisterFastExporter<TTableRowsCursor>(TSectionDataKind::Phonebook);
        EXPECT_EQ(TTableRowsCursor::Alive, before + 2);
        EXPECT_EQ(list.Count(), 2);
        EXPECT_FALSE(list.HasCurrent()) << "the freed cursor is no longer the current one";
        EXPECT_EQ(list.FindByClass(TSectionDataKind::Phonebook), &second);
        EXPECT_TRUE(detail.Masters().isEmpty()) << "the detail no longer follows a freed master";
    }
    EXPECT_EQ(TTableRowsCursor::Alive, before);
}

// Key 0 sorts 2, 3, 1 into 1, 2, 3. The walk ends one past the last item, and Prev steps from
// there onto the last item, 3, without skipping it.
TEST(FastExporterRegistry, MovingBackAndForthWalksTheSortedList)
{
    TFastExportersList list;
    auto &cursor = list.RegisterFastExporter<TTableRowsCursor>(TSectionDataKind::Profiles);
    cursor.Data.Rows = {{2}, {3}, {1}};
    cursor.SetMobile(CursorTestPhone);
    cursor.BuildList({0});
    EXPECT_EQ(WalkIds(cursor), (QVariantList{1, 2, 3}));
    cursor.Prev();
    QVariant value;
    cursor.GetCurrentValue(0, value);
    EXPECT_EQ(value, QVariant(3));
}

} // namespace
