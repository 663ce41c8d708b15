// The contacts window's columns on first show: those still at their design
// width show their contacts' names and values whole; a width the user
// stored stays.

#include "OnePhoneWindow.h"
#include "windows/phonebook/grid/PhonebookColumns.h"
#include "windows/phonebook/grid/PhonebookGrid.h"
#include "windows/phonebook/PhonebookImages.h"
#include "windows/phonebook/grid/PhonebookRows.h"
#include "windows/phonebook/PhonebookSettings.h"

#include <QFontMetrics>

namespace {

using namespace GridTest;
namespace ColumnTag = PhonebookColumnTag;

const char *const FitLongMobile = "+49179006659012345";
const char *const FitLongEmail = "someone.with.a.long.name@example.org";

class PhonebookColumnFitTest : public OnePhoneWindowTest
{
protected:
    void OpenLongContact()
    {
        Open({{.First = "Jaroslav",
               .Last = "Beckerová-Lindqvist",
               .Fields = {{FieldKind::Mobile, FieldLocation::Home, FitLongMobile},
                          {FieldKind::Email, FieldLocation::General, FitLongEmail}}}});
        QApplication::processEvents();
    }

    // Whether the cell's painter has room for `text` after the location's
    // picture, to the cell's last pixel.
    bool ValueShowsWhole(int tag, const QString &text) const
    {
        const int room = Grid()->columnWidth(ColumnIndexOfTag(tag)) - 4 - PhonebookImageWidth();
        return Grid()->fontMetrics().elidedText(text, Qt::ElideRight, room) == text;
    }
};

TEST_F(PhonebookColumnFitTest, DesignWidthColumnsShowTheirContentsWhole)
{
    OpenLongContact();
    QFont bold = Grid()->font();
    bold.setBold(true);
    const QString name = ShownName(*Contact("Jaroslav"));
    EXPECT_LE(QFontMetrics(bold).horizontalAdvance(name) + 1, Grid()->columnWidth(ColumnIndexOfTag(ColumnTag::Name)));
    EXPECT_TRUE(ValueShowsWhole(ColumnTag::Mobile, QString::fromLatin1(FitLongMobile)));
    EXPECT_TRUE(ValueShowsWhole(ColumnTag::Email, QString::fromLatin1(FitLongEmail)));
}

TEST_F(PhonebookColumnFitTest, AStoredWidthStays)
{
    TPhonebookLayout stored = DesignPhonebookLayout();
    stored.Columns[size_t(ColumnIndexOfTag(ColumnTag::Mobile))].Width = 61;
    ASSERT_TRUE(SavePhonebookSettings(stored, 0));
    OpenLongContact();
    EXPECT_EQ(Grid()->columnWidth(ColumnIndexOfTag(ColumnTag::Mobile)), 61);
    EXPECT_TRUE(ValueShowsWhole(ColumnTag::Email, QString::fromLatin1(FitLongEmail)));
}

} // namespace
