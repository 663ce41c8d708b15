// The preview window over prepared pages, printing, and the menu entries
// that lead to them.

#include "shell/reports/PagePrinting.h"
#include "shell/reports/PagePrintJob.h"
#include "shell/reports/ReportModuleUnit.h"
#include "shell/reports/ReportPreviewForm.h"

#include "exchange/reports/FastExportSections.h"
#include "platform/ProgramModule.h"
#include "platform/Registry.h"
#include "shell/MainIntf.h"
#include "exchange/reports/ReportTestPhone.h"
#include "shell/FileDialogs.h"
#include "support/TestText.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QToolButton>
#include <QMessageBox>
#include <QPrinter>
#include <QProcess>
#include <QSplitter>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The preview's controls, by their names in the form.
struct TPreviewControls
{
    // Each pointer is looked up once, when the object is built, and still belongs to the form, so
    // this struct must not be used after the form is gone.
    explicit TPreviewControls(QWidget &form)
        : PageLabel(Find<QLabel>(form, "PageLabel")), PageView(Find<QLabel>(form, "PageView")),
          ZoomBox(Find<QComboBox>(form, "ZoomBox")), FindEdit(Find<QLineEdit>(form, "FindEdit")),
          OutlineList(Find<QListWidget>(form, "OutlineList")), FirstButton(Find<QToolButton>(form, "FirstButton")),
          PriorButton(Find<QToolButton>(form, "PriorButton")), NextButton(Find<QToolButton>(form, "NextButton")),
          FindButton(Find<QToolButton>(form, "FindButton")), PrintButton(Find<QToolButton>(form, "PrintButton"))
    {
    }
    // The search goes through all nested children and needs both the type and the object name to
    // match, so renaming a control or changing its class in the form ends up in the throw below.
    template<typename T>
    static T *Find(QWidget &form, const char *name)
    {
        T *control = form.findChild<T *>(QLatin1String(name));
        // A fatal gtest assertion cannot be used in a function that returns a value. The exception
        // fails the test with the control's name instead of letting a null pointer crash it later.
        if (!control)
            throw std::logic_error(name);
        return control;
    }
    QLabel *PageLabel;
    QLabel *PageView;
    QComboBox *ZoomBox;
    QLineEdit *FindEdit;
    QListWidget *OutlineList;
    QToolButton *FirstButton;
    QToolButton *PriorButton;
    QToolButton *NextButton;
    QToolButton *FindButton;
    QToolButton *PrintButton;
};

// Three pages of two reports; "Outgoing" only on the last.
TPreparedPages PreviewTestPages()
{
    TPreparedPages pages;
    // Adds one A4 page, measured in millimetres, with a single text item. The caption is what
    // groups pages into reports, and the text is what the search looks for.
    const auto page = [&pages](const char *caption, const char *text) {
        TPreparedPage one;
        one.Size = QSizeF(210, 297);
        one.ReportCaption = S(caption);
        TPreparedItem item;
        item.Rect = QRectF(10, 10, 100, 8);
        item.Text = S(text);
        one.Items.append(item);
        pages.Pages.append(one);
    };
    page("Log records", "Incoming");
    page("Log records", "Missed");
    // The new caption starts the second report at page index 2, so its outline row (1) and its
    // page index differ and a mix-up of the two would show.
    page("Profiles", "Outgoing call");
    return pages;
}

TEST(ReportPreviewForm, NavigatesZoomsAndFinds)
{
    TReportPreviewForm form(PreviewTestPages());
    TPreviewControls ui(form);
    EXPECT_EQ(form.PageCount(), 3);
    EXPECT_EQ(ui.PageLabel->text(), S("1 / 3"));
    EXPECT_FALSE(ui.PriorButton->isEnabled());
    // Width at the opening zoom. The doubling expected at 200% holds only if the form opens at
    // 100%; the tolerance of 2 pixels allows for rounding.
    const int narrow = ui.PageView->pixmap().width();

    ui.ZoomBox->setCurrentText(S("200%"));
    EXPECT_EQ(form.Zoom(), 200);
    EXPECT_NEAR(ui.PageView->pixmap().width(), 2 * narrow, 2);

    ui.NextButton->click();
    EXPECT_EQ(form.PageIndex(), 1);
    EXPECT_EQ(ui.PageLabel->text(), S("2 / 3"));

    // Lower case on purpose: the page says "Outgoing call", so the match must ignore case. The
    // search starts from page index 1 and has to move on to 2.
    ui.FindEdit->setText(S("outgoing"));
    ui.FindButton->click();
    EXPECT_EQ(form.PageIndex(), 2);
    EXPECT_FALSE(ui.NextButton->isEnabled());
    // The page is shown as a picture, so its text can be checked only through the accessible
    // description.
    EXPECT_TRUE(ui.PageView->accessibleDescription().contains(S("Outgoing call")));
    // A search without a match returns false and must leave the current page where it was.
    EXPECT_FALSE(form.FindNext(S("nowhere")));
    EXPECT_EQ(form.PageIndex(), 2);

    ui.FirstButton->click();
    EXPECT_EQ(form.PageIndex(), 0);
}

