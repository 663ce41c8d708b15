#include "windows/todo/ToDoActions.h"

#include "services/calendar/CalendarOutlook.h"
#include "shell/SystemImages.h"
#include "shell/controls/BarControls.h"
#include "windows/todo/ToDoDesktopExchange.h"
#include "windows/todo/ToDoTableExport.h"
#include "windows/todo/ToDoUnit.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace {

using E = TToDoActionEntry;

constexpr int Ctrl = int(Qt::CTRL);

E ToDoCommand(const char *name, const char *caption, int image = -1, int shortcut = 0, int tag = 0,
              bool hidden = false)
{
    E entry;
    entry.Name = name;
    entry.Caption = caption;
    entry.Image = image;
    entry.Shortcut = shortcut;
    entry.Tag = tag;
    entry.Hidden = hidden;
    return entry;
}

E ToDoMenu(const char *name, const char *parent = nullptr, const char *caption = nullptr)
{
    E entry;
    entry.Kind = E::Menu;
    entry.Name = name;
    entry.Parent = parent;
    entry.Caption = caption;
    return entry;
}

E Put(const char *parent, const char *name, bool radio = false)
{
    E entry;
    entry.Kind = E::Place;
    entry.Parent = parent;
    entry.Name = name;
    entry.Radio = radio;
    return entry;
}

E Gap(const char *parent)
{
    E entry;
    entry.Kind = E::Separator;
    entry.Parent = parent;
    return entry;
}

E DropDown(const char *name, const char *caption, int image, const char *menu)
{
    E entry;
    entry.Kind = E::DropDownButton;
    entry.Parent = ToDoToolBarName;
    entry.Name = name;
    entry.Caption = caption;
    entry.Image = image;
    entry.DropDown = menu;
    return entry;
}

