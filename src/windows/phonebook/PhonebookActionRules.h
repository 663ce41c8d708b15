#pragma once
// When the contacts window's commands are enabled, shown, ticked and
// captioned, decided from a plain snapshot of the window's state rather
// than from its widgets: the window fills a TPhonebookCommandState at its
// fixed moments (after a change of data, focus, filter or selection; when
// the context menu opens; when the clipboard changes) and applies the
// states that come back to its controls by their objectNames. Nothing here
// walks the contacts, so a recomputation costs the same for ten contacts
// as for fifty thousand. QtCore only.

#include "contacts/model/FieldKinds.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// The default-for marks a contact's field can carry, in the order of the
// "Clear default number(s) for" and "Set as default" items.
enum class TDefaultFor : int { Call, SMS, MMS, Email, VideoCall, InternetCall, PTT };
inline constexpr int DefaultForCount = 7;

struct TPhonebookCommandState
{
    // ---- the grid ----
    // The rows the filter lets through; the grid "has rows" when above 0.
    int VisibleRows = 0;
    // The count the status bar last made its full recount for.
    int LastVisibleCount = -1;
    bool HasFocusedRow = false;
    int SelectedCount = 0;
    // FocusedColumnTag of the focused index, so the entry-number and marks
    // columns already read as the name column.
    int FocusedColumnTag = 0;

    // ---- the focused row's contact ----
    bool HasContact = false;
    bool ContactDeleted = false;
    bool ContactHasBirthday = false;
    // The caller groups the contact belongs to; empty for none.
    QList<int> ContactGroups;
    // The value of the contact's field that carries each mark, by
    // TDefaultFor; none where no field carries it.
    std::array<std::optional<QString>, DefaultForCount> ContactDefaults{};

    // ---- the focused field (the window's FocusedField) ----
    // As the window holds it; the rules drop it themselves where the
    // focused column cannot hold a field.
    bool HasField = false;
    TFieldKind FocusedFieldKind = 0;
    int FieldLocation = 0;
    QString FieldValue;
    // The speed-dial position the field holds, 0 for none.
    int FieldSpeedDial = 0;

    // ---- the phone ----
    int ModelNumber = 0;
    bool Connected = false;
    bool WinMobilePhone = false;
    bool CalendarService = false;
    bool FileService = false;
    bool SystemService = false;
    bool MessagesService = false;
    bool PhonebookModified = false;
    bool HasCallerGroupList = false;
    bool CallerGroupsModified = false;
    // The phone tree's focused node is the phone's "Phonebook" node.
    bool PhonebookNodeFocused = false;

    // ---- the window ----
    bool DeletedView = false;
    // A caller group's contacts are shown.
    bool GroupShown = false;
    QString FindText;
    bool FieldLabelsShown = false;
    bool CopyToPhoneHasItems = false;
    // Every item of "Assign to caller group", its fixed two included.
    int CallerGroupMenuItemCount = 2;
    // Whether the phone model keeps contacts in more than one place
    // (ContactLocationMenu's own visibility).
    bool LocationMenuVisible = false;
    // GetSelectedStorage over the selected rows.
    int SelectedStorage = -1;
    // GetSelectedNameFormat over the selected rows.
    QString SelectedNameFormat;
    // The import items the export items of the same kind follow.
    bool ImportOutlookAnotherEnabled = false;
    bool ImportLotusEnabled = false;

    // ---- the clipboard ----
    bool ClipboardReadable = true;
    bool ClipboardHasTextOrPicture = false;
    // The program's own contact format is on it.
    bool ClipboardHasContacts = false;
    // Its text is phonebook text (IsPhonebookText).
    bool ClipboardPhonebookText = false;
};

struct TActionState
{
    bool Enabled = true;
    bool Visible = true;
    // Left alone when empty.
    std::optional<bool> Checked;
    // Already translated; left alone when empty.
    std::optional<QString> Caption;
};

// The states the rules set, keyed by the controls' objectNames. A control
// the rules leave alone is not in the set.
class TActionStates
{
public:
    TActionState &operator[](const QString &name) { return states_[name]; }
    // Null for a control not in the set.
    const TActionState *Find(const QString &name) const;
    bool Contains(const QString &name) const { return states_.contains(name); }
    // False for a control not in the set.
    bool Enabled(const QString &name) const;
    bool Visible(const QString &name) const;
    // Takes over every state of `other`, replacing this set's.
    void Merge(const TActionStates &other);
    const QHash<QString, TActionState> &All() const { return states_; }

    // The group items of "Assign to caller group" have no names of their
    // own: when set, an item is ticked exactly when its group's tag is in
    // the list.
    std::optional<QList<int>> CheckedCallerGroups;

private:
    QHash<QString, TActionState> states_;
};

// The field kind of the focused column (K): the column's kind, 0 for the
// columns without one (a focused index below the picture column's reads as
// the name column, FocusedColumnTag).
TFieldKind FocusedKind(int columnTag, int modelNumber);

// The focused field as the rules see it: none unless there is a contact and
// the focused column can hold a field.
bool HasFocusedField(const TPhonebookCommandState &state);

// The toolbar and window-wide commands, recomputed after every change of
// data, focus, filter or selection (also the controls the window sets when
// it is brought up to date: add, load, import, the caller-group buttons).
TActionStates UpdateActionsStates(const TPhonebookCommandState &state);
// The status bar counts everything again only when the visible row count
// changed since its last full recount.
bool StatusBarFullRecount(const TPhonebookCommandState &state);

// The context menu, recomputed each time it opens.
TActionStates UpdatePopupMenuStates(const TPhonebookCommandState &state);
// The status bar's location button shows exactly while the contact
// location menu is enabled; it changes only when the context menu opens.
bool LocationFilterButtonVisible(const TPhonebookCommandState &state);

// The paste commands, recomputed each time the clipboard changes.
TActionStates ClipboardChangedStates(const TPhonebookCommandState &state);

// The text is the program's own phonebook text: its first line is the
// marker (the cell paste refuses it).
bool IsPhonebookText(QStringView text);

// The contact and value bound to a speed-dial position.
struct TSpeedDialHolder
{
    QString DisplayName;
    QString Value;
};
// The captions of the speed-dial items by position 1 to 9: the position,
// then "<name> (<value>)" or "(free)"; the focused number's own position is
// disabled. Position 1's item shows only where the model lets it be set.
TActionStates SpeedDialCaptions(const std::array<std::optional<TSpeedDialHolder>, 9> &positions,
                                bool firstPositionVisible, int focusedPosition);

// The window's control a Phonebook item of the main menu forwards to, by
// the item's tag (1 add ... 30 save vCard); empty for an unknown tag.
QString MainMenuCommandControl(int tag);
// Whether that control (and the toolbar button whose menu holds it) is
// enabled among the window's current `controls`.
bool MainMenuCommandEnabled(int tag, const TActionStates &controls);
