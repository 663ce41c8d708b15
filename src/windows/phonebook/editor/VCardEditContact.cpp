// The contact editor's filling and applying: the contact spread over the
// controls and the changed controls written back, and the model's limits.

#include "windows/phonebook/editor/VCardEdit.h"

#include "link/core/Guarded.h"
#include "ui_VCardEdit.h"

#include "contacts/model/CallerGroups.h"
#include "contacts/ContactsService.h"
#include "contacts/model/Phonebook.h"
#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/PhoneNumber.h"
#include "link/core/Colors.h"
#include "link/core/DateTimeValue.h"
#include "link/core/StrF.h"
#include "link/core/TraceLog.h"
#include "link/media/Bitmap.h"
#include "link/media/BitmapImage.h"
#include "link/phone/Phone.h"
#include "options/OptionsModel.h"
#include "shell/controls/ExImage.h"
#include "shell/controls/HoverLabel.h"
#include "shell/controls/OptionalDateEdit.h"
#include "windows/phonebook/editor/ContactMediaFiles.h"
#include "windows/phonebook/editor/EditorFieldLabels.h"
#include "windows/phonebook/editor/VCardEditFields.h"
#include "windows/phonebook/Phonebook.h"
#include "windows/phonebook/grid/PhonebookGrid.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"
#include "windows/phonebook/grid/PhonebookRows.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr int Any = FieldLocation::Any;
// The grid column a new contact's row is focused in: the first one after
// the marks and the picture.
constexpr int NewRowColumn = 2;
// QLineEdit's own maximum: no limit of the model's.
constexpr int UnlimitedLength = 32767;

bool IsModified(const QWidget *control)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(control))
        return edit->isModified();
    if (const auto *memo = qobject_cast<const QPlainTextEdit *>(control))
        return memo->document()->isModified();
    if (const auto *date = qobject_cast<const TOptionalDateEdit *>(control))
        return date->IsModified();
    return false;
}

void ClearModified(QWidget *control)
{
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->setModified(false);
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
        memo->document()->setModified(false);
    else if (auto *date = qobject_cast<TOptionalDateEdit *>(control))
        date->SetModified(false);
}

void ClearControl(QWidget *control)
{
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->clear();
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
        memo->clear();
    else if (auto *date = qobject_cast<TOptionalDateEdit *>(control))
        date->Clear();
    ClearModified(control);
}

QString ControlText(const QWidget *control)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(control))
        return edit->text();
    if (const auto *memo = qobject_cast<const QPlainTextEdit *>(control))
        return memo->toPlainText();
    return QString();
}

void SetControlText(QWidget *control, const QString &text)
{
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->setText(text);
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
        memo->setPlainText(text);
}

// The phone keeps a street in one line. Lines typed one below the other
// are words of that line, so they are joined with a blank: "Main St" and
// "Apt 5" must not run together into "Main StApt 5".
QString StreetLine(const QString &memoText)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines;
    for (const QString &line : memoText.split(lineBreak)) {
        const QString trimmed = TrimControlsW(line);
        if (!trimmed.isEmpty())
            lines << trimmed;
    }
    return lines.join(QLatin1Char(' '));
}

// A field label shown on its label control, as the defaults are shown. The
// caption now stands for the field's own label, not a default the editor
// chose before.
void ShowFieldLabel(QHash<const THoverLabel *, QString> &chosen, THoverLabel *label, const TSymbianPhoneNumber *field)
{
    if (label && field && !field->FieldLabel().isEmpty()) {
        chosen.remove(label);
        label->setText(ShownFieldLabel(field->GetKind(), field->FieldLabel()));
    }
}

// The field takes the label its caption stands for, so that an unchanged
// caption changes nothing, also where it shows the label translated.
void FollowCaption(const TVCardEditForm &form, TSymbianPhoneNumber *field, const THoverLabel *label)
{
    if (!field)
        return;
    const QString caption = form.LabelOfCaption(label, field->GetKind(), field->GetLocation(), field->FieldLabel());
    if (field->FieldLabel() != CleanFieldLabel(caption).left(TContactNumberList::MaxLabelLength))
        field->SetFieldLabel(caption);
}

void SelectComboItem(QComboBox *combo, int index)
{
    if (index < combo->count())
        combo->setCurrentIndex(index);
}

