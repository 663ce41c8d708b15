#pragma once
// TVCardEditForm, the contact editor: one modal window in which the user
// sees and changes every field of one contact, spread over its pages. The
// window keeps no copy of the contact: SetContact fills the controls from
// it, ApplyChanges writes the changed controls back into the same contact
// (or into a new one it adds to the phonebook).
//
// Every caller opens it the same way:
//   1. construct it (FormCreate runs);
//   2. set OwnerForm (the contacts window, or null), Phone and Phonebook;
//   3. SetContact with the contact, or null for a new one;
//   4. optionally set FocusKind and FocusLocation, prepare fields, and call
//      SetModified(true) so that OK applies even when the user types nothing;
//   5. FillRingtoneCombo and FillPictureCombo;
//   6. exec(): Accepted or Rejected;
//   7. delete it.
// With the contacts window as its owner the editor puts applied changes into
// the phonebook and refreshes that window itself; other callers take Entry
// after an OK and add it with TSymbianPhonebook::AddEntry.
//
// The window's work is split by concern: VCardEdit.cpp (life cycle, buttons,
// keys, position), VCardEditContact.cpp (filling and applying, model limits,
// over the table of field kinds in VCardEditFields.cpp),
// VCardEditNumbers.cpp (the number lists' commands and menus),
// VCardEditLabels.cpp (field labels), VCardEditMedia.cpp (ringing tone,
// picture path, photo).
// VCardEditNotes.cpp keeps the notes list, VCardEditSummary.cpp the summary
// page and the contact's full-name format.
//
// What the window points at without owning it: the contact (Entry), and
// fields of that contact alone: its number lists' rows (TNumberData), its
// notes (TNoteItem) and DeletedFields. The contact owns its fields; the
// contacts' container owns the contact (contacts/model/Phonebook.h), or
// the caller does until it adds it after an OK. They are held only while
// the window runs modally, and only the window's own ApplyChanges frees a
// field of the contact meanwhile, filling every list anew from the contact
// after it (editor/README.md says why nothing else can); every caller
// frees the window as soon as exec returns.

#include "contacts/model/FieldKinds.h"
#include "shell/FileDialogs.h"
#include "windows/phonebook/editor/ContactNumberList.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QMessageBox>
#include <QPoint>
#include <QPointer>

#include <memory>

class IContactsService;
class IPhone;
class IShellHost;
class QAction;
class QComboBox;
class QMenu;
class TBitmap;
class THoverLabel;
class TNotesListModel;
class TPhonebookForm;
class TPhonebookGrid;
class TPhonebookGridModel;
class TSymbianPhonebookEntry;
class TSymbianPhoneNumber;
struct TEditorFieldKind;
namespace Ui {
class TVCardEditForm;
}

// A single-value field's control (an edit, a memo, a date edit or a combo)
// with the label control in front of it, the field kind it shows and the
// location of that kind (0 general, 1 home, 2 business; 3 any).
struct TEditorFieldControl
{
    QWidget *Field = nullptr;
    THoverLabel *Label = nullptr;
    TFieldKind Kind = 0;
    int Location = 3;
};

// One of the twenty number lists: its caption label (whose tag chooses the
// list for the list menu), its field kind and the location of its fields
// (0 to 2 for the telephone, mobile and fax lists, 3 when each row has its
// own), and the page it is on.
struct TEditorNumberList
{
    TContactNumberList *List = nullptr;
    THoverLabel *Caption = nullptr;
    int Tag = 0;
    TFieldKind Kind = 0;
    int Location = 3;
    QWidget *Page = nullptr;
};

class TVCardEditForm : public QDialog, public INumberListHost
{
    Q_OBJECT
public:
    // Runs FormCreate. `host` must outlive the editor.
    explicit TVCardEditForm(IShellHost &host, QWidget *parent = nullptr);
    // Runs FormDestroy.
    ~TVCardEditForm() override;

    // Boxes go through the shell like every box of the program: the button
    // chosen.
    // `buttons` as the shell's boxes take them (SafeDefaultButton among them).
    int AskUser(QMessageBox::Icon icon, const QString &text, int buttons);

    // ---- what the caller sets ----
    // The window that opened the editor: the contacts window, or null.
    QPointer<QWidget> OwnerForm;
    IPhone *Phone = nullptr;
    // Without it the window cannot apply changes.
    IContactsService *Phonebook = nullptr;
    // The field kind whose control takes the focus when the window shows
    // (0: none), and that field's location.
    quint8 FocusKind = 0;
    quint8 FocusLocation = 0;

