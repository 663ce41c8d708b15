// The contact editor's number lists: filling them from the contact and
// writing them back, the default-for marks, and the lists' menus.

#include "windows/phonebook/editor/VCardEdit.h"

#include "ui_VCardEdit.h"

#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/PhoneNumber.h"
#include "contacts/model/PhoneNumberList.h"
#include "options/OptionsModel.h"
#include "shell/controls/HoverLabel.h"
#include "shell/ShellHost.h"
#include "windows/phonebook/editor/ContactNumberMenus.h"
#include "windows/phonebook/editor/EditorFieldLabels.h"
#include "windows/phonebook/grid/PhonebookGridDelegate.h"
#include "windows/phonebook/PhonebookImages.h"

#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QStringList>
#include <QTabWidget>

namespace {

// The test is a range over the enumeration, so a kind placed between Telephone and Fax counts as
// per-location too. For these kinds the location picks the list; for the others one list takes all
// locations and each row carries its own.
bool IsPerLocationKind(TFieldKind kind)
{
    return kind >= FieldKind::Telephone && kind <= FieldKind::Fax;
}

// Marks are addressed by number so that callers can loop from Call to PTT. A number without a case
// reads as false here and is ignored by SetFieldMark, so the two switches must cover the same
// marks: one known only here would differ in CollectNumberList and never get stored.
bool FieldMark(const TSymbianPhoneNumber &field, int mark)
{
    switch (mark) {
    case NumberMark::Call:
        return field.GetDefaultCall();
    case NumberMark::SMS:
        return field.GetDefaultSMS();
    case NumberMark::MMS:
        return field.GetDefaultMMS();
    case NumberMark::Email:
        return field.GetDefaultEmail();
    case NumberMark::VideoCall:
        return field.GetDefaultVideoCall();
    case NumberMark::Internet:
        return field.GetDefaultInternet();
    case NumberMark::PTT:
        return field.GetDefaultPTT();
    default:
        return false;
    }
}

void SetFieldMark(TSymbianPhoneNumber &field, int mark, bool value)
{
    switch (mark) {
    case NumberMark::Call:
        field.SetDefaultCall(value);
        break;
    case NumberMark::SMS:
        field.SetDefaultSMS(value);
        break;
    case NumberMark::MMS:
        field.SetDefaultMMS(value);
        break;
    case NumberMark::Email:
        field.SetDefaultEmail(value);
        break;
    case NumberMark::VideoCall:
        field.SetDefaultVideoCall(value);
        break;
    case NumberMark::Internet:
        field.SetDefaultInternet(value);
        break;
    case NumberMark::PTT:
        field.SetDefaultPTT(value);
        break;
    default:
        break;
    }
}

void ApplyItemState(QAction *item, const TMenuItemState &state)
{
    item->setVisible(state.Visible);
    item->setEnabled(state.Enabled);
    item->setText(state.Caption);
}

} // namespace

// Video and web calls share one list, so a list of either kind answers VideoCall. A kind without a
// case of its own falls back to Telephone. RowLabelKind makes a separate choice for labels and may
// name the same list WebCall.
TFieldKind TVCardEditForm::KindOfList(const TEditorNumberList &list)
{
    switch (list.Kind) {
    case FieldKind::Mobile:
    case FieldKind::Fax:
    case FieldKind::Email:
    case FieldKind::WebAddress:
    case FieldKind::InternetTelephone:
    case FieldKind::ShareView:
    case FieldKind::Sip:
    case FieldKind::Pager:
    case FieldKind::PushToTalk:
        return list.Kind;
    case FieldKind::VideoCall:
    case FieldKind::WebCall:
        return FieldKind::VideoCall;
    default:
        return FieldKind::Telephone;
    }
}

// ---- filling and collecting ----

QString TVCardEditForm::FillNumberList(TFieldKind kind, const QList<TSymbianPhoneNumber *> &fields)
{
    // Collects the text the method returns: the non-empty values of this kind in field order, such
    // as "123; 456". A field with an empty value still gets its row but adds nothing here.
    QStringList values;
    for (TSymbianPhoneNumber *field : fields) {
        if (!field || field->GetKind() != kind)
            continue;
        const int location = field->GetLocation();
        // A per-location kind looks for the list of the field's own location, while other kinds
        // ask with Any and land in one list. A field for which no list exists is left out of both
        // the rows and the returned text.
        TEditorNumberList *list = NumberListFor(kind, IsPerLocationKind(kind) ? location : FieldLocation::Any);
        if (!list)
            continue;
        TNumberData row;
        // The row keeps a pointer to the contact's field, not a copy. CollectNumberList uses it to
        // write back into the same field, and a null pointer there means the row is new.
        row.Number = field;
        row.Label = ShownFieldLabel(field->GetKind(), field->FieldLabel());
        row.Value = field->GetValueText();
        // The row stores its location in eight bits, so a value outside 0 to 255 would wrap.
        row.Location = quint8(location);
        for (int mark = NumberMark::Call; mark <= NumberMark::PTT; ++mark)
            row.SetMark(mark, FieldMark(*field, mark));
        list->List->AddRow(row);
        if (!row.Value.isEmpty())
            values << row.Value;
    }
    return values.join(QStringLiteral("; "));
}

