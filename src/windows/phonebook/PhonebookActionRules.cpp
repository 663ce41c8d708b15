/*
 * Works out which of the phonebook window's controls are enabled, shown or ticked and what their
 * captions say, from a TPhonebookCommandState snapshot alone and without touching a widget. Small
 * shared predicates at the top hold conditions that several controls have in common. The public
 * rule functions combine them and return a fresh TActionStates keyed by control name, one for the
 * toolbar, one for the context menu, one for clipboard changes and one for the speed-dial
 * captions. The last part maps the main menu's numeric tags to the same control names, so a menu
 * item is judged by states already worked out for the window.
 */
#include "windows/phonebook/PhonebookActionRules.h"

#include "contacts/model/PhoneNumber.h"
#include "link/core/ModelTables.h"
#include "windows/phonebook/CallerGroupMenu.h"
#include "windows/phonebook/grid/PhonebookColumns.h"
#include "windows/phonebook/PhonebookTr.h"

#include <QCoreApplication>

#include <initializer_list>

namespace {

namespace Tag = PhonebookColumnTag;

bool OneOf(int value, std::initializer_list<int> values)
{
    for (int v : values) {
        if (v == value)
            return true;
    }
    return false;
}

// ---- the shared rules: several controls follow one another's state ----

bool HasRows(const TPhonebookCommandState &s)
{
    return s.VisibleRows > 0;
}

// The kind comes from the focused column and the phone model, not from a field, so it can name a
// kind while the cell holds nothing. Rules that need a real value must test HasFocusedField as
// well.
int FocusedK(const TPhonebookCommandState &s)
{
    return FocusedKind(s.FocusedColumnTag, s.ModelNumber);
}

// The focused field's location; 0 without one.
int FocusedL(const TPhonebookCommandState &s)
{
    // A location is read from the snapshot only when a field is really focused. Otherwise 0 goes
    // into the support checks below in place of a leftover FieldLocation.
    return HasFocusedField(s) ? s.FieldLocation : 0;
}

bool Supports(const TPhonebookCommandState &s, int kind, int location)
{
    return TSymbianPhoneNumber::IsFieldSupported(kind, location, s.ModelNumber);
}

// Both tests are needed: without a focused contact the ContactDeleted flag says nothing, and the
// restore commands stay hidden.
bool ContactMarkedDeleted(const TPhonebookCommandState &s)
{
    return s.HasContact && s.ContactDeleted;
}

bool CopyEnabled(const TPhonebookCommandState &s)
{
    return HasRows(s) && s.HasFocusedRow;
}

// Besides the delete button and menu item, the two prefix items of the context menu follow this
// rule, so changing it changes them too.
bool DeleteEnabled(const TPhonebookCommandState &s)
{
    return HasRows(s) && s.HasFocusedRow;
}

// Needs no focused row, unlike copying and deleting: rows in the grid are enough.
bool ClearEnabled(const TPhonebookCommandState &s)
{
    return HasRows(s);
}

bool PasteEnabled(const TPhonebookCommandState &s)
{
    // Nothing can be pasted into the view of deleted contacts, and an unreadable clipboard
    // switches off every paste command whatever the other clipboard flags say.
    return !s.DeletedView && s.ClipboardReadable && s.ClipboardHasTextOrPicture;
}

bool PasteContactEnabled(const TPhonebookCommandState &s)
{
    // Builds on the general paste rule, so ClipboardHasContacts alone is not enough: the clipboard
    // must also be readable and report text or a picture.
    return PasteEnabled(s) && s.ClipboardHasContacts;
}

// The columns whose cell takes a pasted value.
bool IsPasteCellColumn(int tag)
{
    return OneOf(tag, {Tag::Picture, Tag::General, Tag::Mobile, Tag::Fax, Tag::Birthday, Tag::Email, Tag::Web,
                       Tag::Note, Tag::WebCall});
}

bool SpeedDialMenuVisible(const TPhonebookCommandState &s)
{
    // Holds for one focused number at most: with two or more rows selected it is false. CallItem
    // and SendSMSItem are also gated by this result, so narrowing the kinds here takes those two
    // away as well.
    return CopyEnabled(s) && HasFocusedField(s) && s.SelectedCount <= 1 &&
           OneOf(FocusedK(s), {FieldKind::Telephone, FieldKind::Mobile, FieldKind::Fax, FieldKind::WebCall,
                               FieldKind::VideoCall});
}

bool ContactLocationEnabled(const TPhonebookCommandState &s)
{
    // Shared by the location menu's enabled state, the LocationFilterButton in the context menu's
    // states and LocationFilterButtonVisible, which keeps the three in agreement.
    return s.LocationMenuVisible && HasRows(s) && s.HasFocusedRow;
}

void SetEnabled(TActionStates &states, const QString &name, bool enabled)
{
    // Writes one property and leaves the others of that name alone, so a control can get its
    // enabled, visible and checked states from separate calls, in any order.
    states[name].Enabled = enabled;
}

void SetVisible(TActionStates &states, const QString &name, bool visible)
{
    states[name].Visible = visible;
}

void SetChecked(TActionStates &states, const QString &name, bool checked)
{
    states[name].Checked = checked;
}

// ---- the default-for items ----

struct TDefaultItem
{
    TDefaultFor Mark;
    // The two names are keys into TActionStates and have to match the controls' names exactly; a
    // misspelt one would set a state that belongs to no control.
    const char *ClearName;
    const char *SetName;
    // QT_TRANSLATE_NOOP only marks the literal for the translation tools and leaves it in English.
    // The lookup happens in DefaultCaption each time a caption is built, so it uses the language
    // in force then.
    const char *Text;
};

// The rows must stand in the numeric order of TDefaultFor, because setItem in UpdateDefaultMenus
// uses a mark's value as the index into this array. A row out of place would make the test for an
// empty menu read another item's state.
const std::array<TDefaultItem, DefaultForCount> DefaultItems = {{
    {TDefaultFor::Call, "ClearDefaultCallItem", "SetDefaultCallItem",
     QT_TRANSLATE_NOOP("TPhonebookForm", "Default &Call number")},
    {TDefaultFor::SMS, "ClearDefaultSMSItem", "SetDefaultSMSItem",
     QT_TRANSLATE_NOOP("TPhonebookForm", "Default &SMS number")},
    {TDefaultFor::MMS, "ClearDefaultMMSItem", "SetDefaultMMSItem",
     QT_TRANSLATE_NOOP("TPhonebookForm", "Default &MMS number")},
    {TDefaultFor::Email, "ClearDefaultEmailItem", "SetDefaultEmailItem",
     QT_TRANSLATE_NOOP("TPhonebookForm", "Default &E-mail address")},
    {TDefaultFor::VideoCall, "ClearDefaultVideoCallItem", "SetDefaultVideoCallItem",
     QT_TRANSLATE_NOOP("TPhonebookForm", "Video call")},
    {TDefaultFor::InternetCall, "ClearDefaultInternetCallItem", "SetDefaultInternetCallItem",
     QT_TRANSLATE_NOOP("TPhonebookForm", "VoIP call")},
    {TDefaultFor::PTT, "ClearDefaultPTTItem", "SetDefaultPTTItem",
     QT_TRANSLATE_NOOP("TPhonebookForm", "Push-to-talk")},
}};

// Indexed by the mark's value. An empty optional means that no field of the contact carries the
// mark, which is what the clear items test.
const std::optional<QString> &DefaultValue(const TPhonebookCommandState &s, TDefaultFor mark)
{
    return s.ContactDefaults[size_t(mark)];
}

// The item's text, with the value of the field that carries the mark now.
QString DefaultCaption(const TPhonebookCommandState &s, const TDefaultItem &item)
{
    QString caption = PhonebookTexts::tr(item.Text);
    // The condition tests whether a value is present, not what it contains. With a call default of
    // 12345 that MenuItemText leaves unchanged, the caption becomes "Default &Call number
    // (12345)"; without one it is the plain translated text.
    if (const std::optional<QString> &value = DefaultValue(s, item.Mark))
        caption += QStringLiteral(" (") + MenuItemText(*value) + QLatin1Char(')');
    return caption;
}

// Fills the clear and set items first and derives the visibility of their two menus from the
// results, so the loops must run before the menu tests. The caller comes here only with a focused
// contact, since the marks are the contact's.
void UpdateDefaultMenus(const TPhonebookCommandState &s, TActionStates &states)
{
    const int k = FocusedK(s);
    const int l = FocusedL(s);
    const bool uiq = IsUIQModel(s.ModelNumber);

    // What each mark needs of the model beyond being on the contact.
    auto modelKeeps = [&](TDefaultFor mark) {
        // The three call marks depend on whether the model supports their field kind at the
        // focused location; the other marks pass here and are limited only by the UIQ tests and
        // the kind tests further down.
        switch (mark) {
        case TDefaultFor::VideoCall:
            return Supports(s, FieldKind::VideoCall, l);
        case TDefaultFor::InternetCall:
            return Supports(s, FieldKind::InternetTelephone, l);
        case TDefaultFor::PTT:
            return Supports(s, FieldKind::PushToTalk, l);
        default:
            return true;
        }
    };

    bool anyClear = false;
    for (const TDefaultItem &item : DefaultItems) {
        TActionState &clear = states[QString::fromLatin1(item.ClearName)];
        const bool marked = DefaultValue(s, item.Mark).has_value();
        // A UIQ phone knows only the default for calls.
        clear.Visible = marked && (item.Mark == TDefaultFor::Call || (!uiq && modelKeeps(item.Mark)));
        clear.Caption = DefaultCaption(s, item);
        anyClear = anyClear || clear.Visible;
    }
    // The clear menu appears as soon as one item in it does. On a UIQ model whose contact has both
    // a call and an SMS default, the call item alone shows and is enough; with only the SMS
    // default the whole menu is hidden. No focused field is required, as the marks belong to the
    // contact.
    SetVisible(states, QStringLiteral("ClearDefaultMenu"), anyClear);

    for (const TDefaultItem &item : DefaultItems) {
        TActionState &set = states[QString::fromLatin1(item.SetName)];
        set.Caption = DefaultCaption(s, item);
        switch (item.Mark) {
        case TDefaultFor::Call:
            set.Visible = true;
            // A range test on the kind's number: it relies on the telephone kinds being numbered
            // in one run from Telephone to Pager. A new kind numbered inside that run would be
            // accepted here too.
            set.Enabled = k >= FieldKind::Telephone && k <= FieldKind::Pager;
            break;
        case TDefaultFor::SMS:
        case TDefaultFor::MMS:
            set.Visible = !uiq;
            set.Enabled = k == FieldKind::Mobile;
            break;
        case TDefaultFor::Email:
            set.Visible = !uiq;
            set.Enabled = k == FieldKind::Email;
            break;
        case TDefaultFor::VideoCall:
            set.Visible = !uiq && k == FieldKind::VideoCall && Supports(s, FieldKind::VideoCall, l);
            set.Enabled = (k >= FieldKind::Telephone && k <= FieldKind::Fax) || k == FieldKind::VideoCall;
            break;
        case TDefaultFor::InternetCall:
        case TDefaultFor::PTT:
            // These two marks are decided by visibility alone and get no enabled state here, which
            // is why the test for an empty menu below reads Visible for them and Enabled for the
            // others.
            set.Visible = !uiq && OneOf(k, {FieldKind::Telephone, FieldKind::Mobile}) && modelKeeps(item.Mark);
            break;
        }
    }

    auto setItem = [&](TDefaultFor mark) -> const TActionState & {
        return states[QString::fromLatin1(DefaultItems[size_t(mark)].SetName)];
    };
    // MMS needs no test of its own: it shares its case with SMS, so the two are always enabled
    // together. For a Mobile field the SMS item is enabled, so there is something to set; for a
    // Note field none of the tests succeeds and the menu goes.
    const bool nothingToSet = !setItem(TDefaultFor::Call).Enabled && !setItem(TDefaultFor::SMS).Enabled &&
                              !setItem(TDefaultFor::Email).Enabled && !setItem(TDefaultFor::VideoCall).Enabled &&
                              !setItem(TDefaultFor::InternetCall).Visible && !setItem(TDefaultFor::PTT).Visible;
    SetVisible(states, QStringLiteral("SetDefaultMenu"),
               HasFocusedField(s) && !IsModel9300Or9500(s.ModelNumber) && !IsModel7700Or7710(s.ModelNumber) &&
                   !nothingToSet);
}

// The paste commands as the clipboard watcher leaves them: the cell paste
// also refuses the program's own phonebook text.
void PasteStates(const TPhonebookCommandState &s, bool refusePhonebookText, TActionStates &states)
{
    const bool paste = PasteEnabled(s);
    const bool pasteContact = PasteContactEnabled(s);
    // Two ways to keep contact data out of a single cell. The context menu passes false and
    // refuses whenever a whole contact could be pasted; the clipboard watcher passes true and
    // refuses on the phonebook-text flag instead. In both cases the focused column must also be
    // one that takes a pasted value.
    const bool pasteCell = paste && IsPasteCellColumn(s.FocusedColumnTag) &&
                           (refusePhonebookText ? !s.ClipboardPhonebookText : !pasteContact);
    SetEnabled(states, QStringLiteral("PasteMenu"), paste);
    SetEnabled(states, QStringLiteral("PasteContactItem"), pasteContact);
    SetEnabled(states, QStringLiteral("PasteContactPopupItem"), pasteContact);
    SetEnabled(states, QStringLiteral("PasteCellItem"), pasteCell);
    SetEnabled(states, QStringLiteral("PasteCellPopupItem"), pasteCell);
}

} // namespace

