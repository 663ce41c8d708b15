// The window's side of its command rules: the snapshot of the window's state
// the rules read, the states they return put onto the toolbar and menus, the
// moments they are recomputed (UpdateActions, the context menu opening, a
// clipboard change), the grid's command keys and the main menu's Phonebook
// items. The rules themselves are PhonebookActionRules and
// PhonebookKeyCommands, free of widgets.

#include "windows/phonebook/Phonebook.h"
#include "ui_Phonebook.h"

#include "contacts/model/CallerGroups.h"
#include "contacts/ContactsService.h"
#include "contacts/model/Phonebook.h"
#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/PhoneNumber.h"
#include "link/core/ModelTables.h"
#include "link/core/TraceLog.h"
#include "link/phone/Phone.h"
#include "shell/controls/HTMLStatusBar.h"
#include "shell/ZDLSClipboards.h"
#include "windows/phonebook/commands/PhonebookSearch.h"
#include "shell/DesktopHandoff.h"
#include "shell/ShellHost.h"
#include "shell/PhoneTree.h"
#include "shell/ReportMenus.h"
#include "shell/SectionSwitch.h"
#include "windows/phonebook/PhonebookActionRules.h"
#include "windows/phonebook/PhonebookActions.h"
#include "windows/phonebook/grid/PhonebookColumns.h"
#include "windows/phonebook/grid/PhonebookGrid.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"
#include "windows/phonebook/PhonebookKeyCommands.h"
#include "windows/phonebook/grid/PhonebookRows.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScopeGuard>

namespace {

// The field of the contact that carries each default mark, by TDefaultFor.
using TDefaultFieldOf = TSymbianPhoneNumber *(*)(const TSymbianPhonebookEntry *);
// The order must follow TDefaultFor: CommandState calls the entry at a mark's number and stores
// the value under the same number in ContactDefaults. A mark added without its getter here would
// leave a null pointer at the end of the table, and CommandState would call it.
constexpr TDefaultFieldOf DefaultFields[DefaultForCount] = {
    GetDefaultCallField,      GetDefaultSMSField,      GetDefaultMMSField, GetDefaultEmailField,
    GetDefaultVideoCallField, GetDefaultInternetField, GetDefaultPTTField,
};

} // namespace

// Compares addresses as QWidget pointers. UpdateActions and PBGridKeyDown do nothing while this is
// false.
bool TPhonebookForm::IsCurrentSection() const
{
    return host_.ActiveSectionForm() == static_cast<const QWidget *>(this);
}

