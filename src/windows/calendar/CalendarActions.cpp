#include "windows/calendar/CalendarActions.h"

#include "options/OptionsModel.h"
#include "shell/ThemePictures.h"
#include "shell/controls/BarControls.h"
#include "services/calendar/CalendarOutlook.h"
#include "windows/calendar/Calendar.h"
#include "windows/calendar/CalendarLotusCommands.h"
#include "windows/calendar/CalendarTableExport.h"
#include "windows/calendar/CalendarTransfer.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QHash>
#include <QIcon>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace {

using E = TCalendarActionEntry;

constexpr int Ctrl = int(Qt::CTRL);

E CalendarCommand(const char *name, const char *caption, int tag = 0, int shortcut = 0,
                  E::THandler handler = nullptr, bool checkable = false, const char *picture = nullptr)
{
    E entry;
    entry.Picture = picture;
    entry.Name = name;
    entry.Caption = caption;
    entry.Tag = tag;
    entry.Shortcut = shortcut;
    entry.Handler = handler;
    entry.Checkable = checkable;
    return entry;
}

// The command with a tooltip of its own.
E Hinted(E entry, const char *hint)
{
    entry.Hint = hint;
    return entry;
}

E CalendarMenu(const char *name, const char *parent = nullptr, const char *caption = nullptr)
{
    E entry;
    entry.Kind = E::Menu;
    entry.Name = name;
    entry.Parent = parent;
    entry.Caption = caption;
    return entry;
}

E Placed(const char *menu, const char *name, bool radio = false)
{
    E entry;
    entry.Kind = E::Place;
    entry.Parent = menu;
    entry.Name = name;
    entry.Radio = radio;
    return entry;
}

E Line(const char *parent)
{
    E entry;
    entry.Kind = E::Separator;
    entry.Parent = parent;
    return entry;
}

E ToolButton(const char *name, const char *command, const char *dropDown = nullptr, const char *caption = nullptr,
             const char *hint = nullptr)
{
    E entry;
    entry.Kind = E::Button;
    entry.Parent = CalendarToolBarName;
    entry.Name = name;
    entry.CommandName = command;
    entry.DropDown = dropDown;
    entry.Caption = caption;
    entry.Hint = hint;
    return entry;
}

// The add commands pass their tag: the kind plus one, or 100 for "New Event".
void AddEntryHandler(TCalendarForm &form, int tag)
{
    form.EntryCommands().Add(tag);
}

// The file exports pass their kind as the tag.
void ExportHandler(TCalendarForm &form, int tag)
{
    CalendarExportExecute(form, TCalendarExportKind(tag));
}

