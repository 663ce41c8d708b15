/*
 * Exercises a list of 32-bit integers: reading and writing its comma text, the change
 * notification, index errors and assignment. A counting subclass records how often OnChange fires,
 * so the tests can tell a real change from a call that left the list as it was.
 */
#include "link/core/IntegerList.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

QList<qint32> ValuesOf(const TIntegerList &list)
{
    return list.Values();
}

// The handler captures this, so it is valid for this very object; it also checks that the sender
// passed along is the list that changed.
struct CountingList : TIntegerList
{
    int Changes = 0;
    CountingList()
    {
        OnChange = [this](TIntegerList *sender) {
            EXPECT_EQ(sender, this);
            ++Changes;
        };
    }
};

// A comma ends a piece, so in "1,2,x,,3" the 3 is dropped for want of one, while x and the empty
// piece are skipped without stopping the reading. Numbers outside 32 bits are skipped as well, not
// clamped. Blanks around a number are accepted, but not between sign and digit.
TEST(IntegerList, SetCommaTextTakesOnlyPiecesFollowedByAComma)
{
    const struct
    {
        const char *Text;
        QList<qint32> Expected;
    } cases[] = {
        {"1,2,x,,3", {1, 2}},
        {"7,", {7}},
        {"7", {}},
        {"", {}},
        {",,,", {}},
        {"5,-2,17,", {5, -2, 17}},
        {" 4 , -5 ,", {4, -5}},
        {"1,1,2,", {1, 1, 2}},
        {"2147483647,-2147483648,2147483648,-2147483649,", {INT_MAX, INT_MIN}},
        {"0x10,1e3,3.5,+8,", {8}},
        {"- 1,9,", {9}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Text);
        CountingList list;
        // The 99 shows that the text replaces the old contents. The counter restarts afterwards,
        // so the single change expected below covers the whole text, however many numbers it
        // holds.
        list.Add(99);
        list.Changes = 0;
        list.SetCommaText(c.Text);
        EXPECT_EQ(ValuesOf(list), c.Expected);
        EXPECT_EQ(list.Changes, 1);
        // Wide and 8-bit texts read alike.
        list.SetCommaText(QString::fromLatin1(c.Text));
        EXPECT_EQ(ValuesOf(list), c.Expected);
        list.SetCommaText(QLatin1StringView(c.Text));
        EXPECT_EQ(ValuesOf(list), c.Expected);
    }
}

TEST(IntegerList, CommaTextRoundTrips)
{
    EXPECT_EQ(TIntegerList().GetCommaText(), QString());
    TIntegerList list;
    for (qint32 v : {5, -2, 17})
        list.Add(v);
    // The writer puts a comma after the last number too; without it the reader would lose that
    // number.
    EXPECT_EQ(list.GetCommaText(), QStringLiteral("5,-2,17,"));

    TIntegerList wide;
    for (qint32 v : {0, -1, INT_MIN, INT_MAX, 42, 42})
        wide.Add(v);
    TIntegerList back;
    back.SetCommaText(wide.GetCommaText());
    EXPECT_EQ(back.Values(), wide.Values());
    back.SetCommaText(QByteArray("3,4,"));
    EXPECT_EQ(back.Values(), (QList<qint32>{3, 4}));
}

// Lookups, adding a value already present and removing an absent one must leave the counter alone.
// AddUnique returns the index of the value, whether new or found.
TEST(IntegerList, FiresOnChangeOnlyWhenTheListChanges)
{
    CountingList list;
    EXPECT_EQ(list.AddUnique(10), 0);
    EXPECT_EQ(list.AddUnique(20), 1);
    EXPECT_EQ(list.Changes, 2);
    EXPECT_EQ(list.AddUnique(10), 0);
    EXPECT_EQ(list.Changes, 2);
    list.Remove(30);
    EXPECT_EQ(list.Changes, 2);
    EXPECT_EQ(list.IndexOf(20), 1);
    EXPECT_EQ(list.IndexOf(30), -1);
    EXPECT_EQ(list.Get(1), 20);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Changes, 2);

    list.Put(0, 11);
    EXPECT_EQ(list.Changes, 3);
    list.Add(11);
    list.Remove(11); // the first one only
    // From 11, 20, 11 the first match goes. The add and the removal take the counter from 3 to 5.
    EXPECT_EQ(list.Values(), (QList<qint32>{20, 11}));
    EXPECT_EQ(list.Changes, 5);
    list.Delete(0);
    EXPECT_EQ(list.Changes, 6);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Changes, 7);
}

// With one item, index 1 is the first one past the end. The error has to come before any
// modification or notification.
TEST(IntegerList, ABadIndexRaisesAndChangesNothing)
{
    CountingList list;
    list.Add(1);
    list.Changes = 0;
    EXPECT_THROW(list.Get(-1), EListError);
    EXPECT_THROW(list.Get(1), EListError);
    EXPECT_THROW(list.Put(1, 5), EListError);
    EXPECT_THROW(list.Delete(-1), EListError);
    EXPECT_THROW(list.Delete(1), EListError);
    EXPECT_EQ(list.Values(), QList<qint32>{1});
    EXPECT_EQ(list.Changes, 0);
}

TEST(IntegerList, AssignCopiesValuesOnly)
{
    TIntegerList source;
    source.Add(3);
    source.Add(-3);
    CountingList target;
    // Two values arrive with one notification, and the target keeps its own handler.
    target.Assign(source);
    EXPECT_EQ(target.Values(), source.Values());
    EXPECT_EQ(target.Changes, 1);
    EXPECT_FALSE(source.OnChange);
}

} // namespace
