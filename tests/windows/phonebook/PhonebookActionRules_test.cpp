/*
 * Checks the rules that decide which commands of the contacts window are enabled, visible, ticked
 * or captioned: functions that turn a TPhonebookCommandState into TActionStates, looked up by
 * control name. OnContact makes a usable starting state, With changes a copy of it, and CheckRows
 * runs a rule function over a table and compares one property per row. Captions, group ticks,
 * speed dials and the main menu have tests of their own, as they do not fit such a row. The main
 * menu test feeds the result of UpdateActionsStates into a second function, so it depends on those
 * rules too.
 */
#include "windows/phonebook/PhonebookActionRules.h"

#include "windows/phonebook/grid/PhonebookColumns.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

namespace Tag = PhonebookColumnTag;
using TState = TPhonebookCommandState;
using TSetup = std::function<void(TState &)>;

// Models the cases lean on.
constexpr int Nokia6600 = 6600;   // generation 2
constexpr int NokiaN70 = 70;      // generation 2, voice tags kept with the numbers
constexpr int NokiaN93 = 93;      // generation 3: video calls, VoIP, push-to-talk
constexpr int Nokia7650 = 7650;   // generation 1
constexpr int Nokia9300 = 9300;   // communicator
constexpr int Nokia7710 = 7710;
constexpr int SonyP800 = 800;     // UIQ 2, speed dials from position 1
constexpr int SonyP990 = 990;     // UIQ 3
// Also the exception to the P800's rule for speed dials: position 1 cannot be removed here.
constexpr int MotorolaA1000 = 1000; // UIQ 2, web calls in the general location

// The birthday counts as such a column as well. The row named "birthday set" relies on this, since
// OnContact takes HasField from here.
bool IsFieldColumn(int tag)
{
    return IsLineListColumn(tag);
}

// A connected phone showing five contacts, one of them focused and selected,
// the focus in `tag`'s column (on a field of it where the column holds
// fields).
TState OnContact(int tag, int model = Nokia6600)
{
    // Starts from a state in which the usual conditions for a command hold, so a row need only
    // switch off the one it is about. What is left at its default matters too: nothing changed
    // that could be written, no text on the clipboard, not the deleted view, and a clipboard that
    // counts as readable.
    TState s;
    s.VisibleRows = 5;
    s.HasFocusedRow = true;
    s.SelectedCount = 1;
    s.FocusedColumnTag = tag;
    s.HasContact = true;
    // A row that wants an empty cell in such a column has to clear this again, as the one for an
    // empty mobile cell does.
    s.HasField = IsFieldColumn(tag);
    // The kind depends on the model as well as the column, so a test that needs another phone
    // should pass it to OnContact. Changing ModelNumber afterwards would leave the old kind in
    // place.
    s.FocusedFieldKind = FocusedKind(tag, model);
    s.ModelNumber = model;
    s.Connected = true;
    s.CalendarService = true;
    s.FileService = true;
    s.SystemService = true;
    s.MessagesService = true;
    return s;
}

// Names the member of TActionState that a row compares, so one table can mix checks of different
// properties.
enum class TProperty { Enabled, Visible, Checked };

// One expectation: the rule function gets State, and the chosen property of Control must equal
// Expected. Case and Control together label a failure, so several rows may share a case name.
struct TRuleRow
{
    const char *Case;
    TState State;
    const char *Control;
    TProperty Property;
    bool Expected;
};

// Takes the state by value and changes that copy, so a shared state such as noFocus can be the
// base of many rows without one affecting another.
TState With(TState s, const TSetup &setup)
{
    setup(s);
    return s;
}

// Calls the rule function afresh for each row, so a result does not depend on the rows before it.
// A control missing from the result counts as a failure here; a test that expects it to be missing
// has to ask Contains instead.
void CheckRows(TActionStates (*rules)(const TState &), const std::vector<TRuleRow> &rows)
{
    for (const TRuleRow &row : rows) {
        SCOPED_TRACE(std::string(row.Case) + " / " + row.Control);
        const TActionStates states = rules(row.State);
        const TActionState *state = states.Find(QString::fromLatin1(row.Control));
        // Find gives null for a control without an entry. The assertion leaves CheckRows at once,
        // so the rows after a misspelt name are not checked in that run.
        ASSERT_NE(state, nullptr);
        switch (row.Property) {
        case TProperty::Enabled:
            EXPECT_EQ(state->Enabled, row.Expected);
            break;
        case TProperty::Visible:
            EXPECT_EQ(state->Visible, row.Expected);
            break;
        case TProperty::Checked:
            // A rule may leave the tick open, so Checked must hold a value before it is read. A
            // missing tick fails the row and is not taken for false.
            ASSERT_TRUE(state->Checked.has_value());
            EXPECT_EQ(*state->Checked, row.Expected);
            break;
        }
    }
}

constexpr TProperty Enabled = TProperty::Enabled;
constexpr TProperty Visible = TProperty::Visible;
constexpr TProperty Checked = TProperty::Checked;

// Sets this one flag. The other clipboard flags keep their defaults, which amount to plain,
// readable text that holds no contacts.
TState WithTextOnClipboard(TState s)
{
    s.ClipboardHasTextOrPicture = true;
    return s;
}

// Chains two steps: a column's index gives its tag, then tag and model give the field kind. The
// first two columns answer as the name column, whose kind is 0. The WebCall column appears twice
// with different models and gives VideoCall on the N93 but WebCall on the A1000.
TEST(PhonebookActionRules, FocusedKindFollowsTheColumnAndTheModel)
{
    struct Row
    {
        // A place in the grid and not a tag, which is why most rows convert their tag first.
        int ColumnIndex;
        int Model;
        int Kind;
    } rows[] = {
        {0, Nokia6600, 0},                                             // entry number: the name column
        {1, Nokia6600, 0},                                             // marks: the name column
        {ColumnIndexOfTag(Tag::Picture), Nokia6600, 0},
        {ColumnIndexOfTag(Tag::Occupation), Nokia6600, 0},
        {ColumnIndexOfTag(Tag::Mobile), Nokia6600, FieldKind::Mobile},
        {ColumnIndexOfTag(Tag::Birthday), Nokia6600, FieldKind::Birthday},
        {ColumnIndexOfTag(Tag::Address), Nokia6600, FieldKind::Unlabelled8},
        {ColumnIndexOfTag(Tag::WebCall), NokiaN93, FieldKind::VideoCall},
        {ColumnIndexOfTag(Tag::WebCall), MotorolaA1000, FieldKind::WebCall},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.ColumnIndex);
        EXPECT_EQ(FocusedKind(FocusedColumnTag(row.ColumnIndex), row.Model), row.Kind);
    }
}

