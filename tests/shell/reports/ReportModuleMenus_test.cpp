/*
 * Checks the menus through which a window exports or prints its reports: which entries appear,
 * which are enabled, and what runs when one is chosen. A report module holds the registered
 * outputs and reports; building a menu combines them with the window's sections, the style, the
 * modes and a callback that supplies the phone. Most tests fill the module first, then replace its
 * outputs' handlers or its answers about the phone, and read the finished menu back as text or
 * actions. The later ones reach a module through global hooks, which must be removed again before
 * that module goes away.
 */
#include "shell/reports/ReportModuleUnit.h"

#include "platform/Registry.h"
#include "shell/MainIntf.h"
#include "support/TestText.h"

#include <QMenu>
#include <QPixmap>
#include <QScopeGuard>

#include <gtest/gtest.h>

namespace {

// A made-up address that is not null. The tests pass it along and compare it, but no IPhone lives
// there, so nothing may read through it.
IPhone *const MenuTestPhone = reinterpret_cast<IPhone *>(0x2000);

// A module as the program makes it, with every output given a handler that
// records its calls, the sections `supported` readable from any phone and an
// icon for every file type.
struct TMenuTestModule
{
    // One call of an output's handler, with the values reduced to what a test can compare.
    struct TRun
    {
        QString Output;
        QStringList Reports;
        int LastIndex;
        IPhone *Phone;
    };

    TReportModule Module{false};
    QList<int> Supported;
    QList<TRun> Runs;

