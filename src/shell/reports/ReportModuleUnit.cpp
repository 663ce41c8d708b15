/*
 * Turns registered outputs and reports into menu entries that run them. DataModuleCreate fills the
 * two registries, Fillers and Reports. BuildExportMenu then asks CollectMenuEntries which reports
 * suit the window's sections, style and modes, and FillFromEntry moves the resulting items into
 * the menu. A click goes through FastMenuItemClick to the handler bound to the item. The shell
 * reaches this through two hooks, one that builds a menu and one that switches between table
 * exports and report entries. The registries must be filled before a menu is built, and the module
 * must stay at one address because its handlers hold a pointer to it.
 */
#include "shell/reports/ReportModuleUnit.h"

#include "exchange/reports/FastExportFunctions.h"
#include "exchange/reports/FastExporter.h"
#include "platform/Registry.h"
#include "shell/MainIntf.h"
#include "shell/SystemImages.h"

#include <QCoreApplication>
#include <QMenu>

#include <algorithm>

namespace {

// The context "TReportModule" has to match the one in the QT_TRANSLATE_NOOP marks below, or the
// lookup finds no translation and gives back the English source.
QString ModuleText(const char *source)
{
    return QCoreApplication::translate("TReportModule", source);
}

// The texts as the language in use says them: the module's registration
// outlives a language switch.
T_FastFillerInfo InLanguageInUse(T_FastFillerInfo output)
{
    // The argument is a copy, so the registered entry stays as it was. Without a source text the
    // title given at registration is kept.
    if (output.TitleSource)
        output.Title = ModuleText(output.TitleSource);
    return output;
}

T_FastReport InLanguageInUse(T_FastReport report)
{
    if (report.CaptionSource)
        report.Caption = ModuleText(report.CaptionSource);
    return report;
}

// A built menu's request, kept with the menu: a language switch builds it
// again, its entries showing or hidden as they were.
class TExportMenuRequest : public QObject
{
public:
    // The menu is the parent, so the request is destroyed with it and menu_ cannot outlive its
    // target.
    explicit TExportMenuRequest(QMenu *menu) : QObject(menu), menu_(menu)
    {
        // KeepExportMenuRequest finds the request again by this name; the class has no Q_OBJECT
        // macro, so findChild cannot search for its type.
        setObjectName(QStringLiteral("ExportMenuRequest"));
        menu->installEventFilter(this);
    }

    QList<ReportSectionId> Sections;
    int Style = 0;
    TReportModes Modes = 0;
    ReportCallback Source;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == menu_ && event->type() == QEvent::LanguageChange) {
            // The state is read before the rebuild, because the rebuild replaces the items and new
            // actions start out visible. The first entry stands for the whole group; a menu
            // without entries counts as shown.
            const TMenuItemsArray before = GetFastMenuItems(menu_);
            const bool shown = before.isEmpty() || before.constFirst()->isVisible();
            ::BuildExportMenu(menu_, Sections, Style, Modes, Source);
            for (QAction *entry : GetFastMenuItems(menu_))
                entry->setVisible(shown);
        }
        // The base filter returns false, so the menu still receives the language change itself.
        return QObject::eventFilter(watched, event);
    }

private:
    QMenu *menu_;
};

void KeepExportMenuRequest(QMenu *menu, const QList<ReportSectionId> &sections, int style, TReportModes modes,
                           const ReportCallback &source)
{
    // There is one request per menu: a rebuild updates the existing one, where a second would
    // install another event filter and build the menu twice on a language switch. Looking at
    // direct children only keeps the request of a nested menu from being taken for this one's.
    auto *request = dynamic_cast<TExportMenuRequest *>(
        menu->findChild<QObject *>(QStringLiteral("ExportMenuRequest"), Qt::FindDirectChildrenOnly));
    if (!request)
        request = new TExportMenuRequest(menu);
    request->Sections = sections;
    request->Style = style;
    request->Modes = modes;
    request->Source = source;
}

