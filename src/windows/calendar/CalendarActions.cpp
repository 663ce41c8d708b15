/*
 * Builds the calendar window's commands, menus and tool bar as one list of plain rows and
 * registers it for that window at program start. Command rows come first and carry caption,
 * picture, shortcut and handler; menu and tool bar rows follow and refer to them by name, so a
 * name has to be spelled alike wherever it occurs. The rows hold no window: a handler is given the
 * form and the row's tag when it runs, and passes the work on to the form or one of its helpers.
 * The list is built once, on first request, and then shared. Enabling, hiding and checking are not
 * decided here but in the rules, which go by the same names.
 */
#include "windows/calendar/CalendarActions.h"

#include "options/OptionsModel.h"
#include "services/calendar/exchange/DesktopCalendarExchange.h"
#include "shell/ThemePictures.h"
#include "windows/calendar/Calendar.h"
#include "windows/calendar/CalendarLotusCommands.h"
#include "windows/calendar/CalendarTableExport.h"
#include "windows/calendar/CalendarTransfer.h"

#include <QIcon>

namespace {

using R = TActionRow;

// Held as an int so that joining it to a key gives an int as well; in Qt 6, Qt::CTRL joined to a
// key directly gives a QKeyCombination. Ctrl+T, for instance, becomes 0x04000000 | 0x54 =
// 0x04000054.
constexpr int CalendarCtrl = int(Qt::CTRL);

// The add commands pass their tag: the kind plus one, or 100 for "New Event".
void AddEntryHandler(TCalendarForm &form, int tag)
{
    // The tag goes on unchanged, so the Tag in the command row alone decides what is added.
    // Meeting has tag 1 and so stands for kind 0, Task has tag 7 and stands for kind 6; 100 lies
    // outside that range and can't be mistaken for a kind.
    form.EntryCommands().Add(tag);
}

// The file exports pass their kind as the tag.
void ExportHandler(TCalendarForm &form, int tag)
{
    // The cast is unchecked, so a row using this handler must set its Tag from
    // TCalendarExportKind. The rows below do so by enumerator and not by number, which keeps both
    // ends in step if the enumeration is reordered.
    CalendarExportExecute(form, TCalendarExportKind(tag));
}

// The pictures are the window's own drawn ones by file, else the shared
// ones; the two kinds the add menu names twice (appointment and meeting,
// all-day event and memo) share one.
QList<TActionRow> BuildCalendarActionRows()
{
    // Rows are appended in three groups: commands, then menus, then the tool bar. Fields a row
    // leaves out keep the defaults of TActionRow, and those it names must follow the order in
    // which that struct declares them, as C++ demands of designated initialisers. The texts are
    // string literals, which live as long as the program, so a row may keep a pointer to one after
    // this function and its local pointers are gone.
    QList<TActionRow> t;
    // ---- commands ----
    // The write commands stay off; their tips say why.
    const char *keptOnComputer =
        QT_TRANSLATE_NOOP("TCalendarForm",
                          "The calendar keeps new and changed entries on this computer: it never writes them to the "
                          "phone.");
    // Each Name here is also the key under which the rules report a command's state; a command
    // renamed in one place only would no longer get its state, since commands the rules leave out
    // keep theirs. Where one method serves two commands, the lambda fixes the argument: Read(true)
    // for all and Read(false) for the calendar, Delete(false) for the selection command and
    // Delete(true) for all events. Phone and Disk carry tags 10 and 20, but their handlers ignore
    // them and pass 0 and 1. The two Anniversary commands share caption, picture and tag 3;
    // separate names let each be shown or hidden by itself.
    t << R{.Placement = R::Command,
           .Name = "ActionReadAllCalendar",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "Read All"),
           .Picture = 118,
           .Handler = [](TCalendarForm &f, int) { f.EntryCommands().Read(true); }}
      << R{.Placement = R::Command,
           .Name = "ActionReadCalendar",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "Read Calendar"),
           .Handler = [](TCalendarForm &f, int) { f.EntryCommands().Read(false); }}
      << R{.Placement = R::Command,
           .Name = "ActionReadToDo",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "Read ToDo")}
      << R{.Placement = R::Command,
           .Name = "ActionWriteAllCalendar",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "Write All"),
           .Hint = keptOnComputer,
           .Picture = 119,
           .Handler = [](TCalendarForm &f, int) { f.WriteAllExecute(); }}
      << R{.Placement = R::Command,
           .Name = "ActionWriteCalendar",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "Write Calendar"),
           .Hint = keptOnComputer,
           .Handler = [](TCalendarForm &f, int) { f.WriteAllExecute(); }}
      << R{.Placement = R::Command,
           .Name = "ActionWriteToDo",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "Write ToDo"),
           .Hint = QT_TRANSLATE_NOOP("TCalendarForm",
                                     "To-dos are written to the phone by the To-Do list window, on "
                                     "phones that keep them apart from the calendar.")}
      << R{.Placement = R::Command,
           .Name = "ActionEventAsPhone",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "Phone"),
           .Picture = 79,
           .Tag = 10,
           .Handler = [](TCalendarForm &f, int) { f.EntryCommands().SetStorage(0); }}
      << R{.Placement = R::Command,
           .Name = "ActionEventAsDisk",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "Disk"),
           .Picture = 78,
           .Tag = 20,
           .Handler = [](TCalendarForm &f, int) { f.EntryCommands().SetStorage(1); }}
      << R{.Placement = R::Command,
           .Name = "ActionAddEvent",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "New Event"),
           .Picture = 192,
           .Shortcut = Qt::Key_Insert,
           .Tag = 100,
           .Handler = AddEntryHandler}
      << R{.Placement = R::Command,
           .Name = "ActionAddMeeting",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "Meeting"),
           .Picture = 17,
           .Tag = 1,
           .Handler = AddEntryHandler}
      << R{.Placement = R::Command,
           .Name = "ActionAddMemo",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "Memo"),
           .Picture = 256,
           .Tag = 2,
           .Handler = AddEntryHandler}
      << R{.Placement = R::Command,
           .Name = "ActionAddAnniversary",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "Anniversary"),
           .Picture = 19,
           .Tag = 3,
           .Handler = AddEntryHandler}
      << R{.Placement = R::Command,
           .Name = "ActionAddAppointment",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "Appointment"),
           .Picture = 17,
           .Tag = 4,
           .Handler = AddEntryHandler}
      << R{.Placement = R::Command,
           .Name = "ActionAddReminder",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "Reminder"),
           .Picture = 16,
           .Tag = 5,
           .Handler = AddEntryHandler}
      << R{.Placement = R::Command,
           .Name = "ActionAddAllDayEvent",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "All day event"),
           .Picture = 256,
           .Tag = 6,
           .Handler = AddEntryHandler}
      << R{.Placement = R::Command,
           .Name = "ActionAddAnniversaryUIQ",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "Anniversary"),
           .Picture = 19,
           .Tag = 3,
           .Handler = AddEntryHandler}
      << R{.Placement = R::Command,
           .Name = "ActionAddTask",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "Task"),
           .Picture = 159,
           .Tag = 7,
           .Handler = AddEntryHandler}
      << R{.Placement = R::Command,
           .Name = "ActionDeleteEvents",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "Delete"),
           .Picture = 302,
           .Shortcut = Qt::Key_Delete,
           .Handler = [](TCalendarForm &f, int) { f.EntryCommands().Delete(false); }}
      << R{.Placement = R::Command,
           .Name = "ActionDeleteAllEvents",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "Delete all events"),
           .Picture = tpDeleteAll,
           .Handler = [](TCalendarForm &f, int) { f.EntryCommands().Delete(true); }}
      << R{.Placement = R::Command,
           .Name = "ActionDeleteOutdated",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "Delete All Outdated events"),
           .Picture = tpDeleteOutdated,
           .Handler = [](TCalendarForm &f, int) { f.EntryCommands().DeleteOutdated(); }}
      << R{.Placement = R::Command,
           .Name = "ActionRestoreEvents",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "Restore"),
           .Picture = 55,
           .Handler = [](TCalendarForm &f, int) { f.EntryCommands().Restore(); }}
      << R{.Placement = R::Command,
           .Name = "ActionToday",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "&Today"),
           .Picture = tpToday,
           .Shortcut = CalendarCtrl | Qt::Key_T,
           .Handler = [](TCalendarForm &f, int) { f.TodayExecute(); }};
    // The four views differ only in name, caption, tag and picture, so one loop makes their rows.
    // Writing std::tuple in front of each entry turns its literals into const char pointers; all
    // entries then have the same type, which the braced list needs. The lambda captures nothing:
    // its own tag parameter hides the loop's and receives the row's Tag at the time of the call,
    // so Month calls ViewExecute(4). The captions stay literals inside QT_TRANSLATE_NOOP because
    // Qt's translation tool finds them by reading the source.
    for (const auto &[name, caption, tag, picture] :
         {std::tuple{"ActionViewDay", QT_TRANSLATE_NOOP("TCalendarForm", "Day"), 1, ":/Calendar/ViewDay.png"},
          std::tuple{"ActionViewWorkWeek", QT_TRANSLATE_NOOP("TCalendarForm", "Work Week"), 2,
                     ":/Calendar/ViewWorkWeek.png"},
          std::tuple{"ActionViewWeek", QT_TRANSLATE_NOOP("TCalendarForm", "Week"), 3, ":/Calendar/ViewWeek.png"},
          std::tuple{"ActionViewMonth", QT_TRANSLATE_NOOP("TCalendarForm", "Month"), 4, ":/Calendar/ViewMonth.png"}})
        t << R{.Placement = R::Command,
               .Name = name,
               .Caption = caption,
               .PictureFile = picture,
               .Tag = tag,
               .Checkable = true,
               .Handler = [](TCalendarForm &f, int tag) { f.ViewExecute(tag); }};
    // Made like the view rows. The tag is the position in this list and not the number of minutes:
    // "30 minutes" calls ScaleExecute(4) and "1 hour" calls ScaleExecute(5), though its picture is
    // named after 60. A scale put in the middle would shift the later tags, so ScaleExecute has to
    // be changed along with it.
    for (const auto &[name, caption, tag, picture] :
         {std::tuple{"Action5Minutes", QT_TRANSLATE_NOOP("TCalendarForm", "5 minutes"), 1, ":/Calendar/Scale5.png"},
          std::tuple{"Action10Minutes", QT_TRANSLATE_NOOP("TCalendarForm", "10 minutes"), 2, ":/Calendar/Scale10.png"},
          std::tuple{"Action15Minutes", QT_TRANSLATE_NOOP("TCalendarForm", "15 minutes"), 3, ":/Calendar/Scale15.png"},
          std::tuple{"Action30Minutes", QT_TRANSLATE_NOOP("TCalendarForm", "30 minutes"), 4, ":/Calendar/Scale30.png"},
          std::tuple{"Action1Hour", QT_TRANSLATE_NOOP("TCalendarForm", "1 hour"), 5, ":/Calendar/Scale60.png"}})
        t << R{.Placement = R::Command,
               .Name = name,
               .Caption = caption,
               .PictureFile = picture,
               .Tag = tag,
               .Checkable = true,
               .Handler = [](TCalendarForm &f, int tag) { f.ScaleExecute(tag); }};
    // The phone and disk filters pass 1 and 2, as their tags say; the snapshot's FilterLocation
    // starts at 3, the sum of the two. ActionLoadButton reads CalendarOptions.LoadNewRecords
    // inside its lambda, thus at each click, so a changed option takes effect without rebuilding
    // this table. The Outlook imports, and the exports to the default and custom folders, differ
    // only in the folder constant, while the export of selected events has a method of its own.
    // The two Notes imports share a function and differ in its last argument: false for the menu
    // item, true for the 30-day command.
    t << R{.Placement = R::Command,
           .Name = "ActionViewNoteInfo",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "Note Info"),
           .Picture = tpNoteInfo,
           .Checkable = true,
           .Handler = [](TCalendarForm &f, int) { f.ViewNoteInfoExecute(); }}
      << R{.Placement = R::Command,
           .Name = "ActionShowPhotos",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "Show Photos"),
           .Picture = tpShowPhotos,
           .Checkable = true,
           .Handler = [](TCalendarForm &f, int) { f.ShowPhotosExecute(); }}
      << R{.Placement = R::Command,
           .Name = "ActionShowAdvancedSubject",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "Show field labels"),
           .Picture = tpAdvancedSubject,
           .Checkable = true,
           .Handler = [](TCalendarForm &f, int) { f.ShowAdvancedSubjectExecute(); }}
      << R{.Placement = R::Command,
           .Name = "ActionShowAllEvents",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "Show All Events"),
           .Checkable = true,
           .Handler = [](TCalendarForm &f, int) { f.ShowAllEventsExecute(); }}
      << R{.Placement = R::Command,
           .Name = "ActionShowPhoneEvents",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "Show Phone Events"),
           .Tag = 1,
           .Checkable = true,
           .Handler = [](TCalendarForm &f, int) { f.ToggleFilterLocation(1); }}
      << R{.Placement = R::Command,
           .Name = "ActionShowDiskEvents",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "Show Disk Events"),
           .Tag = 2,
           .Checkable = true,
           .Handler = [](TCalendarForm &f, int) { f.ToggleFilterLocation(2); }}
      << R{.Placement = R::Command,
           .Name = "ActionEditEvent",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "Edit Event"),
           .Picture = 308,
           .Shortcut = CalendarCtrl | Qt::Key_Return,
           .Handler =
               [](TCalendarForm &f, int) {
                   // Enter in the find window searches; it edits nothing here.
                   if (!f.FindWindowActive())
                       f.OnDblClick();
               }}
      << R{.Placement = R::Command,
           .Name = "ActionLoadFromFile",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "Load from file..."),
           .Picture = 335,
           .Handler = [](TCalendarForm &f, int) { f.Transfer().Files.Load(); }}
      // The tool button merges or loads as the calendar options say.
      << R{.Placement = R::Command,
           .Name = "ActionLoadButton",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "Load from file..."),
           .Picture = 335,
           .Handler = [](TCalendarForm &f, int) { f.Transfer().Files.LoadButton(CalendarOptions.LoadNewRecords); }}
      << R{.Placement = R::Command,
           .Name = "ActionMergeWithFile",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "Merge with file..."),
           .Handler = [](TCalendarForm &f, int) { f.Transfer().Files.Merge(); }}
      << R{.Placement = R::Command,
           .Name = "ActionSaveToFile",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "Save to file..."),
           .Picture = 51,
           .Handler = [](TCalendarForm &f, int) { f.Transfer().Files.Save(); }}
      << R{.Placement = R::Command,
           .Name = "ActionSaveSelectedToFile",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "Save selected to file..."),
           .Handler = [](TCalendarForm &f, int) { f.Transfer().Files.SaveSelected(); }}
      << R{.Placement = R::Command,
           .Name = "ActionCopyToPhone",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "Copy to phone..."),
           .Handler = [](TCalendarForm &f, int) { f.Transfer().Copies.CopyToPhone(); }}
      << R{.Placement = R::Command,
           .Name = "ActionMoveToPhone",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "Move to phone..."),
           .Handler = [](TCalendarForm &f, int) { f.Transfer().Copies.MoveToPhone(); }}
      << R{.Placement = R::Command,
           .Name = "ActionCopyToClipboard",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "Copy"),
           .Picture = 59,
           .Shortcut = CalendarCtrl | Qt::Key_C,
           .Handler = [](TCalendarForm &f, int) { f.Transfer().Clipboard.Copy(); }}
      << R{.Placement = R::Command,
           .Name = "ActionPasteFromClipboard",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "Paste"),
           .Picture = 60,
           .Shortcut = CalendarCtrl | Qt::Key_V,
           .Handler = [](TCalendarForm &f, int) { f.Transfer().Clipboard.Paste(); }}
      << R{.Placement = R::Command,
           .Name = "ActionImportPhonebookBirthdays",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "Import Birthdays from Phonebook"),
           .Handler = [](TCalendarForm &f, int) { f.Transfer().Birthdays.Import(); }}
      << R{.Placement = R::Command,
           .Name = "ActionImportFromOutlook",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "MS Outlook (&Default folder)"),
           .Handler = [](TCalendarForm &f, int) { f.Transfer().Exchange.Import(exCalendarDefault); }}
      << R{.Placement = R::Command,
           .Name = "ActionImportFromOutlookSelected",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "MS Outlook (&Selected events)"),
           .Handler = [](TCalendarForm &f, int) { f.Transfer().Exchange.Import(exCalendarSelection); }}
      << R{.Placement = R::Command,
           .Name = "ActionImportFromOutlookCustom",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "MS Outlook (C&ustom folder)..."),
           .Handler = [](TCalendarForm &f, int) { f.Transfer().Exchange.Import(exCalendarPicked); }}
      << R{.Placement = R::Command,
           .Name = "ActionExportOutlook",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "MS Outlook (&Default folder)"),
           .Handler = [](TCalendarForm &f, int) { f.Transfer().Exchange.ExportAll(exCalendarDefault); }}
      << R{.Placement = R::Command,
           .Name = "ActionExportOutlookSelected",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "MS Outlook (&Selected events)"),
           .Handler = [](TCalendarForm &f, int) { f.Transfer().Exchange.ExportSelected(); }}
      << R{.Placement = R::Command,
           .Name = "ActionExportOutlookCustom",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "MS Outlook (C&ustom folder)..."),
           .Handler = [](TCalendarForm &f, int) { f.Transfer().Exchange.ExportAll(exCalendarPicked); }}
      << R{.Placement = R::Command,
           .Name = "ActionExportHTML",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "HTML file..."),
           .Tag = int(TCalendarExportKind::HTML),
           .Handler = ExportHandler}
      << R{.Placement = R::Command,
           .Name = "ActionExportTextTab",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "Text file (tab-delimited)..."),
           .Tag = int(TCalendarExportKind::TextTab),
           .Handler = ExportHandler}
      << R{.Placement = R::Command,
           .Name = "ActionExportTextFixed",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "Text file (fixed-size columns)..."),
           .Tag = int(TCalendarExportKind::TextFixed),
           .Handler = ExportHandler}
      << R{.Placement = R::Command,
           .Name = "ActionExportCSV",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "CSV file..."),
           .Tag = int(TCalendarExportKind::CSV),
           .Handler = ExportHandler}
      << R{.Placement = R::Command,
           .Name = "ActionExportExcel",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "Microsoft Excel file..."),
           .Tag = int(TCalendarExportKind::Excel),
           .Handler = ExportHandler}
      << R{.Placement = R::Command,
           .Name = "ActionExportRTF",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "RTF file..."),
           .Tag = int(TCalendarExportKind::RTF),
           .Handler = ExportHandler}
      << R{.Placement = R::Command,
           .Name = "ActionExportXML",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "XML file..."),
           .Tag = int(TCalendarExportKind::XML),
           .Handler = ExportHandler}
      << R{.Placement = R::Command,
           .Name = "ActionFindCalendar",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "Find"),
           .Picture = 187,
           .Shortcut = CalendarCtrl | Qt::Key_F,
           .Handler = [](TCalendarForm &f, int) { f.FindExecute(); }}
      << R{.Placement = R::Command,
           .Name = "ActionHelp",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "Help"),
           .Picture = 369,
           .Handler = [](TCalendarForm &f, int) { f.HelpExecute(); }}
      << R{.Placement = R::Command,
           .Name = "ActionSupport",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "Support"),
           .Picture = 83,
           .Handler = [](TCalendarForm &f, int) { f.SupportExecute(); }}
      // The Notes items of the import and export menus.
      << R{.Placement = R::Command,
           .Name = "MiImpLotus",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "&Lotus Notes"),
           .Handler = [](TCalendarForm &f, int) { CalendarLotusImportExecute(f, false); }}
      << R{.Placement = R::Command,
           .Name = "MiExpLotus",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "IBM Lotus Notes"),
           .Handler = [](TCalendarForm &f, int) { CalendarLotusExportExecute(f); }}
      << R{.Placement = R::Command,
           .Name = "ActionImpPim",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "Import events from Lotus Notes for next 30 days"),
           .PictureFile = ":/Calendar/NotesImport.png",
           .Handler = [](TCalendarForm &f, int) { CalendarLotusImportExecute(f, true); }};

    // ---- menus ----
    const char *addCommands[] = {"ActionAddMeeting",       "ActionAddMemo",     "ActionAddAnniversary",
                                 "ActionAddAppointment",   "ActionAddReminder", "ActionAddAllDayEvent",
                                 "ActionAddAnniversaryUIQ"};
    // A menu without a Parent stands by itself and is reached by its name; this one drops down
    // from the tool bar's BtnAddEvent.
    t << R{.Placement = R::Menu, .Name = "PopupEvents", .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "Add entry")};
    // The kinds of both calendar families are listed, in menu order. The menu is therefore the
    // same for every phone, and the add rules choose what appears in it: Meeting and Memo for the
    // Nokia families, say, or Appointment and Reminder for the others. A Use row gives only the
    // command's name and the place; caption, picture and handler come from the command row, so a
    // change there reaches every menu and button that uses it.
    for (const char *name : addCommands)
        t << R{.Placement = R::Use, .Name = name, .Parent = "PopupEvents"};
    // Task is kept out of the array because it stands behind a separator, here and in the New
    // Event submenu.
    t << R{.Placement = R::Separator, .Parent = "PopupEvents"}
      << R{.Placement = R::Use, .Name = "ActionAddTask", .Parent = "PopupEvents"};

    // MiNewEvent is a submenu: it has a Parent as its items do, and its own name serves as Parent
    // for the add commands below. Phone and Disk stand here as ordinary items that set where an
    // entry is stored; the commands that filter the list by the same two places are different
    // ones, in PopupFilterLocation.
    t << R{.Placement = R::Menu,
           .Name = "PopupTreeEvents",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "Calendar entries")}
      << R{.Placement = R::Use, .Name = "ActionRestoreEvents", .Parent = "PopupTreeEvents"}
      << R{.Placement = R::Separator, .Parent = "PopupTreeEvents"}
      << R{.Placement = R::Use, .Name = "ActionEventAsPhone", .Parent = "PopupTreeEvents"}
      << R{.Placement = R::Use, .Name = "ActionEventAsDisk", .Parent = "PopupTreeEvents"}
      << R{.Placement = R::Separator, .Parent = "PopupTreeEvents"}
      << R{.Placement = R::Menu,
           .Name = "MiNewEvent",
           .Parent = "PopupTreeEvents",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "New Event")};
    // The same array fills this submenu and PopupEvents, so a kind added to it shows up in both,
    // in the same order.
    for (const char *name : addCommands)
        t << R{.Placement = R::Use, .Name = name, .Parent = "MiNewEvent"};
    // After Task the rows return to PopupTreeEvents. Each row names its own parent, so the
    // submenu's rows can stand between those of the outer menu; a row moved elsewhere in this
    // chain keeps its menu but may change its place in it.
    t << R{.Placement = R::Separator, .Parent = "MiNewEvent"}
      << R{.Placement = R::Use, .Name = "ActionAddTask", .Parent = "MiNewEvent"}
      << R{.Placement = R::Use, .Name = "ActionEditEvent", .Parent = "PopupTreeEvents"}
      << R{.Placement = R::Use, .Name = "ActionDeleteEvents", .Parent = "PopupTreeEvents"}
      << R{.Placement = R::Use, .Name = "ActionDeleteAllEvents", .Parent = "PopupTreeEvents"}
      << R{.Placement = R::Separator, .Parent = "PopupTreeEvents"}
      << R{.Placement = R::Use, .Name = "ActionCopyToClipboard", .Parent = "PopupTreeEvents"}
      << R{.Placement = R::Use, .Name = "ActionPasteFromClipboard", .Parent = "PopupTreeEvents"}
      << R{.Placement = R::Menu,
           .Name = "MiExpSel",
           .Parent = "PopupTreeEvents",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "Export selected")}
      << R{.Placement = R::Separator, .Parent = "PopupTreeEvents"}
      << R{.Placement = R::Use, .Name = "ActionCopyToPhone", .Parent = "PopupTreeEvents"}
      << R{.Placement = R::Use, .Name = "ActionMoveToPhone", .Parent = "PopupTreeEvents"};

    // Opened by the tool bar's BtnView, which has no command of its own and takes only this menu.
    t << R{.Placement = R::Menu,
           .Name = "PopupView",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "View"),
           .Picture = tpView};
    // Radio is set on the menu's rows, while Checkable belongs to the command rows: the command
    // can hold a check, and the menu shows the four as alternatives. The names must be those of
    // the loop that made the view commands, so a new view has to be entered in both lists.
    for (const char *name : {"ActionViewDay", "ActionViewWorkWeek", "ActionViewWeek", "ActionViewMonth"})
        t << R{.Placement = R::Use, .Name = name, .Parent = "PopupView", .Radio = true};
    // The counterpart of the View menu for the planner's time scale, opened by BtnScale.
    t << R{.Placement = R::Menu,
           .Name = "PopupScale",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "Scale"),
           .Picture = tpScale};
    // As with the views, these names repeat those of the loop that made the scale commands, and
    // both lists need an entry for a new scale. The order runs from the finest step to the
    // coarsest, as the tags 1 to 5 do.
    for (const char *name : {"Action5Minutes", "Action10Minutes", "Action15Minutes", "Action30Minutes", "Action1Hour"})
        t << R{.Placement = R::Use, .Name = name, .Parent = "PopupScale", .Radio = true};
    // Here the user chooses between loading and merging. The tool bar's BtnLoad doesn't open this
    // menu: it runs ActionLoadButton, which lets the calendar options choose.
    t << R{.Placement = R::Menu, .Name = "PopupLoadFromFile", .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "Load")}
      << R{.Placement = R::Use, .Name = "ActionLoadFromFile", .Parent = "PopupLoadFromFile"}
      << R{.Placement = R::Use, .Name = "ActionMergeWithFile", .Parent = "PopupLoadFromFile"};
    // The drop-down of BtnSave. A click on the button itself runs ActionSaveToFile, and the menu
    // adds the way to save only the selected entries.
    t << R{.Placement = R::Menu, .Name = "PopupSaveToFile", .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "Save")}
      << R{.Placement = R::Use, .Name = "ActionSaveToFile", .Parent = "PopupSaveToFile"}
      << R{.Placement = R::Use, .Name = "ActionSaveSelectedToFile", .Parent = "PopupSaveToFile"};
    // The ampersands in the captions mark the access keys, which should differ within one menu: D,
    // S and U for the Outlook items and L for Notes. The import of the next 30 days from Notes,
    // ActionImpPim, isn't listed here; it has its own button on the tool bar.
    t << R{.Placement = R::Menu,
           .Name = "PopupImport",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "Import"),
           .Picture = 279}
      << R{.Placement = R::Use, .Name = "ActionImportFromOutlook", .Parent = "PopupImport"}
      << R{.Placement = R::Use, .Name = "ActionImportFromOutlookSelected", .Parent = "PopupImport"}
      << R{.Placement = R::Use, .Name = "ActionImportFromOutlookCustom", .Parent = "PopupImport"}
      << R{.Placement = R::Separator, .Parent = "PopupImport"}
      << R{.Placement = R::Use, .Name = "MiImpLotus", .Parent = "PopupImport"}
      << R{.Placement = R::Separator, .Parent = "PopupImport"}
      << R{.Placement = R::Use, .Name = "ActionImportPhonebookBirthdays", .Parent = "PopupImport"};
    // The Outlook items read the same as those of the Import menu but are commands of their own,
    // with their own names, so the rules can enable each direction separately. The last separator
    // divides the Outlook and Notes items from the file formats that the loop below appends.
    t << R{.Placement = R::Menu,
           .Name = "PopupExport",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "Export"),
           .Picture = 278}
      << R{.Placement = R::Use, .Name = "ActionExportOutlook", .Parent = "PopupExport"}
      << R{.Placement = R::Use, .Name = "ActionExportOutlookSelected", .Parent = "PopupExport"}
      << R{.Placement = R::Use, .Name = "ActionExportOutlookCustom", .Parent = "PopupExport"}
      << R{.Placement = R::Separator, .Parent = "PopupExport"}
      << R{.Placement = R::Use, .Name = "MiExpLotus", .Parent = "PopupExport"}
      << R{.Placement = R::Separator, .Parent = "PopupExport"};
    // The seven file formats, in menu order. All of them run ExportHandler and differ by tag, so a
    // new format needs a value in TCalendarExportKind, a command row carrying it as Tag, and its
    // name here.
    for (const char *name : {"ActionExportHTML", "ActionExportTextTab", "ActionExportTextFixed", "ActionExportCSV",
                             "ActionExportExcel", "ActionExportRTF", "ActionExportXML"})
        t << R{.Placement = R::Use, .Name = name, .Parent = "PopupExport"};
    // Show All Events has its own method, while the two items below the separator each toggle one
    // place. These are check marks and not Radio items, because phone and disk entries can be
    // shown together.
    t << R{.Placement = R::Menu,
           .Name = "PopupFilterLocation",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "Show entries")}
      << R{.Placement = R::Use, .Name = "ActionShowAllEvents", .Parent = "PopupFilterLocation"}
      << R{.Placement = R::Separator, .Parent = "PopupFilterLocation"}
      << R{.Placement = R::Use, .Name = "ActionShowPhoneEvents", .Parent = "PopupFilterLocation"}
      << R{.Placement = R::Use, .Name = "ActionShowDiskEvents", .Parent = "PopupFilterLocation"};
    // The drop-down of BtnRead. Its first item is the command the button itself runs, so the menu
    // repeats it beside the narrower choices.
    t << R{.Placement = R::Menu, .Name = "PopupRead", .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "Read")}
      << R{.Placement = R::Use, .Name = "ActionReadAllCalendar", .Parent = "PopupRead"}
      << R{.Placement = R::Use, .Name = "ActionReadCalendar", .Parent = "PopupRead"}
      << R{.Placement = R::Use, .Name = "ActionReadToDo", .Parent = "PopupRead"};
    // Built like the Read menu, for BtnWrite. Write All and Write Calendar lead to the same form
    // method and carry the same tip.
    t << R{.Placement = R::Menu, .Name = "PopupWrite", .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "Write")}
      << R{.Placement = R::Use, .Name = "ActionWriteAllCalendar", .Parent = "PopupWrite"}
      << R{.Placement = R::Use, .Name = "ActionWriteCalendar", .Parent = "PopupWrite"}
      << R{.Placement = R::Use, .Name = "ActionWriteToDo", .Parent = "PopupWrite"};
    // The menu has no items here: the report module fills it, and the snapshot's PrintOffered
    // tells the rules when it has. It is still declared in this table so that BtnPrint has a menu
    // to name.
    t << R{.Placement = R::Menu,
           .Name = "PrintPopup",
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "Print"),
           .Picture = 47};

    // ---- the tool bar ----
    const char *bar = CalendarToolBarName;
    // A Use row with a DropDown makes a button that runs its command and also offers a menu:
    // BtnAddEvent runs New Event with tag 100, and its menu picks a particular kind. A
    // DropDownButton row has no command, which is why it brings its own caption. Button names are
    // separate from command names, as in TBImpPim for ActionImpPim, so code looking for a button
    // must use ButtonName. The menus named in DropDown are all declared above. Parent must be the
    // very name that the registration at the end lists under ToolBars.
    t << R{.Placement = R::Use,
           .Name = "ActionReadAllCalendar",
           .Parent = bar,
           .ButtonName = "BtnRead",
           .DropDown = "PopupRead"}
      << R{.Placement = R::Use,
           .Name = "ActionWriteAllCalendar",
           .Parent = bar,
           .ButtonName = "BtnWrite",
           .DropDown = "PopupWrite"}
      << R{.Placement = R::Separator, .Parent = bar}
      << R{.Placement = R::Use, .Name = "ActionToday", .Parent = bar, .ButtonName = "BtnToday"}
      << R{.Placement = R::Separator, .Parent = bar}
      << R{.Placement = R::Use,
           .Name = "ActionAddEvent",
           .Parent = bar,
           .ButtonName = "BtnAddEvent",
           .DropDown = "PopupEvents"}
      << R{.Placement = R::Use, .Name = "ActionDeleteEvents", .Parent = bar, .ButtonName = "BtnDeleteEvents"}
      << R{.Placement = R::Use, .Name = "ActionDeleteAllEvents", .Parent = bar, .ButtonName = "BtnDeleteAllEvents"}
      << R{.Placement = R::Use, .Name = "ActionDeleteOutdated", .Parent = bar, .ButtonName = "BtnDeleteOutdated"}
      << R{.Placement = R::Separator, .Parent = bar}
      << R{.Placement = R::Use, .Name = "ActionFindCalendar", .Parent = bar, .ButtonName = "BtnFind"}
      << R{.Placement = R::Separator, .Parent = bar}
      << R{.Placement = R::DropDownButton,
           .Name = "BtnView",
           .Parent = bar,
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "View"),
           .DropDown = "PopupView",
           .TextBeside = true}
      << R{.Placement = R::DropDownButton,
           .Name = "BtnScale",
           .Parent = bar,
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "Scale"),
           .DropDown = "PopupScale",
           .TextBeside = true}
      << R{.Placement = R::Separator, .Parent = bar}
      << R{.Placement = R::Use, .Name = "ActionLoadButton", .Parent = bar, .ButtonName = "BtnLoad"}
      << R{.Placement = R::Use,
           .Name = "ActionSaveToFile",
           .Parent = bar,
           .ButtonName = "BtnSave",
           .DropDown = "PopupSaveToFile"}
      << R{.Placement = R::Separator, .Parent = bar}
      << R{.Placement = R::Use, .Name = "ActionShowPhotos", .Parent = bar, .ButtonName = "BtnShowPhotos"}
      << R{.Placement = R::Use,
           .Name = "ActionShowAdvancedSubject",
           .Parent = bar,
           .ButtonName = "BtnShowAdvancedSubject"}
      << R{.Placement = R::Use, .Name = "ActionViewNoteInfo", .Parent = bar, .ButtonName = "BtnViewNoteInfo"}
      << R{.Placement = R::Separator, .Parent = bar}
      << R{.Placement = R::DropDownButton,
           .Name = "BtnImport",
           .Parent = bar,
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "Import"),
           .DropDown = "PopupImport",
           .TextBeside = true}
      << R{.Placement = R::DropDownButton,
           .Name = "BtnExport",
           .Parent = bar,
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "Export"),
           .DropDown = "PopupExport",
           .TextBeside = true}
      << R{.Placement = R::DropDownButton,
           .Name = "BtnPrint",
           .Parent = bar,
           .Caption = QT_TRANSLATE_NOOP("TCalendarForm", "Print"),
           .DropDown = "PrintPopup",
           .TextBeside = true}
      << R{.Placement = R::Use, .Name = "ActionImpPim", .Parent = bar, .ButtonName = "TBImpPim"}
      << R{.Placement = R::Separator, .Parent = bar}
      << R{.Placement = R::Use, .Name = "ActionHelp", .Parent = bar, .ButtonName = "BtnHelp"}
      << R{.Placement = R::Use, .Name = "ActionSupport", .Parent = bar, .ButtonName = "BtnSupport"};
    // The list leaves by move or without any copy, straight into the static in CalendarActionRows,
    // the one caller here.
    return t;
}

} // namespace