QList<E> BuildCalendarActionEntries()
{
    QList<E> t;
    // ---- commands ----
    // The write commands stay off; their tips say why.
    const char *keptOnComputer = QT_TRANSLATE_NOOP(
        "TCalendarForm", "The calendar keeps new and changed entries on this computer: it never writes them to the "
                         "phone.");
    t << CalendarCommand("ActionReadAllCalendar", QT_TRANSLATE_NOOP("TCalendarForm", "Read All"), 0, 0,
                         [](TCalendarForm &f, int) { f.EntryCommands().Read(true); })
      << CalendarCommand("ActionReadCalendar", QT_TRANSLATE_NOOP("TCalendarForm", "Read Calendar"), 0, 0,
                         [](TCalendarForm &f, int) { f.EntryCommands().Read(false); })
      << CalendarCommand("ActionReadToDo", QT_TRANSLATE_NOOP("TCalendarForm", "Read ToDo"))
      << Hinted(CalendarCommand("ActionWriteAllCalendar", QT_TRANSLATE_NOOP("TCalendarForm", "Write All"), 0, 0,
                                [](TCalendarForm &f, int) { f.WriteAllExecute(); }),
                keptOnComputer)
      << Hinted(CalendarCommand("ActionWriteCalendar", QT_TRANSLATE_NOOP("TCalendarForm", "Write Calendar"), 0, 0,
                                [](TCalendarForm &f, int) { f.WriteAllExecute(); }),
                keptOnComputer)
      << Hinted(CalendarCommand("ActionWriteToDo", QT_TRANSLATE_NOOP("TCalendarForm", "Write ToDo")),
                QT_TRANSLATE_NOOP("TCalendarForm", "To-dos are written to the phone by the To-Do list window, on "
                                                   "phones that keep them apart from the calendar."))
      << CalendarCommand("ActionEventAsPhone", QT_TRANSLATE_NOOP("TCalendarForm", "Phone"), 10, 0,
                         [](TCalendarForm &f, int) { f.EntryCommands().SetStorage(0); })
      << CalendarCommand("ActionEventAsDisk", QT_TRANSLATE_NOOP("TCalendarForm", "Disk"), 20, 0,
                         [](TCalendarForm &f, int) { f.EntryCommands().SetStorage(1); })
      << CalendarCommand("ActionAddEvent", QT_TRANSLATE_NOOP("TCalendarForm", "New Event"), 100, Qt::Key_Insert,
                         AddEntryHandler)
      << CalendarCommand("ActionAddMeeting", QT_TRANSLATE_NOOP("TCalendarForm", "Meeting"), 1, 0, AddEntryHandler)
      << CalendarCommand("ActionAddMemo", QT_TRANSLATE_NOOP("TCalendarForm", "Memo"), 2, 0, AddEntryHandler)
      << CalendarCommand("ActionAddAnniversary", QT_TRANSLATE_NOOP("TCalendarForm", "Anniversary"), 3, 0, AddEntryHandler)
      << CalendarCommand("ActionAddAppointment", QT_TRANSLATE_NOOP("TCalendarForm", "Appointment"), 4, 0, AddEntryHandler)
      << CalendarCommand("ActionAddReminder", QT_TRANSLATE_NOOP("TCalendarForm", "Reminder"), 5, 0, AddEntryHandler)
      << CalendarCommand("ActionAddAllDayEvent", QT_TRANSLATE_NOOP("TCalendarForm", "All day event"), 6, 0, AddEntryHandler)
      << CalendarCommand("ActionAddAnniversaryUIQ", QT_TRANSLATE_NOOP("TCalendarForm", "Anniversary"), 3, 0, AddEntryHandler)
      << CalendarCommand("ActionAddTask", QT_TRANSLATE_NOOP("TCalendarForm", "Task"), 7, 0, AddEntryHandler)
      << CalendarCommand("ActionDeleteEvents", QT_TRANSLATE_NOOP("TCalendarForm", "Delete"), 0, Qt::Key_Delete,
                         [](TCalendarForm &f, int) { f.EntryCommands().Delete(false); })
      << CalendarCommand("ActionDeleteAllEvents", QT_TRANSLATE_NOOP("TCalendarForm", "Delete all events"), 0, 0,
                         [](TCalendarForm &f, int) { f.EntryCommands().Delete(true); })
      << CalendarCommand("ActionDeleteOutdated", QT_TRANSLATE_NOOP("TCalendarForm", "Delete All Outdated events"), 0, 0,
                         [](TCalendarForm &f, int) { f.EntryCommands().DeleteOutdated(); })
      << CalendarCommand("ActionRestoreEvents", QT_TRANSLATE_NOOP("TCalendarForm", "Restore"), 0, 0,
                         [](TCalendarForm &f, int) { f.EntryCommands().Restore(); })
      << CalendarCommand("ActionToday", QT_TRANSLATE_NOOP("TCalendarForm", "&Today"), 0, Ctrl | Qt::Key_T,
                         [](TCalendarForm &f, int) { f.TodayExecute(); });
    for (const auto &[name, caption, tag, picture] :
         {std::tuple{"ActionViewDay", QT_TRANSLATE_NOOP("TCalendarForm", "Day"), 1, "ViewDay"},
          std::tuple{"ActionViewWorkWeek", QT_TRANSLATE_NOOP("TCalendarForm", "Work Week"), 2, "ViewWorkWeek"},
          std::tuple{"ActionViewWeek", QT_TRANSLATE_NOOP("TCalendarForm", "Week"), 3, "ViewWeek"},
          std::tuple{"ActionViewMonth", QT_TRANSLATE_NOOP("TCalendarForm", "Month"), 4, "ViewMonth"}})
        t << CalendarCommand(name, caption, tag, 0, [](TCalendarForm &f, int tag) { f.ViewExecute(tag); }, true,
                             picture);
    for (const auto &[name, caption, tag, picture] :
         {std::tuple{"Action5Minutes", QT_TRANSLATE_NOOP("TCalendarForm", "5 minutes"), 1, "Scale5"},
          std::tuple{"Action10Minutes", QT_TRANSLATE_NOOP("TCalendarForm", "10 minutes"), 2, "Scale10"},
          std::tuple{"Action15Minutes", QT_TRANSLATE_NOOP("TCalendarForm", "15 minutes"), 3, "Scale15"},
          std::tuple{"Action30Minutes", QT_TRANSLATE_NOOP("TCalendarForm", "30 minutes"), 4, "Scale30"},
          std::tuple{"Action1Hour", QT_TRANSLATE_NOOP("TCalendarForm", "1 hour"), 5, "Scale60"}})
        t << CalendarCommand(name, caption, tag, 0, [](TCalendarForm &f, int tag) { f.ScaleExecute(tag); }, true,
                             picture);
    t << CalendarCommand("ActionViewNoteInfo", QT_TRANSLATE_NOOP("TCalendarForm", "Note Info"), 0, 0,
                         [](TCalendarForm &f, int) { f.ViewNoteInfoExecute(); }, true)
      << CalendarCommand("ActionShowPhotos", QT_TRANSLATE_NOOP("TCalendarForm", "Show Photos"), 0, 0,
                         [](TCalendarForm &f, int) { f.ShowPhotosExecute(); }, true)
      << CalendarCommand("ActionShowAdvancedSubject", QT_TRANSLATE_NOOP("TCalendarForm", "Show field labels"), 0, 0,
                         [](TCalendarForm &f, int) { f.ShowAdvancedSubjectExecute(); }, true)
      << CalendarCommand("ActionShowAllEvents", QT_TRANSLATE_NOOP("TCalendarForm", "Show All Events"), 0, 0,
                         [](TCalendarForm &f, int) { f.ShowAllEventsExecute(); }, true)
      << CalendarCommand("ActionShowPhoneEvents", QT_TRANSLATE_NOOP("TCalendarForm", "Show Phone Events"), 1, 0,
                         [](TCalendarForm &f, int) { f.ToggleFilterLocation(1); }, true)
      << CalendarCommand("ActionShowDiskEvents", QT_TRANSLATE_NOOP("TCalendarForm", "Show Disk Events"), 2, 0,
                         [](TCalendarForm &f, int) { f.ToggleFilterLocation(2); }, true)
      << CalendarCommand("ActionEditEvent", QT_TRANSLATE_NOOP("TCalendarForm", "Edit Event"), 0, Ctrl | Qt::Key_Return,
                         [](TCalendarForm &f, int) {
                             // Enter in the find window searches; it edits nothing here.
                             if (!f.FindWindowActive())
                                 f.OnDblClick();
                         })
      << CalendarCommand("ActionLoadFromFile", QT_TRANSLATE_NOOP("TCalendarForm", "Load from file ..."), 0, 0,
                         [](TCalendarForm &f, int) { f.Transfer().Files.Load(); })
      // The tool button merges or loads as the calendar options say.
      << CalendarCommand("ActionLoadButton", QT_TRANSLATE_NOOP("TCalendarForm", "Load from file ..."), 0, 0,
                         [](TCalendarForm &f, int) { f.Transfer().Files.LoadButton(CalendarOptions.LoadNewRecords); })
      << CalendarCommand("ActionMergeWithFile", QT_TRANSLATE_NOOP("TCalendarForm", "Merge with file ..."), 0, 0,
                         [](TCalendarForm &f, int) { f.Transfer().Files.Merge(); })
      << CalendarCommand("ActionSaveToFile", QT_TRANSLATE_NOOP("TCalendarForm", "Save to file ..."), 0, 0,
                         [](TCalendarForm &f, int) { f.Transfer().Files.Save(); })
      << CalendarCommand("ActionSaveSelectedToFile", QT_TRANSLATE_NOOP("TCalendarForm", "Save selected to file ..."),
                         0, 0, [](TCalendarForm &f, int) { f.Transfer().Files.SaveSelected(); })
      << CalendarCommand("ActionCopyToPhone", QT_TRANSLATE_NOOP("TCalendarForm", "Copy to phone ..."), 0, 0,
                         [](TCalendarForm &f, int) { f.Transfer().Copies.CopyToPhone(); })
      << CalendarCommand("ActionMoveToPhone", QT_TRANSLATE_NOOP("TCalendarForm", "Move to phone ..."), 0, 0,
                         [](TCalendarForm &f, int) { f.Transfer().Copies.MoveToPhone(); })
      << CalendarCommand("ActionCopyToClipboard", QT_TRANSLATE_NOOP("TCalendarForm", "Copy"), 0, Ctrl | Qt::Key_C,
                         [](TCalendarForm &f, int) { f.Transfer().Clipboard.Copy(); })
      << CalendarCommand("ActionPasteFromClipboard", QT_TRANSLATE_NOOP("TCalendarForm", "Paste"), 0,
                         Ctrl | Qt::Key_V, [](TCalendarForm &f, int) { f.Transfer().Clipboard.Paste(); })
      << CalendarCommand("ActionImportPhonebookBirthdays",
                         QT_TRANSLATE_NOOP("TCalendarForm", "Import Birthdays from Phonebook"), 0, 0,
                         [](TCalendarForm &f, int) { f.Transfer().Birthdays.Import(); })
      << CalendarCommand("ActionImportFromOutlook", QT_TRANSLATE_NOOP("TCalendarForm", "MS Outlook (&Default folder)"),
                         0, 0,
                         [](TCalendarForm &f, int) { f.Transfer().Exchange.Import(exCalendarDefault); })
      << CalendarCommand("ActionImportFromOutlookSelected",
                         QT_TRANSLATE_NOOP("TCalendarForm", "MS Outlook (&Selected events)"), 0, 0,
                         [](TCalendarForm &f, int) { f.Transfer().Exchange.Import(exCalendarSelection); })
      << CalendarCommand("ActionImportFromOutlookCustom",
                         QT_TRANSLATE_NOOP("TCalendarForm", "MS Outlook (C&ustom folder)..."), 0, 0,
                         [](TCalendarForm &f, int) { f.Transfer().Exchange.Import(exCalendarPicked); })
      << CalendarCommand("ActionExportOutlook", QT_TRANSLATE_NOOP("TCalendarForm", "MS Outlook (&Default folder)"),
                         0, 0,
                         [](TCalendarForm &f, int) { f.Transfer().Exchange.ExportAll(exCalendarDefault); })
      << CalendarCommand("ActionExportOutlookSelected",
                         QT_TRANSLATE_NOOP("TCalendarForm", "MS Outlook (&Selected events)"), 0, 0,
                         [](TCalendarForm &f, int) { f.Transfer().Exchange.ExportSelected(); })
      << CalendarCommand("ActionExportOutlookCustom",
                         QT_TRANSLATE_NOOP("TCalendarForm", "MS Outlook (C&ustom folder)..."), 0, 0,
                         [](TCalendarForm &f, int) { f.Transfer().Exchange.ExportAll(exCalendarPicked); })
      << CalendarCommand("ActionExportHTML", QT_TRANSLATE_NOOP("TCalendarForm", "HTML file..."),
                         int(TCalendarExportKind::HTML), 0, ExportHandler)
      << CalendarCommand("ActionExportTextTab", QT_TRANSLATE_NOOP("TCalendarForm", "Text file (tab-delimeted)..."),
                         int(TCalendarExportKind::TextTab), 0, ExportHandler)
      << CalendarCommand("ActionExportTextFixed",
                         QT_TRANSLATE_NOOP("TCalendarForm", "Text file (fixed-size columns)..."),
                         int(TCalendarExportKind::TextFixed), 0, ExportHandler)
      << CalendarCommand("ActionExportCSV", QT_TRANSLATE_NOOP("TCalendarForm", "CSV file..."),
                         int(TCalendarExportKind::CSV), 0, ExportHandler)
      << CalendarCommand("ActionExportExcel", QT_TRANSLATE_NOOP("TCalendarForm", "Microsoft Excel file..."),
                         int(TCalendarExportKind::Excel), 0, ExportHandler)
      << CalendarCommand("ActionExportRTF", QT_TRANSLATE_NOOP("TCalendarForm", "RTF file..."),
                         int(TCalendarExportKind::RTF), 0, ExportHandler)
      << CalendarCommand("ActionExportXML", QT_TRANSLATE_NOOP("TCalendarForm", "XML file..."),
                         int(TCalendarExportKind::XML), 0, ExportHandler)
      << CalendarCommand("ActionFindCalendar", QT_TRANSLATE_NOOP("TCalendarForm", "Find"), 0, Ctrl | Qt::Key_F,
                         [](TCalendarForm &f, int) { f.FindExecute(); })
      << CalendarCommand("ActionHelp", QT_TRANSLATE_NOOP("TCalendarForm", "Help"), 0, 0,
                         [](TCalendarForm &f, int) { f.HelpExecute(); })
      << CalendarCommand("ActionSupport", QT_TRANSLATE_NOOP("TCalendarForm", "Support"), 0, 0,
                         [](TCalendarForm &f, int) { f.SupportExecute(); })
      // The Notes items of the import and export menus.
      << CalendarCommand("MiImpLotus", QT_TRANSLATE_NOOP("TCalendarForm", "&Lotus Notes"), 0, 0,
                         [](TCalendarForm &f, int) { CalendarLotusImportExecute(f, false); })
      << CalendarCommand("MiExpLotus", QT_TRANSLATE_NOOP("TCalendarForm", "IBM Lotus Notes"), 0, 0,
                         [](TCalendarForm &f, int) { CalendarLotusExportExecute(f); })
      << CalendarCommand("ActionImpPim",
                         QT_TRANSLATE_NOOP("TCalendarForm", "Import events from Lotus Notes for next 30 days"), 0, 0,
                         [](TCalendarForm &f, int) { CalendarLotusImportExecute(f, true); }, false, "NotesImport");

    // ---- menus ----
    const char *addCommands[] = {"ActionAddMeeting", "ActionAddMemo", "ActionAddAnniversary", "ActionAddAppointment",
                                 "ActionAddReminder", "ActionAddAllDayEvent", "ActionAddAnniversaryUIQ"};
    t << CalendarMenu("PopupEvents", nullptr, QT_TRANSLATE_NOOP("TCalendarForm", "Add entry"));
    for (const char *name : addCommands)
        t << Placed("PopupEvents", name);
    t << Line("PopupEvents") << Placed("PopupEvents", "ActionAddTask");

    t << CalendarMenu("PopupTreeEvents", nullptr, QT_TRANSLATE_NOOP("TCalendarForm", "Calendar entries")) << Placed("PopupTreeEvents", "ActionRestoreEvents")
      << Line("PopupTreeEvents") << Placed("PopupTreeEvents", "ActionEventAsPhone")
      << Placed("PopupTreeEvents", "ActionEventAsDisk") << Line("PopupTreeEvents")
      << CalendarMenu("MiNewEvent", "PopupTreeEvents", QT_TRANSLATE_NOOP("TCalendarForm", "New Event"));
    for (const char *name : addCommands)
        t << Placed("MiNewEvent", name);
    t << Line("MiNewEvent") << Placed("MiNewEvent", "ActionAddTask") << Placed("PopupTreeEvents", "ActionEditEvent")
      << Placed("PopupTreeEvents", "ActionDeleteEvents") << Placed("PopupTreeEvents", "ActionDeleteAllEvents")
      << Line("PopupTreeEvents") << Placed("PopupTreeEvents", "ActionCopyToClipboard")
      << Placed("PopupTreeEvents", "ActionPasteFromClipboard")
      << CalendarMenu("MiExpSel", "PopupTreeEvents", QT_TRANSLATE_NOOP("TCalendarForm", "Export selected"))
      << Line("PopupTreeEvents") << Placed("PopupTreeEvents", "ActionCopyToPhone")
      << Placed("PopupTreeEvents", "ActionMoveToPhone");

    t << CalendarMenu("PopupView", nullptr, QT_TRANSLATE_NOOP("TCalendarForm", "View"));
    for (const char *name : {"ActionViewDay", "ActionViewWorkWeek", "ActionViewWeek", "ActionViewMonth"})
        t << Placed("PopupView", name, true);
    t << CalendarMenu("PopupScale", nullptr, QT_TRANSLATE_NOOP("TCalendarForm", "Scale"));
    for (const char *name : {"Action5Minutes", "Action10Minutes", "Action15Minutes", "Action30Minutes", "Action1Hour"})
        t << Placed("PopupScale", name, true);
    t << CalendarMenu("PopupLoadFromFile", nullptr, QT_TRANSLATE_NOOP("TCalendarForm", "Load")) << Placed("PopupLoadFromFile", "ActionLoadFromFile")
      << Placed("PopupLoadFromFile", "ActionMergeWithFile");
    t << CalendarMenu("PopupSaveToFile", nullptr, QT_TRANSLATE_NOOP("TCalendarForm", "Save")) << Placed("PopupSaveToFile", "ActionSaveToFile")
      << Placed("PopupSaveToFile", "ActionSaveSelectedToFile");
    t << CalendarMenu("PopupImport", nullptr, QT_TRANSLATE_NOOP("TCalendarForm", "Import")) << Placed("PopupImport", "ActionImportFromOutlook")
      << Placed("PopupImport", "ActionImportFromOutlookSelected")
      << Placed("PopupImport", "ActionImportFromOutlookCustom") << Line("PopupImport")
      << Placed("PopupImport", "MiImpLotus") << Line("PopupImport")
      << Placed("PopupImport", "ActionImportPhonebookBirthdays");
    t << CalendarMenu("PopupExport", nullptr, QT_TRANSLATE_NOOP("TCalendarForm", "Export")) << Placed("PopupExport", "ActionExportOutlook")
      << Placed("PopupExport", "ActionExportOutlookSelected") << Placed("PopupExport", "ActionExportOutlookCustom")
      << Line("PopupExport") << Placed("PopupExport", "MiExpLotus") << Line("PopupExport");
    for (const char *name : {"ActionExportHTML", "ActionExportTextTab", "ActionExportTextFixed", "ActionExportCSV",
                             "ActionExportExcel", "ActionExportRTF", "ActionExportXML"})
        t << Placed("PopupExport", name);
    t << CalendarMenu("PopupFilterLocation", nullptr, QT_TRANSLATE_NOOP("TCalendarForm", "Show entries")) << Placed("PopupFilterLocation", "ActionShowAllEvents")
      << Line("PopupFilterLocation") << Placed("PopupFilterLocation", "ActionShowPhoneEvents")
      << Placed("PopupFilterLocation", "ActionShowDiskEvents");
    t << CalendarMenu("PopupRead", nullptr, QT_TRANSLATE_NOOP("TCalendarForm", "Read")) << Placed("PopupRead", "ActionReadAllCalendar")
      << Placed("PopupRead", "ActionReadCalendar") << Placed("PopupRead", "ActionReadToDo");
    t << CalendarMenu("PopupWrite", nullptr, QT_TRANSLATE_NOOP("TCalendarForm", "Write")) << Placed("PopupWrite", "ActionWriteAllCalendar")
      << Placed("PopupWrite", "ActionWriteCalendar") << Placed("PopupWrite", "ActionWriteToDo");
    t << CalendarMenu("PrintPopup", nullptr, QT_TRANSLATE_NOOP("TCalendarForm", "Print"));

    // ---- the tool bar ----
    const char *bar = CalendarToolBarName;
    t << ToolButton("BtnRead", "ActionReadAllCalendar", "PopupRead")
      << ToolButton("BtnWrite", "ActionWriteAllCalendar", "PopupWrite") << Line(bar)
      << ToolButton("BtnToday", "ActionToday") << Line(bar)
      << ToolButton("BtnAddEvent", "ActionAddEvent", "PopupEvents")
      << ToolButton("BtnDeleteEvents", "ActionDeleteEvents") << ToolButton("BtnDeleteAllEvents", "ActionDeleteAllEvents")
      << ToolButton("BtnDeleteOutdated", "ActionDeleteOutdated") << Line(bar)
      << ToolButton("BtnFind", "ActionFindCalendar") << Line(bar)
      << ToolButton("BtnView", nullptr, "PopupView", QT_TRANSLATE_NOOP("TCalendarForm", "View"))
      << ToolButton("BtnScale", nullptr, "PopupScale", QT_TRANSLATE_NOOP("TCalendarForm", "Scale")) << Line(bar)
      << ToolButton("BtnLoad", "ActionLoadButton") << ToolButton("BtnSave", "ActionSaveToFile", "PopupSaveToFile")
      << Line(bar) << ToolButton("BtnShowPhotos", "ActionShowPhotos")
      << ToolButton("BtnShowAdvancedSubject", "ActionShowAdvancedSubject")
      << ToolButton("BtnViewNoteInfo", "ActionViewNoteInfo") << Line(bar)
      << ToolButton("BtnImport", nullptr, "PopupImport", QT_TRANSLATE_NOOP("TCalendarForm", "Import"))
      << ToolButton("BtnExport", nullptr, "PopupExport", QT_TRANSLATE_NOOP("TCalendarForm", "Export"))
      << ToolButton("BtnPrint", nullptr, "PrintPopup", QT_TRANSLATE_NOOP("TCalendarForm", "Print"))
      << ToolButton("TBImpPim", "ActionImpPim")
      << Line(bar) << ToolButton("BtnHelp", "ActionHelp") << ToolButton("BtnSupport", "ActionSupport");
    return t;
}

