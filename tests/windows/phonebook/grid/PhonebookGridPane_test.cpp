// The contacts grid's pane without the window: a rebuild's rows in slices,
// the focus, tabs and signals at its end, and the window's part of the
// filter asked for on the way.

#include "windows/phonebook/grid/PhonebookGridPane.h"

#include "GridTestContacts.h"
#include "windows/phonebook/PhonebookStatusTexts.h"
#include "windows/phonebook/grid/PhonebookColumns.h"
#include "windows/phonebook/grid/PhonebookGrid.h"
#include "windows/phonebook/grid/PhonebookGridFiller.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"

#include <QCoreApplication>
#include <QTabBar>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace GridTest;
namespace Tag = PhonebookColumnTag;

class PhonebookGridPaneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The grid and its tabs inside the pane, as the window's form makes
        // them; the window's part of the filter: only contacts in no
        // caller group.
        pane.Attach(new TPhonebookGrid(&pane), new QTabBar(&pane));
        pane.ViewFilter = [this](TPhonebookFilter &filter) {
            ++viewFilterAsked;
            filter.AssortedView = true;
        };
        QObject::connect(&pane, &TPhonebookGridPane::Counted, &pane, [this](const TPhonebookCounts &counts) {
            events.push_back("counted " + std::to_string(counts.PhoneMemory + counts.Disk));
        });
        QObject::connect(&pane, &TPhonebookGridPane::Filled, &pane, [this](bool inSlices) {
            events.push_back(inSlices ? "filled in slices" : "filled at once");
            focusedAtEnd = pane.Grid()->currentIndex();
        });
    }

    // `count` contacts named "A0000".., "B0001".. in turn; every third in a
    // caller group.
    void AddContacts(int count)
    {
        for (int i = 0; i < count; ++i) {
            const QByteArray first = QByteArray(1, char('A' + i % 2)) + QByteArray::number(i).rightJustified(4, '0');
            AddContact(book, {.First = first.constData(), .Groups = i % 3 == 0 ? std::vector<int>{1}
                                                                               : std::vector<int>{}});
        }
    }

    static int Assorted(int count) { return count - (count + 2) / 3; }

    QStringList TabTexts() const
    {
        QStringList texts;
        for (int i = 0; i < tabs()->count(); ++i)
            texts << tabs()->tabText(i);
        return texts;
    }

    QTabBar *tabs() const { return pane.findChild<QTabBar *>(); }

    TSymbianPhonebook book;
    TPhonebookGridPane pane;
    int viewFilterAsked = 0;
    std::vector<std::string> events;
    QModelIndex focusedAtEnd;
};

TEST_F(PhonebookGridPaneTest, ABigBooksRowsComeASlicePerPassAndItsEndIsToldOnce)
{
    const int count = 2 * TPhonebookGridFiller::RowsPerPass + 300;
    AddContacts(count);
    pane.StartRebuild(&book);
    EXPECT_EQ(viewFilterAsked, 1);
    ASSERT_TRUE(pane.Filling());
    EXPECT_TRUE(events.empty());

    int passes = 0;
    while (pane.Filling() && passes <= count) {
        QCoreApplication::processEvents();
        ++passes;
        if (pane.Filling() && pane.Model()->rowCount() > 0) {
            // The first rows in have the focus while the rest come.
            EXPECT_EQ(pane.Grid()->currentIndex().row(), 0);
        }
    }
    EXPECT_GE(passes, 3);
    EXPECT_FALSE(pane.Filling());
    // Every contact counted, then the end told once, with the first row
    // focused and the tabs made by then.
    EXPECT_EQ(events, (std::vector<std::string>{"counted " + std::to_string(count), "filled in slices"}));
    EXPECT_EQ(pane.Model()->rowCount(), Assorted(count));
    EXPECT_EQ(focusedAtEnd, pane.Model()->index(0, ColumnIndexOfTag(Tag::Name)));
    EXPECT_EQ(TabTexts(), pane.Model()->BookmarkKeys());
    EXPECT_EQ(TabTexts().size(), 2);
}

TEST_F(PhonebookGridPaneTest, ASmallBookIsCompleteOnReturnAndAFilterAsksTheWindowAgain)
{
    AddContacts(5);
    pane.StartRebuild(&book);
    EXPECT_FALSE(pane.Filling());
    EXPECT_EQ(events, (std::vector<std::string>{"counted 5", "filled at once"}));
    EXPECT_EQ(pane.Model()->rowCount(), Assorted(5));
    const auto focusedName = [this] {
        const QModelIndex current = pane.Grid()->currentIndex();
        return current.isValid() ? pane.Model()->RowAt(current.row())->Entry->GetFirstName() : QString();
    };
    EXPECT_EQ(focusedName(), QStringLiteral("A0002"));

    // The window's part changed: the pane asks for it anew, and the focus
    // stays on its contact.
    pane.ViewFilter = [](TPhonebookFilter &filter) { filter.AssortedView = false; };
    pane.ApplyFilter();
    EXPECT_EQ(pane.Model()->rowCount(), 5);
    EXPECT_EQ(focusedName(), QStringLiteral("A0002"));
}

} // namespace