// Writes the rows of one list back to the contact: a row with a field updates it, a row without
// one adds a field. Setters are called only where something differs. Removed rows are not seen
// here; their fields are noted through QueueDeletedField.
void TVCardEditForm::CollectNumberList(TSymbianPhonebookEntry *entry, TFieldKind kind, int location)
{
    TEditorNumberList *list = NumberListFor(kind, location);
    if (!entry || !list)
        return;
    TContactNumberList *view = list->List;
    // Positions start at 1 and advance with the row index, even past a row that ends up without a
    // field. Row 0 gets position 1 and row 2 gets position 3.
    int position = 1;
    for (int i = 0; i < view->RowCount(); ++i, ++position) {
        TNumberData &row = view->Row(i);
        TSymbianPhoneNumber *field = row.Number;
        if (field) {
            // The caption names the label of the place the row has now, which
            // the field takes only below.
            const int fieldLocation = IsPerLocationKind(kind) ? location : row.Location;
            const QString label = LabelOfRow(row, field->GetKind(), fieldLocation);
            if (field->FieldLabel() != label)
                field->SetFieldLabel(label);
            if (field->ValueText() != row.Value)
                field->SetValueText(row.Value);
            if (field->GetLocation() != row.Location)
                field->SetLocation(row.Location);
        } else {
            // A new row in a telephone, mobile or fax list takes the location of the list,
            // whatever the row itself holds; elsewhere the row's own location counts.
            const int fieldLocation = IsPerLocationKind(kind) ? location : row.Location;
            const QString label = LabelOfRow(row, kind, fieldLocation);
            field = entry->Fields().AddNewField(0, label, row.Value, TSymbianPhoneNumber::TextValue, kind,
                                                fieldLocation, false, TSymbianPhoneNumberList::Append);
            // Remembering the new field makes a second collection update it instead of adding the
            // same number twice.
            row.Number = field;
        }
        if (!field)
            continue;
        field->Position = position;
        // Setting a mark takes it off the contact's other fields, so a mark
        // that moved to a later row is simply set there.
        for (int mark = NumberMark::Call; mark <= NumberMark::PTT; ++mark) {
            // The field is read afresh at each row because an earlier setter may already have
            // changed it. If a mark moves from row 3 to row 1, setting it on row 1 takes it off
            // row 3, which then already matches.
            if (FieldMark(*field, mark) != row.Mark(mark))
                SetFieldMark(*field, mark, row.Mark(mark));
        }
    }
}

// ---- default-for marks ----

void TVCardEditForm::ClearDefaultMarks(int mark)
{
    // A default belongs to the whole contact, not to one list, so the mark is taken off in every
    // list. Only the rows change here; the fields follow in CollectNumberList.
    for (const TEditorNumberList &list : std::as_const(numberLists_)) {
        for (int i = 0; i < list.List->RowCount(); ++i)
            list.List->Row(i).SetMark(mark, false);
    }
    RepaintPageLists();
}

// Returns the value of the first marked row, in the order of numberLists_. An empty result can
// mean that no row has the mark or that the marked row has an empty value.
QString TVCardEditForm::FindDefaultValue(int mark) const
{
    for (const TEditorNumberList &list : numberLists_) {
        for (int i = 0; i < list.List->RowCount(); ++i) {
            if (list.List->Row(i).Mark(mark))
                return list.List->Row(i).Value;
        }
    }
    return QString();
}

// Repaints only the lists on the current tab. A caller that changed a list on another page has to
// repaint that list itself.
void TVCardEditForm::RepaintPageLists()
{
    const QWidget *page = ui_->ContactPageControl->currentWidget();
    for (const TEditorNumberList &list : std::as_const(numberLists_)) {
        if (list.Page == page)
            list.List->RepaintRows();
    }
}