// Builds the snapshot by value, so the rules work on one consistent picture and touch no widget.
// Each source (focused row, field, phone, phonebook) is tested on its own; where one is missing,
// its members keep the defaults of TPhonebookCommandState.
TPhonebookCommandState TPhonebookForm::CommandState() const
{
    TPhonebookCommandState s;
    s.VisibleRows = model_->rowCount();
    // The count UpdateActions left on the status bar at its last run, not the present one, so the
    // snapshot carries the old and the new number side by side.
    s.LastVisibleCount = ui_->StatusBar->CountedRows();
    const QModelIndex current = ui_->PBGrid->currentIndex();
    s.HasFocusedRow = current.isValid();
    s.SelectedCount = ui_->PBGrid->SelectedRowCount();
    // Without a focused cell the name column stands in, the same fallback PBGridKeyDown uses.
    s.FocusedColumnTag = current.isValid() ? FocusedColumnTag(current.column()) : PhonebookColumnTag::Name;

    // A valid index is not enough: a row can stay in the grid without its contact until a removal
    // batch ends, so both the row and its Entry are tested.
    const TPhonebookRow *row = current.isValid() ? model_->RowAt(current.row()) : nullptr;
    if (const TSymbianPhonebookEntry *contact = row ? row->Entry : nullptr) {
        s.HasContact = true;
        s.ContactDeleted = contact->Deleted;
        s.ContactHasBirthday = contact->GetBirthday() != 0;
        s.ContactGroups = contact->Groups.Values();
        for (int mark = 0; mark < DefaultForCount; ++mark) {
            // A mark that no field carries leaves its ContactDefaults element untouched.
            if (const TSymbianPhoneNumber *field = DefaultFields[mark](contact))
                s.ContactDefaults[size_t(mark)] = field->GetValueText();
        }
    }
    if (const TSymbianPhoneNumber *field = ui_->PBGrid->FocusedField()) {
        s.HasField = true;
        s.FocusedFieldKind = field->GetKind();
        s.FieldLocation = field->GetLocation();
        s.FieldValue = field->GetValueText();
        s.FieldSpeedDial = field->SpeedDial();
    }

    s.ModelNumber = ModelNumber;
    if (Phone) {
        s.Connected = Phone->IsConnected();
        s.WinMobilePhone = Phone->IsWinCE();
        // The calendar's and the messages' items need the editors those
        // windows provide as well.
        s.CalendarService =
            Phone->HasService(TPhoneServiceRole::Calendar) && host_.Services().AddCalendarEntryWithText;
        s.FileService = Phone->HasService(TPhoneServiceRole::Files);
        s.MessagesService =
            Phone->HasService(TPhoneServiceRole::Messages) && host_.Services().NewShortMessageEditor;
        // The phone's own functions (calls) come with the session itself.
        s.SystemService = true;
        s.PhonebookNodeFocused = host_.Tree().FocusedNode() == Phone->Nodes().PhonebookNode;
    }
    if (Phonebook) {
        s.PhonebookModified = Phonebook->IsModified();
        s.HasCallerGroupList = true;
        s.CallerGroupsModified = Phonebook->CallerGroupList().IsModified();
    }

    s.DeletedView = DeletedView;
    s.GroupShown = GroupFilter != nullptr;
    s.FindText = search_->FindText;
    s.FieldLabelsShown = ShowFieldLabels;
    s.CopyToPhoneHasItems = !CopyToPhoneMenu->isEmpty();
    // Counts every entry of the menu, including the two ahead of the groups that ApplyActionStates
    // skips: with three groups the count is 5.
    if (const QMenu *groups = Actions().Menu("ChangeCallerGroupMenu"))
        s.CallerGroupMenuItemCount = int(groups->actions().size());
    // Every model may keep contacts on the phone's disk as well as in its
    // memory, so the location commands are always offered.
    s.LocationMenuVisible = true;
    const QList<const TPhonebookRow *> selected = SelectedRows();
    s.SelectedStorage = GetSelectedStorage(selected);
    s.SelectedNameFormat = ::GetSelectedNameFormat(selected);
    // This state and the Lotus one below are read back from the live actions, because
    // ApplyExchangeAvailability sets them from what the desktop offers and nothing else in the
    // snapshot holds that.
    if (const QAction *another = Actions().Action("ImportOutlookAnotherItem"))
        s.ImportOutlookAnotherEnabled = another->isEnabled();
    if (const QAction *lotus = Actions().Action("ImportLotusItem"))
        s.ImportLotusEnabled = lotus->isEnabled();
    ReadClipboard(s);
    return s;
}

// Fills only the clipboard members. The cast guards the case of no application object, or one
// without a GUI, where there is no clipboard to ask. Without data ClipboardReadable is false and
// the other members keep their defaults.
void TPhonebookForm::ReadClipboard(TPhonebookCommandState &s) const
{
    const QClipboard *clipboard = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
                                      ? QGuiApplication::clipboard()
                                      : nullptr;
    const QMimeData *data = clipboard ? clipboard->mimeData() : nullptr;
    s.ClipboardReadable = data != nullptr;
    if (!data)
        return;
    s.ClipboardHasTextOrPicture = data->hasText() || data->hasImage();
    // The text is fetched and examined only when the clipboard says it has some; this runs with
    // every snapshot.
    s.ClipboardPhonebookText = data->hasText() && IsPhonebookText(data->text());
    s.ClipboardHasContacts = data->hasFormat(ZDLSClipboards().PhonebookContactFormat());
}

// Accepts a partial set as well as a full one: a row without a state gets an empty rule, so
// ClipboardChanged and the speed-dial captions can pass just the items they concern. Items come
// first, then the buttons that depend on their menus, then the caller group ticks.
void TPhonebookForm::ApplyActionStates(const TActionStates &states)
{
    if (const TActionState *location = states.Find(QStringLiteral("LocationFilterButton")))
        ui_->StatusBar->ShowLocationFilter(location->Visible);
    // The rules below hold references to this lambda and to the states, so they are valid only
    // while this method runs.
    const auto stateOf = [&states](const TActionRow &row) { return states.Find(QString::fromLatin1(row.Name)); };
    Actions().FollowRules([&stateOf](const TActionRow &row) {
        TActionTable::TRowRule rule;
        if (const TActionState *state = stateOf(row))
            rule = {.Enabled = state->Enabled, .Visible = state->Visible, .Checked = state->Checked,
                    .Caption = state->Caption};
        return rule;
    });
    // A button that would open a menu of disabled items offers nothing: it
    // is looked at once its menu's items have their new states.
    Actions().FollowRules([this, &stateOf](const TActionRow &row) {
        // Only rows these states enable are tested for an empty menu; a disabled or unmentioned
        // row gets the empty rule.
        const TActionState *state = stateOf(row);
        return state && state->Enabled ? PhonebookEmptyMenuRule(Actions(), row) : TActionTable::TRowRule();
    });
    // An absent set leaves the ticks as they are, while a present but empty one unticks every
    // group. Each group item carries its number as its data, which is what the set is searched
    // for.
    if (states.CheckedCallerGroups) {
        if (QMenu *groups = Actions().Menu("ChangeCallerGroupMenu")) {
            // With five entries in the menu, indexes 2, 3 and 4 are the ones ticked or unticked
            // here.
            const QList<QAction *> items = groups->actions();
            // "No caller group" is ticked by its own state; the groups follow.
            for (qsizetype i = 2; i < items.size(); ++i)
                items[i]->setChecked(states.CheckedCallerGroups->contains(items[i]->data().toInt()));
        }
    }
}