    // ---- state ----
    // The contact shown (not owned); null while a new contact is entered.
    TSymbianPhonebookEntry *Entry = nullptr;
    // The phone's model number once the model limits are applied; else 0.
    int ModelNumber = 0;
    bool Modified = false;
    // Set while controls are filled from the contact: their change events
    // then mark nothing modified.
    bool Filling = false;
    // The photo was replaced or cleared since the last fill.
    bool PictureChanged = false;
    // Fields of Entry whose rows or notes the user deleted (not owned);
    // taken out of the contact when the changes are applied.
    QList<TSymbianPhoneNumber *> DeletedFields;
    // The picture file of the picture path, once loaded.
    std::unique_ptr<TBitmap> PhonePicture;
    // The list a label command or a list command acts on.
    TContactNumberList *LabelTarget = nullptr;
    TContactNumberList *MenuList = nullptr;

    // The contacts window when it is the owner, else null.
    TPhonebookForm *PhonebookOwner() const;
    // That window's contacts grid, which the walk and the applied changes
    // follow; null without it.
    TPhonebookGrid *OwnerGrid() const;

    // ---- the window (VCardEdit.cpp) ----
    void FormCreate();
    void FormShow();
    // True when the window may close with `result`.
    bool FormCloseQuery(int result);
    void FormClose();
    void FormDestroy();
    // True appends " (*)" to the caption; false clears PictureChanged and
    // takes the mark off.
    void SetModified(bool modified);
    // "WindowLeft" and "WindoTop" (so spelled) in the registry section
    // "vCard Editor".
    void SaveWindowPosition();
    void LoadWindowPosition();
    // The main window's font for every list, edit, memo and the notes; the
    // labels take only its family.
    void ApplyFont();
    // OK (`closing`) and Apply: false when applying failed (the error box
    // has been shown).
    bool ApplyButtonClick(bool closing);
    void RevertButtonClick();
    void PrevButtonClick();
    void NextButtonClick();
    // Enables Prev and Next for the contacts window's focused row.
    void UpdatePrevNext();

    // ---- the contact (VCardEditContact.cpp) ----
    // Both go through the table of field kinds (VCardEditFields.h).
    void SetContact(TSymbianPhonebookEntry *entry);
    // True when nothing was to apply or all was applied; false when the
    // contact is modified and there is no phonebook (nothing written).
    bool ApplyChanges();
    void ApplyModelLimits();
    // The user picked an item of the ringing-tone or the picture list since
    // the last SetContact. Only a picked item is written back: a contact's
    // tone or picture file that the phone's lists do not hold shows as the
    // first item, and applying other changes must not lose it.
    bool RingtonePicked = false;
    bool PicturePicked = false;
    // The lists' user-pick handlers (QComboBox::activated).
    void RingtoneComboPicked(int index);
    void BigPictureComboPicked(int index);
    // The item data role that holds the phone path of an item of the
    // ringing-tone and picture lists; the first item ("none") has none.
    static constexpr int ComboPathRole = Qt::UserRole;

    // ---- field labels (VCardEditLabels.cpp) ----
    QString GetDefaultLabel(QWidget *control, int location) const;
    QString GetLabelCaption(const THoverLabel *label) const;
    void ResetAllLabels();
    // Every field caption of a page gets an Alt key of its own there: the
    // letter the design chose where the caption has it, else another free
    // one; the captions the phone's labels replaced had none.
    void GiveAccessKeys();
    // Notes the design's keys, before any caption is replaced.
    void KeepDesignKeys();
    // The label as the phone will keep it behind each caption the editor
    // set to a default label; a caption the field or the user gave has no
    // entry. The shown caption alone cannot tell a phone's label from the
    // built-in English one that reads the same in the program's language.
    QHash<const THoverLabel *, QString> ChosenLabels;
    // The key each field caption had in the design.
    QHash<const THoverLabel *, QChar> designKeys_;
    // The label a label control's caption stands for, `fieldLabel` being
    // the label of the field it names (empty when the contact has none).
    QString LabelOfCaption(const THoverLabel *label, TFieldKind kind, int location,
                           const QString &fieldLabel) const;
    // The label a row's caption stands for, with the field's final kind
    // and location.
    QString LabelOfRow(const TNumberData &row, TFieldKind kind, int location) const;
    // The kind whose default labels a list's rows take.
    TFieldKind RowLabelKind(const TEditorNumberList &list) const;
    // A row's default label as the phone keeps it.
    QString DefaultRowPhoneLabel(const TContactNumberList *list, int location) const;

