// How the contacts window looks when room is short: the status bar's panels
// side by side, and a number's speed-dial mark beside its value.

#include "OnePhoneWindow.h"
#include "shell/controls/BarControls.h"
#include "shell/controls/HTMLStatusBar.h"
#include "support/widgets/FormControl.h"
#include "windows/phonebook/grid/PhonebookColumns.h"
#include "windows/phonebook/grid/PhonebookGrid.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"
#include "windows/phonebook/PhonebookImages.h"
#include "windows/phonebook/PhonebookStatusTexts.h"

#include <QImage>

namespace {

namespace Tag = PhonebookColumnTag;

class PhonebookScreenTest : public OnePhoneWindowTest
{
};

TEST_F(PhonebookScreenTest, StatusPanelsNeverOverlapAndKeepTheirTexts)
{
    Open({{.First = "Anna"}, {.First = "Boris"}, {.First = "Clara"}});
    // The widest texts the bar shows, in a window narrower than the panels'
    // design widths together.
    window->StatusPane().Refresh(true);
    FormControl<THTMLStatusBar>(*window, "StatusBar")
        ->SetPanelText(PhonebookStatusPanel::DatabaseSize, DatabaseSizeText(123456789, true));
    for (const int width : {1400, 900, 700}) {
        SCOPED_TRACE(width);
        form->resize(width, 700);
        FitStatusBarPanels(FormControl<THTMLStatusBar>(*window, "StatusBar"));
        QApplication::processEvents();
        int right = -1;
        for (int i = 0; i < FormControl<THTMLStatusBar>(*window, "StatusBar")->PanelCount(); ++i) {
            SCOPED_TRACE(i);
            const QWidget *panel = FormControl<THTMLStatusBar>(*window, "StatusBar")->Panel(i);
            if (!panel->isVisible())
                continue;
            EXPECT_GT(panel->x(), right) << "drawn over the panel before it";
            right = panel->geometry().right();
            if (const THTMLStatusPanel *text = FormControl<THTMLStatusBar>(*window, "StatusBar")->TextPanel(i)) {
                EXPECT_GE(text->width(), text->minimumSizeHint().width()) << "its text cut";
            }
        }
        EXPECT_LE(right, FormControl<THTMLStatusBar>(*window, "StatusBar")->width());
    }
}

TEST_F(PhonebookScreenTest, TheSpeedDialMarkIsBesideTheNumberNotOverIt)
{
    Open({{.First = "Anna", .Fields = {{FieldKind::Mobile, 0, "+491511234567890123456789"}}}});
    TSymbianPhoneNumber *mobile = Contact("Anna")->Fields().FindKind(FieldKind::Mobile, FieldLocation::Any);
    ASSERT_NE(mobile, nullptr);
    book->SetSpeedDial(3, mobile);
    Grid()->setCurrentIndex(QModelIndex());
    const QModelIndex cell = window->GridModel()->index(0, ColumnIndexOfTag(Tag::Mobile));
    const auto markArea = [&] {
        Grid()->viewport()->update();
        QApplication::processEvents();
        const QRect r = Grid()->visualRect(cell);
        const int side = PhonebookImageWidth() + 2;
        return Grid()->viewport()->grab(QRect(r.right() + 1 - side, r.top(), side, r.height())).toImage();
    };
    // The mark's place looks the same whatever number it stands beside.
    const QImage beside = markArea();
    mobile->SetValueText(QStringLiteral(" "));
    window->GridModel()->EntryChanged(Contact("Anna"));
    EXPECT_EQ(markArea(), beside);
}

} // namespace