// ---- TActionStates ----

const TActionState *TActionStates::Find(const QString &name) const
{
    // Looks up without adding an entry, so a name that was never set gives null rather than a
    // default state. The pointer goes into the table and must not be kept across changes to it.
    const auto it = states_.constFind(name);
    return it == states_.constEnd() ? nullptr : &it.value();
}

bool TActionStates::Enabled(const QString &name) const
{
    // A name that has no entry counts as disabled. MainMenuCommandEnabled relies on this: a
    // control absent from the table makes its menu command unavailable.
    const TActionState *state = Find(name);
    return state && state->Enabled;
}

bool TActionStates::Visible(const QString &name) const
{
    const TActionState *state = Find(name);
    return state && state->Visible;
}

void TActionStates::Merge(const TActionStates &other)
{
    // An entry from the other set replaces the whole entry of the same name, not just the
    // properties that were set in it. When two rule functions write to one control, the one merged
    // last decides all of its states and its caption.
    for (auto it = other.states_.constBegin(); it != other.states_.constEnd(); ++it)
        states_.insert(it.key(), it.value());
    // Group ticks are taken over only when the other set carries them. Unset ticks leave the
    // present ones alone, while a set but empty list still replaces them, meaning a contact in no
    // group.
    if (other.CheckedCallerGroups)
        CheckedCallerGroups = other.CheckedCallerGroups;
}

