// The contact editor's notes: the list on the page "Other", the note dialog
// for adding and editing, deleting and reordering, the list's menu, the
// label menu for a note's label, and writing the notes back.

#include "windows/phonebook/editor/VCardEdit.h"

#include "ui_VCardEdit.h"

#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/PhoneNumber.h"
#include "contacts/model/PhoneNumberList.h"
#include "link/core/ModelTables.h"
#include "link/core/StrF.h"
#include "link/core/TraceLog.h"
#include "options/OptionsModel.h"
#include "shell/controls/HoverLabel.h"
#include "shell/ShellHost.h"
#include "shell/SharedDialogs.h"
#include "windows/phonebook/editor/ContactNumberMenus.h"
#include "windows/phonebook/editor/EditNote.h"
#include "windows/phonebook/editor/EditorFieldLabels.h"
#include "windows/phonebook/editor/NotesListModel.h"
#include "windows/phonebook/commands/PhonebookFieldCommands.h"
#include "windows/phonebook/editor/ContactNumberMenus.h"
#include "windows/phonebook/editor/EditNote.h"
#include "windows/phonebook/editor/EditorFieldLabels.h"
#include "windows/phonebook/editor/NotesListModel.h"
#include "windows/phonebook/commands/PhonebookFieldCommands.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QStringList>

namespace {

// The most characters of a note's label.
constexpr int MaxNoteLabelLength = 35;

// The list's keys and clicks, handed to the editor. The list view itself
// stays a plain one of the form.
class TNotesListEvents : public QObject
{
public:
    TNotesListEvents(TVCardEditForm *form, QListView *view) : QObject(form), form_(form), view_(view)
    {
        // Both filters are needed: key presses arrive at the view itself, mouse events at its
        // viewport. The form is the parent and so keeps this object alive.
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == view_ && event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // True keeps the key from the list view, so its own handling does not act on a key the
            // editor has used.
            return form_->NotesListBoxKeyDown(key->key(), key->modifiers());
        }
        if (watched == view_->viewport() && event->type() == QEvent::MouseButtonRelease) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() != Qt::LeftButton)
                return false;
            // The position is relative to the viewport, the coordinates that indexAt and
            // visualRect work in as well.
            const QPoint at = mouse->position().toPoint();
            const QModelIndex index = view_->indexAt(at);
            if (!index.isValid())
                return false;
            const QRect item = view_->visualRect(index);
            // Only the strip at the top of a note counts as its label. With an item starting at 40
            // and a band 16 high, a click at 55 opens the label menu and one at 56 does not. The
            // event goes on to the list in either case.
            if (at.y() < item.top() + TNotesDelegate::LabelBandHeight(view_->font()))
                form_->NoteLabelClick(index.row(), mouse->globalPosition().toPoint());
        }
        return false;
    }

private:
    TVCardEditForm *form_;
    QListView *view_;
};

void LogNotesFailure(const char *where)
{
    // Logs only the name of the failed method, without the exception's message.
    CallLogger.Log(QStringLiteral("Exception - VCardEditForm.%1").arg(QLatin1String(where)));
}

} // namespace

// ---- the list ----