// The look of a label the user can click (the name in the summary, the
// picture path while the phone is connected), or of a plain one.
void SetLinkLook(QLabel *label, bool link, const QString &hint)
{
    QFont font = label->font();
    font.setUnderline(link);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText,
                     link ? QColor(Qt::blue) : QApplication::palette(label).color(QPalette::WindowText));
    label->setPalette(palette);
    if (link)
        label->setCursor(Qt::PointingHandCursor);
    else
        label->unsetCursor();
    label->setToolTip(link ? hint : QString());
}

QColor NotStoredColor()
{
    // System colours are the palette's business; the option holds a plain
    // one unless a user picked a system colour by hand.
    const TColor color = NotStoredInPhoneColor;
    if (color & clSystemColor)
        return QColor(128, 128, 128);
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// The text of a control the model cannot store is drawn in the option's
// colour; it stays editable and is still written, the phone simply drops
// it.
void PaintSupport(QWidget *control, bool supported)
{
    if (!control)
        return;
    const QPalette system = QApplication::palette(control);
    QPalette palette = control->palette();
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(group, role, supported ? system.color(group, role) : NotStoredColor());
    }
    control->setPalette(palette);
}

// The kinds of the details page, which the phone keeps in any location.
bool IsDetailKind(TFieldKind kind)
{
    return kind == FieldKind::Spouse || kind == FieldKind::Children || kind == FieldKind::Anniversary
           || kind == FieldKind::Assistant || kind == FieldKind::Department;
}

// The kinds whose controls the model's limit cuts; the details have none
// of their own.
bool HasLengthLimit(TFieldKind kind)
{
    return !IsDetailKind(kind);
}

// A memo has no length limit of its own: what goes beyond the model's
// limit is cut as it is typed or pasted. A line break counts as the blank
// that joins the lines in the stored street. 0 lifts the limit.
void LimitMemoLength(QPlainTextEdit *memo, int limit)
{
    static const char *const LimitProperty = "modelMaxLength";
    const bool connected = memo->property(LimitProperty).isValid();
    memo->setProperty(LimitProperty, limit);
    if (connected)
        return;
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo] {
        const int max = memo->property(LimitProperty).toInt();
        if (max <= 0 || memo->document()->characterCount() - 1 <= max)
            return;
        QTextCursor cut(memo->document());
        cut.setPosition(max);
        cut.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cut.removeSelectedText();
        memo->moveCursor(QTextCursor::End);
    });
}

// ---- the field kinds' ways ----

// A control shows the kind: its own, or any address part for the address.
bool Shows(const TEditorFieldKind &kind, const TEditorFieldControl &control)
{
    return kind.Value == TEditorValue::AddressParts ? IsAddressPartKind(control.Kind) : control.Kind == kind.Kind;
}

// The kind a number list holds on the model: the video-call list holds web
// calls where the model has them.
TFieldKind ListedKind(TFieldKind kind, int modelNumber)
{
    if (kind == FieldKind::VideoCall && TSymbianPhoneNumber::IsFieldSupported(FieldKind::WebCall, Any, modelNumber))
        return FieldKind::WebCall;
    return kind;
}

// The contact's value into the kind's control: the text property of a Text
// kind, else the value of `field`, the field shown (null: the control stays
// empty, a list of files on its first item).
void ShowValue(const TEditorFieldKind &kind, QWidget *control, const TSymbianPhonebookEntry &entry,
               const TSymbianPhoneNumber *field)
{
    const bool property = kind.Value == TEditorValue::Text;
    const QString text = property ? (entry.*kind.GetText)() : field ? field->ValueText() : QString();
    if (auto *combo = qobject_cast<QComboBox *>(control)) {
        SelectComboItem(combo, std::max(TVCardEditForm::FindComboItem(combo, text), 0));
    } else if (auto *date = qobject_cast<TOptionalDateEdit *>(control)) {
        if (field)
            date->SetDate(DatePart(field->ValueDateTime()));
    } else if (property || field) {
        SetControlText(control, text);
    }
}

// What the user's emptying of the kind's control takes from the contact,
// `shown` being the field the control showed.
void ClearField(TSymbianPhoneNumberList &fields, const TEditorFieldKind &kind, TSymbianPhoneNumber *shown)
{
    if (kind.Cleared == TEditorCleared::EveryField)
        fields.DeleteKind(kind.Kind, Any);
    else if (shown)
        fields.DeleteField(fields.IndexOf(shown));
}