// ---- the rules ----

TFieldKind FocusedKind(int columnTag, int modelNumber)
{
    return ColumnFieldKind(columnTag, modelNumber);
}

bool HasFocusedField(const TPhonebookCommandState &s)
{
    // HasField is not enough by itself: the focused column must be one of those listed. The
    // picture column is left out although IsPasteCellColumn accepts it, so a picture can be pasted
    // there but brings up no field commands.
    return s.HasField && s.HasContact &&
           OneOf(s.FocusedColumnTag, {Tag::General, Tag::Mobile, Tag::Fax, Tag::Birthday, Tag::Email, Tag::Web,
                                      Tag::Note, Tag::WebCall});
}

// Everything is worked out anew from the snapshot, with no memory of the previous call. Some
// entries are conditional, for instance ExportOutlookAnotherItem without rows or the caption of
// FindNextItem without a search text, and are then missing from the result.
TActionStates UpdateActionsStates(const TPhonebookCommandState &s)
{
    TActionStates states;
    const bool rows = HasRows(s);
    const bool field = HasFocusedField(s);

    // What the window sets when it is brought up to date.
    SetEnabled(states, QStringLiteral("AddButton"), !s.DeletedView);
    SetEnabled(states, QStringLiteral("LoadButton"), !s.DeletedView);
    SetEnabled(states, QStringLiteral("ImportButton"), !s.DeletedView);
    SetVisible(states, QStringLiteral("CallerGroupParamsButton"), s.GroupShown);
    SetVisible(states, QStringLiteral("AddCallerGroupButton"), !s.WinMobilePhone);

    SetEnabled(states, QStringLiteral("ProperCaseItem"), s.SelectedCount > 0);
    SetEnabled(states, QStringLiteral("CheckDuplicatesItem"), rows);

    // The meeting item needs the calendar service and a focused contact; the reminder needs a
    // birthday on that contact as well.
    const bool meeting = s.CalendarService && s.HasContact;
    SetEnabled(states, QStringLiteral("ScheduleMeetingItem"), meeting);
    SetEnabled(states, QStringLiteral("BirthdayReminderItem"), meeting && s.ContactHasBirthday);

    SetEnabled(states, QStringLiteral("CopyButton"), CopyEnabled(s));
    SetEnabled(states, QStringLiteral("CopyMenu"), CopyEnabled(s));
    SetEnabled(states, QStringLiteral("DeleteButton"), DeleteEnabled(s));
    SetEnabled(states, QStringLiteral("ClearButton"), ClearEnabled(s));
    SetEnabled(states, QStringLiteral("EditButton"), rows && s.HasFocusedRow);

    SetVisible(states, QStringLiteral("RestoreFromDeletedItem"), ContactMarkedDeleted(s));
    SetVisible(states, QStringLiteral("RestoreFromDeletedButton"), ContactMarkedDeleted(s));

    const int tag = s.FocusedColumnTag;
    // The birthday column counts only while it is empty. On an empty birthday cell AddItemButton
    // is enabled and the two removing buttons are not; once a date is there, all three are
    // disabled. On a Mobile cell with a number all three are enabled, and without a number only
    // adding is.
    const bool addItem = !s.DeletedView && s.HasContact && !s.ContactDeleted &&
                         (OneOf(tag, {Tag::General, Tag::Mobile, Tag::Fax, Tag::Email, Tag::Web, Tag::Note,
                                      Tag::WebCall}) ||
                          (tag == Tag::Birthday && !field));
    SetEnabled(states, QStringLiteral("AddItemButton"), addItem);
    SetEnabled(states, QStringLiteral("DeleteItemButton"), addItem && field);
    SetEnabled(states, QStringLiteral("ClearAllItemsButton"), addItem && field);

    SetEnabled(states, QStringLiteral("SaveButton"), rows);
    SetEnabled(states, QStringLiteral("ExportButton"), rows);
    SetEnabled(states, QStringLiteral("BtnPrint"), rows);
    if (rows) {
        SetEnabled(states, QStringLiteral("ExportOutlookAnotherItem"), s.ImportOutlookAnotherEnabled);
        SetEnabled(states, QStringLiteral("ExportLotusItem"), s.ImportLotusEnabled);
        // Contacts never go to Notes: the item stays hidden.
        SetVisible(states, QStringLiteral("ExportLotusItem"), false);
    }

    SetEnabled(states, QStringLiteral("PasteButton"), PasteEnabled(s));

    SetEnabled(states, QStringLiteral("FindItem"), rows);
    SetEnabled(states, QStringLiteral("ReplaceItem"), rows);
    // The caption is rewritten only when there is a text to search for again: after a search for
    // "ann" it reads Find next "ann", provided MenuItemText leaves the text as it is.
    const bool findNext = rows && !s.FindText.isEmpty();
    SetEnabled(states, QStringLiteral("FindNextItem"), findNext);
    if (findNext)
        states[QStringLiteral("FindNextItem")].Caption =
            PhonebookTexts::tr("Find next \"%1\"").arg(MenuItemText(s.FindText));

    const bool read = s.Connected;
    SetEnabled(states, QStringLiteral("ReadButton"), read);
    SetEnabled(states, QStringLiteral("ReadImagesListItem"), read && s.FileService);
    SetEnabled(states, QStringLiteral("ReadRingtonesListItem"), read && s.FileService);
    // Changed caller groups alone are enough to enable writing, even with no contact modified, but
    // nothing is written without a connection.
    SetEnabled(states, QStringLiteral("WriteButton"), read && (s.PhonebookModified || s.CallerGroupsModified));
    // Reading the groups also needs the phone's group list and the focus on a phonebook node.
    // Writing them builds on the same condition and shows its item only once there are group
    // changes to send.
    const bool readGroups = read && s.HasCallerGroupList && s.PhonebookNodeFocused;
    SetEnabled(states, QStringLiteral("ReadCallerGroupsItem"), readGroups);
    SetVisible(states, QStringLiteral("WriteCallerGroupsItem"), readGroups && s.CallerGroupsModified);

    SetEnabled(states, QStringLiteral("SaveVCardItem"), s.HasContact);
    return states;
}