// ---- what the lists ask of the editor ----

TFieldKind TVCardEditForm::RowLabelKind(const TEditorNumberList &list) const
{
    // On a model that supports web calls the rows of the video call list are labelled as web
    // calls; otherwise they keep the video call label. This affects labels only, not the kind the
    // list reports through KindOfList.
    if (list.List == ui_->VideoCallsTree)
        return IsKindSupportedAnywhere(FieldKind::WebCall, ModelNumber) ? FieldKind::WebCall : FieldKind::VideoCall;
    return list.Kind;
}

// Gives the default label in the form that is kept as a row's ChosenLabel; DefaultRowLabel turns
// the same label into its shown form. A list the editor does not know gets an empty string.
QString TVCardEditForm::DefaultRowPhoneLabel(const TContactNumberList *list, int location) const
{
    const TEditorNumberList *entry = NumberListOf(list);
    if (!entry)
        return QString();
    // The telephone, mobile and fax lists hold one location each; in the
    // other lists every row has its own.
    const int labelLocation = IsPerLocationKind(entry->Kind) ? entry->Location : location;
    return EditorDefaultLabel(Phonebook, RowLabelKind(*entry), labelLocation);
}

QString TVCardEditForm::DefaultRowLabel(const TContactNumberList *list, int location) const
{
    const TEditorNumberList *entry = NumberListOf(list);
    return entry ? EditorShownLabel(RowLabelKind(*entry), DefaultRowPhoneLabel(list, location)) : QString();
}

// Works out the label to store from the shown text, the chosen label and the label the field has
// now. A new row has no field, so an empty string stands in for the last one.
QString TVCardEditForm::LabelOfRow(const TNumberData &row, TFieldKind kind, int location) const
{
    return EditorLabelBehind(Phonebook, kind, location, row.Label, row.ChosenLabel,
                             row.Number ? row.Number->FieldLabel() : QString());
}

// Rows added while the form is being filled must not count as edits, so changes are ignored as
// long as Filling is set.
void TVCardEditForm::ListChanged()
{
    if (!Filling)
        SetModified(true);
}

// Records the field without deleting it. Rows that never had a field pass null, and a field queued
// twice is kept once, so callers need not check either case.
void TVCardEditForm::QueueDeletedField(TSymbianPhoneNumber *field)
{
    if (field && !DeletedFields.contains(field))
        DeletedFields.append(field);
}

// With the warning switched off the deletion goes ahead unasked. When the user is asked, any
// answer other than Yes keeps the row.
bool TVCardEditForm::ConfirmRowDelete()
{
    if (!OptionsModel().Phonebook.WarnPhonebookItemDelete)
        return true;
    return AskUser(QMessageBox::Warning, tr("Delete current item?"),
                   int(QMessageBox::Yes | QMessageBox::No) | SafeDefaultButton)
           == QMessageBox::Yes;
}

bool TVCardEditForm::BoldDefaults() const
{
    return OptionsModel().Phonebook.BoldDefaultNumbers;
}

QColor TVCardEditForm::IllegalColor() const
{
    return TPhonebookCellPainter::IllegalTextColor();
}

// ---- the menus ----

