// The contact editor's field labels: the default label of each label
// control and list row, and the label menu.

#include "windows/phonebook/editor/VCardEdit.h"

#include "ui_VCardEdit.h"

#include "contacts/model/PhoneNumber.h"
#include "contacts/model/PhoneNumberList.h"
#include "contacts/model/PhonebookEntry.h"
#include "link/core/TraceLog.h"
#include "platform/Exception.h"
#include "shell/controls/HoverLabel.h"
#include "shell/controls/OptionalDateEdit.h"
#include "shell/ShellHost.h"
#include "shell/SharedDialogs.h"
#include "windows/phonebook/editor/EditorFieldLabels.h"
#include "windows/phonebook/commands/PhonebookFieldCommands.h"
#include "windows/phonebook/editor/EditorFieldLabels.h"
#include "windows/phonebook/commands/PhonebookFieldCommands.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSet>
#include <QTabWidget>

#include <algorithm>

namespace {

// Linear search by the address of the label widget. The result points into the caller's list, so
// it may be used only while that list stays unchanged; a widget that is no field label gives null.
const TEditorFieldControl *FieldControlOf(const QList<TEditorFieldControl> &controls, const QWidget *label)
{
    const auto it = std::find_if(controls.cbegin(), controls.cend(),
                                 [label](const TEditorFieldControl &control) { return control.Label == label; });
    return it == controls.cend() ? nullptr : &*it;
}

// To be called from inside a catch block, since the message comes from the exception being handled
// at that moment.
void LogEditorFailure(const char *where)
{
    CallLogger.Log(QStringLiteral("TVCardEditForm.%1 - %2")
                       .arg(QLatin1String(where), Zandrel::CurrentExceptionMessage()));
}

// The key a caption marks with "&"; null for none ("&&" is a plain "&").
QChar AccessKeyOf(const QString &caption)
{
    // The loop stops one short of the end, so caption[i + 1] is valid and a lone "&" at the end
    // marks nothing. "&&" is stepped over as a pair: in "R&&&D" the first two are text and the
    // third marks "d".
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] != u'&')
            return caption[i + 1].toLower();
        ++i;
    }
    return QChar();
}

// `caption` with the first free key of its letters marked: `preferred`
// where the caption has it, else a word's first letter, else any letter.
// The key joins `used`; a caption with no free letter stays unmarked.
QString WithAccessKey(const QString &caption, QChar preferred, QSet<QChar> &used)
{
    // A caption shown before keeps its words: its old mark goes, a plain
    // "&" of the words stays one.
    QString plain;
    // Each "&" is dropped and the character behind it is taken as it is, so "&Name" gives "Name"
    // and "R&&D" gives "R&D". An "&" at the very end has nothing behind it and stays.
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        plain += caption[i];
    }
    // Keys are compared in lower case, as AccessKeyOf returns them; "N" and "n" are one key for
    // the keyboard.
    const auto free = [&](qsizetype i) { return plain[i].isLetterOrNumber() && !used.contains(plain[i].toLower()); };
    qsizetype at = -1;
    if (!preferred.isNull()) {
        for (qsizetype i = 0; i < plain.size() && at < 0; ++i)
            if (plain[i].toLower() == preferred && free(i))
                at = i;
    }
    // Each later pass runs only while `at` is still -1, so the order of the loops is the order of
    // preference. A word starts at index 0 or behind a character that is no letter or digit.
    for (qsizetype i = 0; i < plain.size() && at < 0; ++i)
        if ((i == 0 || !plain[i - 1].isLetterOrNumber()) && free(i))
            at = i;
    for (qsizetype i = 0; i < plain.size() && at < 0; ++i)
        if (free(i))
            at = i;
    QString marked;
    // Plain "&" characters are doubled again so that the label shows them. With "R" free, "R&D"
    // comes out as "&R&&D", which the next call can take apart in the same way.
    for (qsizetype i = 0; i < plain.size(); ++i) {
        if (i == at)
            marked += u'&';
        else if (plain[i] == u'&')
            marked += u'&';
        marked += plain[i];
    }
    if (at >= 0)
        used.insert(plain[at].toLower());
    return marked;
}

} // namespace