QString CalendarActionsTr(const char *text)
{
    return text ? QCoreApplication::translate("TCalendarForm", text) : QString();
}

} // namespace

namespace {

// The shared picture of each command and drop-down menu that has no
// picture of the calendar's own; the two kinds the add menu names twice
// (appointment and meeting, all-day event and memo) share one.
int CalendarCommandPicture(const char *name)
{
    static const QHash<QByteArray, int> pictures = {
        {"ActionReadAllCalendar", 118},
        {"ActionWriteAllCalendar", 119},
        {"ActionToday", tpToday},
        {"ActionAddEvent", 192},
        {"ActionAddMeeting", 17},
        {"ActionAddAppointment", 17},
        {"ActionAddMemo", 256},
        {"ActionAddAllDayEvent", 256},
        {"ActionAddAnniversary", 19},
        {"ActionAddAnniversaryUIQ", 19},
        {"ActionAddReminder", 16},
        {"ActionAddTask", 159},
        {"ActionDeleteEvents", 302},
        {"ActionDeleteAllEvents", tpDeleteAll},
        {"ActionDeleteOutdated", tpDeleteOutdated},
        {"ActionRestoreEvents", 55},
        {"ActionEditEvent", 308},
        {"ActionEventAsPhone", 79},
        {"ActionEventAsDisk", 78},
        {"ActionFindCalendar", 187},
        {"ActionLoadButton", 335},
        {"ActionLoadFromFile", 335},
        {"ActionSaveToFile", 51},
        {"ActionShowPhotos", tpShowPhotos},
        {"ActionShowAdvancedSubject", tpAdvancedSubject},
        {"ActionViewNoteInfo", tpNoteInfo},
        {"ActionCopyToClipboard", 59},
        {"ActionPasteFromClipboard", 60},
        {"ActionHelp", 369},
        {"ActionSupport", 83},
        {"PopupView", tpView},
        {"PopupScale", tpScale},
        {"PopupImport", 279},
        {"PopupExport", 278},
        {"PrintPopup", 47},
    };
    return pictures.value(QByteArray(name), -1);
}

} // namespace