bool HasMode(TReportModes modes, quint8 mode)
{
    // The mode is a bit number. With modes 5 (bits 0 and 2), mode 2 gives 5 >> 2 = 1 and is in the
    // set, while mode 1 gives 5 >> 1 = 2, whose low bit is 0. Modes of 8 and above are refused
    // before the shift.
    return mode < 8 && (modes >> mode) & 1;
}

// One list in the other: the shorter one's numbers all occur in the longer
// one (an empty list is in any list).
bool Contained(const TIntArray &list1, const TIntArray &list2)
{
    // The test works in both directions: {3} and {3, 4} match whichever comes first, {3, 5} and
    // {3, 4} do not. With equal sizes list1 counts as the shorter.
    const TIntArray &shorter = list1.size() <= list2.size() ? list1 : list2;
    const TIntArray &longer = list1.size() <= list2.size() ? list2 : list1;
    return std::all_of(shorter.cbegin(), shorter.cend(), [&longer](int n) { return longer.contains(n); });
}

TIntArray SectionNumbers(const QList<ReportSectionId> &sections)
{
    TIntArray numbers;
    numbers.reserve(sections.size());
    for (const ReportSectionId section : sections)
        numbers.append(int(section));
    return numbers;
}

// Whether the menu holds items of the window's own besides report entries.
bool HasOwnItems(const QMenu *menu)
{
    const QList<QAction *> items = menu->actions();
    // Separators do not count, and neither do the module's placeholder and disabled entries, since
    // those are T_FastMenuItem objects too.
    return std::any_of(items.cbegin(), items.cend(), [](const QAction *item) {
        return !item->isSeparator() && !qobject_cast<const T_FastMenuItem *>(item);
    });
}

} // namespace

// ---- T_FastMenuItem -------------------------------------------------------------------

T_FastMenuItem::T_FastMenuItem(QObject *parent) : QAction(parent) {}

T_FastMenuItem::~T_FastMenuItem()
{
    // The sub-menu is destroyed with the members, before the QAction base. Detaching it first
    // keeps the action from holding a pointer to a deleted menu. The cast gives the null pointer
    // the menu type setMenu works with.
    if (subMenu_)
        setMenu(static_cast<QMenu *>(nullptr));
}

QMenu *T_FastMenuItem::SubMenu()
{
    // The title is taken from the entry's text on the first call only, so set the text before
    // calling this.
    if (!subMenu_) {
        subMenu_ = std::make_unique<QMenu>();
        subMenu_->setTitle(text());
        setMenu(subMenu_.get());
    }
    return subMenu_.get();
}

// ---- TReportModule --------------------------------------------------------------------

TReportModule::TReportModule(bool oldExportEnabled)
    : OldExportEnabled(oldExportEnabled),
      SectionSupported([](int section, IPhone *phone) {
          // A section without a registered cursor counts as unsupported. The lookup is made at
          // each call, so cursors registered later are found.
          const TCustomFastExport *cursor = FastExportersList().FindBySection(section);
          return cursor && cursor->IsSupported(phone);
      }),
      FileTypeIcon([](const QString &extension) {
          TSystemImages &images = TSystemImages::Instance();
          return images.Icon(images.GetFileTypeIconIndex(extension));
      })
{
    SetCursors(FastExportersList());
}

// Defined here because the header only declares TFunctions, and deleting the object held by
// functions_ needs its full type.
TReportModule::~TReportModule() = default;