TEST(PhonebookActionRules, UpdateActions)
{
    // Text is on the clipboard, so the deleted view must be what disables the paste button. The
    // same clipboard over shown contacts enables it.
    const TState deletedOnly = With(WithTextOnClipboard(OnContact(Tag::Name)), [](TState &s) {
        s.DeletedView = true;
        s.ContactDeleted = true;
    });
    // Losing the focus takes the contact and the field with it, so the three flags are cleared
    // together. SelectedCount stays at 1, because selection and focus are separate facts.
    const TState noFocus = With(OnContact(Tag::Name), [](TState &s) {
        s.HasFocusedRow = false;
        s.HasContact = false;
        s.HasField = false;
    });
    // Built on noFocus, because a grid without rows cannot have a focused one.
    const TState empty = With(noFocus, [](TState &s) { s.VisibleRows = 0; });
    const TState offline = With(OnContact(Tag::Name), [](TState &s) { s.Connected = false; });
    // Neighbouring rows pin down conditions that must hold together. Writing needs a connection
    // and a change: offline with a modified phonebook is disabled, online and unchanged is
    // disabled, online with changed groups is enabled. Clearing and saving need rows but no focus,
    // while editing, copying and deleting need the focus too.
    CheckRows(UpdateActionsStates, {
        // Nothing can be added to the deleted contacts' view.
        {"deleted only", deletedOnly, "AddButton", Enabled, false},
        {"deleted only", deletedOnly, "LoadButton", Enabled, false},
        {"deleted only", deletedOnly, "ImportButton", Enabled, false},
        {"deleted only", deletedOnly, "PasteButton", Enabled, false},
        {"deleted only", deletedOnly, "RestoreFromDeletedButton", Visible, true},
        {"deleted only", deletedOnly, "RestoreFromDeletedItem", Visible, true},
        {"shown contacts", WithTextOnClipboard(OnContact(Tag::Name)), "AddButton", Enabled, true},
        {"shown contacts", WithTextOnClipboard(OnContact(Tag::Name)), "LoadButton", Enabled, true},
        {"shown contacts", WithTextOnClipboard(OnContact(Tag::Name)), "ImportButton", Enabled, true},
        {"shown contacts", WithTextOnClipboard(OnContact(Tag::Name)), "PasteButton", Enabled, true},
        {"shown contacts", OnContact(Tag::Name), "RestoreFromDeletedButton", Visible, false},
        {"clipboard unreadable",
         With(WithTextOnClipboard(OnContact(Tag::Name)), [](TState &s) { s.ClipboardReadable = false; }),
         "PasteButton", Enabled, false},
        {"clipboard empty", OnContact(Tag::Name), "PasteButton", Enabled, false},

        {"birthday, calendar", With(OnContact(Tag::Name), [](TState &s) { s.ContactHasBirthday = true; }),
         "BirthdayReminderItem", Enabled, true},
        {"no birthday, calendar", OnContact(Tag::Name), "BirthdayReminderItem", Enabled, false},
        {"birthday, no calendar", With(OnContact(Tag::Name), [](TState &s) {
             // The birthday is present, so the missing calendar service must be what disables the
             // reminder.
             s.ContactHasBirthday = true;
             s.CalendarService = false;
         }), "BirthdayReminderItem", Enabled, false},
        {"birthday, no calendar", With(OnContact(Tag::Name), [](TState &s) { s.CalendarService = false; }),
         "ScheduleMeetingItem", Enabled, false},
        {"no contact", noFocus, "ScheduleMeetingItem", Enabled, false},

        {"no focused row", noFocus, "EditButton", Enabled, false},
        {"no focused row", noFocus, "CopyButton", Enabled, false},
        {"no focused row", noFocus, "CopyMenu", Enabled, false},
        {"no focused row", noFocus, "DeleteButton", Enabled, false},
        {"no focused row", noFocus, "ClearButton", Enabled, true},
        {"no focused row", noFocus, "SaveButton", Enabled, true},
        {"no focused row", noFocus, "SaveVCardItem", Enabled, false},
        {"no rows", empty, "ClearButton", Enabled, false},
        {"no rows", empty, "SaveButton", Enabled, false},
        {"no rows", empty, "ExportButton", Enabled, false},
        {"no rows", empty, "BtnPrint", Enabled, false},
        {"no rows", empty, "CheckDuplicatesItem", Enabled, false},
        {"no rows", empty, "FindItem", Enabled, false},
        {"no rows", empty, "ReplaceItem", Enabled, false},
        {"nothing selected", With(OnContact(Tag::Name), [](TState &s) { s.SelectedCount = 0; }), "ProperCaseItem",
         Enabled, false},

        // Fields are added in the columns that hold them; the birthday only
        // while the contact has none.
        {"mobile column", OnContact(Tag::Mobile), "AddItemButton", Enabled, true},
        {"web-call column", OnContact(Tag::WebCall), "AddItemButton", Enabled, true},
        {"address column", OnContact(Tag::Address), "AddItemButton", Enabled, false},
        {"name column", OnContact(Tag::Name), "AddItemButton", Enabled, false},
        {"birthday set", OnContact(Tag::Birthday), "AddItemButton", Enabled, false},
        {"no birthday", With(OnContact(Tag::Birthday), [](TState &s) { s.HasField = false; }), "AddItemButton",
         Enabled, true},
        {"deleted contact", With(OnContact(Tag::Mobile), [](TState &s) { s.ContactDeleted = true; }),
         "AddItemButton", Enabled, false},
        {"mobile field", OnContact(Tag::Mobile), "DeleteItemButton", Enabled, true},
        {"mobile field", OnContact(Tag::Mobile), "ClearAllItemsButton", Enabled, true},
        {"empty mobile cell", With(OnContact(Tag::Mobile), [](TState &s) { s.HasField = false; }),
         "DeleteItemButton", Enabled, false},

        {"find text", With(OnContact(Tag::Name), [](TState &s) { s.FindText = QStringLiteral("x"); }),
         "FindNextItem", Enabled, true},
        {"no find text", OnContact(Tag::Name), "FindNextItem", Enabled, false},
        {"find text, no rows", With(empty, [](TState &s) { s.FindText = QStringLiteral("x"); }), "FindNextItem",
         Enabled, false},

        {"offline", offline, "ReadButton", Enabled, false},
        {"offline, modified", With(offline, [](TState &s) { s.PhonebookModified = true; }), "WriteButton", Enabled,
         false},
        {"unchanged", OnContact(Tag::Name), "WriteButton", Enabled, false},
        {"groups changed", With(OnContact(Tag::Name), [](TState &s) { s.CallerGroupsModified = true; }),
         "WriteButton", Enabled, true},
        {"no file service", With(OnContact(Tag::Name), [](TState &s) { s.FileService = false; }),
         "ReadImagesListItem", Enabled, false},
        {"file service", OnContact(Tag::Name), "ReadRingtonesListItem", Enabled, true},
        {"on the phonebook node", With(OnContact(Tag::Name), [](TState &s) {
             // Three facts together show the item for writing groups: a group list exists, the
             // phonebook node has the focus and the groups were changed.
             s.HasCallerGroupList = true;
             s.PhonebookNodeFocused = true;
             s.CallerGroupsModified = true;
         }), "WriteCallerGroupsItem", Visible, true},
        {"on a group's node", With(OnContact(Tag::Name), [](TState &s) {
             // PhonebookNodeFocused stays unset, which is how a group's node is told apart here.
             // The list is present, so the node must be what disables reading the groups.
             s.HasCallerGroupList = true;
             s.CallerGroupsModified = true;
         }), "ReadCallerGroupsItem", Enabled, false},
        {"groups unchanged", With(OnContact(Tag::Name), [](TState &s) {
             // The list and the node are as in the case that shows the item. The groups are
             // unchanged, and that alone hides it.
             s.HasCallerGroupList = true;
             s.PhonebookNodeFocused = true;
         }), "WriteCallerGroupsItem", Visible, false},

        {"export follows import", With(OnContact(Tag::Name), [](TState &s) { s.ImportLotusEnabled = true; }),
         "ExportLotusItem", Enabled, true},
        {"export follows import", OnContact(Tag::Name), "ExportOutlookAnotherItem", Enabled, false},
        {"caller group shown", With(OnContact(Tag::Name), [](TState &s) { s.GroupShown = true; }),
         "CallerGroupParamsButton", Visible, true},
        {"mobile-device phone", With(OnContact(Tag::Name), [](TState &s) { s.WinMobilePhone = true; }),
         "AddCallerGroupButton", Visible, false},
    });
}