QList<E> BuildToDoActionEntries()
{
    QList<E> t;
    // ---- the tool bar's commands; the caption is the button's hint ----
    t << ToDoCommand("ReadButton", QT_TRANSLATE_NOOP("TToDoListForm", "Read from phone"), 118)
      << ToDoCommand("WriteButton", QT_TRANSLATE_NOOP("TToDoListForm", "Write to phone"), 119)
      << ToDoCommand("RestoreFromDeletedButton", QT_TRANSLATE_NOOP("TToDoListForm", "Restore from deleted"), 55)
      << ToDoCommand("AddButton", QT_TRANSLATE_NOOP("TToDoListForm", "Add task"), 192)
      << ToDoCommand("DeleteButton", QT_TRANSLATE_NOOP("TToDoListForm", "Delete task"), 193)
      << ToDoCommand("ClearButton", QT_TRANSLATE_NOOP("TToDoListForm", "Clear all tasks"), 194)
      << ToDoCommand("UpButton", QT_TRANSLATE_NOOP("TToDoListForm", "More priority"), 195)
      << ToDoCommand("DownButton", QT_TRANSLATE_NOOP("TToDoListForm", "Less priority"), 196)
      << ToDoCommand("LoadButton", QT_TRANSLATE_NOOP("TToDoListForm", "Load from file"), 335)
      << ToDoCommand("SaveButton", QT_TRANSLATE_NOOP("TToDoListForm", "Save to file"), 51)
      << ToDoCommand("CopyButton", QT_TRANSLATE_NOOP("TToDoListForm", "Copy to clipboard"), 59)
      << ToDoCommand("PasteButton", QT_TRANSLATE_NOOP("TToDoListForm", "Paste from clipboard"), 60)
      << ToDoCommand("HelpButton", QT_TRANSLATE_NOOP("TToDoListForm", "Help"), 369)
      << ToDoCommand("SupportButton", QT_TRANSLATE_NOOP("TToDoListForm", "Web support"), 83);
    t.last().Handler = [](TToDoListForm &form, int) { form.SupportButtonClick(); };
    t[t.size() - 2].Handler = [](TToDoListForm &form, int) { form.HelpButtonClick(); };

    // ---- the grid's pop-up menu's commands ----
    t << ToDoCommand("LocPhoneItem", QT_TRANSLATE_NOOP("TToDoListForm", "Phone memory"), -1, 0, 0)
      << ToDoCommand("LocDiskItem", QT_TRANSLATE_NOOP("TToDoListForm", "Disk"), -1, 0, 1)
      << ToDoCommand("MarkChangedCurrentItem", QT_TRANSLATE_NOOP("TToDoListForm", "Current to-do note"))
      << ToDoCommand("MarkChangedSelectedItem", QT_TRANSLATE_NOOP("TToDoListForm", "Selected to-do notes..."), -1,
                     Ctrl | Qt::Key_M)
      << ToDoCommand("MarkChangedAllItem", QT_TRANSLATE_NOOP("TToDoListForm", "All to-do notes"))
      << ToDoCommand("SelectDoneToDoItem", QT_TRANSLATE_NOOP("TToDoListForm", "Done to-do notes..."), -1,
                     Ctrl | Qt::Key_D, 0)
      << ToDoCommand("SelectUndoneToDoItem", QT_TRANSLATE_NOOP("TToDoListForm", "Undone to-do notes..."), -1,
                     Ctrl | Qt::Key_U, 1)
      << ToDoCommand("SelectAllToDoItem", QT_TRANSLATE_NOOP("TToDoListForm", "All to-do notes"), -1, Ctrl | Qt::Key_A)
      << ToDoCommand("CopyItem", QT_TRANSLATE_NOOP("TToDoListForm", "Copy to clipboard"), -1, Ctrl | Qt::Key_C)
      << ToDoCommand("PasteItem", QT_TRANSLATE_NOOP("TToDoListForm", "Paste from clipboard"), -1, Ctrl | Qt::Key_V);

    // ---- the import and export menus' commands ----
    t << ToDoCommand("ImportOutlookSelectedItem", QT_TRANSLATE_NOOP("TToDoListForm", "MS Outlook (&Selected tasks)"))
      << ToDoCommand("ImportOutlookDefaultItem", QT_TRANSLATE_NOOP("TToDoListForm", "MS Outlook (&Default folder)"))
      << ToDoCommand("ImportOutlookCustomItem", QT_TRANSLATE_NOOP("TToDoListForm", "MS Outlook (C&ustom folder)..."))
      << ToDoCommand("ImportLotusItem", QT_TRANSLATE_NOOP("TToDoListForm", "&Lotus Notes to-do list"), -1, 0, 0, true)
      << ToDoCommand("ImportCSVItem", QT_TRANSLATE_NOOP("TToDoListForm", "&CSV file..."), -1, 0, 0, true);
    t.last().FileTypes = "csv";
    t << ToDoCommand("ExportOutlookSelectedItem", QT_TRANSLATE_NOOP("TToDoListForm", "MS Outlook (&Selected tasks)"),
                     -1, 0, 0)
      << ToDoCommand("ExportOutlookDefaultItem", QT_TRANSLATE_NOOP("TToDoListForm", "MS Outlook (&Default folder)"), -1,
                     0, 1)
      << ToDoCommand("ExportOutlookCustomItem", QT_TRANSLATE_NOOP("TToDoListForm", "MS Outlook (C&ustom folder)..."),
                     -1, 0, 2)
      << ToDoCommand("ExportLotusItem", QT_TRANSLATE_NOOP("TToDoListForm", "&Lotus Notes to-do list..."), -1, 0, 0,
                     true);
    // The table exports show only in the report module's old export style.
    for (const auto &[name, caption, types] :
         {std::tuple{"ExportCSVItem", QT_TRANSLATE_NOOP("TToDoListForm", "&CSV file..."), "csv"},
          std::tuple{"ExportExcelItem", QT_TRANSLATE_NOOP("TToDoListForm", "Microsoft &Excel file..."), "xls"},
          std::tuple{"ExportTextTabItem", QT_TRANSLATE_NOOP("TToDoListForm", "&Text file (tab-delimited)..."), "txt"},
          std::tuple{"ExportTextFixedItem", QT_TRANSLATE_NOOP("TToDoListForm", "Text file (fixed-size columns)..."),
                     "txt"},
          std::tuple{"ExportHTMLItem", QT_TRANSLATE_NOOP("TToDoListForm", "&HTML file..."), "html"},
          std::tuple{"ExportSYLKItem", QT_TRANSLATE_NOOP("TToDoListForm", "SYLK file..."), "slk|sylk"},
          std::tuple{"ExportRTFItem", QT_TRANSLATE_NOOP("TToDoListForm", "RTF file..."), "rtf"},
          std::tuple{"ExportDIFItem", QT_TRANSLATE_NOOP("TToDoListForm", "DIF (Data Interchange Format) file..."),
                     "dif"},
          std::tuple{"ExportXMLItem", QT_TRANSLATE_NOOP("TToDoListForm", "&XML file..."), "xml"},
          std::tuple{"ExportDBFItem", QT_TRANSLATE_NOOP("TToDoListForm", "DBF file..."), "dbf"}}) {
        t << ToDoCommand(name, caption, -1, 0, 0, true);
        t.last().FileTypes = types;
    }

    // ---- menus ----
    const char *popup = "ToDoPopupMenu";
    t << ToDoMenu(popup) << ToDoMenu("LocationMenu", popup, QT_TRANSLATE_NOOP("TToDoListForm", "Location"))
      << Put("LocationMenu", "LocPhoneItem", true) << Put("LocationMenu", "LocDiskItem", true)
      << ToDoMenu("MarkChangedMenu", popup, QT_TRANSLATE_NOOP("TToDoListForm", "Mark as changed"))
      << Put("MarkChangedMenu", "MarkChangedCurrentItem") << Put("MarkChangedMenu", "MarkChangedSelectedItem")
      << Put("MarkChangedMenu", "MarkChangedAllItem")
      << ToDoMenu("SelectItem", popup, QT_TRANSLATE_NOOP("TToDoListForm", "Select"))
      << Put("SelectItem", "SelectDoneToDoItem") << Put("SelectItem", "SelectUndoneToDoItem")
      << Put("SelectItem", "SelectAllToDoItem") << Gap(popup) << Put(popup, "CopyItem") << Put(popup, "PasteItem")
      << Gap(popup) << ToDoMenu("MIExpSel", popup, QT_TRANSLATE_NOOP("TToDoListForm", "Export selected")) << Gap(popup)
      << ToDoMenu("CopyToPhoneMenu", popup, QT_TRANSLATE_NOOP("TToDoListForm", "Copy to"))
      << ToDoMenu("MoveToPhoneMenu", popup, QT_TRANSLATE_NOOP("TToDoListForm", "Move to"));
    t << ToDoMenu("ImportMenu") << Put("ImportMenu", "ImportOutlookSelectedItem")
      << Put("ImportMenu", "ImportOutlookDefaultItem") << Put("ImportMenu", "ImportOutlookCustomItem")
      << Gap("ImportMenu") << Put("ImportMenu", "ImportLotusItem") << Put("ImportMenu", "ImportCSVItem");
    t << ToDoMenu("ExportMenu") << Put("ExportMenu", "ExportOutlookSelectedItem")
      << Put("ExportMenu", "ExportOutlookDefaultItem") << Put("ExportMenu", "ExportOutlookCustomItem")
      << Gap("ExportMenu") << Put("ExportMenu", "ExportLotusItem");
    for (const char *name : {"ExportCSVItem", "ExportExcelItem", "ExportTextTabItem", "ExportTextFixedItem",
                             "ExportHTMLItem", "ExportSYLKItem", "ExportRTFItem", "ExportDIFItem", "ExportXMLItem",
                             "ExportDBFItem"})
        t << Put("ExportMenu", name);
    t << ToDoMenu("PopupPrint");

    // ---- the tool bar ----
    const char *bar = ToDoToolBarName;
    t << Put(bar, "ReadButton") << Put(bar, "WriteButton") << Gap(bar) << Put(bar, "RestoreFromDeletedButton")
      << Gap(bar) << Put(bar, "AddButton") << Put(bar, "DeleteButton") << Put(bar, "ClearButton") << Gap(bar)
      << Put(bar, "UpButton") << Put(bar, "DownButton") << Gap(bar) << Put(bar, "LoadButton") << Put(bar, "SaveButton")
      << Gap(bar) << DropDown("ImportButton", QT_TRANSLATE_NOOP("TToDoListForm", "Import"), 279, "ImportMenu")
      << DropDown("ExportButton", QT_TRANSLATE_NOOP("TToDoListForm", "Export"), 278, "ExportMenu")
      << DropDown("BtnPrint", QT_TRANSLATE_NOOP("TToDoListForm", "Print"), 47, "PopupPrint") << Gap(bar)
      << Put(bar, "CopyButton") << Put(bar, "PasteButton") << Gap(bar) << Put(bar, "HelpButton")
      << Put(bar, "SupportButton");
    // ---- the handlers, by command ----
    const std::pair<const char *, E::THandler> handlers[] = {
        {"ReadButton", [](TToDoListForm &f, int) { f.ReadButtonClick(); }},
        {"WriteButton", [](TToDoListForm &f, int) { f.WriteButtonClick(); }},
        {"RestoreFromDeletedButton", [](TToDoListForm &f, int) { f.RestoreFromDeletedButtonClick(); }},
        {"AddButton", [](TToDoListForm &f, int) { f.AddButtonClick(); }},
        {"DeleteButton", [](TToDoListForm &f, int) { f.DeleteButtonClick(); }},
        {"ClearButton", [](TToDoListForm &f, int) { f.ClearButtonClick(); }},
        {"UpButton", [](TToDoListForm &f, int) { f.UpButtonClick(); }},
        {"DownButton", [](TToDoListForm &f, int) { f.DownButtonClick(); }},
        {"LoadButton", [](TToDoListForm &f, int) { f.LoadButtonClick(); }},
        {"SaveButton", [](TToDoListForm &f, int) { f.SaveButtonClick(); }},
        {"CopyButton", [](TToDoListForm &f, int) { f.CopyButtonClick(); }},
        {"PasteButton", [](TToDoListForm &f, int) { f.PasteButtonClick(); }},
        {"LocPhoneItem", [](TToDoListForm &f, int tag) { f.LocPhoneItemClick(tag); }},
        {"LocDiskItem", [](TToDoListForm &f, int tag) { f.LocPhoneItemClick(tag); }},
        {"MarkChangedCurrentItem", [](TToDoListForm &f, int) { f.MarkChangedCurrentItemClick(); }},
        {"MarkChangedSelectedItem", [](TToDoListForm &f, int) { f.MarkChangedSelectedItemClick(); }},
        {"MarkChangedAllItem", [](TToDoListForm &f, int) { f.MarkChangedAllItemClick(); }},
        {"SelectDoneToDoItem", [](TToDoListForm &f, int tag) { f.SelectDoneToDoItemClick(tag); }},
        {"SelectUndoneToDoItem", [](TToDoListForm &f, int tag) { f.SelectDoneToDoItemClick(tag); }},
        {"SelectAllToDoItem", [](TToDoListForm &f, int) { f.SelectAllToDoItemClick(); }},
        {"CopyItem", [](TToDoListForm &f, int) { f.CopyButtonClick(); }},
        {"PasteItem", [](TToDoListForm &f, int) { f.PasteButtonClick(); }},
        {"ImportOutlookSelectedItem", [](TToDoListForm &f, int) { ToDoImportOutlook(f, exCalendarSelection); }},
        {"ImportOutlookDefaultItem", [](TToDoListForm &f, int) { ToDoImportOutlook(f, exCalendarDefault); }},
        {"ImportOutlookCustomItem", [](TToDoListForm &f, int) { ToDoImportOutlook(f, exCalendarPicked); }},
        {"ExportOutlookSelectedItem", [](TToDoListForm &f, int tag) { ToDoExportOutlook(f, tag); }},
        {"ExportOutlookDefaultItem", [](TToDoListForm &f, int tag) { ToDoExportOutlook(f, tag); }},
        {"ExportOutlookCustomItem", [](TToDoListForm &f, int tag) { ToDoExportOutlook(f, tag); }},
    };
    // The table exports pass their kind as the tag.
    for (const TToDoExportCommand &command : ToDoExportCommands())
        for (E &entry : t)
            if (entry.Kind == E::Command && qstrcmp(entry.Name, command.ItemName) == 0) {
                entry.Tag = int(command.Kind);
                entry.Handler = [](TToDoListForm &f, int tag) { ToDoExportButtonClick(f, TToDoExportKind(tag)); };
            }
    for (const auto &[name, handler] : handlers) {
        for (E &entry : t)
            if (entry.Kind == E::Command && qstrcmp(entry.Name, name) == 0)
                entry.Handler = handler;
    }
    return t;
}