// Call this once per module: AddFiller replaces a repeated kind and mode, but AddReport appends,
// so a second call would list the reports twice.
void TReportModule::DataModuleCreate()
{
    // The menus list the outputs in this order. The module writes the CSV,
    // simple HTML and XML files itself, and the page outputs, printing and
    // the preview from the prepared pages.
    const auto file = [this](int kind, const char *title, const char *mask) {
        TFastOutputHandler handler;
        if (kind == okCsvFile || kind == okSimpleHtmlFile || kind == okXmlFile) {
            handler = [this](const T_FastFillerInfo &output, const T_FastReports &reports,
                             const ReportCallback &callback,
                             int lastIndex) { WriteXMLExport(output, reports, callback, lastIndex); };
        } else {
            handler = [this](const T_FastFillerInfo &output, const T_FastReports &reports,
                             const ReportCallback &callback,
                             int lastIndex) { ExportWithFilter(output, reports, callback, lastIndex); };
        }
        // The title is stored twice, translated for now and as its English source. Only the
        // pointer to the source is kept, which works because the callers pass string literals.
        AddFiller({kind, ModuleText(title), QString::fromLatin1(mask), omFile, title}, omFile, {}, handler);
    };
    file(okCsvFile, QT_TRANSLATE_NOOP("TReportModule", "CSV file"), "*.csv");
    file(okExcelFile, QT_TRANSLATE_NOOP("TReportModule", "Microsoft Excel file"), "*.xls");
    file(okPdfFile, QT_TRANSLATE_NOOP("TReportModule", "PDF file"), "*.pdf");
    file(okRtfFile, QT_TRANSLATE_NOOP("TReportModule", "RTF file"), "*.rtf");
    file(okImageFile, QT_TRANSLATE_NOOP("TReportModule", "Image file"), "*.jpg");
    file(okTextFile, QT_TRANSLATE_NOOP("TReportModule", "Text file"), "*.txt");
    file(okHtmlFile, QT_TRANSLATE_NOOP("TReportModule", "HTML file"), "*.html");
    file(okSimpleHtmlFile, QT_TRANSLATE_NOOP("TReportModule", "Simple HTML file"), "*.htm");
    file(okXmlFile, QT_TRANSLATE_NOOP("TReportModule", "XML file"), "*.xml");
    const TFastOutputHandler print = [this](const T_FastFillerInfo &output, const T_FastReports &reports,
                                            const ReportCallback &callback,
                                            int lastIndex) { PrintReports(output, reports, callback, lastIndex); };
    const TFastOutputHandler preview = [this](const T_FastFillerInfo &output, const T_FastReports &reports,
                                              const ReportCallback &callback,
                                              int lastIndex) { PreviewReports(output, reports, callback, lastIndex); };
    const char *const printTitle = QT_TRANSLATE_NOOP("TReportModule", "Print");
    const char *const previewTitle = QT_TRANSLATE_NOOP("TReportModule", "Preview");
    // These three outputs have an empty mask, so FillFromEntry gives them no file type icon. The
    // two previews share a title and a handler but differ in mode, which lets a print menu and an
    // export menu each offer its own.
    AddFiller({okPrint, ModuleText(printTitle), {}, omPrint, printTitle}, omPrint, {}, print);
    AddFiller({okPreview, ModuleText(previewTitle), {}, omExportPreview, previewTitle}, omExportPreview, {}, preview);
    AddFiller({okPrintPreview, ModuleText(previewTitle), {}, omPrintPreview, previewTitle}, omPrintPreview, {},
              preview);

    // Bits 0 to 3 together, 1 + 2 + 4 + 8 = 15: such a report can go to each of the four output
    // modes.
    static constexpr TReportModes every = (1 << omFile) | (1 << omPrint) | (1 << omPrintPreview) | (1 << omExportPreview);
    const auto report = [this](const char *layout, const char *caption, int section) {
        // Kind 1 makes the report joinable. The section given is both the only one it covers and
        // its own section, the one Qualifies looks for in the window.
        AddReport({QString::fromLatin1(layout), {}, 1, ModuleText(caption), {section}, caption}, every, section);
    };
    report("RepFrPB", QT_TRANSLATE_NOOP("TReportModule", "Phonebook"), rsContacts);
    report("RepFRCalsLog", QT_TRANSLATE_NOOP("TReportModule", "Log records"), rsCallLog);
    report("RepFrCalendar", QT_TRANSLATE_NOOP("TReportModule", "Calendar"), rsCalendar);
    // The calendar window's month grid, fed by that window alone: printed and
    // previewed from its menus, never joined with other reports.
    const char *const monthly = QT_TRANSLATE_NOOP("TReportModule", "Monthly calendar");
    // Kind 0 keeps the report out of the union and out of menus asked for without sections. Its
    // modes are 2 + 4 = 6, so a menu that asks only for files and the export preview (1 + 8 = 9)
    // shares no bit with it and leaves it out.
    AddReport({QStringLiteral("RepFrCalMonthly"), {}, 0, ModuleText(monthly), {rsCalendar}, monthly},
              (1 << omPrint) | (1 << omPrintPreview), rsCalendar);
    report("RepFrToDo", QT_TRANSLATE_NOOP("TReportModule", "To-Do list"), rsToDo);
    report("RepFrMessages", QT_TRANSLATE_NOOP("TReportModule", "Messaging"), rsMessages);
    report("RepfrFiles", QT_TRANSLATE_NOOP("TReportModule", "Gallery"), rsFiles);
    report("RepfrAppMan", QT_TRANSLATE_NOOP("TReportModule", "Application manager"), rsApplications);
    report("RepFrProfiles", QT_TRANSLATE_NOOP("TReportModule", "Profiles"), rsProfiles);
}