// ---- default labels -------------------------------------------------------------------

QString TVCardEditForm::GetDefaultLabel(QWidget *control, int location) const
{
    // For a number list, `location` chooses the row's default. For a field label the argument
    // plays no part: the location kept in fieldControls_ is used. A widget of neither kind gives
    // an empty string.
    if (const auto *list = qobject_cast<TContactNumberList *>(control))
        return DefaultRowLabel(list, location);
    if (const TEditorFieldControl *field = FieldControlOf(fieldControls_, control))
        return EditorShownDefaultLabel(Phonebook, field->Kind, field->Location);
    return QString();
}

QString TVCardEditForm::GetLabelCaption(const THoverLabel *label) const
{
    return label ? LabelCaptionText(label->text()) : QString();
}

// Turns a shown caption into the label the phone would keep, from the caption, the label recorded
// in ChosenLabels and the field's present label. Both reset checks rest on this difference between
// the shown and the kept form. A label without a recorded choice passes an empty string.
QString TVCardEditForm::LabelOfCaption(const THoverLabel *label, TFieldKind kind, int location,
                                       const QString &fieldLabel) const
{
    return EditorLabelBehind(Phonebook, kind, location, GetLabelCaption(label), ChosenLabels.value(label), fieldLabel);
}

// Sets two values for each field and row: the phone's form of the default, kept as the chosen
// label, and the shown form in the control. It marks nothing as modified; LabelDefaultAllItemClick
// does that for a reset by the user.
void TVCardEditForm::ResetAllLabels()
{
    for (const TEditorFieldControl &control : std::as_const(fieldControls_)) {
        ChosenLabels.insert(control.Label, EditorDefaultLabel(Phonebook, control.Kind, control.Location));
        control.Label->setText(GetDefaultLabel(control.Label, control.Location));
    }
    for (const TEditorNumberList &entry : std::as_const(numberLists_)) {
        TContactNumberList *list = entry.List;
        for (int row = 0; row < list->RowCount(); ++row) {
            // The reference writes straight into the list's own row, so the list has to be told to
            // repaint once its rows are done.
            TNumberData &data = list->Row(row);
            data.ChosenLabel = DefaultRowPhoneLabel(list, data.Location);
            data.Label = GetDefaultLabel(list, data.Location);
        }
        list->RepaintRows();
    }
    ui_->sPicturePathLabel->setText(tr("Picture path"));
    GiveAccessKeys();
}

// Records the key each field caption carries at this moment, as the preferred key for
// GiveAccessKeys. It has to run before GiveAccessKeys first changes the captions, else the keys
// handed out there would be taken for the designed ones.
void TVCardEditForm::KeepDesignKeys()
{
    for (const TEditorFieldControl &control : std::as_const(fieldControls_))
        designKeys_.insert(control.Label, AccessKeyOf(control.Label->text()));
}

// Hands out the keys again for all pages, because one changed caption can free a key or take one
// that another label had. It must follow any setText on a field label, which brings a caption
// without its mark.
void TVCardEditForm::GiveAccessKeys()
{
    QTabWidget *pages = ui_->ContactPageControl;
    // `used` starts empty for each page, so two pages may use the same key, while on one page a
    // key goes to one field caption at most.
    for (int index = 0; index < pages->count(); ++index) {
        QWidget *page = pages->widget(index);
        // The captions the form keeps (the number lists') hold their keys;
        // the field captions take theirs from what is left.
        QSet<QChar> used;
        QList<THoverLabel *> fields;
        for (THoverLabel *label : page->findChildren<THoverLabel *>()) {
            if (FieldControlOf(fieldControls_, label))
                fields.append(label);
            else if (const QChar key = AccessKeyOf(label->text()); !key.isNull())
                used.insert(key);
        }
        // Earlier labels choose first, so the order in which findChildren returns them settles a
        // clash. A label without a designed key passes a null QChar, and WithAccessKey goes
        // straight to the first letters of the words.
        for (THoverLabel *label : std::as_const(fields))
            label->setText(WithAccessKey(label->text(), designKeys_.value(label), used));
    }
}