    // ---- the label menu (VCardEditLabels.cpp) ----
    // Its target is LabelTarget when set (the focused row of that list),
    // else LabelControl.
    THoverLabel *LabelControl = nullptr;
    QMenu *LabelsPopupMenu = nullptr;
    QAction *LabelEditItem = nullptr;
    QAction *LabelDefaultItem = nullptr;
    QAction *LabelDefaultAllItem = nullptr;
    // Builds the menu and ties every field label and every list's label
    // column header to it.
    void CreateLabelsMenu();
    // A click on any field label control.
    void sPrefixLabelClick(THoverLabel *label, QPoint globalPos);
    // A click on the header of a list's label column.
    void LabelColumnHeaderClick(TContactNumberList *list, QPoint globalPos);
    void LabelsPopupMenuPopup();
    void LabelEditItemClick();
    void LabelDefaultItemClick();
    void LabelDefaultAllItemClick();
    // Marks a field's edit, memo or date edit changed, so that applying the
    // contact writes the field and its label.
    static void MarkFieldChanged(QWidget *field);
    // The user gave a label control a new caption: its field is written
    // with the new label on the next apply.
    // `chosen` is the label the caption stands for when the editor set a
    // default one, else empty.
    void ChangeLabelCaption(THoverLabel *label, const QString &caption, const QString &chosen = QString());

    // ---- number lists (VCardEditNumbers.cpp) ----
    // Adds a row for each field of `kind` in `fields`; returns the
    // non-empty values joined with "; ".
    QString FillNumberList(TFieldKind kind, const QList<TSymbianPhoneNumber *> &fields);
    void CollectNumberList(TSymbianPhonebookEntry *entry, TFieldKind kind, int location);
    void ClearDefaultMarks(int mark);
    QString FindDefaultValue(int mark) const;
    void RepaintPageLists();
    // The kind whose length limit cuts the list's typed text.
    static TFieldKind KindOfList(const TEditorNumberList &list);

    // ---- ringing tone, picture path and photo (VCardEditMedia.cpp) ----
    // Ties the photo buttons, the lists' buttons and the picture path label
    // to their commands and builds the picture menu (FormCreate).
    void CreateMediaControls();
    // The first item ("none") and then one item per sound or image file of
    // the phone's file service ("name <folder\>", its path as ComboPathRole);
    // the item shown before stays chosen when the new list holds it. The
    // list is enabled when the phone has a file service and it holds files.
    void FillRingtoneCombo();
    void FillPictureCombo();
    // The first item whose phone path equals `path` in any case; -1 when
    // none does.
    static int FindComboItem(const QComboBox *combo, const QString &path);
    // Shows the photo in both panels, or none for null or an empty bitmap.
    // Outside a fill the contact is marked modified and its photo changed.
    void SetContactImage(const TBitmap *bitmap);
    void PhotoLoadButtonClick();
    // A write that fails is reported.
    void PhotoSaveButtonClick();
    void PhotoCopyButtonClick();
    // Only a picture on the clipboard is taken; anything else does nothing.
    void PhotoPasteButtonClick();
    void PhotoClearButtonClick();
    // The photo scaled down, its proportions kept, into the phonebook's
    // standard contact picture size.
    void StretchPhotoButtonClick();
    // The size photos are stretched to, of the phonebook's model.
    QSize StandardPhotoSize() const;
    // A list's item changed (and after every fill): outside a fill the
    // contact is marked modified; its button follows.
    void RingtoneComboClick();
    void BigPictureComboClick();
    // Play and Show are enabled for an enabled list's item whose local copy
    // is on this computer.
    void UpdateMediaButtons();
    // Open the chosen item's local copy: only a picture, sound or video file
    // of this computer is opened, nothing is run.
    void PlayMelodyButtonClick();
    void ShowBigPictureButtonClick();
    // The picture path label offers its menu (click and context menu) only
    // while the phone is connected.
    void SetPicturePathMenu(bool connected);
    void PicturePathLabelClick(QPoint globalPos);
    void PictureShowItemClick();
    // Fetches the picture first; a write that fails is reported.
    void PictureSaveItemClick();
    // Fills PhonePicture from the phone file at `path`: its local copy,
    // else a fresh download. False when the command is to end there (the
    // phone is not connected or the download failed); PhonePicture may be
    // empty otherwise.
    bool LoadPhonePicture(const QString &path);
    QMenu *PicturePopupMenu = nullptr;
    QAction *PictureShowItem = nullptr;
    QAction *PictureSaveItem = nullptr;
    TFileDialogSetup OpenImageDialog;
    TFileDialogSetup SaveImageDialog;