void TVCardEditForm::CreateNumberListMenus()
{
    // The values index the menus array below, so both must keep the same order.
    enum TMenu { Location, Number, List };
    enum TAct { Mark, Place, Command };
    struct TItem
    {
        // A pointer to member lets one static table serve every form: the table holds no action
        // itself, only the place in the form where the new action is stored.
        QAction *TVCardEditForm::*Item;
        const char *Name;
        const char *Caption;
        TMenu Menu;
        TAct Act;
        // The mark number, the location, or nothing.
        int Tag;
        // Used only by the Command entries; Mark and Place entries leave it null and are told
        // apart by their tag.
        void (TVCardEditForm::*Command)();
    };
    // The captions of the default-for items are set each time a menu opens.
    static const TItem items[] = {
        {&TVCardEditForm::GeneralItem, "GeneralItem", QT_TR_NOOP("General"), Location, Place, 0, nullptr},
        {&TVCardEditForm::HomeItem, "HomeItem", QT_TR_NOOP("Home"), Location, Place, 1, nullptr},
        {&TVCardEditForm::OfficeItem, "OfficeItem", QT_TR_NOOP("Office"), Location, Place, 2, nullptr},
        {&TVCardEditForm::DefaultEmailItem, "DefaultEmailItem", QT_TR_NOOP("Default &E-mail address"), Location,
         Mark, NumberMark::Email, nullptr},
        {&TVCardEditForm::DefaultVideoCallItem, "DefaultVideoCallItem", QT_TR_NOOP("Default &Video call number"),
         Location, Mark, NumberMark::VideoCall, nullptr},
        {&TVCardEditForm::DefaultInternetCallItem, "DefaultInternetCallItem",
         QT_TR_NOOP("Default &Internet call number"), Location, Mark, NumberMark::Internet, nullptr},
        {&TVCardEditForm::DefaultCallItem, "DefaultCallItem", QT_TR_NOOP("Default &Call number"), Number, Mark,
         NumberMark::Call, nullptr},
        {&TVCardEditForm::DefaultSMSItem, "DefaultSMSItem", QT_TR_NOOP("Default &SMS number"), Number, Mark,
         NumberMark::SMS, nullptr},
        {&TVCardEditForm::DefaultMMSItem, "DefaultMMSItem", QT_TR_NOOP("Default &MMS number"), Number, Mark,
         NumberMark::MMS, nullptr},
        {&TVCardEditForm::DefaultVideoCallItem2, "DefaultVideoCallItem2", QT_TR_NOOP("Default &Video call number"),
         Number, Mark, NumberMark::VideoCall, nullptr},
        {&TVCardEditForm::DefaultInternetCallItem2, "DefaultInternetCallItem2",
         QT_TR_NOOP("Default &Internet call number"), Number, Mark, NumberMark::Internet, nullptr},
        {&TVCardEditForm::DefaultPTTItem, "DefaultPTTItem", QT_TR_NOOP("Default &Push to talk"), Number, Mark,
         NumberMark::PTT, nullptr},
        {&TVCardEditForm::AddItem, "AddItem", QT_TR_NOOP("Add"), List, Command, 0, &TVCardEditForm::AddItemClick},
        {&TVCardEditForm::EditItem, "EditItem", QT_TR_NOOP("Edit"), List, Command, 0, &TVCardEditForm::EditItemClick},
        {&TVCardEditForm::DeleteItem, "DeleteItem", QT_TR_NOOP("Delete"), List, Command, 0,
         &TVCardEditForm::DeleteItemClick},
        {&TVCardEditForm::ClearItem, "ClearItem", QT_TR_NOOP("Delete All"), List, Command, 0,
         &TVCardEditForm::ClearItemClick},
    };

    SetTypeMenu = new QMenu(this);
    SetTypeMenu->setObjectName(QStringLiteral("SetTypeMenu"));
    NumberPopupMenu = new QMenu(this);
    NumberPopupMenu->setObjectName(QStringLiteral("NumberPopupMenu"));
    GridsPopupMenu = new QMenu(this);
    GridsPopupMenu->setObjectName(QStringLiteral("GridsPopupMenu"));
    // Same order as TMenu, since each item picks its menu by that value.
    QMenu *const menus[] = {SetTypeMenu, NumberPopupMenu, GridsPopupMenu};
    for (const TItem &item : items) {
        QMenu *menu = menus[item.Menu];
        // The location items stand apart from the default-for items.
        if (item.Item == &TVCardEditForm::DefaultEmailItem)
            menu->addSeparator();
        QAction *action = menu->addAction(tr(item.Caption));
        action->setObjectName(QLatin1String(item.Name));
        // The action is kept in the form because the popup methods set its state before each
        // opening.
        this->*item.Item = action;
        const int tag = item.Tag;
        switch (item.Act) {
        case Mark:
            // One handler serves all default-for items of both menus, and the tag tells it which
            // mark was chosen. The location items share GeneralItemClick in the same way, with
            // tags 0, 1 and 2.
            connect(action, &QAction::triggered, this, [this, tag] { DefaultEmailItemClick(tag); });
            break;
        case Place:
            connect(action, &QAction::triggered, this, [this, tag] { GeneralItemClick(tag); });
            break;
        case Command:
            connect(action, &QAction::triggered, this, item.Command);
            break;
        }
    }
    HomeItem->setIcon(PhonebookImage(PhonebookImageIndex::Home));
    OfficeItem->setIcon(PhonebookImage(PhonebookImageIndex::Business));

    // Only lists already in numberLists_ get their menus connected, so it has to be filled before
    // this method runs.
    for (const TEditorNumberList &entry : std::as_const(numberLists_)) {
        TContactNumberList *list = entry.List;
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        // For a scroll area Qt reports the position in viewport coordinates, so the mapping must
        // start from the viewport; starting from the list itself would shift the menu by the frame
        // and any header.
        connect(list, &QWidget::customContextMenuRequested, this, [this, list](const QPoint &pos) {
            NumberListContextMenu(list, list->viewport()->mapToGlobal(pos));
        });
        const int tag = entry.Tag;
        connect(entry.Caption, &THoverLabel::clicked, this,
                [this, tag](QPoint globalPos) { GenPhonesLabelClick(tag, globalPos); });
    }
}