// Reads the states back from the actions instead of running the rules again, so the grid's keys
// and the main menu agree with what the toolbar and menus show. Only Enabled and Visible are
// filled in, and a row without an action is left out.
TActionStates TPhonebookForm::CurrentControlStates() const
{
    TActionStates controls;
    for (const TActionRow &entry : PhonebookActionRows()) {
        if (entry.Placement == TActionRow::Separator)
            continue;
        if (const QAction *action = Actions().Action(entry.Name)) {
            TActionState &state = controls[QString::fromLatin1(entry.Name)];
            state.Enabled = action->isEnabled();
            state.Visible = action->isVisible();
        }
    }
    return controls;
}

// Fills the three menus with the report module's entries. The setup is prepared when a report asks
// for its source, not when the menu is built, so a report on the selection takes the rows selected
// at that time.
void TPhonebookForm::BuildReportMenus()
{
    const auto source = [this](bool selected) -> ReportCallback {
        // `selected` is captured by value because the outer lambda's parameter is gone by the time
        // a report calls this one. The callback also holds the window, which must still exist
        // then.
        return [this, selected](const void *, ReportSectionId, TReportSource &report) {
            const TPhonebookReportSetup setup = selected ? PrepareSelectedReport() : PrepareReport();
            report.Phone = setup.Phone;
            report.SortKeys = setup.SortKeys;
            // The report module hands its items over untyped, so the cast holds only while they
            // are contacts. The filter is copied in, since `setup` ends with the callback.
            report.Filter = [filter = setup.EntryFilter](const void *item) {
                return filter(static_cast<const TSymbianPhonebookEntry *>(item));
            };
        };
    };
    QMenu *exports = Actions().Menu("ExportMenu");
    QMenu *selected = Actions().Menu("MIExportSel");
    QMenu *prints = Actions().Menu("PopupPrint");
    BuildExportMenu(exports, {rsContacts}, 3, ExportMenuModes, source(false));
    BuildExportMenu(selected, {rsContacts}, 3, ExportMenuModes, source(true));
    BuildExportMenu(prints, {rsContacts}, 3, PrintMenuModes, source(false));
    QList<QAction *> tableExports;
    for (const char *name : {"ExportCSVItem", "ExportExcelItem", "ExportTextTabItem", "ExportTextFixedItem",
                             "ExportHTMLItem", "ExportSYLKItem", "ExportRTFItem", "ExportDIFItem", "ExportXMLItem",
                             "ExportDBFItem"})
        tableExports.append(Actions().Action(name));
    ShowExportItems(tableExports, {exports, selected, prints});
}

// Does nothing while another section is shown or the phone or its contacts are missing. The
// snapshot is taken once and serves the actions and the status bar alike.
void TPhonebookForm::UpdateActions()
{
    if (!IsCurrentSection() || !Phone || !Phonebook)
        return;
    const TPhonebookCommandState state = CommandState();
    // The report module's entries first: the Export and Print buttons are
    // enabled only when their menus offer something.
    BuildReportMenus();
    ApplyActionStates(UpdateActionsStates(state));
    ui_->StatusBar->Refresh(StatusBarFullRecount(state));
    // The next snapshot reads this back as LastVisibleCount. If 120 rows were counted and a filter
    // leaves 30, this run sees 30 against 120, and the next one 30 against 30.
    ui_->StatusBar->SetCountedRows(state.VisibleRows);
    host_.UpdateStatusBar();
}

// Both rule sets read the same snapshot and are merged before being applied, so the actions are
// set in one go.
void TPhonebookForm::UpdatePopupMenu()
{
    const TPhonebookCommandState state = CommandState();
    TActionStates states = UpdateActionsStates(state);
    states.Merge(UpdatePopupMenuStates(state));
    ApplyActionStates(states);
}