    // ---- the control tables (VCardEdit.cpp) ----
    // Every label control with its field, in the order of the label table.
    const QList<TEditorFieldControl> &FieldControls() const { return fieldControls_; }
    // The twenty number lists in page order.
    const QList<TEditorNumberList> &NumberLists() const { return numberLists_; }
    const TEditorNumberList *NumberListOf(const TContactNumberList *list) const;
    // The list that shows `kind` at `location` (0 to 2 for kinds 1 to 3).
    TEditorNumberList *NumberListFor(TFieldKind kind, int location);

    // ---- INumberListHost ----
    QString DefaultRowLabel(const TContactNumberList *list, int location) const override;
    int ListModelNumber() const override { return ModelNumber; }
    void ListChanged() override;
    void QueueDeletedField(TSymbianPhoneNumber *field) override;
    bool ConfirmRowDelete() override;
    bool BoldDefaults() const override;
    QColor IllegalColor() const override;

    // ---- number lists: their menus and commands (VCardEditNumbers.cpp) ----
    // The list and row the number and location menus act on (-1: none).
    TContactNumberList *PopupList = nullptr;
    int PopupRow = -1;
    // The location menu of the e-mail, web-page, video-call and
    // Internet-phone lists; the default-number menu of the other lists; the
    // menu of a list's caption label.
    QMenu *SetTypeMenu = nullptr;
    QMenu *NumberPopupMenu = nullptr;
    QMenu *GridsPopupMenu = nullptr;
    QAction *GeneralItem = nullptr;
    QAction *HomeItem = nullptr;
    QAction *OfficeItem = nullptr;
    QAction *DefaultEmailItem = nullptr;
    QAction *DefaultVideoCallItem = nullptr;
    QAction *DefaultInternetCallItem = nullptr;
    QAction *DefaultCallItem = nullptr;
    QAction *DefaultSMSItem = nullptr;
    QAction *DefaultMMSItem = nullptr;
    QAction *DefaultVideoCallItem2 = nullptr;
    QAction *DefaultInternetCallItem2 = nullptr;
    QAction *DefaultPTTItem = nullptr;
    QAction *AddItem = nullptr;
    QAction *EditItem = nullptr;
    QAction *DeleteItem = nullptr;
    QAction *ClearItem = nullptr;

    // Builds the three menus and ties every list and caption label to them.
    void CreateNumberListMenus();
    const TEditorNumberList *NumberListOfTag(int tag) const;
    // Sets up the location menu for the list; true when it is to be shown.
    bool SetTypeMenuPopup(TContactNumberList *list);
    void EmailsTreeMouseDown(TContactNumberList *list, QPoint globalPos);
    // The location menu's General (0), Home (1) and Office (2).
    void GeneralItemClick(int location);
    // Sets up the number menu for the list; true when it is to be shown.
    bool NumberPopupMenuPopup(TContactNumberList *list);
    // Every default-for item: `mark` is the item's mark number (1 to 7).
    void DefaultEmailItemClick(int mark);
    // A right click in a list: its location menu or its number menu.
    void NumberListContextMenu(TContactNumberList *list, QPoint globalPos);
    // A click on a list's caption label; `tag` is the label's.
    void GenPhonesLabelClick(int tag, QPoint globalPos);
    // Sets up the list menu for the tag's list; true when it is to be shown.
    bool GridsPopupMenuPopup(int tag);
    void AddItemClick();
    void EditItemClick();
    void DeleteItemClick();
    void ClearItemClick();
    // ---- end of the number lists' block ----