// A changed control of a Text, Date or OneValue kind written back; the field
// then takes the label its caption stands for.
void ApplyValue(const TVCardEditForm &form, const TEditorFieldKind &kind, const TEditorFieldControl &control,
                TSymbianPhonebookEntry &entry)
{
    TSymbianPhoneNumberList &fields = entry.Fields();
    const int location = kind.ByLocation ? control.Location : Any;
    TSymbianPhoneNumber *shown = fields.FindKind(kind.Kind, location);
    if (const auto *date = qobject_cast<const TOptionalDateEdit *>(control.Field)) {
        if (date->IsEmpty())
            ClearField(fields, kind, shown);
        else if (!shown || DatePart(shown->ValueDateTime()) != date->Date())
            (entry.*kind.SetDate)(DateToDays(date->Date()));
    } else if (kind.Value == TEditorValue::Text) {
        const QString text = TrimControlsW(ControlText(control.Field));
        if (text != (entry.*kind.GetText)()) {
            if (text.isEmpty())
                ClearField(fields, kind, shown);
            else
                (entry.*kind.SetText)(text);
        }
    } else {
        const QString text = TrimControlsW(ControlText(control.Field));
        if (text.isEmpty()) {
            ClearField(fields, kind, shown);
            return;
        }
        if (!shown) {
            fields.AddNewField(0, form.LabelOfCaption(control.Label, kind.Kind, location, QString()), text,
                               TSymbianPhoneNumber::TextValue, kind.Kind, location, false,
                               TSymbianPhoneNumberList::Append);
            return;
        }
        if (shown->ValueText() != text)
            shown->SetValueText(text);
    }
    FollowCaption(form, fields.FindKind(kind.Kind, location), control.Label);
}

// The parts of an address belong together: a location with a changed part
// has its address written anew as a whole, each part with the label it had.
void ApplyAddresses(const TVCardEditForm &form, TSymbianPhoneNumberList &fields)
{
    for (const int location : {FieldLocation::General, FieldLocation::Home, FieldLocation::Business}) {
        QList<const TEditorFieldControl *> parts;
        bool changed = false;
        for (const TEditorFieldControl &control : form.FieldControls()) {
            if (IsAddressPartKind(control.Kind) && control.Location == location) {
                parts << &control;
                changed = changed || IsModified(control.Field);
            }
        }
        if (!changed)
            continue;
        QList<QString> labels;
        for (const TEditorFieldControl *part : std::as_const(parts)) {
            const TSymbianPhoneNumber *held = fields.FindKind(part->Kind, location);
            labels << form.LabelOfCaption(part->Label, part->Kind, location, held ? held->FieldLabel() : QString());
        }
        fields.DeleteAddress(location);
        for (qsizetype i = 0; i < parts.size(); ++i) {
            const TEditorFieldControl *part = parts.at(i);
            const QString text = part->Kind == FieldKind::Street ? StreetLine(ControlText(part->Field))
                                                                 : TrimControlsW(ControlText(part->Field));
            if (!text.isEmpty())
                fields.AddNewField(0, labels.at(i), text, TSymbianPhoneNumber::TextValue, part->Kind, location, false,
                                   TSymbianPhoneNumberList::Append);
        }
    }
}

// The tone and the picture file the user picked in their lists; the first
// item ("none") takes them away.
void ApplyRingtone(const TEditorFieldKind &kind, const QComboBox *combo, TSymbianPhonebookEntry &entry)
{
    const int index = combo->currentIndex();
    if (index < 1) {
        ClearField(entry.Fields(), kind, nullptr);
        return;
    }
    const QString path = combo->itemData(index, TVCardEditForm::ComboPathRole).toString();
    if (path == entry.GetRingtone())
        return;
    if (path == TVCardEditForm::tr("<No personal ringing tone>"))
        ClearField(entry.Fields(), kind, nullptr);
    else
        entry.SetRingtone(path);
}

void ApplyPictureFile(const TEditorFieldKind &kind, const QComboBox *combo, TSymbianPhoneNumberList &fields)
{
    const int index = combo->currentIndex();
    TSymbianPhoneNumber *field = fields.FindKind(kind.Kind, Any);
    if (index < 1) {
        ClearField(fields, kind, field);
        return;
    }
    const QString path = combo->itemData(index, TVCardEditForm::ComboPathRole).toString();
    if (!field)
        fields.AddNewField(0, QString(), path, TSymbianPhoneNumber::TextValue, kind.Kind, FieldLocation::General,
                           false, TSymbianPhoneNumberList::Append);
    else if (field->ValueText() == path)
        return;
    else if (path == TVCardEditForm::tr("<No contact picture>"))
        ClearField(fields, kind, field);
    else
        field->SetValueText(path);
}