bool StatusBarFullRecount(const TPhonebookCommandState &s)
{
    // Only the numbers are compared: 40 visible rows against a last count of 38 ask for a full
    // recount, 40 against 40 do not, whichever rows they are.
    return s.VisibleRows != s.LastVisibleCount;
}

// Computes the shared facts once (rows, field, kind, location, copy) and derives each item from
// them. Items inside a hidden submenu still get their states, so the submenu's own visibility is
// what keeps them from the user. The default-for menus come last because they need a contact and
// the function may return before them.
TActionStates UpdatePopupMenuStates(const TPhonebookCommandState &s)
{
    TActionStates states;
    const bool rows = HasRows(s);
    const bool field = HasFocusedField(s);
    const int k = FocusedK(s);
    const int l = FocusedL(s);
    const bool copy = CopyEnabled(s);

    SetVisible(states, QStringLiteral("ContactMenu"), rows && s.HasFocusedRow);
    SetVisible(states, QStringLiteral("NumberMenu"), field);

    // The prefix commands change the same contacts a delete would.
    SetEnabled(states, QStringLiteral("DeleteItem"), DeleteEnabled(s));
    SetEnabled(states, QStringLiteral("AddRemovePrefixItem"), DeleteEnabled(s));
    SetEnabled(states, QStringLiteral("ReplacePrefixItem"), DeleteEnabled(s));

    // Copying and moving to another phone share one condition, including that the copy menu has at
    // least something in it to choose.
    const bool toPhone = s.CopyToPhoneHasItems && rows && s.HasFocusedRow;
    SetEnabled(states, QStringLiteral("CopyToPhoneMenu"), toPhone);
    SetEnabled(states, QStringLiteral("MoveToPhoneMenu"), toPhone);

    SetVisible(states, QStringLiteral("RestoreFromDeletedItem"), ContactMarkedDeleted(s));
    SetVisible(states, QStringLiteral("RestoreFromDeletedButton"), ContactMarkedDeleted(s));

    // Voice tags can be cleared only on the models that keep them apart.
    SetVisible(states, QStringLiteral("ClearVoiceTagsItem"),
               rows && !IsGeneration2Model(s.ModelNumber) && !IsModelN70N72N90(s.ModelNumber) &&
                   !IsSymbian9Model(s.ModelNumber));

    TActionState &location = states[QStringLiteral("ContactLocationMenu")];
    location.Visible = s.LocationMenuVisible;
    location.Enabled = ContactLocationEnabled(s);
    SetChecked(states, QStringLiteral("LocPhoneItem"), s.SelectedStorage == 0);
    SetChecked(states, QStringLiteral("LocDiskItem"), s.SelectedStorage == 1);
    SetVisible(states, QStringLiteral("LocationFilterButton"), ContactLocationEnabled(s));

    PasteStates(s, false, states);

    const bool speedDial = SpeedDialMenuVisible(s);
    SetVisible(states, QStringLiteral("SpeedDialMenu"), speedDial);
    // The phonebook kind doubles as the lowest position that may be removed: kind 1 allows 1 to 9,
    // kind 2 would allow 2 to 9. Without a focused field the position is 0, which lies below both,
    // and no position item is greyed out in the loop that follows.
    const int position = field ? s.FieldSpeedDial : 0;
    SetEnabled(states, QStringLiteral("SpeedDialRemoveItem"),
               position >= GetPhonebookKind(s.ModelNumber) && position <= 9);
    for (int i = 1; i <= 9; ++i)
        SetEnabled(states, QStringLiteral("SpeedDial%1Item").arg(i), i != position);
    // Position 1 is the voice mailbox's unless the model lets it be set.
    SetVisible(states, QStringLiteral("SpeedDial1Item"), GetPhonebookKind(s.ModelNumber) == 1);

    SetVisible(states, QStringLiteral("ChangeTypeMenu"),
               copy && field && s.SelectedCount <= 1 &&
                   OneOf(k, {FieldKind::Telephone, FieldKind::Mobile, FieldKind::Fax, FieldKind::Email,
                             FieldKind::WebAddress, FieldKind::Note, FieldKind::WebCall, FieldKind::VideoCall}));
    static const std::array<std::pair<const char *, int>, 7> typeItems = {{
        {"TypeGeneralItem", FieldKind::Telephone},
        {"TypeMobileItem", FieldKind::Mobile},
        {"TypeFaxItem", FieldKind::Fax},
        {"TypePagerItem", FieldKind::Pager},
        {"TypeEmailItem", FieldKind::Email},
        {"TypeWWWItem", FieldKind::WebAddress},
        {"TypeNoteItem", FieldKind::Note},
    }};
    // Offers a change to another kind only: the present kind is left out, and so is one the model
    // does not support at the field's location. On a Mobile field TypeMobileItem is hidden and
    // TypeFaxItem shows if a fax is supported there.
    for (const auto &[name, kind] : typeItems)
        SetVisible(states, QString::fromLatin1(name), kind != k && Supports(s, kind, l));
    // One item stands for two kinds, so it shows while either of them would be a change. For a
    // WebCall field the first half is false and the item depends on VideoCall being supported; for
    // a Telephone field support for one of the two is enough.
    SetVisible(states, QStringLiteral("TypeWebCallItem"),
               (k != FieldKind::WebCall && Supports(s, FieldKind::WebCall, l)) ||
                   (k != FieldKind::VideoCall && Supports(s, FieldKind::VideoCall, l)));

    SetVisible(states, QStringLiteral("ChangeModifierMenu"),
               field && OneOf(k, {FieldKind::Telephone, FieldKind::Mobile, FieldKind::Fax, FieldKind::Email,
                                  FieldKind::WebAddress, FieldKind::OneLineAddress, FieldKind::WebCall,
                                  FieldKind::VideoCall}));
    // Unlike the type items, the location items are disabled rather than hidden: the field's
    // present location is greyed out, and so is one the model does not support for this kind.
    SetEnabled(states, QStringLiteral("ModifierGeneralItem"),
               l != FieldLocation::General && Supports(s, k, FieldLocation::General));
    SetEnabled(states, QStringLiteral("ModifierHomeItem"),
               l != FieldLocation::Home && Supports(s, k, FieldLocation::Home));
    SetEnabled(states, QStringLiteral("ModifierOfficeItem"),
               l != FieldLocation::Business && Supports(s, k, FieldLocation::Business));

    const bool groups = s.HasCallerGroupList && copy && (s.SelectedCount >= 1 || s.HasFocusedRow) &&
                        s.CallerGroupMenuItemCount > 2;
    SetVisible(states, QStringLiteral("ChangeCallerGroupMenu"), groups);
    // Ticks are filled in only when the menu is shown and a contact is focused. Otherwise
    // CheckedCallerGroups stays unset, which Merge treats as "no change" rather than as "no
    // groups".
    if (groups && s.HasContact) {
        SetChecked(states, QStringLiteral("NoCallerGroupItem"), s.ContactGroups.isEmpty());
        states.CheckedCallerGroups = s.ContactGroups;
    }

    const bool olderUIQ = IsUIQModel(s.ModelNumber) && !IsUIQ3Model(s.ModelNumber);
    // Calling needs the system service and a connection on top of the speed-dial rule, so it is
    // never offered for a selection of several contacts. UIQ models before UIQ 3 do not get it at
    // all.
    SetVisible(states, QStringLiteral("CallItem"),
               speedDial && !olderUIQ &&
                   OneOf(k, {FieldKind::Telephone, FieldKind::Mobile, FieldKind::Fax, FieldKind::Pager,
                             FieldKind::WebCall, FieldKind::VideoCall}) &&
                   s.SystemService && s.Connected);
    SetVisible(states, QStringLiteral("SendSMSItem"),
               speedDial && OneOf(k, {FieldKind::Telephone, FieldKind::Mobile}) && s.MessagesService && s.Connected);
    SetVisible(states, QStringLiteral("SendEmailItem"), copy && field && s.HasFocusedRow && k == FieldKind::Email);
    SetVisible(states, QStringLiteral("GoWebItem"), copy && field && s.HasFocusedRow && k == FieldKind::WebAddress);

    SetVisible(states, QStringLiteral("MarkChangedMenu"), rows);
    SetEnabled(states, QStringLiteral("MarkChangedCurrentItem"), s.HasFocusedRow);
    SetEnabled(states, QStringLiteral("MarkChangedSelectedItem"), s.SelectedCount > 0);

    // The reminder is a calendar entry: without the calendar's editor the
    // item would do nothing.
    SetVisible(states, QStringLiteral("CallReminderItem"),
               field && s.CalendarService &&
                   OneOf(k, {FieldKind::Telephone, FieldKind::Mobile, FieldKind::WebCall, FieldKind::VideoCall}));

    SetVisible(states, QStringLiteral("FullNameFormatMenu"), s.HasFocusedRow || s.SelectedCount > 0);
    const QString &format = s.SelectedNameFormat;
    const bool fml = format == QLatin1String("%First %Middle %Last");
    const bool lfm = format == QLatin1String("%Last %First %Middle");
    const bool l_fm = format == QLatin1String("%Last, %First %Middle");
    SetChecked(states, QStringLiteral("FullNameFormatFMLItem"), fml);
    SetChecked(states, QStringLiteral("FullNameFormatLFMItem"), lfm);
    SetChecked(states, QStringLiteral("FullNameFormatL_FMItem"), l_fm);
    // Custom covers every format that is not exactly one of the three above, so one of the four is
    // always ticked. The comparison is literal: "%Last, %First" without the middle name counts as
    // custom.
    SetChecked(states, QStringLiteral("FullNameFormatCustomItem"), !fml && !lfm && !l_fm);

    SetVisible(states, QStringLiteral("EditLabelItem"),
               s.FieldLabelsShown && ((k >= FieldKind::Telephone && k <= FieldKind::Note) ||
                                      OneOf(k, {FieldKind::Company, FieldKind::JobTitle, FieldKind::Birthday,
                                                FieldKind::WebCall, FieldKind::VideoCall})));

    // Both default-for menus are hidden explicitly and their items are left out of the result,
    // since there is no contact whose marks could be shown.
    if (!s.HasContact) {
        SetVisible(states, QStringLiteral("ClearDefaultMenu"), false);
        SetVisible(states, QStringLiteral("SetDefaultMenu"), false);
        return states;
    }
    UpdateDefaultMenus(s, states);
    return states;
}