QString ToDoActionsTr(const char *text)
{
    return text ? QCoreApplication::translate("TToDoListForm", text) : QString();
}

QIcon FileTypesIcon(const char *types)
{
    return TSystemImages::Instance().FirstFileTypeIcon(
        QString::fromLatin1(types).split(QLatin1Char('|'), Qt::SkipEmptyParts));
}

} // namespace

const QList<TToDoActionEntry> &ToDoActionEntries()
{
    static const QList<TToDoActionEntry> entries = BuildToDoActionEntries();
    return entries;
}

TToDoActions::TToDoActions(TToDoListForm &form, QToolBar *toolBar, const TImages &images)
{
    const auto image = [&images](int index) { return index >= 0 && images ? images(index) : QIcon(); };
    QHash<QByteArray, QActionGroup *> radioGroups;
    for (const TToDoActionEntry &entry : ToDoActionEntries()) {
        const bool onToolBar = entry.Parent && qstrcmp(entry.Parent, ToDoToolBarName) == 0;
        QMenu *parentMenu = entry.Parent && !onToolBar ? menus_.value(entry.Parent) : nullptr;
        Q_ASSERT(onToolBar || parentMenu || !entry.Parent);
        switch (entry.Kind) {
        case TToDoActionEntry::Command: {
            auto *action = new QAction(&form);
            action->setObjectName(QString::fromLatin1(entry.Name));
            action->setData(entry.Tag);
            action->setIcon(entry.FileTypes ? FileTypesIcon(entry.FileTypes) : image(entry.Image));
            if (entry.Shortcut) {
                // Shown in the menus; the grid's key table carries them out.
                action->setShortcut(QKeySequence(entry.Shortcut));
                action->setShortcutContext(Qt::WidgetShortcut);
            }
            action->setVisible(!entry.Hidden);
            if (const TToDoActionEntry::THandler handler = entry.Handler) {
                handlers_.insert(entry.Name);
                QObject::connect(action, &QAction::triggered, &form,
                                 [&form, handler, tag = entry.Tag] { handler(form, tag); });
            }
            action->setEnabled(entry.Handler != nullptr);
            actions_.insert(entry.Name, action);
            break;
        }
        case TToDoActionEntry::Menu: {
            auto *menu = new QMenu(parentMenu ? static_cast<QWidget *>(parentMenu) : &form);
            menu->setObjectName(QString::fromLatin1(entry.Name));
            if (parentMenu)
                parentMenu->addMenu(menu);
            menus_.insert(entry.Name, menu);
            break;
        }
        case TToDoActionEntry::Place: {
            QAction *action = actions_.value(entry.Name);
            Q_ASSERT(action);
            if (onToolBar) {
                toolBar->addAction(action);
                if (auto *button = qobject_cast<QToolButton *>(toolBar->widgetForAction(action))) {
                    button->setObjectName(QString::fromLatin1(entry.Name));
                    buttons_.insert(entry.Name, button);
                }
                break;
            }
            parentMenu->addAction(action);
            if (entry.Radio) {
                action->setCheckable(true);
                QActionGroup *&group = radioGroups[entry.Parent];
                if (!group)
                    group = new QActionGroup(parentMenu);
                group->addAction(action);
            }
            break;
        }
        case TToDoActionEntry::Separator:
            if (onToolBar)
                toolBar->addSeparator();
            else if (parentMenu)
                parentMenu->addSeparator();
            break;
        case TToDoActionEntry::DropDownButton: {
            QAction *dropDown =
                AddMenuButton(toolBar, entry.Name, ToDoActionsTr(entry.Caption), menus_.value(entry.DropDown));
            dropDown->setIcon(image(entry.Image));
            dropDowns_.insert(entry.Name, dropDown);
            buttons_.insert(entry.Name, BarButton(toolBar, dropDown));
            break;
        }
        }
    }
    Retranslate();
}