// The photo shown, or none.
void ApplyPhoto(const QImage &photo, TSymbianPhonebookEntry &entry)
{
    if (!photo.isNull()) {
        const TBitmap bitmap = ImageToBitmap(photo);
        entry.SetPicture(&bitmap);
    } else if (entry.GetPicture()) {
        entry.SetPicture(nullptr);
    }
}

} // namespace

// ---- the user's picks in the ringing-tone and picture lists ----

void TVCardEditForm::RingtoneComboPicked(int index)
{
    Q_UNUSED(index);
    RingtonePicked = true;
    RingtoneComboClick();
}

void TVCardEditForm::BigPictureComboPicked(int index)
{
    Q_UNUSED(index);
    PicturePicked = true;
    BigPictureComboClick();
}

// ---- filling ----

void TVCardEditForm::SetContact(TSymbianPhonebookEntry *entry)
{
    auto &u = *ui_;
    CallLogger.Log("VCardEditForm.SetContact - Start");
    if (ModelNumber == 0)
        ApplyModelLimits();
    // The window runs SetContact before the user can pick anything; unique
    // connections keep it to one however often it runs.
    connect(u.RingtoneCombo, &QComboBox::activated, this, &TVCardEditForm::RingtoneComboPicked,
            Qt::UniqueConnection);
    connect(u.BigPictureCombo, &QComboBox::activated, this, &TVCardEditForm::BigPictureComboPicked,
            Qt::UniqueConnection);

    Entry = entry;
    DeletedFields.clear();
    ClearControls();

    const bool filesOnPhone = ContactMediaFilesOf(Phone) != nullptr;
    const auto enableCombos = [&] {
        u.RingtoneCombo->setEnabled(filesOnPhone && u.RingtoneCombo->count() > 1);
        u.BigPictureCombo->setEnabled(filesOnPhone && u.BigPictureCombo->count() > 1);
        UpdateMediaButtons();
    };
    const bool combinedOption = OptionsModel().Phonebook.ShowCombinedAddresses;
    const int addressesTab = u.ContactPageControl->indexOf(u.SheetCombinedAddresses);

    if (!entry) {
        CallLogger.Log("VCardEditForm.SetContact - nil");
        setWindowTitle(tr("New contact"));
        SetModified(false);
        u.PrevButton->setEnabled(false);
        u.NextButton->setEnabled(false);
        SetLinkLook(u.NameLabel, false, QString());
        enableCombos();
        u.ContactPageControl->setTabVisible(addressesTab, combinedOption);
        return;
    }

    SetLinkLook(u.NameLabel, true, tr("Click to change Full name format"));
    u.ContactPageControl->setTabVisible(
        addressesTab, combinedOption || CountFieldsOfKind(entry, FieldKind::OneLineAddress) > 0);
    Filling = true;
    setWindowTitle(ShownName(*entry));
    for (const TEditorFieldKind &kind : EditorFieldKinds())
        ShowFieldKind(kind, *entry);
    // What was put in is the contact's, not the user's.
    for (const TEditorFieldControl &control : std::as_const(fieldControls_))
        ClearModified(control.Field);
    Filling = false;

    enableCombos();
    UpdateSummary();
    SetModified(false);
    try {
        UpdatePrevNext();
    } catch (...) {
        TraceCaughtException("VCardEditForm.SetContact - UpdatePrevNext");
    }
    GiveAccessKeys();
    CallLogger.Log("VCardEditForm.SetContact - Finish");
}

void TVCardEditForm::ClearControls()
{
    auto &u = *ui_;
    for (const TEditorNumberList &list : std::as_const(numberLists_))
        list.List->ResetEditState();
    Filling = true;
    try {
        PhonePicture.reset();
    } catch (...) {
        TraceCaughtException("VCardEditForm.SetContact - PhonePicture");
    }
    if (Phone) {
        const bool connected = Phone->IsConnected();
        SetLinkLook(u.PicturePathLabel, connected, tr("Show the picture from the phone"));
        SetPicturePathMenu(connected);
        CallLogger.Log(connected ? "VCardEditForm.SetContact - Connected" : "VCardEditForm.SetContact - Disconnected");
    }
    ResetAllLabels();

    setWindowTitle(QString());
    SetContactImage(nullptr);
    ClearSummary();
    NotesModel->Clear();
    SelectComboItem(u.RingtoneCombo, 0);
    SelectComboItem(u.BigPictureCombo, 0);
    u.PlayMelodyButton->setEnabled(false);
    u.ShowBigPictureButton->setEnabled(false);
    RingtonePicked = false;
    PicturePicked = false;
    for (const TEditorFieldControl &control : std::as_const(fieldControls_))
        ClearControl(control.Field);
    for (const TEditorNumberList &list : std::as_const(numberLists_))
        list.List->ClearRows();
    Filling = false;
}