// The result points into numberLists_ itself, so it must not be kept across a change to that
// container. An unknown tag gives null.
const TEditorNumberList *TVCardEditForm::NumberListOfTag(int tag) const
{
    for (const TEditorNumberList &entry : numberLists_) {
        if (entry.Tag == tag)
            return &entry;
    }
    return nullptr;
}

namespace {

// Gathers what the menu rules need to decide on items and captions, so those rules do not touch
// the form. A null list is allowed and gives tag 0 and no focused row.
TNumberMenuFacts FactsOf(const TVCardEditForm &form, const TContactNumberList *list)
{
    TNumberMenuFacts facts;
    facts.Model = form.ModelNumber;
    const TEditorNumberList *entry = list ? form.NumberListOf(list) : nullptr;
    facts.ListTag = entry ? entry->Tag : 0;
    const int row = list ? list->FocusedRow() : -1;
    facts.HasFocusedRow = row >= 0;
    // A row without a field leaves the location at its initial value. The location read is the one
    // stored in the field, not the one in the row.
    if (row >= 0 && list->Row(row).Number)
        facts.RowFieldLocation = list->Row(row).Number->GetLocation();
    // The values are indexed by mark number and searched in all lists, because the current default
    // may sit in a list other than the one clicked.
    for (int mark = NumberMark::Call; mark <= NumberMark::PTT; ++mark)
        facts.DefaultValues[mark] = form.FindDefaultValue(mark);
    return facts;
}

} // namespace

// Brings the items of the location menu up to date and tells the caller whether to open it. The
// list and row are remembered for the handlers, which run only after the user has chosen.
bool TVCardEditForm::SetTypeMenuPopup(TContactNumberList *list)
{
    const TLocationMenuState state = LocationMenuState(FactsOf(*this, list));
    // The order matches the location tags in the item table: General is 0, Home is 1 and Office is
    // 2.
    QAction *const locations[] = {GeneralItem, HomeItem, OfficeItem};
    for (int location = 0; location < 3; ++location)
        ApplyItemState(locations[location], state.Locations[location]);
    ApplyItemState(DefaultEmailItem, state.DefaultEmail);
    ApplyItemState(DefaultVideoCallItem, state.DefaultVideoCall);
    ApplyItemState(DefaultInternetCallItem, state.DefaultInternetCall);
    if (!state.Show)
        return false;
    PopupList = list;
    PopupRow = list->FocusedRow();
    return true;
}

// Serves every list that NumberListContextMenu routes to the location menu, not just one. The
// popup call returns at once, so the choice arrives later through the triggered signal.
void TVCardEditForm::EmailsTreeMouseDown(TContactNumberList *list, QPoint globalPos)
{
    if (SetTypeMenuPopup(list))
        SetTypeMenu->popup(globalPos);
}

void TVCardEditForm::GeneralItemClick(int location)
{
    TContactNumberList *list = PopupList;
    const int row = list ? list->FocusedRow() : -1;
    if (row < 0)
        return;
    TNumberData &data = list->Row(row);
    // A label the user typed stays; a default label follows the location.
    const TEditorNumberList *entry = NumberListOf(list);
    // This comparison must come before the location changes, because it asks whether the label is
    // still the default of the old location. A row at location 1 with its default label gets the
    // default of location 2 when moved there; a label of the user's own does not match and stays.
    if (entry && LabelOfRow(data, RowLabelKind(*entry), data.Location) == DefaultRowPhoneLabel(list, data.Location)) {
        data.ChosenLabel = DefaultRowPhoneLabel(list, location);
        data.Label = DefaultRowLabel(list, location);
    }
    data.Location = quint8(location);
    SetModified(true);
    list->RepaintRows();
}