    // ---- notes (VCardEditNotes.cpp) ----
    // The notes list's rows: label, text and field of each note.
    TNotesListModel *NotesModel = nullptr;
    // The notes list's menu (the notes caption's tag, 13) and its items.
    QMenu *NotesPopupMenu = nullptr;
    QAction *NoteAddItem = nullptr;
    QAction *NoteEditItem = nullptr;
    QAction *NoteDeleteItem = nullptr;
    QAction *NoteClearItem = nullptr;
    // The note whose label the label menu acts on (-1: a label control or
    // a number list).
    int LabelNote = -1;
    // Sets up the list, its keys and clicks and its menu.
    void CreateNotesList();
    // Empties the list and the summary's notes, then shows Entry's notes.
    void LoadNotes();
    // Writes the notes into the contact in list order, their positions
    // counted from 1.
    void ApplyNotes(TSymbianPhonebookEntry &entry);
    // The label a note gets when none is typed.
    QString DefaultNoteLabel() const;
    int NoteCount() const;
    // Outside the list: an empty text, or no change.
    QString GetNoteLabel(int index) const;
    QString GetNoteText(int index) const;
    void SetNoteLabel(int index, const QString &label);
    // The selected note (-1: none); selecting -1 clears the selection.
    int SelectedNote() const;
    void SelectNote(int index);
    void AddNote();
    void EditNote();
    void DeleteNote();
    void DeleteAllNotes();
    // Ctrl with Home, End, Up or Down: the selected note changes places.
    // The contact is not marked modified; the order is written with the
    // next applied change.
    void MoveNote(int key);
    // True when the key was the list's.
    bool NotesListBoxKeyDown(int key, Qt::KeyboardModifiers modifiers);
    // A click on the notes' caption.
    void NotesLabelClick(QPoint globalPos);
    // Sets up the notes menu; true when it is to be shown.
    bool NotesPopupMenuPopup();
    // A click on a note's label band opens the label menu for the note.
    void NoteLabelClick(int index, QPoint globalPos);
    void NoteLabelEditClick();
    void NoteLabelDefaultClick();

    // ---- summary (VCardEditSummary.cpp) ----
    // The full-name formats offered by the summary's name.
    QMenu *FullNameFormatMenu = nullptr;
    QAction *FullNameFormatFMLItem = nullptr;
    QAction *FullNameFormatLFMItem = nullptr;
    QAction *FullNameFormatL_FMItem = nullptr;
    QAction *FullNameFormatCustomItem = nullptr;
    // Builds the format menu and ties the name and the page control to it.
    void CreateSummary();
    void ClearSummary();
    // Every value of the summary from the contact as it is in memory.
    void UpdateSummary();
    void ContactPageControlChange(int index);
    void NameLabelClick(QPoint globalPos);
    // Puts the mark on the contact's format, or on the custom item.
    void FullNameFormatMenuPopup();
    // Every format item: tags 1 to 3 give their format, 0 asks for one.
    void FullNameFormatCustomItemClick(QAction *item);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildControlTables();
    // SetContact's first step: every control, list, mark and pick emptied.
    void ClearControls();
    // One row of the table of field kinds: the contact's value into its
    // controls, and the changed controls back into the contact.
    void ShowFieldKind(const TEditorFieldKind &kind, const TSymbianPhonebookEntry &entry);
    void ApplyFieldKind(const TEditorFieldKind &kind, TSymbianPhonebookEntry &entry);
    // A new contact added to the phonebook (and to the group the owner
    // shows); true when its row in the owner's grid is added and focused.
    bool AddNewEntry(TPhonebookGrid *grid, TPhonebookGridModel *model);
    // The owner's grid after an apply: the row repainted, sorted in and
    // centred, the caption and the birthdays told.
    void ShowAppliedRow(TPhonebookGrid *grid, TPhonebookGridModel *model);
    // Every edit, memo and date edit marks the contact modified when the
    // user changes it.
    void ConnectChangeSignals();
    // Prev (-1) and Next (1): asks to save a modified contact, then shows
    // the grid's neighbouring row.
    void MoveToSibling(int step);

    IShellHost &host_;
    std::unique_ptr<Ui::TVCardEditForm> ui_;
    // FormShow runs when the window first shows, not again when it is
    // shown after being hidden.
    bool formShown_ = false;
    QList<TEditorFieldControl> fieldControls_;
    QList<TEditorNumberList> numberLists_;
};

// The help topic of the contact editor.
constexpr int VCardEditHelpContext = 41500;

// The one open contact editor while it exists: callers test it to open no
// second one.
extern QPointer<TVCardEditForm> VCardEditForm;