QIcon CalendarPicture(const char *name)
{
    return QIcon(QStringLiteral(":/Calendar/%1.png").arg(QLatin1String(name)));
}

const QList<TCalendarActionEntry> &CalendarActionEntries()
{
    static const QList<TCalendarActionEntry> entries = BuildCalendarActionEntries();
    return entries;
}

TCalendarActions::TCalendarActions(TCalendarForm &form, QToolBar *toolBar)
{
    QHash<QByteArray, QActionGroup *> radioGroups;
    for (const TCalendarActionEntry &entry : CalendarActionEntries()) {
        const bool onToolBar = entry.Parent && qstrcmp(entry.Parent, CalendarToolBarName) == 0;
        QMenu *parentMenu = entry.Parent && !onToolBar ? menus_.value(entry.Parent) : nullptr;
        Q_ASSERT(onToolBar || parentMenu || !entry.Parent);
        switch (entry.Kind) {
        case TCalendarActionEntry::Command: {
            auto *action = new QAction(&form);
            action->setObjectName(QString::fromLatin1(entry.Name));
            if (entry.Tag)
                action->setData(entry.Tag);
            if (entry.Shortcut) {
                action->setShortcut(QKeySequence(entry.Shortcut));
                action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
                form.addAction(action);
            }
            action->setCheckable(entry.Checkable);
            if (entry.Picture)
                action->setIcon(CalendarPicture(entry.Picture));
            else if (const int picture = CalendarCommandPicture(entry.Name); picture >= 0)
                action->setIcon(ThemePicture(picture));
            if (entry.Hint)
                hinted_.insert(entry.Name);
            if (const TCalendarActionEntry::THandler handler = entry.Handler) {
                handlers_.insert(entry.Name);
                QObject::connect(action, &QAction::triggered, &form,
                                 [&form, handler, tag = entry.Tag] { handler(form, tag); });
            }
            action->setEnabled(entry.Handler != nullptr);
            actions_.insert(entry.Name, action);
            break;
        }
        case TCalendarActionEntry::Menu: {
            auto *menu = new QMenu(parentMenu ? static_cast<QWidget *>(parentMenu) : &form);
            menu->setObjectName(QString::fromLatin1(entry.Name));
            if (const int picture = CalendarCommandPicture(entry.Name); picture >= 0)
                menu->setIcon(ThemePicture(picture));
            if (parentMenu)
                parentMenu->addMenu(menu);
            menus_.insert(entry.Name, menu);
            break;
        }
        case TCalendarActionEntry::Place: {
            QAction *action = actions_.value(entry.Name);
            Q_ASSERT(action && parentMenu);
            parentMenu->addAction(action);
            // A menu shows the tips of commands that say why they are off.
            if (hinted_.contains(entry.Name))
                parentMenu->setToolTipsVisible(true);
            if (entry.Radio) {
                QActionGroup *&group = radioGroups[entry.Parent];
                if (!group)
                    group = new QActionGroup(parentMenu);
                group->addAction(action);
            }
            break;
        }
        case TCalendarActionEntry::Separator:
            if (onToolBar)
                toolBar->addSeparator();
            else if (parentMenu)
                parentMenu->addSeparator();
            break;
        case TCalendarActionEntry::Button: {
            QAction *command = entry.CommandName ? actions_.value(entry.CommandName) : nullptr;
            QMenu *dropDown = entry.DropDown ? menus_.value(entry.DropDown) : nullptr;
            QToolButton *button = nullptr;
            if (command) {
                // A hidden command takes its button off the bar.
                button = AddCommandButton(toolBar, entry.Name, command, dropDown);
            } else {
                // No command of its own: the button opens its menu on any click.
                // The entry becomes the menu's own action: the menu's
                // picture is taken over before that.
                const QIcon picture = dropDown->icon();
                QAction *menuEntry = AddMenuButton(toolBar, entry.Name, QString(), dropDown);
                menuEntry->setIcon(picture);
                menuEntries_.insert(entry.Name, menuEntry);
                button = BarButton(toolBar, menuEntry);
            }
            // A picture says it all where the button has no caption.
            const bool pictureOnly = command && !entry.Caption && !command->icon().isNull();
            button->setToolButtonStyle(pictureOnly ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
            buttons_.insert(entry.Name, button);
            break;
        }
        }
    }
    Retranslate();
}

void TCalendarActions::SetEnabled(const QByteArray &name, bool enabled)
{
    if (QAction *action = actions_.value(name))
        action->setEnabled(enabled && HasHandler(name));
}

void TCalendarActions::Retranslate()
{
    for (const TCalendarActionEntry &entry : CalendarActionEntries()) {
        switch (entry.Kind) {
        case TCalendarActionEntry::Command:
            if (QAction *action = actions_.value(entry.Name)) {
                action->setText(CalendarActionsTr(entry.Caption));
                if (entry.Hint)
                    action->setToolTip(CalendarActionsTr(entry.Hint));
            }
            break;
        case TCalendarActionEntry::Menu:
            // A tool bar's drop-down has no caption: its menu's action is the
            // bar's entry, captioned as the button.
            if (QMenu *menu = menus_.value(entry.Name); menu && entry.Caption) {
                menu->setTitle(CalendarActionsTr(entry.Caption));
                menu->menuAction()->setText(CalendarActionsTr(entry.Caption));
                // A screen reader names an open menu by this, not by its title.
                menu->setAccessibleName(CalendarActionsTr(entry.Caption).remove(u'&'));
            }
            break;
        case TCalendarActionEntry::Button:
            if (QToolButton *button = buttons_.value(entry.Name)) {
                QAction *menuEntry = menuEntries_.value(entry.Name);
                if (menuEntry && entry.Caption)
                    SetMenuButtonCaption(qobject_cast<QToolBar *>(menuEntry->parent()), menuEntry,
                                         CalendarActionsTr(entry.Caption));
                if (menuEntry && entry.Hint)
                    menuEntry->setToolTip(CalendarActionsTr(entry.Hint));
                const QString name = entry.Caption   ? CalendarActionsTr(entry.Caption)
                                     : entry.Hint    ? CalendarActionsTr(entry.Hint)
                                     : button->defaultAction() ? button->defaultAction()->text()
                                                               : QString();
                button->setAccessibleName(QString(name).remove(u'&'));
            }
            break;
        default:
            break;
        }
    }
}