TEST(ReportPreviewForm, PageKeysTurnThePages)
{
    TReportPreviewForm form(PreviewTestPages());
    TPreviewControls ui(form);
    // The shortcuts are compared rather than pressed, so the window needs neither showing nor
    // focus.
    EXPECT_EQ(ui.NextButton->shortcut(), QKeySequence(Qt::Key_PageDown));
    EXPECT_EQ(ui.PriorButton->shortcut(), QKeySequence(Qt::Key_PageUp));
    EXPECT_EQ(ui.PrintButton->shortcut(), QKeySequence(QKeySequence::Print));
}

TEST(ReportPreviewForm, TheOutlineListsEachReportAtItsFirstPage)
{
    TReportPreviewForm form(PreviewTestPages());
    TPreviewControls ui(form);
    // Fatal, because item(1) is null in a shorter list and is dereferenced below. Three pages with
    // two captions give two rows.
    ASSERT_EQ(ui.OutlineList->count(), 2);
    EXPECT_EQ(ui.OutlineList->item(1)->text(), S("Profiles"));
    // Emitting the signal stands in for a mouse click on the row and needs no visible window.
    Q_EMIT ui.OutlineList->itemClicked(ui.OutlineList->item(1));
    EXPECT_EQ(form.PageIndex(), 2);
}

TEST(ReportPreviewForm, ThePageHasTheRoomAndTheOutlineKeepsItsWidth)
{
    {
        // Clears any width saved by an earlier run, so that the first form opens with its default
        // split.
        Zandrel::RegIniFile ini(QString::fromLatin1(ProgramRegistryKey));
        ini.EraseSection(S("ReportPreview"));
    }
    // Owned by the form in the block below, so it is valid only until that block ends.
    QSplitter *splitter = nullptr;
    {
        TReportPreviewForm form(PreviewTestPages());
        form.resize(900, 700);
        form.show();
        // The splitter gets its real sizes only once the window is shown and the pending layout
        // events have run; the same holds after each resize.
        QApplication::processEvents();
        splitter = form.findChild<QSplitter *>(S("PreviewSplitter"));
        ASSERT_NE(splitter, nullptr);
        const QList<int> sizes = splitter->sizes();
        ASSERT_EQ(sizes.size(), 2);
        // About a fifth for the outline, the rest for the page.
        EXPECT_NEAR(sizes.at(0), splitter->width() / 5, 10);
        EXPECT_GT(sizes.at(1), 3 * splitter->width() / 4 - 10);
        // A wider window widens the page.
        form.resize(1200, 700);
        QApplication::processEvents();
        // Compared exactly with the width before the resize: all 300 extra pixels must go to the
        // page.
        EXPECT_EQ(splitter->sizes().at(0), sizes.at(0));
        // The two sizes and the handle add up to the full width, so the splitter has no reason to
        // rescale the 260.
        splitter->setSizes({260, splitter->width() - 260 - splitter->handleWidth()});
        EXPECT_EQ(form.OutlineWidth(), 260);
    }
    // The first form has been destroyed by now. A default split of 900 pixels would give about
    // 180, so 260 can come only from the saved value.
    TReportPreviewForm again(PreviewTestPages());
    again.resize(900, 700);
    again.show();
    QApplication::processEvents();
    EXPECT_EQ(again.OutlineWidth(), 260) << "kept from the last preview";
}

TEST(ReportPreviewForm, EveryControlHasAnAccessibleName)
{
    TReportPreviewForm form(PreviewTestPages());
    for (QWidget *control : form.findChildren<QWidget *>()) {
        // Skips widgets that cannot take focus and Qt's own inner parts, whose object names start
        // with "qt_".
        if (control->focusPolicy() == Qt::NoFocus || control->objectName().startsWith(S("qt_")))
            continue;
        EXPECT_FALSE(control->accessibleName().isEmpty()) << control->objectName().toStdString();
    }
}

TEST(ReportPreviewForm, PrintHandsThePagesToThePrinter)
{
    TReportPreviewForm form(PreviewTestPages());
    int printed = 0;
    // Replaces real printing with a counter. It starts at 0, so a button that never calls the
    // handler fails the test too.
    form.PrintPages = [&printed](const TPreparedPages &pages) { printed = int(pages.Pages.size()); };
    TPreviewControls(form).PrintButton->click();
    EXPECT_EQ(printed, 3);
}