void TReportModule::AddFiller(const T_FastFillerInfo &output, quint8 mode, const TIntArray &sections,
                              TFastOutputHandler handler)
{
    // Kind and mode together are the key: the same kind under another mode is a separate entry.
    auto entry = std::find_if(Fillers.begin(), Fillers.end(), [&](const T_FastFillerInfoReg &reg) {
        return reg.Info.Kind == output.Kind && reg.Info.Mode == mode;
    });
    if (entry == Fillers.end())
        entry = Fillers.insert(Fillers.end(), T_FastFillerInfoReg());
    entry->Info = output;
    // The mode argument wins over the one inside the output, so the stored entry agrees with the
    // key it was looked up by.
    entry->Info.Mode = mode;
    entry->Handler = std::move(handler);
    entry->Sections = sections;
}

void TReportModule::AddReport(const T_FastReport &report, TReportModes modes, int ownSection)
{
    // Nothing is compared with earlier entries; the order of the calls is the order in the menus.
    Reports.append({report, modes, ownSection});
}

bool TReportModule::Qualifies(const T_FastReportReg &report, int style, const QList<ReportSectionId> &sections,
                              TReportModes modes) const
{
    const TIntArray window = SectionNumbers(sections);
    const qsizetype count = report.Report.Sections.size();
    // Either side may be the larger: a report passes when its sections all lie in the window's, or
    // when it covers all of the window's.
    if (!Contained(report.Report.Sections, window))
        return false;
    // Style 0 takes reports of exactly one section and style 1 the others; further styles take
    // both.
    if ((style == 0 && count != 1) || (style == 1 && count == 1))
        return false;
    // An empty window passes the containment tests with any report, so this line limits it to the
    // joinable ones.
    if (window.isEmpty() && report.Report.Kind != 1)
        return false;
    if ((report.Modes & modes) == 0)
        return false;
    // Containment alone could admit a report through a side section. With sections {1, 2} and own
    // section 1, a window of {2} passes the first test and is refused here.
    return Contained({report.OwnSection}, window);
}

std::unique_ptr<T_FastMenuItem> TReportModule::MakeItem(const T_FastFillerInfoReg &output,
                                                        const T_FastReports &reports,
                                                        const ReportCallback &callback) const
{
    auto item = std::make_unique<T_FastMenuItem>();
    // The texts are translated in a copy, and the binding keeps its own copies, so a later change
    // to the registries does not alter an entry already built. The item has no parent yet; the
    // unique_ptr frees it if it is never put in a menu.
    T_FastReports named = reports;
    for (T_FastReport &report : named)
        report = InLanguageInUse(report);
    item->Binding = {InLanguageInUse(output.Info), named, output.Handler, callback};
    return item;
}