void TVCardEditForm::CreateNotesList()
{
    QListView *view = ui_->NotesListBox;
    // The form owns the model and the view owns its delegate; both are freed with their parents.
    NotesModel = new TNotesListModel(this);
    view->setModel(NotesModel);
    view->setItemDelegate(new TNotesDelegate(view));
    // Each note is as high as its text needs.
    view->setUniformItemSizes(false);
    // The items are laid out again when the view is resized, as a note's height can change with
    // the width its text has.
    view->setResizeMode(QListView::Adjust);
    // Editing goes through the note dialog, so the view must not open an editor of its own in the
    // row.
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    new TNotesListEvents(this, view);
    connect(view, &QListView::doubleClicked, this, [this] { EditNote(); });

    NotesPopupMenu = new QMenu(this);
    NotesPopupMenu->setObjectName(QStringLiteral("NotesPopupMenu"));
    // Each row ties a menu item to the member that keeps its action and to its handler.
    // NotesPopupMenuPopup uses those members to enable or grey the items.
    const struct
    {
        QAction *TVCardEditForm::*Item;
        const char *Name;
        const char *Caption;
        void (TVCardEditForm::*Handler)();
    } items[] = {
        {&TVCardEditForm::NoteAddItem, "NoteAddItem", QT_TR_NOOP("Add"), &TVCardEditForm::AddNote},
        {&TVCardEditForm::NoteEditItem, "NoteEditItem", QT_TR_NOOP("Edit"), &TVCardEditForm::EditNote},
        {&TVCardEditForm::NoteDeleteItem, "NoteDeleteItem", QT_TR_NOOP("Delete"), &TVCardEditForm::DeleteNote},
        {&TVCardEditForm::NoteClearItem, "NoteClearItem", QT_TR_NOOP("Delete All"), &TVCardEditForm::DeleteAllNotes},
    };
    for (const auto &item : items) {
        QAction *action = NotesPopupMenu->addAction(tr(item.Caption));
        action->setObjectName(QLatin1String(item.Name));
        connect(action, &QAction::triggered, this, item.Handler);
        this->*item.Item = action;
    }
    connect(ui_->NotesLabel, &THoverLabel::clicked, this, &TVCardEditForm::NotesLabelClick);
}

// The default in the form shown to the user. EditorDefaultLabel gives the form that is compared
// and recorded when a label is reset, and the two must not be mixed up.
QString TVCardEditForm::DefaultNoteLabel() const
{
    return EditorShownDefaultLabel(Phonebook, FieldKind::Note, FieldLocation::General);
}

int TVCardEditForm::NoteCount() const
{
    return NotesModel->Count();
}

// An index without a note gives an empty string, so callers need no range check of their own.
QString TVCardEditForm::GetNoteLabel(int index) const
{
    const TNoteItem *item = NotesModel->Item(index);
    return item ? item->Label : QString();
}

QString TVCardEditForm::GetNoteText(int index) const
{
    const TNoteItem *item = NotesModel->Item(index);
    return item ? item->Text : QString();
}

// Controls are trimmed off first; if no text is left, or there is no such note, the old label
// stays. It does not mark the contact as modified, which is left to the caller.
void TVCardEditForm::SetNoteLabel(int index, const QString &label)
{
    const TNoteItem *item = NotesModel->Item(index);
    const QString cleaned = TrimControlsW(label);
    if (!item || cleaned.isEmpty())
        return;
    TNoteItem changed = *item;
    changed.Label = cleaned;
    // The recorded choice belonged to the old label. Kept, it would still go into
    // EditorLabelBehind beside the new words when the notes are written back.
    changed.ChosenLabel.clear();
    NotesModel->Replace(index, changed);
}

// The row of the first selected note, or -1 when none is selected, which callers must test before
// using it as an index.
int TVCardEditForm::SelectedNote() const
{
    const QItemSelectionModel *selection = ui_->NotesListBox->selectionModel();
    const QModelIndexList rows = selection ? selection->selectedIndexes() : QModelIndexList();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TVCardEditForm::SelectNote(int index)
{
    QListView *view = ui_->NotesListBox;
    QItemSelectionModel *selection = view->selectionModel();
    // Any index outside the list, -1 above all, means no selection. The current row is cleared
    // too, as Qt keeps it apart from the selection.
    if (index < 0 || index >= NotesModel->Count()) {
        selection->clearSelection();
        selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        return;
    }
    const QModelIndex row = NotesModel->index(index);
    selection->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect);
    view->scrollTo(row);
}

