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

#include <QCoreApplication>
#include <QImage>
#include <QScopeGuard>
#include <QTranslator>

namespace {

namespace Tag = PhonebookColumnTag;

class PhonebookScreenTest : public OnePhoneWindowTest
{
protected:
    THTMLStatusBar *StatusBar() const { return FormControl<THTMLStatusBar>(*window, "StatusBar"); }
};

// The width a panel needs to show its text on one line, frame included: a
// narrower panel wraps it, and the line that no longer fits its height is
// lost.
int WidthForWholeText(const THTMLStatusPanel *panel)
{
    THTMLLabel probe(panel->Markup());
    probe.setFont(panel->font());
    probe.setContentsMargins(panel->contentsMargins());
    return probe.sizeHint().width() + 2 * panel->frameWidth();
}

// A panel too narrow for its text says so ("...") and its tooltip reads the
// text whole.
::testing::AssertionResult WholeOrReadInItsTip(const THTMLStatusPanel &panel)
{
    const QString plain = HTMLStripW(panel.Markup()).simplified();
    if (plain.isEmpty() || panel.width() >= WidthForWholeText(&panel))
        return ::testing::AssertionSuccess();
    if (panel.Elided() && panel.toolTip() == plain)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << plain.toStdString() << "\" cut in " << panel.width() << " px";
}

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
                EXPECT_TRUE(WholeOrReadInItsTip(*text));
            }
        }
        EXPECT_LE(right, FormControl<THTMLStatusBar>(*window, "StatusBar")->width());
    }
}

TEST_F(PhonebookScreenTest, TheGermanStatusTextsAreWholeInAMainWindowOf1024By768)
{
#ifndef ZANDREL_LANGUAGES_DIR
    GTEST_SKIP() << "the build has no language files";
#else
    QTranslator german;
    ASSERT_TRUE(german.load(QStringLiteral(ZANDREL_LANGUAGES_DIR "/de.qm")));
    ASSERT_TRUE(QCoreApplication::installTranslator(&german));
    const auto english = qScopeGuard([&german] { QCoreApplication::removeTranslator(&german); });
    Open({{.First = "Anna"}, {.First = "Boris"}, {.First = "Clara"}});
    // A connected phone whose contacts database has a size: the widest
    // texts the bar shows, the location filter's button beside them.
    const auto asWindowReads = window->StatusPane().ReadStatus;
    window->StatusPane().ReadStatus = [asWindowReads]() -> std::optional<TPhonebookStatus> {
        std::optional<TPhonebookStatus> status = asWindowReads();
        if (status) {
            status->DatabaseSize = 4194304;
            status->Connected = true;
        }
        return status;
    };
    window->StatusPane().ShowLocationFilter(true);
    form->resize(1024, 768);
    QApplication::processEvents();
    window->StatusPane().Refresh(true);
    QApplication::processEvents();
    ASSERT_LE(window->width(), 1024);
    ASSERT_TRUE(StatusBar()->PanelText(PhonebookStatusPanel::DatabaseSize).contains(QStringLiteral("Bytes")));

    int right = -1;
    for (int i = 0; i < StatusBar()->PanelCount(); ++i) {
        SCOPED_TRACE(i);
        const QWidget *panel = StatusBar()->Panel(i);
        if (!panel->isVisible())
            continue;
        EXPECT_GT(panel->x(), right) << "drawn over the panel before it";
        right = panel->geometry().right();
        const THTMLStatusPanel *text = StatusBar()->TextPanel(i);
        if (text && !HTMLStripW(text->Markup()).trimmed().isEmpty()) {
            EXPECT_GE(text->width(), WidthForWholeText(text))
                << "cut: " << HTMLStripW(text->Markup()).toStdString();
        }
    }
    EXPECT_LE(right, StatusBar()->width());
    EXPECT_EQ(window->StatusPane().LocationFilterButton()->width(), 16);
#endif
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