    // DataModuleCreate has to come first, because it registers the outputs whose handlers are
    // replaced below. The handlers and the section check capture this, so the object must stay
    // where it was built.
    explicit TMenuTestModule(QList<int> supported = {}) : Supported(std::move(supported))
    {
        Module.DataModuleCreate();
        // The phone is ignored here. A case without a phone therefore shows how the module itself
        // treats a null one, even when the section is in the list.
        Module.SectionSupported = [this](int section, IPhone *) { return Supported.contains(section); };
        Module.FileTypeIcon = [](const QString &) {
            QPixmap pixmap(16, 16);
            pixmap.fill(Qt::blue);
            return QIcon(pixmap);
        };
        for (T_FastFillerInfoReg &output : Module.Fillers)
            output.Handler = [this](const T_FastFillerInfo &info, const T_FastReports &reports,
                                    const ReportCallback &callback, int lastIndex) {
                TRun run{info.Title, {}, lastIndex, nullptr};
                for (const T_FastReport &report : reports)
                    run.Reports.append(report.Caption);
                TReportSource source;
                // The handler is given a callback and no phone. Calling the callback once with an
                // empty source makes it fill in the phone, which shows that the window's own
                // callback came through.
                callback(nullptr, ReportSectionId(0), source);
                run.Phone = source.Phone;
                Runs.append(run);
            };
    }
};

// The pointer is captured by value, so the callback can outlive this call; a null phone stands for
// a window without a connected one.
ReportCallback ReportCallbackFor(IPhone *phone)
{
    return [phone](const void *, ReportSectionId, TReportSource &source) { source.Phone = phone; };
}

// The menu as a user reads it: one line an entry, "[off]" for a disabled
// one, a sub-menu's entries indented under it.
QStringList MenuLines(const QMenu &menu, const QString &indent = {})
{
    // Separators and hidden entries leave no line. A sub-menu is read by the same function with
    // two more spaces of indent, and it is listed even when its parent entry is disabled.
    QStringList lines;
    for (const QAction *item : menu.actions()) {
        if (item->isSeparator() || !item->isVisible())
            continue;
        lines.append(indent + item->text() + (item->isEnabled() ? QString() : S(" [off]")));
        if (item->menu())
            lines += MenuLines(*item->menu(), indent + S("  "));
    }
    return lines;
}

// The order matters: tests that pick an action by position rely on it, with the PDF file at index
// 2 and the preview, the one entry that writes no file, at index 9.
const QStringList ExportOutputs{S("CSV file..."),   S("Microsoft Excel file..."), S("PDF file..."),
                                S("RTF file..."),   S("Image file..."),           S("Text file..."),
                                S("HTML file..."),  S("Simple HTML file..."),     S("XML file..."),
                                S("Preview...")};

// One menu to build and the lines expected from it. The cases are written as positional
// aggregates, so a new field belongs at the end with a default value, or the existing rows shift.
struct TReportMenuCase
{
    // Also becomes the test's name in gtest, so it must be unique and consist of letters and
    // digits.
    const char *Name;
    QList<ReportSectionId> Sections;
    TReportModes Modes;
    int Style;
    bool Phone;
    // Section numbers the phone can deliver. The cases pair 1 with the call log, 3 with the
    // contacts, 4 with the calendar and 5 with the to-do list.
    QList<int> Supported;
    QStringList Expected;
    // The menu as a whole is off when it would offer nothing at all. A menu that holds just a
    // disabled line stays on, as the case without registries shows.
    bool MenuEnabled = true;
    // Only the "PDF file" output is registered.
    bool PdfOnly = false;
    // No output and no report is registered.
    bool Empty = false;
};

class ReportModuleMenus : public testing::TestWithParam<TReportMenuCase>
{};

TEST_P(ReportModuleMenus, OffersTheEntriesThatFitTheWindow)
{
    const TReportMenuCase &c = GetParam();
    TMenuTestModule test(c.Supported);
    // With a single output left, a report needs no sub-menu: its entry names the output in
    // brackets, as in "Phonebook (PDF file)...".
    if (c.PdfOnly)
        test.Module.Fillers.removeIf([](const T_FastFillerInfoReg &output) { return output.Info.Kind != okPdfFile; });
    // The lists can be cleared only after the constructor, which has just filled them.
    if (c.Empty) {
        test.Module.Fillers.clear();
        test.Module.Reports.clear();
    }
    QMenu menu;
    test.Module.BuildExportMenu(&menu, c.Sections, c.Style, c.Modes, ReportCallbackFor(c.Phone ? MenuTestPhone : nullptr));
    EXPECT_EQ(MenuLines(menu), c.Expected);
    EXPECT_EQ(menu.isEnabled(), c.MenuEnabled);
}

// The style decides how reports are grouped. With two sections, style 2 gives each report its own
// sub-menu and adds a "Union" of them, while style 3 offers the union in place of the joined
// reports. A single remaining entry is not nested: its outputs stand directly in the menu, which
// is why several style 3 rows expect the plain output list. The monthly calendar appears in print
// menus only and is never part of what the union replaces.
INSTANTIATE_TEST_SUITE_P(
    Windows, ReportModuleMenus,
    testing::Values(
        TReportMenuCase{"CallLogExports", {rsCallLog}, ExportMenuModes, 3, true, {1}, ExportOutputs},
        TReportMenuCase{"CallLogPrints", {rsCallLog}, PrintMenuModes, 3, true, {1}, {S("Print..."), S("Preview...")}},
        TReportMenuCase{"CallLogWithoutPhone", {rsCallLog}, ExportMenuModes, 3, false, {1}, {}, false},
        TReportMenuCase{"UnsupportedSection", {rsProfiles}, PrintMenuModes, 3, true, {1}, {}, false},
        // Both calendar reports join into one "Union", the only entry.
        TReportMenuCase{"CalendarWithToDo", {rsToDo, rsCalendar}, ExportMenuModes, 3, true, {4, 5}, ExportOutputs},
        // Joined reports are offered without asking the phone; the monthly
        // report, printed alone, needs it.
        TReportMenuCase{"CalendarWithToDoNoPhone", {rsToDo, rsCalendar}, PrintMenuModes, 3, false, {},
                        {S("Monthly calendar [off]"), S("Union"), S("  Print..."), S("  Preview...")}},
        // The calendar window prints its month grid beside its list.
        TReportMenuCase{"CalendarPrints",
                        {rsCalendar},
                        PrintMenuModes,
                        3,
                        true,
                        {4},
                        {S("Calendar"), S("  Print..."), S("  Preview..."), S("Monthly calendar"), S("  Print..."),
                         S("  Preview...")}},
        TReportMenuCase{"CalendarExportsWithoutTheMonthGrid", {rsCalendar}, ExportMenuModes, 3, true, {4},
                        ExportOutputs},
        TReportMenuCase{"StyleTwoTwoReports",
                        {rsToDo, rsCalendar},
                        PrintMenuModes,
                        2,
                        true,
                        {4, 5},
                        {S("Calendar"), S("  Print..."), S("  Preview..."), S("Monthly calendar"), S("  Print..."),
                         S("  Preview..."), S("To-Do list"), S("  Print..."), S("  Preview..."), S("Union"),
                         S("  Print..."), S("  Preview...")}},
        TReportMenuCase{"StyleTwoWithoutPhone",
                        {rsToDo, rsCalendar},
                        PrintMenuModes,
                        2,
                        false,
                        {},
                        {S("Calendar [off]"), S("Monthly calendar [off]"), S("To-Do list [off]"), S("Union"),
                         S("  Print..."), S("  Preview...")}},
        TReportMenuCase{"SingleOutputsStandAlone",
                        {rsContacts, rsCallLog},
                        ExportMenuModes,
                        2,
                        true,
                        {1, 3},
                        {S("Phonebook (PDF file)..."), S("Log records (PDF file)..."), S("Union (PDF file)...")},
                        true,
                        true},
        TReportMenuCase{"MainWindowContacts", {rsContacts}, ExportMenuModes, 0, true, {3}, ExportOutputs},
        // Style 0 takes reports of one section only, and joins none.
        TReportMenuCase{"MainWindowStyleWithTwoSections",
                        {rsContacts, rsCallLog},
                        PrintMenuModes,
                        0,
                        true,
                        {1, 3},
                        {S("Phonebook"), S("  Print..."), S("  Preview..."), S("Log records"), S("  Print..."),
                         S("  Preview...")}},
        TReportMenuCase{"EmptyRegistries",
                        {rsCallLog},
                        ExportMenuModes,
                        3,
                        true,
                        {1},
                        {S("No exporters avaliable [off]")},
                        true,
                        false,
                        true}),
    [](const testing::TestParamInfo<TReportMenuCase> &info) { return std::string(info.param.Name); });

TEST(ReportModuleMenuItems, FileEntriesCarryTheirTypesIcon)
{
    TMenuTestModule test({1});
    QMenu exports;
    QMenu prints;
    test.Module.BuildExportMenu(&exports, {rsCallLog}, 3, ExportMenuModes, ReportCallbackFor(MenuTestPhone));
    test.Module.BuildExportMenu(&prints, {rsCallLog}, 3, PrintMenuModes, ReportCallbackFor(MenuTestPhone));
    const TMenuItemsArray files = GetFastMenuItems(&exports);
    ASSERT_EQ(files.size(), 10);
    // The first nine entries write files and so get the icon of their type; the tenth is the
    // preview.
    for (int i = 0; i < 9; ++i)
        EXPECT_FALSE(files.at(i)->icon().isNull()) << files.at(i)->text().toStdString();
    EXPECT_TRUE(files.at(9)->icon().isNull()) << "the preview writes no file";
    for (const QAction *item : GetFastMenuItems(&prints))
        EXPECT_TRUE(item->icon().isNull()) << item->text().toStdString();
}

// The module's outputs without their handlers.
void DropHandlers(TReportModule &module)
{
    // The loop takes references; with copies the module's own outputs would keep their handlers.
    for (T_FastFillerInfoReg &output : module.Fillers)
        output.Handler = {};
}

TEST(ReportModuleMenuItems, TheOutputsWithAWriterAreTheOnesThatRun)
{
    // This module is used without the recording handlers, so the handlers found are the ones
    // DataModuleCreate itself assigns.
    TReportModule module(false);
    module.DataModuleCreate();
    QStringList running;
    // The const view keeps Qt's shared list from detaching during a range loop.
    for (const T_FastFillerInfoReg &output : std::as_const(module.Fillers)) {
        if (output.Handler)
            running.append(output.Info.Title);
    }
    // "Preview" is registered twice, so a title alone does not identify an output.
    EXPECT_EQ(running, (QStringList{S("CSV file"), S("Microsoft Excel file"), S("PDF file"), S("RTF file"),
                                    S("Image file"), S("Text file"), S("HTML file"), S("Simple HTML file"),
                                    S("XML file"), S("Print"), S("Preview"), S("Preview")}));
}

TEST(ReportModuleMenuItems, OutputsWithoutAHandlerShowDisabled)
{
    TReportModule module(false);
    module.DataModuleCreate();
    DropHandlers(module);
    module.SectionSupported = [](int, IPhone *) { return true; };
    // An unset icon function must be accepted: the menu is still built, just without icons.
    module.FileTypeIcon = {};
    QMenu menu;
    module.BuildExportMenu(&menu, {rsCallLog}, 3, ExportMenuModes, ReportCallbackFor(MenuTestPhone));
    const TMenuItemsArray items = GetFastMenuItems(&menu);
    ASSERT_EQ(items.size(), 10);
    for (const QAction *item : items)
        EXPECT_FALSE(item->isEnabled()) << item->text().toStdString();
    // Disabled entries still count as content, so the menu can be opened and shows what exists.
    EXPECT_TRUE(menu.isEnabled());
}

// Until the outputs have their writers, a report's sub-menu holds only
// entries that do nothing: it must not look like it works, nor make the
// window hide the table exports that do.
TEST(ReportModuleMenuItems, ASubMenuOfOutputsWithoutAHandlerIsOffAndKeepsTheTableExports)
{
    TReportModule module(false);
    module.DataModuleCreate();
    DropHandlers(module);
    module.SectionSupported = [](int, IPhone *) { return true; };
    module.FileTypeIcon = {};
    QMenu menu;
    QAction *table = menu.addAction(S("Export to CSV..."));
    module.BuildExportMenu(&menu, {rsToDo, rsCalendar}, 2, ExportMenuModes, ReportCallbackFor(MenuTestPhone));
    const TMenuItemsArray entries = GetFastMenuItems(&menu);
    // Calendar, To-Do list and their union; the monthly calendar is missing because this is an
    // export menu.
    ASSERT_EQ(entries.size(), 3);
    for (const QAction *entry : entries) {
        ASSERT_NE(entry->menu(), nullptr) << entry->text().toStdString();
        EXPECT_FALSE(entry->isEnabled()) << entry->text().toStdString();
    }
    // True means that the table exports stay in view. With no report entry able to run, hiding
    // them would leave the user without any working export.
    EXPECT_TRUE(module.SwitchExportItems({table}, {&menu}));
    EXPECT_TRUE(table->isVisible());
}

TEST(ReportModuleMenuItems, BuildingAgainReplacesTheEntriesAndKeepsTheWindowsOwn)
{
    TMenuTestModule test({1});
    QMenu menu;
    QAction *own = menu.addAction(S("Save as vCard..."));
    // Since the window already has an entry of its own, a report that cannot be read is shown as a
    // disabled line. In an otherwise empty menu the same situation adds no line and turns the menu
    // off.
    test.Module.BuildExportMenu(&menu, {rsCallLog}, 3, ExportMenuModes, ReportCallbackFor(nullptr));
    EXPECT_EQ(MenuLines(menu), (QStringList{S("Save as vCard..."), S("Log records [off]")}))
        << "without a phone the report alone is off, not the window's items";
    EXPECT_TRUE(menu.isEnabled());
    // Built twice on purpose: entries of an earlier build must be removed first, or the menu would
    // hold 21 lines instead of 11. The window's own action has to survive as the same object in
    // first place.
    test.Module.BuildExportMenu(&menu, {rsCallLog}, 3, ExportMenuModes, ReportCallbackFor(MenuTestPhone));
    test.Module.BuildExportMenu(&menu, {rsCallLog}, 3, ExportMenuModes, ReportCallbackFor(MenuTestPhone));
    EXPECT_EQ(MenuLines(menu), QStringList{S("Save as vCard...")} + ExportOutputs);
    EXPECT_EQ(menu.actions().first(), own);
}

TEST(ReportModuleMenuItems, ChoosingAnEntryRunsItsOutputWithTheReportsAndTheWindowsCallback)
{
    TMenuTestModule test({4, 5});
    QMenu menu;
    test.Module.BuildExportMenu(&menu, {rsToDo, rsCalendar}, 3, ExportMenuModes, ReportCallbackFor(MenuTestPhone));
    const TMenuItemsArray items = GetFastMenuItems(&menu);
    ASSERT_EQ(items.size(), 10);
    // Index 2 is the PDF file. Triggering the action runs its handler at once, so the record can
    // be read on the next line.
    items.at(2)->trigger();
    ASSERT_EQ(test.Runs.size(), 1);
    EXPECT_EQ(test.Runs[0].Output, S("PDF file"));
    // The reports come in the module's order, not in the order of the sections given, where the
    // to-do list stood first.
    EXPECT_EQ(test.Runs[0].Reports, (QStringList{S("Calendar"), S("To-Do list")}));
    // The index of the last report, counted from zero: two reports give 1.
    EXPECT_EQ(test.Runs[0].LastIndex, 1);
    EXPECT_EQ(test.Runs[0].Phone, MenuTestPhone);
}

TEST(ReportModuleMenuItems, RegisteringAnOutputAgainReplacesItInPlace)
{
    TReportModule module(false);
    module.DataModuleCreate();
    const qsizetype count = module.Fillers.size();
    // An output is identified by its kind and mode together. The same pair overwrites the entry
    // where it stands, at index 2, so the order of the menus does not change.
    module.AddFiller({okPdfFile, S("Portable document"), S("*.pdf"), omFile}, omFile, {}, {});
    ASSERT_EQ(module.Fillers.size(), count);
    EXPECT_EQ(module.Fillers.at(2).Info.Title, S("Portable document"));
    // The kind is the same but the mode differs, so this one is appended.
    module.AddFiller({okPdfFile, S("PDF preview"), {}, omPrintPreview}, omPrintPreview, {}, {});
    EXPECT_EQ(module.Fillers.size(), count + 1) << "another mode is another output";
}

// The table exports against the report entries, as a window hands them.
TEST(ReportModuleMenuItems, TheSwitchShowsEitherTheTableExportsOrTheReportEntries)
{
    // Both settings are tried, so each side is seen once shown and once hidden.
    for (const bool oldExport : {false, true}) {
        TMenuTestModule test({1});
        test.Module.OldExportEnabled = oldExport;
        QMenu menu;
        QAction *table = menu.addAction(S("Export to CSV..."));
        // The hooks connect the free functions BuildExportMenu and ShowExportItems to this module.
        // The guard is declared after the module and so runs before its destruction; otherwise the
        // hooks would outlive the module they lead to.
        test.Module.InstallMenuHooks();
        const auto unhook = qScopeGuard([] { TReportModule::RemoveMenuHooks(); });
        ASSERT_TRUE(BuildExportMenu(&menu, {rsCallLog}, 3, ExportMenuModes, ReportCallbackFor(MenuTestPhone)));
        // The result tells whether the table exports are the side now shown.
        EXPECT_EQ(ShowExportItems({table}, {&menu}), oldExport);
        EXPECT_EQ(table->isVisible(), oldExport);
        for (const QAction *item : GetFastMenuItems(&menu))
            EXPECT_EQ(item->isVisible(), !oldExport);
        // A value passed by pointer overrides the module's own setting; the opposite of that
        // setting is used so that the change can be seen.
        const bool forced = !oldExport;
        test.Module.SetExportItemsVisible({table}, GetFastMenuItems(&menu), &forced);
        EXPECT_EQ(table->isVisible(), forced);
    }
}

TEST(ReportModuleMenuItems, HelpersCopyTheirLists)
{
    EXPECT_EQ(ToIntArray({10, 11}), (TIntArray{10, 11}));
    // The actions live on the stack, so the lists may hold their addresses but must not own them.
    QAction one;
    QAction two;
    EXPECT_EQ(MakeMenuItemArray({&one, &two}), (TMenuItemsArray{&one, &two}));
    // A null menu is accepted and gives an empty list.
    EXPECT_TRUE(GetFastMenuItems(nullptr).isEmpty());
}

// Any value named "OldExport" under the options key turns the table exports
// back on; its type and content do not matter.
TEST(ReportModuleOldExport, AnyValueNamedOldExportTurnsTheTableExportsOn)
{
    QString key = QString::fromLatin1(OptionsRegistryKey);
    // The key is opened here without the last character of the constant.
    key.chop(1);
    // Removes the value left by the previous step before writing the next, so each check depends
    // on one write alone. The registry object is local and is gone before the setting is read.
    // ASSERT_TRUE needs a function that returns void, and a failure leaves this lambda, not the
    // whole test.
    const auto write = [&](const std::function<void(Zandrel::Registry &)> &put) {
        Zandrel::Registry registry(Zandrel::HKEY_CURRENT_USER);
        ASSERT_TRUE(registry.OpenKey(key, true));
        registry.DeleteValue(S("OldExport"));
        put(registry);
    };
    // Writes nothing, which leaves the value absent: the one state, besides a different name, that
    // keeps the table exports off.
    write([](Zandrel::Registry &) {});
    EXPECT_FALSE(IsOldExportEnabled());
    // An empty string counts, as do the zero and the empty binary value below, because existence
    // alone is tested.
    write([](Zandrel::Registry &r) { r.WriteString(S("OldExport"), QString()); });
    EXPECT_TRUE(IsOldExportEnabled());
    write([](Zandrel::Registry &r) { r.WriteInteger(S("OldExport"), 0); });
    EXPECT_TRUE(IsOldExportEnabled());
    write([](Zandrel::Registry &r) { r.WriteBinaryData(S("OldExport"), QByteArray()); });
    EXPECT_TRUE(IsOldExportEnabled());
    write([](Zandrel::Registry &r) { r.WriteString(S("OldExports"), S("1")); });
    EXPECT_FALSE(IsOldExportEnabled()) << "another name";
}

} // namespace