void TVCardEditForm::LoadNotes()
{
    // The clearing comes before the check for an entry, so a form without a contact shows no notes
    // left over from another.
    NotesModel->Clear();
    ui_->NoteLabel->clear();
    if (!Entry)
        return;
    QStringList texts;
    for (TSymbianPhoneNumber *field : Entry->Fields().ListKind(FieldKind::Note, FieldLocation::Any)) {
        // Each item keeps the pointer to its field, through which ApplyNotes writes the note back.
        // The items are therefore good only as long as the entry's fields exist.
        NotesModel->Append({ShownFieldLabel(FieldKind::Note, field->FieldLabel()), field->ValueText(), field});
        // Empty notes stay in the list but are left out of the summary line: "a", "" and "b" give
        // "a; b".
        if (!field->ValueText().isEmpty())
            texts << field->ValueText();
    }
    ui_->NoteLabel->setText(texts.join(QStringLiteral("; ")));
}

void TVCardEditForm::ApplyNotes(TSymbianPhonebookEntry &entry)
{
    TSymbianPhoneNumberList &fields = entry.Fields();
    // Positions count from 1 in the order of the list, which is how an order changed by MoveNote
    // reaches the contact.
    int position = 1;
    for (int i = 0; i < NotesModel->Count(); ++i) {
        // A copy, since the list hands out its items for reading only; a change has to go back
        // through Replace.
        TNoteItem item = *NotesModel->Item(i);
        TSymbianPhoneNumber *field = item.Field;
        if (field) {
            // Text and label are set only where they differ, so an untouched note is not written
            // to.
            if (field->ValueText() != item.Text)
                field->SetValueText(item.Text);
            // The item holds the label as shown; EditorLabelBehind finds the label to store from
            // it, the recorded choice and the field's present label.
            const QString label = EditorLabelBehind(Phonebook, FieldKind::Note, FieldLocation::General, item.Label,
                                                    item.ChosenLabel, field->FieldLabel());
            if (field->FieldLabel() != label)
                field->SetFieldLabel(label);
        } else {
            const QString label =
                EditorLabelBehind(Phonebook, FieldKind::Note, FieldLocation::General, item.Label, item.ChosenLabel,
                                  QString());
            field = fields.AddNewField(0, label, item.Text, TSymbianPhoneNumber::TextValue, FieldKind::Note,
                                       FieldLocation::General, false, TSymbianPhoneNumberList::Append);
            // A field that could not be added is passed over without using up a position, so the
            // numbers of the notes behind it have no gap.
            if (!field)
                continue;
            // A second apply must change this field, not add another.
            item.Field = field;
            NotesModel->Replace(i, item);
        }
        field->Position = position++;
    }
}

// ---- the note dialog ----

void TVCardEditForm::AddNote()
{
    // UIQ phones keep one note per contact.
    if (IsUIQModel(ModelNumber) && NotesModel->Count() > 0)
        return;
    // Both pointers turn null when their object is destroyed. The dialog is a child of the form
    // and goes with it, so neither may be touched after exec() without the check.
    const QPointer<TVCardEditForm> self(this);
    QPointer<TEditNoteForm> dialog = new TEditNoteForm(this);
    dialog->SetContactsFont(host_.MainFont());
    const QString defaultLabel = DefaultNoteLabel();
    dialog->SetNote(defaultLabel, MaxNoteLabelLength);
    // The limit depends on the phone model, while the limit for the label above is the same for
    // all.
    dialog->SetNoteTextMaxLength(TSymbianPhoneNumber::MaxLengthOf(FieldKind::Note, ModelNumber));
    const int result = dialog->exec();
    // The dialog ran the event loop: the editor may have gone, and the
    // dialog with it.
    if (!self || !dialog)
        return;
    if (result == QDialog::Accepted) {
        QString label = TrimControlsW(dialog->NoteLabel());
        if (label.isEmpty())
            label = defaultLabel;
        // The null field marks a note that is not in the contact yet; ApplyNotes creates its field
        // when the notes are written back.
        NotesModel->Append({label, TrimControlsW(dialog->NoteText()), nullptr});
        SetModified(true);
    }
    delete dialog;
    // Runs after a cancelled dialog too and then selects the last note there is. With an empty
    // list the index is -1, which clears the selection.
    SelectNote(NotesModel->Count() - 1);
}