// The remembered target is dropped first, so a menu that is refused leaves no old row behind for
// DefaultEmailItemClick. The method reports true only when a row has the focus.
bool TVCardEditForm::NumberPopupMenuPopup(TContactNumberList *list)
{
    PopupList = nullptr;
    PopupRow = -1;
    const TNumberMenuState state = NumberMenuState(FactsOf(*this, list));
    // Indexed by mark number, which is why slot 0 is empty. The Email slot is empty as well, since
    // this menu has no item for it, and the loop passes over null entries.
    QAction *const marks[] = {nullptr,        DefaultCallItem,          DefaultSMSItem,
                              DefaultMMSItem, nullptr,                  DefaultVideoCallItem2,
                              DefaultInternetCallItem2, DefaultPTTItem};
    for (int mark = NumberMark::Call; mark <= NumberMark::PTT; ++mark) {
        if (marks[mark])
            ApplyItemState(marks[mark], state.Marks[mark]);
    }
    if (!state.Show)
        return false;
    PopupList = list;
    PopupRow = list->FocusedRow();
    return PopupRow >= 0;
}

// The row is checked again because the menu was opened earlier and the list may have become
// shorter since.
void TVCardEditForm::DefaultEmailItemClick(int mark)
{
    if (!PopupList || PopupRow < 0 || PopupRow >= PopupList->RowCount())
        return;
    // Clearing has to come first: it covers every list, the target row included, so the other
    // order would wipe the new mark. Moving the SMS default from a mobile row to a telephone row
    // thus leaves only the latter marked.
    ClearDefaultMarks(mark);
    PopupList->Row(PopupRow).SetMark(mark, true);
    SetModified(true);
    // ClearDefaultMarks repainted before the new mark was set, so the page is painted once more,
    // and the target list on its own in case it is not on the current page.
    RepaintPageLists();
    PopupList->RepaintRows();
}

// Each list has one of two menus, chosen by its tag. A list that is not registered gets none.
void TVCardEditForm::NumberListContextMenu(TContactNumberList *list, QPoint globalPos)
{
    const TEditorNumberList *entry = NumberListOf(list);
    if (!entry)
        return;
    if (HasLocationMenu(entry->Tag))
        EmailsTreeMouseDown(list, globalPos);
    else if (NumberPopupMenuPopup(list))
        NumberPopupMenu->popup(globalPos);
}

void TVCardEditForm::GenPhonesLabelClick(int tag, QPoint globalPos)
{
    if (GridsPopupMenuPopup(tag))
        GridsPopupMenu->popup(globalPos);
}

// Prepares the menu of a list's caption, which acts on MenuList and is separate from the PopupList
// used by the row menus. An unknown tag clears MenuList, which makes the commands do nothing.
bool TVCardEditForm::GridsPopupMenuPopup(int tag)
{
    const TEditorNumberList *entry = NumberListOfTag(tag);
    MenuList = entry ? entry->List : nullptr;
    if (!MenuList)
        return false;
    // An open cell edit is ended before the focus and the row count are read, so the item states
    // reflect the list after the edit.
    MenuList->EndEdit();
    AddItem->setEnabled(true);
    EditItem->setEnabled(MenuList->FocusedRow() >= 0);
    DeleteItem->setEnabled(EditItem->isEnabled());
    ClearItem->setEnabled(MenuList->RowCount() > 0);
    return true;
}

void TVCardEditForm::AddItemClick()
{
    if (!MenuList)
        return;
    // The menu was opened from the caption, so the list may not have the focus yet.
    MenuList->setFocus();
    MenuList->InsertRow();
}

void TVCardEditForm::EditItemClick()
{
    if (!MenuList)
        return;
    MenuList->setFocus();
    MenuList->EditFocused();
}

void TVCardEditForm::DeleteItemClick()
{
    if (MenuList)
        MenuList->DeleteFocusedRow();
}

// Asks first if the option is on, and only Yes goes on. The question names the list by its
// caption.
void TVCardEditForm::ClearItemClick()
{
    const TEditorNumberList *entry = MenuList ? NumberListOf(MenuList) : nullptr;
    if (!entry)
        return;
    if (OptionsModel().Phonebook.WarnPhonebookAllItemsDelete) {
        // The caption as it stands, mnemonic and all.
        const QString question = tr("Delete all items of type \"%1\"?").arg(entry->Caption->text());
        if (AskUser(QMessageBox::Warning, question, int(QMessageBox::Yes | QMessageBox::No) | SafeDefaultButton) != QMessageBox::Yes)
            return;
    }
    // The fields must be queued before the rows are cleared, because the rows hold the pointers to
    // them. New rows without a field are skipped by QueueDeletedField.
    for (int i = 0; i < MenuList->RowCount(); ++i)
        QueueDeletedField(MenuList->Row(i).Number);
    MenuList->ClearRows();
    SetModified(true);
}