// An absent entry is not the same as a disabled one: the rules then say nothing about the item.
// With rows in the grid both items do get an entry, as the "export follows import" rows above
// show.
TEST(PhonebookActionRules, ExportItemsAreLeftAloneWhileExportIsDisabled)
{
    TState s = OnContact(Tag::Name);
    s.VisibleRows = 0;
    // Import is enabled, so the Lotus export item would come out enabled if the rule for it ran.
    // This makes its absence a real check.
    s.ImportLotusEnabled = true;
    const TActionStates states = UpdateActionsStates(s);
    EXPECT_FALSE(states.Contains(QStringLiteral("ExportLotusItem")));
    EXPECT_FALSE(states.Contains(QStringLiteral("ExportOutlookAnotherItem")));
}

// Qt takes a single & in a menu text as the mark of a shortcut letter, so R&D must become R&&D to
// show as typed. The text 100%1 checks that a placeholder typed by the user is kept as plain text
// and not filled in.
TEST(PhonebookActionRules, FindNextCaptionKeepsAmpersandsOfTheText)
{
    struct Row
    {
        QString FindText;
        // Without a value the rule sets no caption, which differs from setting an empty one.
        std::optional<QString> Caption;
    } rows[] = {
        {QStringLiteral("R&D"), QStringLiteral("Find next \"R&&D\"")},
        {QStringLiteral("100%1"), QStringLiteral("Find next \"100%1\"")},
        {QString(), std::nullopt},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.FindText.toStdString());
        TState s = OnContact(Tag::Name);
        s.FindText = row.FindText;
        const TActionStates states = UpdateActionsStates(s);
        const TActionState *state = states.Find(QStringLiteral("FindNextItem"));
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->Caption, row.Caption);
    }
}

// Compares the present number of rows with the one last counted. 7 against 7 needs no recount,
// while -1 can never equal a row count and so forces one.
TEST(PhonebookActionRules, StatusBarRecountsOnlyForANewRowCount)
{
    TState s;
    s.VisibleRows = 7;
    s.LastVisibleCount = 7;
    EXPECT_FALSE(StatusBarFullRecount(s));
    s.LastVisibleCount = -1;
    EXPECT_TRUE(StatusBarFullRecount(s));
}