TReportMenuEntries TReportModule::CollectMenuEntries(int style, const QList<ReportSectionId> &sections,
                                                     const ReportCallback &callback, TReportModes modes) const
{
    TReportSource source;
    // This call only finds out which phone the window works with: no dataset is passed and the
    // section is 0. Without a callback the source stays as constructed.
    if (callback)
        callback(nullptr, ReportSectionId(0), source);
    IPhone *const phone = source.Phone;

    TReportMenuEntries entries;
    T_FastReports joined;
    std::vector<size_t> joinedEntries;
    for (const T_FastReportReg &reg : Reports) {
        if (!Qualifies(reg, style, sections, modes))
            continue;
        // Collected before the style check, because style 1 makes no entries for single reports
        // yet still needs them for the union.
        if (reg.Report.Kind == 1)
            joined.append(reg.Report);
        if (style != 0 && style != 2 && style != 3)
            continue;
        TReportMenuEntry entry;
        entry.Caption = InLanguageInUse(reg.Report).Caption;
        // The entry is appended at the end of this pass, so the current size is the index it will
        // have.
        if (reg.Report.Kind == 1)
            joinedEntries.push_back(entries.size());
        const auto supported = std::count_if(reg.Report.Sections.cbegin(), reg.Report.Sections.cend(), [&](int s) {
            return phone && SectionSupported && SectionSupported(s, phone);
        });
        // Every section of the report must be readable. Without a phone the count is 0, so a
        // report with sections gets an entry without outputs, which shows disabled.
        entry.HasList = supported >= reg.Report.Sections.size();
        if (entry.HasList) {
            for (const T_FastFillerInfoReg &output : Fillers) {
                // An output needs its mode both in the menu's request and in the report's own
                // modes; an output tied to certain sections must also match the report's.
                if (!HasMode(modes, output.Info.Mode) || !HasMode(reg.Modes, output.Info.Mode))
                    continue;
                if (!output.Sections.isEmpty() && !Contained(output.Sections, reg.Report.Sections))
                    continue;
                entry.Outputs.push_back({InLanguageInUse(output.Info).Title, MakeItem(output, {reg.Report}, callback)});
            }
        }
        entries.push_back(std::move(entry));
    }

    // A union needs at least two joinable reports. With just one, style 3 keeps that report's own
    // entry and style 1 offers nothing.
    if (joined.size() > 1 && style >= 1 && style <= 3) {
        if (style == 3) {
            // Erasing from the back keeps the remaining indexes right. With {0, 2}, removing 2
            // first leaves 0 in place, while removing 0 first would move the other entry to 1.
            // Entries of reports that cannot be joined stay.
            for (auto at = joinedEntries.rbegin(); at != joinedEntries.rend(); ++at)
                entries.erase(entries.begin() + qsizetype(*at));
        }
        // Joined reports are offered whatever the phone: a section it lacks
        // comes out empty.
        TReportMenuEntry entry;
        entry.Caption = ModuleText(QT_TRANSLATE_NOOP("TReportModule", "Union"));
        entry.HasList = true;
        // Only the requested modes filter the union's outputs; the modes of the single reports and
        // the sections of an output are not consulted here.
        for (const T_FastFillerInfoReg &output : Fillers) {
            if (HasMode(modes, output.Info.Mode))
                entry.Outputs.push_back({InLanguageInUse(output.Info).Title, MakeItem(output, joined, callback)});
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

bool TReportModule::FillFromEntry(QMenu *target, TReportMenuEntry &entry, bool longCaptions) const
{
    if (!entry.HasList) {
        target->setEnabled(false);
        return false;
    }
    bool runs = false;
    for (TReportMenuOutput &output : entry.Outputs) {
        // Ownership passes from the entry to the target menu. The new parent is needed because
        // addAction does not take ownership.
        T_FastMenuItem *item = output.Item.release();
        item->setParent(target);
        target->addAction(item);
        // The dots close up to the caption, as in every other menu item.
        item->setText(longCaptions ? entry.Caption + QStringLiteral(" (") + output.Title + QStringLiteral(")...")
                                   : output.Title + QStringLiteral("..."));
        // Long captions read "Phonebook (PDF file)...", short ones "PDF file...". An output
        // registered without a handler stays visible but cannot be chosen.
        item->setEnabled(bool(item->Binding.Handler));
        const QString &mask = item->Binding.Output.Mask;
        // The icon is looked up by the text after the last dot: "*.pdf" has it at index 1, so
        // mid(2) gives "pdf".
        if (!mask.isEmpty() && FileTypeIcon)
            item->setIcon(FileTypeIcon(mask.mid(mask.lastIndexOf(QLatin1Char('.')) + 1)));
        // The item is also the connection's context, so the connection ends when the item is
        // deleted.
        QObject::connect(item, &QAction::triggered, item, [item] { FastMenuItemClick(item); });
        runs = runs || item->isEnabled();
    }
    target->setEnabled(true);
    // A sub-menu of entries that all do nothing would look as if it worked.
    return runs;
}

void TReportModule::BuildExportMenu(QMenu *menu, const QList<ReportSectionId> &sections, int style,
                                    TReportModes modes, const ReportCallback &callback) const
{
    if (!menu)
        return;
    // The request is stored before any early return below, so a menu that shows only a placeholder
    // is rebuilt on a language switch as well.
    KeepExportMenuRequest(menu, sections, style, modes, callback);
    TReportMenuEntries entries = CollectMenuEntries(style, sections, callback, modes);
    // The loop runs over a separate list, so removing actions from the menu does not disturb it.
    // The window's own items are not in that list.
    for (QAction *item : GetFastMenuItems(menu)) {
        menu->removeAction(item);
        // The entry may be the one whose click led here.
        item->deleteLater();
    }
    // An earlier build without a phone may have disabled the menu.
    menu->setEnabled(true);

    if (entries.empty()) {
        // The placeholder is a T_FastMenuItem so that the next build removes it like any other
        // report entry.
        auto *none = new T_FastMenuItem(menu);
        none->setText(ModuleText(QT_TRANSLATE_NOOP("TReportModule", "No exporters avaliable")));
        none->setEnabled(false);
        menu->addAction(none);
        return;
    }
    // A single report needs no sub-menu: its outputs go straight into the menu under their short
    // titles.
    if (entries.size() == 1) {
        TReportMenuEntry &entry = entries.front();
        if (!entry.HasList && HasOwnItems(menu)) {
            // Disabling the menu would take the window's own items with it:
            // the report alone shows disabled.
            auto *off = new T_FastMenuItem(menu);
            off->setText(entry.Caption);
            off->setEnabled(false);
            menu->addAction(off);
            return;
        }
        FillFromEntry(menu, entry, false);
        return;
    }
    for (TReportMenuEntry &entry : entries) {
        // With several entries, one that has exactly one output becomes a single line such as
        // "Phonebook (Print)...". The others get a sub-menu, including those without outputs,
        // whose opener is then disabled by the result of FillFromEntry.
        if (!entry.HasList || entry.Outputs.size() != 1) {
            auto *sub = new T_FastMenuItem(menu);
            // The text has to be set before SubMenu is called below, since that takes its title
            // from it.
            sub->setText(entry.Caption);
            menu->addAction(sub);
            sub->setEnabled(FillFromEntry(sub->SubMenu(), entry, false));
        } else {
            FillFromEntry(menu, entry, true);
        }
    }
}

void TReportModule::FastMenuItemClick(T_FastMenuItem *item)
{
    if (!item || !item->Binding.Handler)
        return;
    // The copy keeps the handler, reports and callback alive should the entry be destroyed while
    // the handler runs, for example after a rebuild of its menu.
    const T_FastMenuItemReg binding = item->Binding;
    // The last argument is the index of the last report: 2 for three reports, -1 for an empty
    // list.
    binding.Handler(binding.Output, binding.Reports, binding.Callback, int(binding.Reports.size()) - 1);
}

void TReportModule::SetExportItemsVisible(const TMenuItemsArray &oldItems, const TMenuItemsArray &newItems,
                                          const bool *value) const
{
    // A given value overrides the setting for this call only. The two groups get opposite states,
    // so one shows while the other is hidden.
    const bool old = value ? *value : OldExportEnabled;
    for (QAction *item : oldItems) {
        if (item)
            item->setVisible(old);
    }
    for (QAction *item : newItems) {
        if (item)
            item->setVisible(!old);
    }
}

void TReportModule::InstallMenuHooks() const
{
    // The hooks capture this module's address; RemoveMenuHooks has to clear them if the module
    // goes away earlier than the shell's use of them.
    SetExportMenuBuilder([this](QMenu *menu, const QList<ReportSectionId> &sections, int style, TReportModes modes,
                                const ReportCallback &source) { BuildExportMenu(menu, sections, style, modes, source); });
    SetExportItemsSwitch([this](const QList<QAction *> &oldItems, const QList<QMenu *> &menus) {
        return SwitchExportItems(oldItems, menus);
    });
}

bool TReportModule::SwitchExportItems(const TMenuItemsArray &oldItems, const QList<QMenu *> &menus) const
{
    TMenuItemsArray entries;
    // A null menu adds nothing. Entries inside sub-menus are not gathered; their opener's enabled
    // state speaks for them.
    for (const QMenu *menu : menus)
        entries += GetFastMenuItems(menu);
    // While some report entry cannot run yet (its output has no writer, its
    // section no cursor), hiding the table exports would take working
    // exports (the spreadsheet, RTF, dBASE files ...) away: they stay beside
    // the report entries until every entry runs. "OldExport" keeps the table
    // exports alone, as always. A sub-menu is enabled only when one of its
    // entries runs.
    const bool allRun = !entries.isEmpty() && std::all_of(entries.cbegin(), entries.cend(), [](const QAction *entry) {
        return entry && entry->isEnabled();
    });
    // With the old setting on, only the table exports show. With it off, the report entries show,
    // alone if all of them run and beside the table exports otherwise. No entries at all counts as
    // not running, so the table exports remain.
    const bool tableExports = OldExportEnabled || !allRun;
    for (QAction *item : oldItems) {
        if (item)
            item->setVisible(tableExports);
    }
    for (QAction *item : entries) {
        if (item)
            item->setVisible(!OldExportEnabled);
    }
    return tableExports;
}

void TReportModule::RemoveMenuHooks()
{
    SetExportMenuBuilder({});
    SetExportItemsSwitch({});
}

// ---- helpers --------------------------------------------------------------------------

TIntArray ToIntArray(std::initializer_list<int> values)
{
    return TIntArray(values);
}

TMenuItemsArray MakeMenuItemArray(std::initializer_list<QAction *> items)
{
    return TMenuItemsArray(items);
}

TMenuItemsArray GetFastMenuItems(const QMenu *menu)
{
    TMenuItemsArray items;
    if (!menu)
        return items;
    for (QAction *item : menu->actions()) {
        if (qobject_cast<T_FastMenuItem *>(item))
            items.append(item);
    }
    return items;
}

bool IsOldExportEnabled()
{
    Zandrel::Registry registry(Zandrel::HKEY_CURRENT_USER);
    QString key = QString::fromLatin1(OptionsRegistryKey);
    // One trailing backslash is dropped, so "A\B\" is opened as "A\B".
    if (key.endsWith(QLatin1Char('\\')))
        key.chop(1);
    // A key that cannot be opened gives false, which leaves the report entries in use.
    return registry.OpenKeyReadOnly(key) && registry.ValueExists(QStringLiteral("OldExport"));
}

TReportModule &ProgramReportModule()
{
    // Made at the first menu, once the program's folder and the main window
    // are there: the setting is read from the program's registry.
    static TReportModule module(IsOldExportEnabled());
    // The comma expression runs DataModuleCreate once, as part of initializing this static, and
    // only after the module exists at its final address, which the registered handlers capture.
    // The registry setting is likewise read just at the first call.
    static const bool created = (module.DataModuleCreate(), true);
    Q_UNUSED(created);
    return module;
}

void RegisterReportModule()
{
    // These hooks capture nothing and ask for the module when called, so registering them early
    // neither creates the module nor reads the registry.
    SetExportMenuBuilder([](QMenu *menu, const QList<ReportSectionId> &sections, int style, TReportModes modes,
                            const ReportCallback &source) {
        ProgramReportModule().BuildExportMenu(menu, sections, style, modes, source);
    });
    SetExportItemsSwitch([](const QList<QAction *> &oldItems, const QList<QMenu *> &menus) {
        return ProgramReportModule().SwitchExportItems(oldItems, menus);
    });
}