void TVCardEditForm::ShowFieldKind(const TEditorFieldKind &kind, const TSymbianPhonebookEntry &entry)
{
    auto &u = *ui_;
    const TSymbianPhoneNumberList &fields = entry.Fields();
    switch (kind.Value) {
    case TEditorValue::Numbers: {
        const TFieldKind listed = ListedKind(kind.Kind, ModelNumber);
        FillNumberList(listed, fields.ListKind(listed, Any));
        return;
    }
    case TEditorValue::Notes:
        LoadNotes();
        return;
    case TEditorValue::Photo:
        if (const TBitmap *picture = entry.GetPicture())
            SetContactImage(picture);
        return;
    case TEditorValue::PictureFile: {
        const TSymbianPhoneNumber *file = fields.FindKind(kind.Kind, Any);
        const QString path = file ? file->ValueText() : QString();
        u.PicturePathLabel->setText(path);
        SelectComboItem(u.BigPictureCombo, std::max(FindComboItem(u.BigPictureCombo, path), 0));
        return;
    }
    default:
        break;
    }
    for (const TEditorFieldControl &control : std::as_const(fieldControls_)) {
        if (!Shows(kind, control))
            continue;
        const TSymbianPhoneNumber *field = fields.FindKind(control.Kind, kind.ByLocation ? control.Location : Any);
        ShowFieldLabel(ChosenLabels, control.Label, field);
        ShowValue(kind, control.Field, entry, field);
    }
}

// ---- applying ----

bool TVCardEditForm::ApplyChanges()
{
    if (!Modified)
        return true;
    if (!Phonebook)
        return false;
    TPhonebookGrid *grid = OwnerGrid();
    TPhonebookGridModel *model = grid ? grid->GridModel() : nullptr;
    // The owner's grid follows the contact in the row focused, or in the
    // new contact's row.
    bool rowFollows = false;
    if (Entry) {
        rowFollows = model && grid->currentIndex().isValid();
        TSymbianPhoneNumberList &fields = Entry->Fields();
        for (TSymbianPhoneNumber *field : std::as_const(DeletedFields))
            fields.DeleteField(fields.IndexOf(field));
        DeletedFields.clear();
    } else {
        rowFollows = AddNewEntry(grid, model);
    }
    for (const TEditorFieldKind &kind : EditorFieldKinds())
        ApplyFieldKind(kind, *Entry);

    try {
        SetContact(Entry);
    } catch (...) {
        TraceCaughtException("VCardEditForm.ApplyChanges - SetContact");
    }
    for (const TEditorFieldControl &control : std::as_const(fieldControls_))
        ClearModified(control.Field);
    if (rowFollows)
        ShowAppliedRow(grid, model);
    SetModified(false);
    return true;
}

void TVCardEditForm::ApplyFieldKind(const TEditorFieldKind &kind, TSymbianPhonebookEntry &entry)
{
    auto &u = *ui_;
    switch (kind.Value) {
    case TEditorValue::Text:
    case TEditorValue::Date:
    case TEditorValue::OneValue:
        for (const TEditorFieldControl &control : std::as_const(fieldControls_)) {
            if (Shows(kind, control) && IsModified(control.Field))
                ApplyValue(*this, kind, control, entry);
        }
        return;
    case TEditorValue::AddressParts:
        ApplyAddresses(*this, entry.Fields());
        return;
    case TEditorValue::Ringtone:
        if (RingtonePicked)
            ApplyRingtone(kind, u.RingtoneCombo, entry);
        FollowCaption(*this, entry.Fields().FindKind(kind.Kind, Any), u.sPersRingtoneLabel);
        return;
    case TEditorValue::PictureFile:
        if (PicturePicked)
            ApplyPictureFile(kind, u.BigPictureCombo, entry.Fields());
        return;
    case TEditorValue::Numbers: {
        const TFieldKind listed = ListedKind(kind.Kind, ModelNumber);
        if (!kind.ByLocation) {
            CollectNumberList(&entry, listed, Any);
            return;
        }
        for (const int location : {FieldLocation::General, FieldLocation::Home, FieldLocation::Business})
            CollectNumberList(&entry, listed, location);
        return;
    }
    case TEditorValue::Notes:
        ApplyNotes(entry);
        return;
    case TEditorValue::Photo:
        if (PictureChanged)
            ApplyPhoto(u.PersPhotoImage->Picture(), entry);
        return;
    }
}