TEST(PhonebookActionRules, UpdatePopupMenu)
{
    // Two selected contacts hide the speed dial and type menus, which need a single one, but leave
    // ChangeModifierMenu visible. The mobile column is used because it shows all three for one
    // contact.
    const TState twoSelected = With(OnContact(Tag::Mobile), [](TState &s) { s.SelectedCount = 2; });
    const TState noFocus = With(OnContact(Tag::Name), [](TState &s) {
        s.HasFocusedRow = false;
        s.HasContact = false;
        s.HasField = false;
    });
    // A position of 0 means that the number has no speed dial; 1 to 9 are real positions.
    auto atSpeedDial = [](int model, int position) {
        return With(OnContact(Tag::Mobile, model), [position](TState &s) { s.FieldSpeedDial = position; });
    };
    // Labels can be edited when they are shown and the column allows it, so the rows below vary
    // the column under this flag and then drop the flag for a note.
    auto withLabels = [](int tag) { return With(OnContact(tag), [](TState &s) { s.FieldLabelsShown = true; }); };
    // 0 is phone memory, 1 the disk, and -1 a selection spread over both, for which neither item
    // is ticked. LocationMenuVisible is set too, since without it the menu is disabled and the
    // filter button hidden.
    auto withStorage = [](int storage) {
        return With(OnContact(Tag::Name), [storage](TState &s) {
            s.LocationMenuVisible = true;
            s.SelectedStorage = storage;
        });
    };
    // The comparison is by the exact template: "%Last %First %Middle" and "%Last, %First %Middle"
    // differ by a comma and tick different items. "%First %Last" matches none of the fixed formats
    // and ticks the custom item.
    auto withNameFormat = [](const char *format) {
        return With(OnContact(Tag::Name), [format](TState &s) { s.SelectedNameFormat = QString::fromLatin1(format); });
    };
    // An item count of 4 is enough for the group menu to show. One row lowers it to 2, where no
    // group is on offer and the menu is hidden even though the list exists.
    auto withGroups = [](QList<int> groups) {
        return With(OnContact(Tag::Name), [groups](TState &s) {
            s.HasCallerGroupList = true;
            s.CallerGroupMenuItemCount = 4;
            s.ContactGroups = groups;
        });
    };
    // Contacts on the clipboard enable pasting a contact and disable pasting into a cell. Other
    // text does the reverse, and then the column still has to accept it: mobile and picture do,
    // name and address do not.
    auto pasteIn = [](int tag, bool contacts) {
        return With(WithTextOnClipboard(OnContact(tag)), [contacts](TState &s) { s.ClipboardHasContacts = contacts; });
    };

    // Model rules are checked from both sides. Speed dial position 1 can be removed on the P800,
    // but not on the 6600 or the A1000. Setting a position works the other way round: a number at
    // 5 has item 5 disabled and item 4 enabled. The clear items need a mark the model keeps: an
    // SMS mark shows the menu on the 6600 and not on the P800, while a call mark does show its
    // item there.
    CheckRows(UpdatePopupMenuStates, {
        {"one selected", OnContact(Tag::Mobile), "SpeedDialMenu", Visible, true},
        {"one selected", OnContact(Tag::Mobile), "ChangeTypeMenu", Visible, true},
        {"two selected", twoSelected, "SpeedDialMenu", Visible, false},
        {"two selected", twoSelected, "ChangeTypeMenu", Visible, false},
        {"two selected", twoSelected, "ChangeModifierMenu", Visible, true},
        {"e-mail column", OnContact(Tag::Email), "SpeedDialMenu", Visible, false},
        {"e-mail column", OnContact(Tag::Email), "ChangeTypeMenu", Visible, true},
        {"address column", OnContact(Tag::Address), "NumberMenu", Visible, false},
        // The window still holds the field it focused before the focus moved
        // to the name column.
        {"field left behind", With(OnContact(Tag::Name), [](TState &s) { s.HasField = true; }), "NumberMenu",
         Visible, false},
        {"field left behind", With(OnContact(Tag::Name), [](TState &s) { s.HasField = true; }),
         "ChangeModifierMenu", Visible, false},
        {"no focused row", noFocus, "ContactMenu", Visible, false},

        {"e-mail field", OnContact(Tag::Email), "SendEmailItem", Visible, true},
        {"e-mail field", OnContact(Tag::Email), "GoWebItem", Visible, false},
        {"web field", OnContact(Tag::Web), "GoWebItem", Visible, true},
        {"mobile field", OnContact(Tag::Mobile), "SendEmailItem", Visible, false},

        // Delete and the prefix commands go together.
        {"no focused row", noFocus, "DeleteItem", Enabled, false},
        {"no focused row", noFocus, "AddRemovePrefixItem", Enabled, false},
        {"no focused row", noFocus, "ReplacePrefixItem", Enabled, false},
        {"focused row", OnContact(Tag::Name), "ReplacePrefixItem", Enabled, true},

        {"other phones", With(OnContact(Tag::Name), [](TState &s) { s.CopyToPhoneHasItems = true; }),
         "MoveToPhoneMenu", Enabled, true},
        {"no other phones", OnContact(Tag::Name), "CopyToPhoneMenu", Enabled, false},

        {"generation 1", OnContact(Tag::Name, Nokia7650), "ClearVoiceTagsItem", Visible, true},
        {"UIQ 2", OnContact(Tag::Name, SonyP800), "ClearVoiceTagsItem", Visible, true},
        {"generation 2", OnContact(Tag::Name, Nokia6600), "ClearVoiceTagsItem", Visible, false},
        {"N70", OnContact(Tag::Name, NokiaN70), "ClearVoiceTagsItem", Visible, false},
        {"generation 3", OnContact(Tag::Name, NokiaN93), "ClearVoiceTagsItem", Visible, false},
        {"UIQ 3", OnContact(Tag::Name, SonyP990), "ClearVoiceTagsItem", Visible, false},

        {"mixed storage", withStorage(-1), "LocPhoneItem", Checked, false},
        {"mixed storage", withStorage(-1), "LocDiskItem", Checked, false},
        {"phone memory", withStorage(0), "LocPhoneItem", Checked, true},
        {"phone memory", withStorage(0), "LocDiskItem", Checked, false},
        {"disk", withStorage(1), "LocDiskItem", Checked, true},
        {"disk", withStorage(1), "ContactLocationMenu", Enabled, true},
        {"disk", withStorage(1), "LocationFilterButton", Visible, true},
        {"one place only", OnContact(Tag::Name), "ContactLocationMenu", Enabled, false},
        {"one place only", OnContact(Tag::Name), "LocationFilterButton", Visible, false},

        {"contacts on the clipboard", pasteIn(Tag::Mobile, true), "PasteContactItem", Enabled, true},
        {"contacts on the clipboard", pasteIn(Tag::Mobile, true), "PasteCellItem", Enabled, false},
        {"contacts on the clipboard", pasteIn(Tag::Mobile, true), "PasteCellPopupItem", Enabled, false},
        {"text, mobile column", pasteIn(Tag::Mobile, false), "PasteCellItem", Enabled, true},
        {"text, mobile column", pasteIn(Tag::Mobile, false), "PasteContactPopupItem", Enabled, false},
        {"text, picture column", pasteIn(Tag::Picture, false), "PasteCellItem", Enabled, true},
        {"text, name column", pasteIn(Tag::Name, false), "PasteCellItem", Enabled, false},
        {"text, address column", pasteIn(Tag::Address, false), "PasteCellItem", Enabled, false},
        {"text, deleted view", With(pasteIn(Tag::Mobile, false), [](TState &s) { s.DeletedView = true; }),
         "PasteMenu", Enabled, false},

        // UIQ 2 phones other than Motorola's count speed dials from 1.
        {"position 1, UIQ", atSpeedDial(SonyP800, 1), "SpeedDialRemoveItem", Enabled, true},
        {"position 1, Nokia", atSpeedDial(Nokia6600, 1), "SpeedDialRemoveItem", Enabled, false},
        {"position 1, Motorola", atSpeedDial(MotorolaA1000, 1), "SpeedDialRemoveItem", Enabled, false},
        {"position 9", atSpeedDial(Nokia6600, 9), "SpeedDialRemoveItem", Enabled, true},
        {"no position", atSpeedDial(Nokia6600, 0), "SpeedDialRemoveItem", Enabled, false},
        {"position 5", atSpeedDial(Nokia6600, 5), "SpeedDial5Item", Enabled, false},
        {"position 5", atSpeedDial(Nokia6600, 5), "SpeedDial4Item", Enabled, true},

        {"UIQ 2", OnContact(Tag::Mobile, SonyP800), "CallItem", Visible, false},
        {"UIQ 3", OnContact(Tag::Mobile, SonyP990), "CallItem", Visible, true},
        {"Nokia", OnContact(Tag::Mobile), "CallItem", Visible, true},
        {"no system service", With(OnContact(Tag::Mobile), [](TState &s) { s.SystemService = false; }), "CallItem",
         Visible, false},
        {"offline", With(OnContact(Tag::Mobile), [](TState &s) { s.Connected = false; }), "SendSMSItem", Visible,
         false},
        {"mobile", OnContact(Tag::Mobile), "SendSMSItem", Visible, true},
        {"fax", OnContact(Tag::Fax), "SendSMSItem", Visible, false},
        {"fax", OnContact(Tag::Fax), "CallReminderItem", Visible, false},
        {"video call", OnContact(Tag::WebCall, NokiaN93), "CallReminderItem", Visible, true},
        {"no calendar editor", With(OnContact(Tag::Mobile), [](TState &s) { s.CalendarService = false; }),
         "CallReminderItem", Visible, false},

        // A type item shows for the kinds the field could become where it is.
        {"mobile", OnContact(Tag::Mobile), "TypeMobileItem", Visible, false},
        {"mobile", OnContact(Tag::Mobile), "TypeGeneralItem", Visible, true},
        {"mobile, no video calls", OnContact(Tag::Mobile), "TypeWebCallItem", Visible, false},
        {"mobile, video calls", OnContact(Tag::Mobile, NokiaN93), "TypeWebCallItem", Visible, true},
        {"video call", OnContact(Tag::WebCall, NokiaN93), "TypeWebCallItem", Visible, false},
        {"web call", OnContact(Tag::WebCall, MotorolaA1000), "TypeWebCallItem", Visible, false},
        {"UIQ, general location", OnContact(Tag::Mobile, SonyP800), "TypeGeneralItem", Visible, false},
        {"UIQ, at home", With(OnContact(Tag::Mobile, SonyP800), [](TState &s) { s.FieldLocation = 1; }),
         "TypeGeneralItem", Visible, true},
        {"UIQ, at home", With(OnContact(Tag::Mobile, SonyP800), [](TState &s) { s.FieldLocation = 1; }),
         "TypeWWWItem", Visible, false},

        {"UIQ, at home", With(OnContact(Tag::Mobile, SonyP800), [](TState &s) { s.FieldLocation = 1; }),
         "ModifierGeneralItem", Enabled, false},
        {"UIQ, at home", With(OnContact(Tag::Mobile, SonyP800), [](TState &s) { s.FieldLocation = 1; }),
         "ModifierHomeItem", Enabled, false},
        {"UIQ, at home", With(OnContact(Tag::Mobile, SonyP800), [](TState &s) { s.FieldLocation = 1; }),
         "ModifierOfficeItem", Enabled, true},
        {"Nokia, general", OnContact(Tag::Mobile), "ModifierGeneralItem", Enabled, false},
        {"Nokia, general", OnContact(Tag::Mobile), "ModifierHomeItem", Enabled, true},

        {"in groups", withGroups({3, 5}), "ChangeCallerGroupMenu", Visible, true},
        {"in groups", withGroups({3, 5}), "NoCallerGroupItem", Checked, false},
        {"in no group", withGroups({}), "NoCallerGroupItem", Checked, true},
        {"no groups to offer", With(withGroups({}), [](TState &s) { s.CallerGroupMenuItemCount = 2; }),
         "ChangeCallerGroupMenu", Visible, false},
        {"no group list", With(withGroups({}), [](TState &s) { s.HasCallerGroupList = false; }),
         "ChangeCallerGroupMenu", Visible, false},

        {"nothing selected", With(noFocus, [](TState &s) { s.SelectedCount = 0; }), "FullNameFormatMenu", Visible,
         false},
        {"selected, not focused", With(noFocus, [](TState &s) { s.SelectedCount = 3; }), "FullNameFormatMenu",
         Visible, true},
        {"first middle last", withNameFormat("%First %Middle %Last"), "FullNameFormatFMLItem", Checked, true},
        {"first middle last", withNameFormat("%First %Middle %Last"), "FullNameFormatCustomItem", Checked, false},
        {"last first middle", withNameFormat("%Last %First %Middle"), "FullNameFormatLFMItem", Checked, true},
        {"last, first middle", withNameFormat("%Last, %First %Middle"), "FullNameFormatL_FMItem", Checked, true},
        {"last, first middle", withNameFormat("%Last, %First %Middle"), "FullNameFormatLFMItem", Checked, false},
        {"first last", withNameFormat("%First %Last"), "FullNameFormatCustomItem", Checked, true},
        {"formats differ", withNameFormat(""), "FullNameFormatCustomItem", Checked, true},

        {"labels shown, note", withLabels(Tag::Note), "EditLabelItem", Visible, true},
        {"labels shown, birthday", withLabels(Tag::Birthday), "EditLabelItem", Visible, true},
        {"labels shown, address", withLabels(Tag::Address), "EditLabelItem", Visible, false},
        {"labels hidden, note", OnContact(Tag::Note), "EditLabelItem", Visible, false},

        {"no contact", noFocus, "ClearDefaultMenu", Visible, false},
        {"no contact", noFocus, "SetDefaultMenu", Visible, false},
        {"no marks", OnContact(Tag::Mobile), "ClearDefaultMenu", Visible, false},
        {"mark for SMS", With(OnContact(Tag::Mobile), [](TState &s) { s.ContactDefaults[1] = QStringLiteral("1"); }),
         "ClearDefaultMenu", Visible, true},
        {"UIQ, mark for SMS",
         With(OnContact(Tag::Mobile, SonyP800), [](TState &s) { s.ContactDefaults[1] = QStringLiteral("1"); }),
         "ClearDefaultMenu", Visible, false},
        {"UIQ, mark for calls",
         With(OnContact(Tag::Mobile, SonyP800), [](TState &s) { s.ContactDefaults[0] = QStringLiteral("1"); }),
         "ClearDefaultCallItem", Visible, true},
        {"mark for video calls, none kept",
         With(OnContact(Tag::Mobile), [](TState &s) { s.ContactDefaults[4] = QStringLiteral("1"); }),
         "ClearDefaultVideoCallItem", Visible, false},
        {"mark for video calls, kept",
         With(OnContact(Tag::Mobile, NokiaN93), [](TState &s) { s.ContactDefaults[4] = QStringLiteral("1"); }),
         "ClearDefaultVideoCallItem", Visible, true},
        {"communicator 9300", OnContact(Tag::Mobile, Nokia9300), "SetDefaultMenu", Visible, false},
        {"communicator", OnContact(Tag::Mobile, Nokia7710), "SetDefaultMenu", Visible, false},
    });
}