// Gives one of the window's own pictures by its bare name, without folder or extension, unlike
// PictureFile in the rows, which holds the whole path.
QIcon CalendarPicture(const char *name)
{
    // "ViewDay" becomes ":/Calendar/ViewDay.png", a path into the resources built into the
    // program. Whether the picture exists isn't checked: with a misspelled name the icon simply
    // paints nothing, and no error is raised. Resource names are case-sensitive, so the name must
    // match the file's exactly.
    return QIcon(QStringLiteral(":/Calendar/%1.png").arg(QLatin1String(name)));
}

// Context must equal the first argument of the QT_TRANSLATE_NOOP calls above. They only mark the
// texts, and the translation is looked up later under this context; with another one the lookup
// would fail and the English source text would be shown.
TActionTableStyle CalendarActionStyle()
{
    // A key works wherever the focus is in the window.
    return {.Context = "TCalendarForm", .ShortcutContext = Qt::WidgetWithChildrenShortcut};
}

// Gives access to the one shared table. The reference stays valid until the program ends, so a
// caller may keep it or pointers to its rows.
const QList<TActionRow> &CalendarActionRows()
{
    // Built on the first call and only then; C++ makes this initialisation safe even if two
    // threads arrive together. Being const, the list can't be changed or detached by a caller, so
    // its rows stay where they are.
    static const QList<TActionRow> rows = BuildCalendarActionRows();
    return rows;
}

namespace {

// The variable exists only for its initialiser, which registers the table during static
// initialisation, before anyone reads the value; hence maybe_unused. It passes the address of
// CalendarActionRows and not the rows, so naming the table here doesn't build it. Window is the
// same text as the translation context, and ToolBars lists the name that the tool bar rows give as
// Parent; a second tool bar would need its name added here.
[[maybe_unused]] const bool CalendarTableRegistered = RegisterActionTable({.Window = "TCalendarForm", .Rows = &CalendarActionRows, .ToolBars = {CalendarToolBarName}});

} // namespace