// Sets the general states first, then applies the speed-dial captions as a second, partial set.
void TPhonebookForm::PBPopupMenuPopup()
{
    CallLogger.Log("PhonebookForm.PBPopupMenuPopup");
    UpdatePopupMenu();
    if (Phonebook) {
        // Comes before the positions are read, so the captions show the speed dials as validation
        // leaves them.
        Phonebook->Contacts().ValidateSpeedDials();
        std::array<std::optional<TSpeedDialHolder>, 9> positions;
        // Positions count from 1 and the array from 0: position 1 goes to element 0, position 9 to
        // element 8. A position without a field, or whose field has no contact, stays empty.
        for (int position = 1; position <= 9; ++position) {
            const TSymbianPhoneNumber *field = Phonebook->Contacts().GetSpeedDial(position);
            if (field && field->Entry())
                positions[size_t(position - 1)] = TSpeedDialHolder{ShownName(*field->Entry()),
                                                                    field->GetValueText()};
        }
        const TSymbianPhoneNumber *focused = ui_->PBGrid->FocusedField();
        ApplyActionStates(SpeedDialCaptions(positions, GetPhonebookKind(ModelNumber) == 1,
                                            focused ? focused->SpeedDial() : 0));
    }
    CallLogger.Log("Exit - PhonebookForm.PBPopupMenuPopup");
}

// Unlike UpdateActions, this does not ask whether the section is the current one, so the states
// follow the clipboard while another section is shown.
void TPhonebookForm::ClipboardChanged()
{
    if (!PhonebookForm || !Phone || !Phonebook)
        return;
    // The guard sets idle_ back to true on every way out, an exception included.
    idle_ = false;
    const auto done = qScopeGuard([this] { idle_ = true; });
    ApplyActionStates(ClipboardChangedStates(CommandState()));
}

void TPhonebookForm::GoWebItemClick()
{
    // The desktop opens web addresses only; anything else is refused there.
    if (const TSymbianPhoneNumber *field = ui_->PBGrid->FocusedField();
        field && field->GetKind() == FieldKind::WebAddress)
        OpenURL(field->GetValueText());
}

// ---- the grid's command keys ------------------------------------------------------------

bool TPhonebookForm::PBGridKeyDown(QKeyEvent *event)
{
    // False leaves the key unconsumed.
    if (!IsCurrentSection())
        return false;
    CallLogger.Log(PhonebookKeyTrace(event->key(), event->modifiers()));
    const QModelIndex current = ui_->PBGrid->currentIndex();
    const TPhonebookKeyState state =
        PhonebookKeyState(CurrentControlStates(), current.isValid(),
                          current.isValid() ? FocusedColumnTag(current.column()) : PhonebookColumnTag::Name);
    // Whether the key is consumed is decided here along with the command, and does not depend on
    // whether the command then finds an enabled action.
    const TPhonebookKeyResult result = PhonebookKeyCommand(event->key(), event->modifiers(), state);
    RunKeyCommand(result.Command);
    return result.Consumed;
}

// Selecting and deleting are called directly; the other commands trigger the action of their
// control, so a key does what the button does and only while it is enabled.
void TPhonebookForm::RunKeyCommand(TPhonebookKeyCommand command)
{
    using C = TPhonebookKeyCommand;
    // Must come before the switch, whose commands work on the grid's rows and selection. A key
    // without a command leaves the grid alone.
    if (command != C::None)
        CompleteGrid();
    switch (command) {
    case C::None:
        return;
    case C::SelectAll:
        ui_->PBGrid->selectAll();
        return;
    case C::DeleteSelected:
        DeleteButtonClick();
        return;
    // The force takes the contacts out at once instead of marking them deleted first; the warning
    // is still shown if the option asks for it.
    case C::DeleteSelectedForce:
        DeleteSelectedContacts(true);
        return;
    default:
        break;
    }
    const char *control = KeyCommandControl(command);
    QAction *action = control ? Actions().Action(control) : nullptr;
    if (action && action->isEnabled())
        action->trigger();
}

// ---- the main menu's Phonebook items ----------------------------------------------------

bool TPhonebookForm::IsCommandEnabled(int tag) const
{
    // Answers from the actions as they were last updated; no rule is recomputed.
    return MainMenuCommandEnabled(tag, CurrentControlStates());
}

void TPhonebookForm::RunCommand(int tag)
{
    // Kept in a local because constData() below points into it. An empty name means the tag has no
    // control here, and nothing runs.
    const QByteArray control = MainMenuCommandControl(tag).toLatin1();
    if (QAction *action = control.isEmpty() ? nullptr : Actions().Action(control.constData());
        action && action->isEnabled())
        action->trigger();
}