// A new label leaves the field's content alone, so the editor's own modified flag is raised by
// hand. QLineEdit::setText clears that flag, so a text set afterwards would undo this. Other
// widget types, and null, are passed over.
void TVCardEditForm::MarkFieldChanged(QWidget *field)
{
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        edit->setModified(true);
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(field))
        memo->document()->setModified(true);
    else if (auto *date = qobject_cast<TOptionalDateEdit *>(field))
        date->SetModified(true);
}

// ---- the label menu -------------------------------------------------------------------

void TVCardEditForm::CreateLabelsMenu()
{
    // The loops below connect only the labels and lists known by now, so fieldControls_ and
    // numberLists_ must be filled before this runs.
    LabelsPopupMenu = new QMenu(this);
    LabelsPopupMenu->setObjectName(QStringLiteral("LabelsPopupMenu"));
    const auto item = [this](const char *name, const QString &caption, void (TVCardEditForm::*handler)()) {
        QAction *action = LabelsPopupMenu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    LabelEditItem = item("LabelEditItem", tr("Edit..."), &TVCardEditForm::LabelEditItemClick);
    LabelsPopupMenu->setDefaultAction(LabelEditItem);
    LabelsPopupMenu->addSeparator();
    LabelDefaultItem = item("LabelDefaultItem", tr("Reset to default"), &TVCardEditForm::LabelDefaultItemClick);
    LabelDefaultAllItem =
        item("LabelDefaultAllItem", tr("Reset All to default"), &TVCardEditForm::LabelDefaultAllItemClick);
    // aboutToShow comes before the menu is drawn, so the items are enabled or greyed for the label
    // just clicked, whichever of the click handlers opened the menu.
    connect(LabelsPopupMenu, &QMenu::aboutToShow, this, &TVCardEditForm::LabelsPopupMenuPopup);

    for (const TEditorFieldControl &control : std::as_const(fieldControls_)) {
        THoverLabel *label = control.Label;
        connect(label, &THoverLabel::clicked, this, [this, label](QPoint at) { sPrefixLabelClick(label, at); });
    }
    for (const TEditorNumberList &entry : std::as_const(numberLists_)) {
        TContactNumberList *list = entry.List;
        connect(list, &TContactNumberList::labelHeaderClicked, this,
                [this, list](QPoint at) { LabelColumnHeaderClick(list, at); });
    }
}

// popup() returns at once and the item handlers run later, so the clicked label is kept in
// members. LabelNote and LabelTarget must be cleared, because they are looked at before
// LabelControl.
void TVCardEditForm::sPrefixLabelClick(THoverLabel *label, QPoint globalPos)
{
    LabelTarget = nullptr;
    LabelNote = -1;
    LabelControl = label;
    LabelsPopupMenu->popup(globalPos);
}

// LabelControl may keep an older label here: every handler looks at LabelTarget first and does not
// get as far as LabelControl.
void TVCardEditForm::LabelColumnHeaderClick(TContactNumberList *list, QPoint globalPos)
{
    LabelTarget = list;
    LabelNote = -1;
    LabelsPopupMenu->popup(globalPos);
}

void TVCardEditForm::LabelsPopupMenuPopup()
{
    // A list without a focused row has no label to edit or reset; resetting
    // them all still makes sense.
    const bool hasLabel = LabelNote >= 0      ? LabelNote < NoteCount()
                          : LabelTarget ? LabelTarget->FocusedRow() >= 0
                                        : LabelControl != nullptr;
    // Only the two items that need one label are switched; "Reset All to default" is left as it
    // is.
    LabelEditItem->setEnabled(hasLabel);
    LabelDefaultItem->setEnabled(hasLabel);
}

void TVCardEditForm::LabelEditItemClick()
{
    // The order of the tests is the order of precedence: a note, then a number list, then a single
    // label. The click handlers set the members to match it.
    if (LabelNote >= 0)
        return NoteLabelEditClick();
    if (TContactNumberList *list = LabelTarget) {
        const int row = list->FocusedRow();
        if (row < 0)
            return;
        // The list's own editor takes it from here, with the list's rules
        // for a typed label.
        list->setFocus();
        list->setCurrentIndex(list->IndexOf(row, TContactNumberList::LabelColumn));
        list->EditFocused();
        return;
    }
    THoverLabel *label = LabelControl;
    if (!label)
        return;
    // Checked again after the input box, before any member is touched. The handler for exceptions
    // uses no member, so it can run even when the form is gone.
    const QPointer<TVCardEditForm> self(this);
    try {
        QString text = GetLabelCaption(label);
        if (!WideInputQuery(tr("Edit label"), tr("Enter new label: "), text, TContactNumberList::MaxLabelLength))
            return;
        // The box ran the event loop: the editor may have closed.
        if (!self)
            return;
        // A "&" would turn into a mnemonic of the caption and never reach
        // the field's label.
        text = CleanTypedLabel(text).remove(QLatin1Char('&'));
        // A label that is empty after the cleaning, such as one typed as a lone "&", leaves the
        // old caption in place.
        if (text.isEmpty())
            return;
        ChangeLabelCaption(label, text);
    } catch (...) {
        LogEditorFailure("LabelEditItemClick");
    }
}

void TVCardEditForm::LabelDefaultItemClick()
{
    if (LabelNote >= 0)
        return NoteLabelDefaultClick();
    if (TContactNumberList *list = LabelTarget) {
        const int row = list->FocusedRow();
        if (row < 0)
            return;
        TNumberData &data = list->Row(row);
        // Compared as the phone keeps labels: a phone's label in the
        // program's language reads like the default and still is not it.
        const TEditorNumberList *entry = NumberListOf(list);
        const QString standard = DefaultRowPhoneLabel(list, data.Location);
        // A row that already has the default ends here, so the reset does not mark an unchanged
        // contact as modified.
        if (!entry || LabelOfRow(data, RowLabelKind(*entry), data.Location) == standard)
            return;
        data.ChosenLabel = standard;
        data.Label = GetDefaultLabel(list, data.Location);
        list->RepaintRows();
        SetModified(true);
        return;
    }
    THoverLabel *label = LabelControl;
    const TEditorFieldControl *control = label ? FieldControlOf(fieldControls_, label) : nullptr;
    if (!control)
        return;
    // A new contact, or one without this field, has no stored label; an empty string stands in for
    // it in the comparison below.
    const TSymbianPhoneNumber *field = Entry ? Entry->Fields().FindKind(control->Kind, control->Location) : nullptr;
    const QString standard = EditorDefaultLabel(Phonebook, control->Kind, control->Location);
    if (LabelOfCaption(label, control->Kind, control->Location, field ? field->FieldLabel() : QString()) == standard)
        return;
    // The shown default becomes the caption and the phone's form is recorded beside it.
    // FieldLocation::Any is enough, as GetDefaultLabel takes a field label's location from
    // fieldControls_.
    ChangeLabelCaption(label, GetDefaultLabel(label, FieldLocation::Any), standard);
}

void TVCardEditForm::ChangeLabelCaption(THoverLabel *label, const QString &caption, const QString &chosen)
{
    // An empty `chosen` drops the recorded choice, which belonged to the caption being replaced.
    // Left in, it would still be handed to LabelOfCaption together with the new words.
    if (chosen.isEmpty())
        ChosenLabels.remove(label);
    else
        ChosenLabels.insert(label, chosen);
    label->setText(caption);
    // The new caption has no access key yet, and the old one's key is free again, so the keys are
    // shared out anew after setText.
    GiveAccessKeys();
    label->update();
    if (const TEditorFieldControl *control = FieldControlOf(fieldControls_, label))
        MarkFieldChanged(control->Field);
    SetModified(true);
}

void TVCardEditForm::LabelDefaultAllItemClick()
{
    const int answer =
        AskUser(QMessageBox::Question, tr("Do you want to reset ALL field labels to their default value?"),
                int(QMessageBox::Yes | QMessageBox::No) | SafeDefaultButton);
    // Any answer but Yes, closing the box included, changes nothing.
    if (answer != QMessageBox::Yes)
        return;
    ResetAllLabels();
    // ResetAllLabels sets only the captions, so the fields are marked here, those whose label was
    // the default already among them.
    for (const TEditorFieldControl &control : std::as_const(fieldControls_))
        MarkFieldChanged(control.Field);
    SetModified(true);
    update();
}