bool TVCardEditForm::AddNewEntry(TPhonebookGrid *grid, TPhonebookGridModel *model)
{
    const TPhonebookForm *owner = PhonebookOwner();
    auto made = std::make_unique<TSymbianPhonebookEntry>();
    made->SetStorage(0);
    if (owner && owner->GroupFilter)
        made->Groups.Add(owner->GroupFilter->ID());
    Entry = Phonebook->Contacts().AddEntry(std::move(made), false);
    Entry->SetID(0);
    if (!model)
        return false;
    try {
        grid->setFocus();
        grid->selectionModel()->clearSelection();
        TPhonebookRow *row = model->AddEntryRow(Entry);
        model->UpdateRowHeight(row);
        grid->FocusRowCentred(model->VisibleRowOf(row), NewRowColumn);
        return true;
    } catch (...) {
        TraceCaughtException("VCardEditForm.ApplyChanges - FocusRow");
    }
    return false;
}

void TVCardEditForm::ShowAppliedRow(TPhonebookGrid *grid, TPhonebookGridModel *model)
{
    try {
        model->EntryChanged(Entry);
        if (TPhonebookRow *row = model->RowOfEntry(Entry))
            model->UpdateRowHeight(row);
        grid->viewport()->update();
        model->Resort();
        const int row = model->VisibleRowOfEntry(Entry);
        if (row >= 0)
            grid->scrollTo(model->index(row, std::max(grid->currentIndex().column(), 0)),
                           QAbstractItemView::PositionAtCenter);
        // The caption names the contact now focused, at its new length.
        grid->FocusChanged();
        PhonebookOwner()->RefreshBirthdays();
    } catch (...) {
        TraceCaughtException("VCardEditForm.ApplyChanges - RefreshBirthdays");
    }
}

// ---- the phone model ----

void TVCardEditForm::ApplyModelLimits()
{
    if (!Phone)
        return;
    auto &u = *ui_;
    ModelNumber = Phone->GetModelNumber();
    const auto supported = [this](int kind, int location) {
        return TSymbianPhoneNumber::IsFieldSupported(kind, location, ModelNumber);
    };

    for (const TEditorFieldControl &control : std::as_const(fieldControls_)) {
        if (HasLengthLimit(control.Kind)) {
            const int limit = TSymbianPhoneNumber::MaxLengthOf(control.Kind, ModelNumber);
            if (auto *edit = qobject_cast<QLineEdit *>(control.Field)) {
                // Setting the length sets the text again, which clears its
                // changed mark: a value a caller put in before the window
                // showed would not be applied.
                const bool modified = edit->isModified();
                edit->setMaxLength(limit > 0 ? limit : UnlimitedLength);
                edit->setModified(modified);
            }
            else if (auto *memo = qobject_cast<QPlainTextEdit *>(control.Field))
                LimitMemoLength(memo, limit);
        }
        const bool stored = supported(control.Kind, IsDetailKind(control.Kind) ? Any : control.Location);
        PaintSupport(control.Field, stored);
        PaintSupport(control.Label, stored);
    }
    const bool pictureFiles = supported(FieldKind::PictureFile, FieldLocation::General);
    PaintSupport(u.BigPictureCombo, pictureFiles);
    PaintSupport(u.BigPictureLabel, pictureFiles);

    // The video-call list holds web calls where the model has them.
    const bool webCalls = supported(FieldKind::WebCall, Any);
    if (TEditorNumberList *video = NumberListFor(FieldKind::VideoCall, Any)) {
        video->Kind = webCalls ? FieldKind::WebCall : FieldKind::VideoCall;
        video->List->SetKind(video->Kind);
    }
    for (const TEditorNumberList &list : std::as_const(numberLists_)) {
        const bool isVideo = list.Kind == FieldKind::VideoCall || list.Kind == FieldKind::WebCall;
        const bool stored = isVideo ? supported(FieldKind::VideoCall, Any) || webCalls
                                    : supported(list.Kind, list.Location);
        PaintSupport(list.List, stored);
        PaintSupport(list.List->header(), stored);
        PaintSupport(list.Caption, stored);
    }
    const bool notes = supported(FieldKind::Note, Any);
    PaintSupport(u.NotesListBox, notes);
    PaintSupport(u.NotesLabel, notes);
}