// The set-default items a user can choose (shown and enabled), by the
// middle of their names: "Call SMS".
QString OfferedDefaults(const TState &s)
{
    // The order here fixes the order of the words in the result, so an expected string must list
    // the marks the same way. The words are parts of control names and have to match them exactly.
    static const char *const marks[] = {"Call", "SMS", "MMS", "Email", "VideoCall", "InternetCall", "PTT"};
    const TActionStates states = UpdatePopupMenuStates(s);
    QStringList offered;
    // The menu is asked first, because items of a hidden menu cannot be chosen whatever their own
    // states say.
    if (!states.Visible(QStringLiteral("SetDefaultMenu")))
        return QString();
    for (const char *mark : marks) {
        const QString control = QStringLiteral("SetDefault%1Item").arg(QString::fromLatin1(mark));
        // An item must be both shown and enabled to count. The result does not tell which of the
        // two was missing.
        if (states.Visible(control) && states.Enabled(control))
            offered << QString::fromLatin1(mark);
    }
    return offered.join(QLatin1Char(' '));
}

// The two N93 rows for a mobile number differ in location alone: at 0 push-to-talk is offered, at
// 1 it drops out. The two rows with a location of 1 also show the model's part, since the P800
// offers Call and nothing else. An empty string covers both a hidden menu and one without an item
// to choose.
TEST(PhonebookActionRules, SetAsDefaultOffersWhatTheFocusedFieldCanBe)
{
    struct Row
    {
        const char *Case;
        int Model;
        int Tag;
        // 0 is the general location and 1 is home.
        int Location;
        const char *Offered;
    } rows[] = {
        {"UIQ, mobile", SonyP800, Tag::Mobile, 1, "Call"},
        {"e-mail", Nokia6600, Tag::Email, 0, "Email"},
        {"generation 2, mobile", Nokia6600, Tag::Mobile, 0, "Call SMS MMS"},
        {"generation 3, mobile", NokiaN93, Tag::Mobile, 0, "Call SMS MMS InternetCall PTT"},
        // Push-to-talk addresses live only in the general location.
        {"generation 3, mobile at home", NokiaN93, Tag::Mobile, 1, "Call SMS MMS InternetCall"},
        {"video call", NokiaN93, Tag::WebCall, 0, "VideoCall"},
        {"fax", Nokia6600, Tag::Fax, 0, "Call"},
        // Nothing to offer: the menu goes.
        {"note", Nokia6600, Tag::Note, 0, ""},
        {"communicator", Nokia9300, Tag::Mobile, 0, ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.Case);
        TState s = OnContact(row.Tag, row.Model);
        // OnContact fills in the field's kind from the column and the model but not its location,
        // so that is set separately.
        s.FieldLocation = row.Location;
        EXPECT_EQ(OfferedDefaults(s), QString::fromLatin1(row.Offered));
    }
}

