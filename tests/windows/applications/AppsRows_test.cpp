// The applications window's rows: 64-bit sizes with the mark of a missing
// file, and the sort orders of the columns.

#include "windows/applications/AppsRows.h"

#include "link/phone/FileTree.h"
#include "support/TestText.h"

#include <QBrush>
#include <QColor>

#include <gtest/gtest.h>

namespace {

// The node takes over the entry. Callers must hold on to the returned pointer, because
// ApplicationSizeOf is given plain pointers to the nodes.
std::unique_ptr<TFileTreeItem> FileNodeOf(qint64 size)
{
    auto entry = std::make_unique<TMobileFile>();
    entry->Path = QStringLiteral("C:\\System\\Apps\\x.app");
    entry->Size = size;
    return TFileTreeItem::CreateFromFile(std::move(entry));
}

TAppRow RowOf(const char *title, qint64 size, quint8 storage = 1)
{
    TAppRow row;
    row.Application.Title = S(title);
    row.Application.Storage = storage;
    row.Size = size;
    return row;
}

QStringList Titles(const TAppsModel &model)
{
    QStringList titles;
    for (int row = 0; row < model.rowCount(); ++row)
        titles << model.Row(row).Application.Title;
    return titles;
}

TEST(AppsRowsSize, SumsInSixtyFourBits)
{
    // Each size fits into 32 signed bits, whose largest value is 2147483647, but the sum of
    // 3100000000 does not.
    const auto a = FileNodeOf(1500000000);
    const auto b = FileNodeOf(1600000000);
    EXPECT_EQ(ApplicationSizeOf({a.get(), b.get()}), 3100000000LL);
}

TEST(AppsRowsSize, MissingFileMakesTheSumNegative)
{
    const auto a = FileNodeOf(3000);
    // A null pointer stands for a file that was not found. The sizes that are known are still
    // added up, and the minus sign marks the sum as incomplete. An application without files has
    // size 0 and no mark.
    EXPECT_EQ(ApplicationSizeOf({a.get(), nullptr}), -3000);
    EXPECT_EQ(ApplicationSizeOf({}), 0);
}

TEST(AppsRowsModel, SortsTitlesOrdinallyAndSizesSigned)
{
    TAppsModel model;
    std::vector<TAppRow> rows;
    rows.push_back(RowOf("b", 10));
    rows.push_back(RowOf("\xd0\x96", -3072)); // a Cyrillic title stays itself
    rows.push_back(RowOf("B", 3100000000LL));
    rows.push_back(RowOf("a", 0));
    model.SetRows(std::move(rows), {});

    model.Sort(acTitle, Qt::AscendingOrder);
    // Ordered by character code: B is 0x42, a is 0x61, b is 0x62, and the Cyrillic letter comes
    // after them all.
    EXPECT_EQ(Titles(model), QStringList({S("B"), S("a"), S("b"), S("\xd0\x96")}));
    model.Sort(acSize, Qt::AscendingOrder);
    EXPECT_EQ(Titles(model), QStringList({S("\xd0\x96"), S("a"), S("b"), S("B")}));
    EXPECT_TRUE(model.index(0, acSize).data().toString().endsWith(S("(+)")));
    // Cut to 32 bits, 3100000000 would turn into -1194967296 and start with a minus sign.
    EXPECT_FALSE(model.index(3, acSize).data().toString().startsWith(QLatin1Char('-')));
    // The path column deems every row equal: the order stays.
    model.Sort(acPath, Qt::DescendingOrder);
    EXPECT_EQ(Titles(model), QStringList({S("\xd0\x96"), S("a"), S("b"), S("B")}));
    model.Sort(acSize, Qt::DescendingOrder);
    EXPECT_EQ(Titles(model), QStringList({S("B"), S("b"), S("a"), S("\xd0\x96")}));
}

TEST(AppsRowsModel, TintsTheSortColumnOnly)
{
    TAppsModel model;
    std::vector<TAppRow> rows;
    rows.push_back(RowOf("a", 1));
    model.SetRows(std::move(rows), {});
    model.Sort(acSize, Qt::AscendingOrder);
    EXPECT_EQ(model.index(0, acSize).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(247, 247, 255));
    // An invalid value leaves the background to the view.
    EXPECT_FALSE(model.index(0, acTitle).data(Qt::BackgroundRole).isValid());
}

} // namespace