void TVCardEditForm::EditNote()
{
    const int index = SelectedNote();
    if (NotesModel->Count() == 0 || index < 0)
        return;
    const QPointer<TVCardEditForm> self(this);
    QPointer<TEditNoteForm> dialog = new TEditNoteForm(this);
    dialog->SetContactsFont(host_.MainFont());
    // Kept for an emptied label: an edited note falls back to the label it had, where AddNote
    // takes the default.
    const QString oldLabel = GetNoteLabel(index);
    dialog->SetNoteTextMaxLength(TSymbianPhoneNumber::MaxLengthOf(FieldKind::Note, ModelNumber));
    dialog->SetNote(oldLabel, MaxNoteLabelLength, GetNoteText(index));
    const int result = dialog->exec();
    if (!self || !dialog)
        return;
    // A delete while the dialog was open would leave the index elsewhere.
    if (result == QDialog::Accepted && NotesModel->Item(index)) {
        // Changing a copy keeps the item's other parts, above all the pointer to its field, so
        // that ApplyNotes updates that field and does not add a second one.
        TNoteItem item = *NotesModel->Item(index);
        const QString label = TrimControlsW(dialog->NoteLabel());
        item.Label = label.isEmpty() ? oldLabel : label;
        item.Text = TrimControlsW(dialog->NoteText());
        NotesModel->Replace(index, item);
        SetModified(true);
    }
    delete dialog;
}

// ---- deleting and moving ----

void TVCardEditForm::DeleteNote()
{
    const int index = SelectedNote();
    if (index < 0)
        return;
    if (!ConfirmRowDelete())
        return;
    // Queued before the removal, since the field is reached through the list's item, which Remove
    // takes away.
    QueueDeletedField(NotesModel->Item(index)->Field);
    NotesModel->Remove(index);
    SetModified(true);
    // The note above the deleted one is selected. After deleting the first, the new first one is;
    // with none left, -1 clears the selection.
    if (index > 0)
        SelectNote(index - 1);
    else
        SelectNote(NotesModel->Count() > 0 ? 0 : -1);
}

void TVCardEditForm::DeleteAllNotes()
{
    // With the warning switched off in the options, all notes go without a question.
    if (OptionsModel().Phonebook.WarnPhonebookAllItemsDelete) {
        // The caption as it stands, mnemonic and all, as the number lists ask.
        const QString question = tr("Delete all items of type \"%1\"?").arg(ui_->NotesLabel->text());
        if (AskUser(QMessageBox::Warning, question, int(QMessageBox::Yes | QMessageBox::No) | SafeDefaultButton) != QMessageBox::Yes)
            return;
    }
    // The fields are queued while the items still exist; after Clear() they could no longer be
    // reached from here.
    for (int i = NotesModel->Count() - 1; i >= 0; --i)
        QueueDeletedField(NotesModel->Item(i)->Field);
    NotesModel->Clear();
    SetModified(true);
}

void TVCardEditForm::MoveNote(int key)
{
    const int index = SelectedNote();
    const int last = NotesModel->Count() - 1;
    if (index < 0)
        return;
    int target = -1;
    switch (key) {
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        target = last;
        break;
    case Qt::Key_Up:
        target = index - 1;
        break;
    case Qt::Key_Down:
        target = index + 1;
        break;
    default:
        return;
    }
    // With three notes `last` is 2: Up on the first gives -1 and Down on the last gives 3, and
    // both are ignored, as is Home on the first note.
    if (target < 0 || target > last || target == index)
        return;
    NotesModel->Swap(index, target);
    // The selection goes with the moved note.
    SelectNote(target);
}