// A marked value stands in brackets with its & doubled, so "+44 20 & 1" becomes "+44 20 && 1". The
// clear and set items for calls carry the same caption. SMS has no value and therefore no
// brackets.
TEST(PhonebookActionRules, DefaultCaptionsCarryTheMarkedValues)
{
    TState s = OnContact(Tag::Mobile, NokiaN93);
    // The array is indexed by TDefaultFor. The popup rows above write the same places as plain
    // numbers: 0 for calls, 1 for SMS and 4 for video calls.
    s.ContactDefaults[size_t(TDefaultFor::Call)] = QStringLiteral("+44 20 & 1");
    s.ContactDefaults[size_t(TDefaultFor::Email)] = QStringLiteral("a@b.c");
    const TActionStates states = UpdatePopupMenuStates(s);
    struct Row
    {
        const char *Control;
        const char *Caption;
    } rows[] = {
        {"ClearDefaultCallItem", "Default &Call number (+44 20 && 1)"},
        {"SetDefaultCallItem", "Default &Call number (+44 20 && 1)"},
        {"ClearDefaultEmailItem", "Default &E-mail address (a@b.c)"},
        {"SetDefaultSMSItem", "Default &SMS number"},
        {"SetDefaultPTTItem", "Push-to-talk"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.Control);
        const TActionState *state = states.Find(QString::fromLatin1(row.Control));
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->Caption, QString::fromLatin1(row.Caption));
    }
    // The focus is on a mobile number, yet the e-mail mark can be cleared: the clear items follow
    // the marks the contact has, not the focused field. SMS has no mark here, so its item stays
    // hidden.
    EXPECT_TRUE(states.Visible(QStringLiteral("ClearDefaultEmailItem")));
    EXPECT_FALSE(states.Visible(QStringLiteral("ClearDefaultSMSItem")));
}