TEST(PagePrinting, APrinterGetsEveryPageOnA4)
{
    const QString pdfinfo = QStandardPaths::findExecutable(S("pdfinfo"));
    if (pdfinfo.isEmpty())
        GTEST_SKIP() << "poppler-utils is not installed";
    QTemporaryDir folder;
    const QString path = folder.filePath(S("printed.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    // The file must be complete when this returns, since pdfinfo reads it while the printer object
    // still exists.
    ASSERT_TRUE(PrintPreparedPages(PreviewTestPages(), printer));
    QProcess info;
    info.start(pdfinfo, {path});
    ASSERT_TRUE(info.waitForFinished(10000));
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    // The run of spaces is part of the match, as pdfinfo lines up its values in a column.
    EXPECT_TRUE(text.contains(S("Pages:           3"))) << text.toStdString();
    EXPECT_TRUE(text.contains(S("(A4)"))) << text.toStdString();
}

// The program finds it by this name and takes it as one of its own.
TEST(PagePrinting, ThePrintingModuleLoadsByTheNameTheProgramLooksFor)
{
    const TProgramModule module(S("zandrel_print"), {PrintPagesSymbol, AskAndPrintPagesSymbol});
    ASSERT_TRUE(module.Loaded()) << module.Error().toStdString();
    // The functions are only looked up, not called, so no print dialog can open.
    EXPECT_NE(module.Function<TPrintPagesFunction>(PrintPagesSymbol), nullptr);
    EXPECT_NE(module.Function<TAskAndPrintPagesFunction>(AskAndPrintPagesSymbol), nullptr);
}

// A host that never opens a window: it gives an empty file name, answers Cancel to overwriting and
// drops errors and wait messages.
struct TPreviewTestHost : IReportModuleHost
{
    void BeginBusy() override {}
    void EndBusy() override {}
    void ShowWait(const QString &) override {}
    void HideWait() override {}
    QString AskFileName(TFileDialogSetup &) override { return {}; }
    int AskOverwrite(const QString &, const QString &) override { return QMessageBox::Cancel; }
    void ShowError(const QString &) override {}
    bool OpenFile(const QString &) override { return true; }
    TStructuredDelimiters Delimiters() override { return {}; }
};

// The window's print menu: "Print" and "Preview" prepare the log and hand
// its pages on.
TEST(ReportPreviewMenus, PrintAndPreviewEntriesHandOnThePreparedPages)
{
    TFastExportersList cursors;
    RegisterFastExporters(cursors);
    TPreviewTestHost host;
    TReportModule module(false);
    module.SetCursors(cursors);
    module.Host = &host;
    module.DataModuleCreate();
    // Accepts every section, so the result does not depend on what the test phone's model
    // supports.
    module.SectionSupported = [](int, IPhone *) { return true; };
    module.FileTypeIcon = {};
    TReportTestPhone phone(ReportTestS60Model);
    auto event = std::make_unique<TLogEventRecord>();
    event->EventId = 1;
    event->EventType = 1;
    // This number is the marker looked for in the printed text at the end.
    event->Number = S("+4912345");
    phone.Log().AddEvent(std::move(event));
    QStringList shown;
    // Both handlers write to one list, which records which entry ran, in what order and with which
    // pages.
    module.PrintPages = [&shown](const TPreparedPages &pages) {
        shown.append(S("print ") + pages.PageTexts(0).join(S("|")));
    };
    module.ShowPreview = [&shown](const TPreparedPages &pages) {
        shown.append(S("preview ") + QString::number(pages.Pages.size()));
    };
    const ReportCallback callback = [&phone](const void *, ReportSectionId, TReportSource &source) {
        source.Phone = &phone;
    };

    QMenu menu;
    module.BuildExportMenu(&menu, {rsCallLog}, 3, PrintMenuModes, callback);
    QStringList titles;
    for (QAction *item : GetFastMenuItems(&menu)) {
        titles.append(item->text());
        // Triggering a disabled action does nothing, so without this check it would show up only
        // as a missing entry in the count below.
        ASSERT_TRUE(item->isEnabled()) << item->text().toStdString();
        item->trigger();
    }
    ASSERT_EQ(shown.size(), 2) << titles.join(S(", ")).toStdString();
    EXPECT_TRUE(shown.at(0).startsWith(S("print ")));
    EXPECT_TRUE(shown.at(0).contains(S("+4912345")));
    // The single logged event fits on one page, hence "preview 1".
    EXPECT_EQ(shown.at(1), S("preview 1"));
}

} // namespace