bool TVCardEditForm::NotesListBoxKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // The keypad flag is removed so that the keypad's Enter and arrows count like the others; with
    // it left in, they would match neither of the two tests below.
    const Qt::KeyboardModifiers mods = modifiers & ~Qt::KeypadModifier;
    // The event filter calls this from inside Qt's event handling, which exceptions must not pass
    // through. A key that failed still counts as used, so the list does not act on it as well.
    try {
        if (mods == Qt::ControlModifier) {
            if (key == Qt::Key_Home || key == Qt::Key_End || key == Qt::Key_Up || key == Qt::Key_Down) {
                MoveNote(key);
                // Reported as used even where the note cannot move, so the list does not move its
                // current row with the same key.
                return true;
            }
            return false;
        }
        if (mods != Qt::NoModifier)
            return false;
        switch (key) {
        case Qt::Key_Insert:
            AddNote();
            return true;
        case Qt::Key_Space:
            EditNote();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter opens the selected note and starts a new one when nothing is selected. Space
            // only edits, and without a selection it does nothing.
            if (NotesModel->Count() == 0 || SelectedNote() < 0)
                AddNote();
            else
                EditNote();
            return true;
        case Qt::Key_Delete:
            DeleteNote();
            return true;
        default:
            return false;
        }
    } catch (...) {
        LogNotesFailure("NotesListBoxKeyDown");
        return true;
    }
}

// ---- the notes menu ----

void TVCardEditForm::NotesLabelClick(QPoint globalPos)
{
    if (NotesPopupMenuPopup())
        NotesPopupMenu->popup(globalPos);
}

// Brings the items in line with the selection and the number of notes just before the menu opens.
// NotesLabelClick opens the menu only on true, which is the result in every case here.
bool TVCardEditForm::NotesPopupMenuPopup()
{
    NoteAddItem->setEnabled(true);
    NoteEditItem->setEnabled(SelectedNote() >= 0);
    NoteDeleteItem->setEnabled(NoteEditItem->isEnabled());
    NoteClearItem->setEnabled(NotesModel->Count() > 0);
    return true;
}

// ---- a note's label ----

void TVCardEditForm::NoteLabelClick(int index, QPoint globalPos)
{
    if (!NotesModel->Item(index))
        return;
    // The label menu's items work on LabelNote, not on the selection; selecting the note shows the
    // user which one the menu is for.
    SelectNote(index);
    // The three label targets exclude each other, so a click on a note's label drops the other
    // two. The index is kept because the menu's handlers run after this method has returned.
    LabelTarget = nullptr;
    LabelControl = nullptr;
    LabelNote = index;
    LabelsPopupMenu->popup(globalPos);
}

void TVCardEditForm::NoteLabelEditClick()
{
    const int index = LabelNote;
    if (!NotesModel->Item(index))
        return;
    const QPointer<TVCardEditForm> self(this);
    QString text = GetNoteLabel(index);
    if (!WideInputQuery(tr("Edit label"), tr("Enter new label: "), text, MaxNoteLabelLength))
        return;
    // The input box runs the event loop, so the editor may have closed or the label menu may have
    // been aimed at something else meanwhile; the typed text then has no sure target.
    if (!self || LabelNote != index)
        return;
    text = CleanTypedLabel(text);
    // Typing the same label again ends here, so it does not mark the contact as modified.
    if (text.isEmpty() || text == GetNoteLabel(index))
        return;
    SetNoteLabel(index, text);
    SetModified(true);
}

void TVCardEditForm::NoteLabelDefaultClick()
{
    const int index = LabelNote;
    const TNoteItem *item = NotesModel->Item(index);
    if (!item)
        return;
    // Compared as the phone keeps labels: the phone's own label may read
    // like the translated default and still not be it.
    const QString standard = EditorDefaultLabel(Phonebook, FieldKind::Note, FieldLocation::General);
    // A note not stored yet has no field and passes an empty field label, as ApplyNotes does for
    // it.
    const QString current = EditorLabelBehind(Phonebook, FieldKind::Note, FieldLocation::General, item->Label,
                                              item->ChosenLabel, item->Field ? item->Field->FieldLabel() : QString());
    if (current == standard)
        return;
    TNoteItem changed = *item;
    changed.Label = DefaultNoteLabel();
    // Both forms are set together: the translated default to show and the phone's form to store.
    // Recording the second is what lets a repeated reset find that nothing is left to change.
    changed.ChosenLabel = standard;
    NotesModel->Replace(index, changed);
    SetModified(true);
}