TEST(PhonebookActionRules, CallerGroupTicksFollowTheContactsGroups)
{
    TState s = OnContact(Tag::Name);
    s.HasCallerGroupList = true;
    // High enough for the group menu to show, so that the ticks are worked out at all.
    s.CallerGroupMenuItemCount = 5;
    s.ContactGroups = {2, 7};
    // The groups come back as the contact holds them. 7 is greater than the item count of 5, so
    // these are group numbers and not limited to places in the menu.
    EXPECT_EQ(UpdatePopupMenuStates(s).CheckedCallerGroups, (QList<int>{2, 7}));

    // A hidden menu's ticks are left as they are.
    s.CallerGroupMenuItemCount = 2;
    // No value and an empty list mean different things: an empty list would say that the contact
    // is in no group.
    EXPECT_FALSE(UpdatePopupMenuStates(s).CheckedCallerGroups.has_value());
}

// Both facts are needed, a visible location menu and a focused row. The popup rules report the
// same button as LocationFilterButton; this function answers for it alone, so the two have to
// agree.
TEST(PhonebookActionRules, LocationFilterButtonShowsWithTheLocationMenu)
{
    struct Row
    {
        bool MenuVisible;
        bool Focused;
        bool Button;
    } rows[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const Row &row : rows) {
        TState s = OnContact(Tag::Name);
        s.LocationMenuVisible = row.MenuVisible;
        s.HasFocusedRow = row.Focused;
        EXPECT_EQ(LocationFilterButtonVisible(s), row.Button);
    }
}

TEST(PhonebookActionRules, ClipboardChanged)
{
    // The column is a parameter because pasting into a cell depends on it. The setup receives a
    // state that already has text on the clipboard and adds what kind of content it is.
    auto clipboard = [](int tag, const TSetup &setup) { return With(WithTextOnClipboard(OnContact(tag)), setup); };
    // Phonebook text enables the general paste button but not the paste into a cell, although the
    // mobile column accepts plain text.
    const TState phonebookText = clipboard(Tag::Mobile, [](TState &s) { s.ClipboardPhonebookText = true; });
    const TState plainText = clipboard(Tag::Mobile, [](TState &) {});
    const TState contacts = clipboard(Tag::Mobile, [](TState &s) { s.ClipboardHasContacts = true; });
    // The text flag stays set, so being unreadable has to override it.
    const TState unreadable = clipboard(Tag::Mobile, [](TState &s) { s.ClipboardReadable = false; });

    // The four states above share the mobile column, so their differences come from the clipboard
    // alone. Plain text enables the cell item and not the contact item, and contacts enable both
    // contact items. The remaining rows keep plain text and change the column or the view, and
    // each change disables the cell item.
    CheckRows(ClipboardChangedStates, {
        {"phonebook text", phonebookText, "PasteCellItem", Enabled, false},
        {"phonebook text", phonebookText, "PasteCellPopupItem", Enabled, false},
        {"phonebook text", phonebookText, "PasteButton", Enabled, true},
        {"plain text", plainText, "PasteCellItem", Enabled, true},
        {"plain text", plainText, "PasteContactItem", Enabled, false},
        {"plain text, name column", clipboard(Tag::Name, [](TState &) {}), "PasteCellItem", Enabled, false},
        {"contacts", contacts, "PasteContactItem", Enabled, true},
        {"contacts", contacts, "PasteContactPopupItem", Enabled, true},
        {"unreadable", unreadable, "PasteButton", Enabled, false},
        {"unreadable", unreadable, "PasteMenu", Enabled, false},
        {"unreadable", unreadable, "PasteCellItem", Enabled, false},
        {"deleted view", clipboard(Tag::Mobile, [](TState &s) { s.DeletedView = true; }), "PasteCellItem", Enabled,
         false},
    });
}