void TToDoActions::SetEnabled(const QByteArray &name, bool enabled)
{
    rules_.insert(name, enabled);
    if (QAction *action = actions_.value(name)) {
        action->setEnabled(enabled && HasHandler(name));
    } else if (QMenu *menu = menus_.value(name)) {
        menu->setEnabled(enabled);
        menu->menuAction()->setEnabled(enabled);
    } else if (QAction *dropDown = dropDowns_.value(name)) {
        dropDown->setEnabled(enabled);
    }
}

void TToDoActions::Retranslate()
{
    for (const TToDoActionEntry &entry : ToDoActionEntries()) {
        const QString caption = ToDoActionsTr(entry.Caption);
        switch (entry.Kind) {
        case TToDoActionEntry::Command:
            if (QAction *action = actions_.value(entry.Name)) {
                action->setText(caption);
                action->setToolTip(QString(caption).remove(u'&'));
            }
            break;
        case TToDoActionEntry::Menu:
            if (QMenu *menu = menus_.value(entry.Name)) {
                menu->setTitle(caption);
                menu->menuAction()->setText(caption);
            }
            break;
        case TToDoActionEntry::DropDownButton:
            if (QAction *dropDown = dropDowns_.value(entry.Name))
                SetMenuButtonCaption(qobject_cast<QToolBar *>(dropDown->parent()), dropDown, caption);
            break;
        case TToDoActionEntry::Place:
            if (QToolButton *button = buttons_.value(entry.Name))
                button->setAccessibleName(QString(caption.isEmpty() ? button->defaultAction()->text() : caption)
                                              .remove(u'&'));
            break;
        default:
            break;
        }
    }
}