bool LocationFilterButtonVisible(const TPhonebookCommandState &s)
{
    return ContactLocationEnabled(s);
}

// Returns the paste commands only, so a clipboard change leaves the other controls out of the
// result. The cell paste follows the stricter test for phonebook text here, not the one the
// context menu uses.
TActionStates ClipboardChangedStates(const TPhonebookCommandState &s)
{
    TActionStates states;
    SetEnabled(states, QStringLiteral("PasteButton"), PasteEnabled(s));
    PasteStates(s, true, states);
    return states;
}

bool IsPhonebookText(QStringView text)
{
    // The marker line ends with a carriage return where the text came from
    // the program itself; text that passed through a Linux program may
    // carry a bare line feed instead.
    qsizetype end = 0;
    // The length is tested before the character is read, so empty text is handled: the end stays 0
    // and the comparison with the marker fails. Text without a line break is compared as a whole.
    while (end < text.size() && text[end] != QLatin1Char('\r') && text[end] != QLatin1Char('\n'))
        ++end;
    // The first line has to be the marker exactly. The marker followed by a line break and contact
    // data is accepted; the marker with one more character on the same line is not.
    return text.first(end) == QLatin1String("ZDLS II v1.0_PB");
}

TActionStates SpeedDialCaptions(const std::array<std::optional<TSpeedDialHolder>, 9> &positions,
                                bool firstPositionVisible, int focusedPosition)
{
    TActionStates states;
    // Positions count from 1 and the array from 0, hence the minus one in the loop. When position
    // 1 is not offered the loop starts at 2 and its holder is ignored.
    for (int position = firstPositionVisible ? 1 : 2; position <= 9; ++position) {
        const std::optional<TSpeedDialHolder> &holder = positions[size_t(position - 1)];
        TActionState &state = states[QStringLiteral("SpeedDial%1Item").arg(position)];
        // Every item names its position, so a free one is no blank line.
        const QString number = QStringLiteral("&%1 ").arg(position);
        // The ampersand makes the digit the item's keyboard shortcut. If MenuItemText changes
        // nothing, position 3 held by Ann with 555 reads "&3 Ann (555)", and a free one "&3
        // (free)".
        state.Caption = holder ? number + MenuItemText(holder->DisplayName) + QStringLiteral(" (") +
                                     MenuItemText(holder->Value) + QLatin1Char(')')
                               : number + QCoreApplication::translate("TPhonebookForm", "(free)");
        // The position the focused field already has is disabled, as in UpdatePopupMenuStates. A
        // focused position outside 1 to 9 leaves every item enabled.
        state.Enabled = position != focusedPosition;
    }
    if (!firstPositionVisible)
        SetVisible(states, QStringLiteral("SpeedDial1Item"), false);
    return states;
}