// The mark has to be the whole first line, in the same case and from the first character. It may
// be followed by the end of the text, by CR LF or by a single LF. The line ending in PB2 begins
// with the full mark and still fails, so testing the start of the text would not be enough.
TEST(PhonebookActionRules, IsPhonebookText)
{
    struct Row
    {
        const char *Text;
        bool Expected;
    } rows[] = {
        {"ZDLS II v1.0_PB", true},
        {"ZDLS II v1.0_PB\r\nName\tMobile\r\n", true},
        {"ZDLS II v1.0_PB\nName", true},
        {"ZDLS II v1.0_PB2\r\n", false},
        {"ZDLS II v1.0_P", false},
        {" ZDLS II v1.0_PB", false},
        {"zdls ii v1.0_pb", false},
        {"Name\r\nZDLS II v1.0_PB", false},
        {"", false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.Text);
        EXPECT_EQ(IsPhonebookText(QString::fromLatin1(row.Text)), row.Expected);
    }
}

TEST(PhonebookActionRules, SpeedDialCaptions)
{
    // Nine places for the positions 1 to 9, so position n is held at index n - 1. An empty
    // optional is a free position.
    std::array<std::optional<TSpeedDialHolder>, 9> positions{};
    positions[0] = TSpeedDialHolder{QStringLiteral("Voice mail"), QStringLiteral("+44 123")};
    // An & in both the name and the number, so the escaping of each is checked.
    positions[1] = TSpeedDialHolder{QStringLiteral("Tom & Jerry"), QStringLiteral("555 & 1")};

    // Position 1 cannot be set: its item goes; a free position is no blank
    // line; the focused number's own position is not offered again.
    TActionStates states = SpeedDialCaptions(positions, false, 4);
    // The next line uses the result of Find without testing it, so the entry is made sure of
    // first. The item is present but hidden, which is different from having no entry.
    ASSERT_TRUE(states.Contains(QStringLiteral("SpeedDial1Item")));
    EXPECT_FALSE(states.Find(QStringLiteral("SpeedDial1Item"))->Visible);
    // The first & belongs to the caption and makes 2 the shortcut key. The doubled ones stand for
    // the & in the name and in the number.
    EXPECT_EQ(states.Find(QStringLiteral("SpeedDial2Item"))->Caption, QStringLiteral("&2 Tom && Jerry (555 && 1)"));
    for (int position = 2; position <= 9; ++position) {
        SCOPED_TRACE(position);
        const TActionState *state = states.Find(QStringLiteral("SpeedDial%1Item").arg(position));
        ASSERT_NE(state, nullptr);
        EXPECT_TRUE(state->Visible);
        // 4 was passed in as the position of the focused number; the other items from 2 to 9 stay
        // enabled.
        EXPECT_EQ(state->Enabled, position != 4);
        // Position 2 has a holder and its caption was checked above. 3 to 9 were left empty and
        // must show as free.
        if (position > 2) {
            EXPECT_EQ(state->Caption, QStringLiteral("&%1 (free)").arg(position));
        }
    }

    // Now position 1 may be set, and 0 says that the focused number has no position. The holder at
    // index 0 was there in the first call too, so the flag is what brings the item back.
    states = SpeedDialCaptions(positions, true, 0);
    ASSERT_TRUE(states.Contains(QStringLiteral("SpeedDial1Item")));
    EXPECT_TRUE(states.Find(QStringLiteral("SpeedDial1Item"))->Visible);
    EXPECT_EQ(states.Find(QStringLiteral("SpeedDial1Item"))->Caption, QStringLiteral("&1 Voice mail (+44 123)"));
}

// A main menu command has no state of its own: its number leads to a control of the window, and
// the command follows that control. An import item also needs the button whose menu holds it, so
// two entries can decide one command.
TEST(PhonebookActionRules, MainMenuFollowsTheWindowsControls)
{
    TState noFocus = OnContact(Tag::Name);
    noFocus.HasFocusedRow = false;
    noFocus.HasContact = false;
    // Takes the states from the real window rules. The lost focus therefore disables DeleteButton,
    // while the five rows keep ClearButton enabled.
    TActionStates controls = UpdateActionsStates(noFocus);
    // The two address book items are switched on by hand, so commands 12 and 19 have an enabled
    // control to follow.
    controls[QStringLiteral("ImportWABItem")].Enabled = true;
    controls[QStringLiteral("ExportWABFileItem")].Enabled = true;

    // Only the view differs from noFocus. The states are worked out again from it, because the
    // view changes several controls at once, ImportButton and AddButton among them.
    TState deleted = noFocus;
    deleted.DeletedView = true;
    TActionStates deletedControls = UpdateActionsStates(deleted);
    // The item itself is enabled here too, yet command 12 must come out disabled: the deleted view
    // disables ImportButton, and that wins over the item.
    deletedControls[QStringLiteral("ImportWABItem")].Enabled = true;

    struct Row
    {
        // The number of a main menu command, not the tag of a grid column as elsewhere in these
        // tests.
        int Tag;
        const TActionStates *Controls;
        bool Enabled;
    } rows[] = {
        {4, &controls, false},        // delete selected: nothing focused
        {5, &controls, true},         // delete all
        {1, &controls, true},         // add
        {1, &deletedControls, false}, // add, deleted view
        {12, &controls, true},        // Windows address book import
        {12, &deletedControls, false}, // its menu's button is disabled
        {19, &controls, true},        // Windows address book file export
        {18, &controls, false},       // not among the controls
        {29, &controls, false},       // no such item
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.Tag);
        // Command 18 leads to a control without an entry in the set and 29 to no control at all.
        // Both answer disabled, so a caller may pass a number that has no match.
        EXPECT_EQ(MainMenuCommandEnabled(row.Tag, *row.Controls), row.Enabled);
    }
    // The enabled states alone would not reveal a command tied to the wrong control when both
    // controls happen to agree, so a few names are compared directly.
    EXPECT_EQ(MainMenuCommandControl(4), QStringLiteral("DeleteButton"));
    EXPECT_EQ(MainMenuCommandControl(5), QStringLiteral("ClearButton"));
    EXPECT_EQ(MainMenuCommandControl(30), QStringLiteral("SaveVCardItem"));
    // An unknown command gives an empty name. QString treats a null string and an empty one as
    // equal, so this accepts either.
    EXPECT_EQ(MainMenuCommandControl(29), QString());
}

} // namespace