namespace {

// The program's module before the section cursors read any phone: a
// report's own entry waits for them; the joined calendar reports show and
// all their outputs run, in place of the table exports.
TEST(ReportModuleProgram, TheProgramsModuleFillsTheHookOnFirstUse)
{
    // From here on the free functions work with the program's own module, so no test module is set
    // up. The guard takes the hooks away again for the tests that follow.
    RegisterReportModule();
    const auto unhook = qScopeGuard([] { TReportModule::RemoveMenuHooks(); });
    QMenu log;
    // The call succeeds even when no report can be offered. Success means that a module answered;
    // whether there is anything to choose shows in the menu's enabled state.
    ASSERT_TRUE(BuildExportMenu(&log, {rsCallLog}, 3, ExportMenuModes, ReportCallbackFor(MenuTestPhone)));
    EXPECT_FALSE(log.isEnabled());
    QMenu calendar;
    ASSERT_TRUE(BuildExportMenu(&calendar, {rsToDo, rsCalendar}, 3, ExportMenuModes, ReportCallbackFor(MenuTestPhone)));
    const TMenuItemsArray entries = GetFastMenuItems(&calendar);
    // The union is the sole entry, so its ten outputs stand directly in the menu.
    ASSERT_EQ(entries.size(), 10);
    EXPECT_EQ(entries.first()->text(), S("CSV file..."));
    EXPECT_TRUE(entries.first()->isEnabled());
    for (const QAction *entry : entries)
        EXPECT_TRUE(entry->isEnabled()) << entry->text().toStdString();
    // Every entry runs: the report entries take the table exports' place.
    QAction table;
    // The reverse of the case with disabled sub-menus: these entries can run, so the result is
    // false and the table export is hidden.
    EXPECT_FALSE(ShowExportItems({&table}, {&calendar}));
    EXPECT_FALSE(table.isVisible());
    EXPECT_TRUE(entries.first()->isVisible());
    // Repeated calls must return one and the same module, or outputs registered through one
    // reference would be missing from the other.
    EXPECT_EQ(&ProgramReportModule(), &ProgramReportModule());
}

} // namespace