namespace {

struct TMainMenuCommand
{
    // The number by which the main menu names the command. It must be unique in the table, as the
    // lookup stops at the first match.
    int Tag;
    const char *Control;
    // The toolbar button whose drop-down menu holds the control; null for
    // a button.
    const char *Button;
};

// Rows are found by their tag and not by their place, so gaps are allowed: 29 has no row and is
// treated as an unknown command. The control and button names must be the ones used as keys in
// TActionStates.
const TMainMenuCommand MainMenuCommands[] = {
    {1, "AddButton", nullptr},
    {2, "ReadButton", nullptr},
    {3, "WriteButton", nullptr},
    {4, "DeleteButton", nullptr},
    {5, "ClearButton", nullptr},
    {6, "LoadButton", nullptr},
    {7, "SaveButton", nullptr},
    {8, "ImportOutlookSelectedItem", "ImportButton"},
    {9, "ImportOutlookDefaultItem", "ImportButton"},
    {10, "ImportOutlookAnotherItem", "ImportButton"},
    {11, "ImportLotusItem", "ImportButton"},
    {12, "ImportWABItem", "ImportButton"},
    {13, "ImportWABFileItem", "ImportButton"},
    {14, "ImportCSVItem", "ImportButton"},
    {15, "ExportOutlookDefaultItem", "ExportButton"},
    {16, "ExportOutlookAnotherItem", "ExportButton"},
    {17, "ExportLotusItem", "ExportButton"},
    {18, "ExportWABDefaultItem", "ExportButton"},
    {19, "ExportWABFileItem", "ExportButton"},
    {20, "ExportCSVItem", "ExportButton"},
    {21, "ExportExcelItem", "ExportButton"},
    {22, "ExportTextTabItem", "ExportButton"},
    {23, "ExportHTMLItem", "ExportButton"},
    {24, "ExportSYLKItem", "ExportButton"},
    {25, "ExportRTFItem", "ExportButton"},
    {26, "ExportDIFItem", "ExportButton"},
    {27, "ExportXMLItem", "ExportButton"},
    {28, "ExportDBFItem", "ExportButton"},
    {30, "SaveVCardItem", "ExportButton"},
};

const TMainMenuCommand *MainMenuCommand(int tag)
{
    for (const TMainMenuCommand &command : MainMenuCommands) {
        if (command.Tag == tag)
            return &command;
    }
    return nullptr;
}

} // namespace

// An unknown tag gives a null string, which the caller can tell from a control's name.
QString MainMenuCommandControl(int tag)
{
    const TMainMenuCommand *command = MainMenuCommand(tag);
    return command ? QString::fromLatin1(command->Control) : QString();
}

bool MainMenuCommandEnabled(int tag, const TActionStates &controls)
{
    const TMainMenuCommand *command = MainMenuCommand(tag);
    // Tag 20 needs both ExportCSVItem and ExportButton enabled, while tag 1 needs AddButton alone.
    // An unknown tag is refused before its row is read.
    if (!command || !controls.Enabled(QString::fromLatin1(command->Control)))
        return false;
    // An item of a disabled button's menu is out of the user's reach in the
    // window, so the main menu does not reach it either.
    return !command->Button || controls.Enabled(QString::fromLatin1(command->Button));
}
