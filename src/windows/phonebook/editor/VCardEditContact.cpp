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

using TGetText = QString (TSymbianPhonebookEntry::*)() const;
using TSetText = void (TSymbianPhonebookEntry::*)(const QString &);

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
void FollowCaption(TSymbianPhoneNumber *field, const QString &label)
{
    if (field && field->FieldLabel() != CleanFieldLabel(label).left(TContactNumberList::MaxLabelLength))
        field->SetFieldLabel(label);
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
    for (const TEditorNumberList &list : std::as_const(numberLists_))
        list.List->ResetEditState();
    Filling = true;
    try {
        PhonePicture.reset();
    } catch (...) {
        TraceCaughtException("VCardEditForm.SetContact - PhonePicture");
    }
    CallLogger.Log("VCardEditForm.SetContact - 0");
    if (Phone) {
        const bool connected = Phone->IsConnected();
        SetLinkLook(u.PicturePathLabel, connected, tr("Show the picture from the phone"));
        SetPicturePathMenu(connected);
        CallLogger.Log(connected ? "VCardEditForm.SetContact - Connected" : "VCardEditForm.SetContact - Disconnected");
    }
    ResetAllLabels();
    CallLogger.Log("VCardEditForm.SetContact - 1");

    setWindowTitle(QString());
    SetContactImage(nullptr);
    ClearSummary();
    u.BirthdayEdit->Clear();
    u.BirthdayEdit->SetModified(false);
    LoadNotes();
    SelectComboItem(u.RingtoneCombo, 0);
    SelectComboItem(u.BigPictureCombo, 0);
    u.PlayMelodyButton->setEnabled(false);
    u.ShowBigPictureButton->setEnabled(false);
    RingtonePicked = false;
    PicturePicked = false;
    u.PicturePathLabel->clear();
    for (const TEditorFieldControl &control : std::as_const(fieldControls_))
        ClearControl(control.Field);
    for (const TEditorNumberList &list : std::as_const(numberLists_))
        list.List->ClearRows();
    Filling = false;
    CallLogger.Log("VCardEditForm.SetContact - 2");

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
    const bool showAddresses = combinedOption || CountFieldsOfKind(entry, FieldKind::OneLineAddress) > 0;
    u.ContactPageControl->setTabVisible(addressesTab, showAddresses);
    CallLogger.Log("VCardEditForm.SetContact - 3");
    Filling = true;
    const TSymbianPhoneNumberList &fields = entry->Fields();

    setWindowTitle(ShownName(*entry));
    if (const TBitmap *picture = entry->GetPicture())
        SetContactImage(picture);

    u.JobTitleEdit->setText(entry->GetJobTitles());
    ShowFieldLabel(ChosenLabels, u.PersJobTitleLabel, fields.FindKind(FieldKind::JobTitle, Any));

    if (const TSymbianPhoneNumber *birthday = fields.FindKind(FieldKind::Birthday, Any)) {
        ShowFieldLabel(ChosenLabels, u.sPersBirthdayLabel, birthday);
        u.BirthdayEdit->SetDate(DatePart(birthday->ValueDateTime()));
    }
    u.BirthdayEdit->SetModified(false);
    CallLogger.Log("VCardEditForm.SetContact - 4");

    const TFieldKind videoKind = TSymbianPhoneNumber::IsFieldSupported(FieldKind::WebCall, Any, ModelNumber)
                                     ? FieldKind::WebCall
                                     : FieldKind::VideoCall;
    const struct
    {
        TFieldKind Kind;
        const char *Trace;
    } lists[] = {
        {FieldKind::Telephone, "VCardEditForm.SetContact - 5"},
        {FieldKind::Mobile, "VCardEditForm.SetContact - 6"},
        {FieldKind::Fax, "VCardEditForm.SetContact - 7"},
        {FieldKind::Pager, "VCardEditForm.SetContact - 8"},
        {FieldKind::CarTelephone, "VCardEditForm.SetContact - CarPhones"},
        {FieldKind::AssistantTelephone, "VCardEditForm.SetContact - Assistant Phones"},
        {FieldKind::Email, "VCardEditForm.SetContact - 9"},
        {FieldKind::WebAddress, "VCardEditForm.SetContact - 10"},
        {videoKind, "VCardEditForm.SetContact - 11"},
        {FieldKind::InternetTelephone, nullptr},
        {FieldKind::ShareView, nullptr},
        {FieldKind::Sip, nullptr},
        {FieldKind::PushToTalk, "VCardEditForm.SetContact - 11.1"},
    };
    // The summary's captions come with the summary page.
    for (const auto &list : lists) {
        FillNumberList(list.Kind, fields.ListKind(list.Kind, Any));
        if (list.Trace)
            CallLogger.Log(list.Trace);
    }

    // Each memo shows the field applying it writes: the first at its
    // location.
    for (const TEditorFieldControl &control : std::as_const(fieldControls_)) {
        if (control.Kind != FieldKind::OneLineAddress)
            continue;
        if (const TSymbianPhoneNumber *address = fields.FindKind(FieldKind::OneLineAddress, control.Location)) {
            SetControlText(control.Field, address->ValueText());
            ShowFieldLabel(ChosenLabels, control.Label, address);
        }
    }

    CallLogger.Log("VCardEditForm.SetContact - 12");

    const TSymbianPhoneNumber *pictureFile = fields.FindKind(FieldKind::PictureFile, Any);
    u.PicturePathLabel->setText(pictureFile ? pictureFile->ValueText() : QString());
    SelectComboItem(u.BigPictureCombo,
                    std::max(FindComboItem(u.BigPictureCombo, pictureFile ? pictureFile->ValueText() : QString()), 0));
    UpdateMediaButtons();
    CallLogger.Log("VCardEditForm.SetContact - 13");

    const struct
    {
        QLineEdit *Edit;
        THoverLabel *Label;
        TFieldKind Kind;
    } texts[] = {
        {u.PrefixEdit, u.sPrefixLabel, FieldKind::NamePrefix},
        {u.FirstNameEdit, u.sFirstNameLabel, FieldKind::FirstName},
        {u.MiddleNameEdit, u.sMiddleNameLabel, FieldKind::MiddleName},
        {u.NicknameEdit, u.sNickNameLabel, FieldKind::Nickname},
        {u.LastNameEdit, u.sLastNameLabel, FieldKind::LastName},
        {u.SuffixEdit, u.sSuffixLabel, FieldKind::NameSuffix},
        {u.CompanyEdit, u.PersCompanyLabel, FieldKind::Company},
        {u.DTMFEdit, u.DTMFLabel, FieldKind::Dtmf},
        {u.SpouseEdit, u.SpouseLabel, FieldKind::Spouse},
        {u.ChildrenEdit, u.ChildrenLabel, FieldKind::Children},
        {u.AssistantNameEdit, u.AssistantNameLabel, FieldKind::Assistant},
        {u.DepartmentEdit, u.DepartmentLabel, FieldKind::Department},
    };
    for (const auto &text : texts) {
        if (const TSymbianPhoneNumber *field = fields.FindKind(text.Kind, Any)) {
            ShowFieldLabel(ChosenLabels, text.Label, field);
            text.Edit->setText(field->ValueText());
        }
    }
    if (const TSymbianPhoneNumber *anniversary = fields.FindKind(FieldKind::Anniversary, Any)) {
        ShowFieldLabel(ChosenLabels, u.AnniversaryLabel, anniversary);
        u.AnniversaryEdit->SetDate(DatePart(anniversary->ValueDateTime()));
    }

    const TSymbianPhoneNumber *ringtone = fields.FindKind(FieldKind::RingingTone, Any);
    ShowFieldLabel(ChosenLabels, u.sPersRingtoneLabel, ringtone);
    SelectComboItem(u.RingtoneCombo,
                    std::max(FindComboItem(u.RingtoneCombo, ringtone ? ringtone->ValueText() : QString()), 0));
    UpdateMediaButtons();
    CallLogger.Log("VCardEditForm.SetContact - 14");

    for (const int location : {FieldLocation::General, FieldLocation::Home, FieldLocation::Business}) {
        for (const TEditorFieldControl &control : std::as_const(fieldControls_)) {
            if (!IsAddressPartKind(control.Kind) || control.Location != location)
                continue;
            if (const TSymbianPhoneNumber *field = fields.FindKind(control.Kind, location)) {
                ShowFieldLabel(ChosenLabels, control.Label, field);
                SetControlText(control.Field, field->ValueText());
            }
        }
        if (location == FieldLocation::General)
            CallLogger.Log("VCardEditForm.SetContact - 15");
        else if (location == FieldLocation::Home)
            CallLogger.Log("VCardEditForm.SetContact - 16");
    }
    if (const TSymbianPhoneNumber *userId = fields.FindKind(FieldKind::UserId, Any)) {
        ShowFieldLabel(ChosenLabels, u.UserIDLabel, userId);
        u.UserIDEdit->setText(userId->ValueText());
    }
    // What was put in is the contact's, not the user's.
    for (const TEditorFieldControl &control : std::as_const(fieldControls_))
        ClearModified(control.Field);
    Filling = false;

    CallLogger.Log("VCardEditForm.SetContact - 17");
    enableCombos();
    CallLogger.Log("VCardEditForm.SetContact - 18");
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

// ---- applying ----

bool TVCardEditForm::ApplyChanges()
{
    if (!Modified)
        return true;
    if (!Phonebook)
        return false;
    auto &u = *ui_;
    TPhonebookForm *owner = PhonebookOwner();
    TPhonebookGrid *grid = OwnerGrid();
    TPhonebookGridModel *model = grid ? grid->GridModel() : nullptr;
    bool rowRemembered = false;

    if (Entry) {
        rowRemembered = model && grid->currentIndex().isValid();
        TSymbianPhoneNumberList &fields = Entry->Fields();
        for (TSymbianPhoneNumber *field : std::as_const(DeletedFields)) {
            const int position = fields.IndexOf(field);
            if (position >= 0)
                fields.DeleteField(position);
        }
        DeletedFields.clear();
    } else {
        auto made = std::make_unique<TSymbianPhonebookEntry>();
        made->SetStorage(0);
        if (owner && owner->GroupFilter)
            made->Groups.Add(owner->GroupFilter->ID());
        Entry = Phonebook->Contacts().AddEntry(std::move(made), false);
        Entry->SetID(0);
        if (model) {
            try {
                grid->setFocus();
                grid->selectionModel()->clearSelection();
                TPhonebookRow *row = model->AddEntryRow(Entry);
                model->UpdateRowHeight(row);
                grid->FocusRowCentred(model->VisibleRowOf(row), NewRowColumn);
                rowRemembered = true;
            } catch (...) {
                TraceCaughtException("VCardEditForm.ApplyChanges - FocusRow");
            }
        }
    }
    TSymbianPhonebookEntry &entry = *Entry;
    TSymbianPhoneNumberList &fields = entry.Fields();

    const auto followCaption = [this](TSymbianPhoneNumber *field, const THoverLabel *label) {
        if (field)
            FollowCaption(field, LabelOfCaption(label, field->GetKind(), field->GetLocation(), field->FieldLabel()));
    };
    const auto applyText = [&](QLineEdit *edit, THoverLabel *label, TFieldKind kind, TGetText get, TSetText set) {
        if (!edit->isModified())
            return;
        const QString text = TrimControlsW(edit->text());
        if (text != (entry.*get)()) {
            if (text.isEmpty())
                fields.DeleteKind(kind, Any);
            else
                (entry.*set)(text);
        }
        followCaption(fields.FindKind(kind, Any), label);
    };
    const auto applyDate = [&](TOptionalDateEdit *edit, THoverLabel *label, TFieldKind kind, bool anniversary) {
        if (!edit->IsModified())
            return;
        const TDateTime held = anniversary ? entry.GetAnniversary() : entry.GetBirthday();
        const bool hasField = fields.FindKind(kind, Any) != nullptr;
        if (edit->IsEmpty()) {
            if (hasField)
                fields.DeleteKind(kind, Any);
        } else if (!hasField || DatePart(held) != edit->Date()) {
            if (anniversary)
                entry.SetAnniversary(DateToDays(edit->Date()));
            else
                entry.SetBirthday(DateToDays(edit->Date()));
        }
        followCaption(fields.FindKind(kind, Any), label);
    };
    using E = TSymbianPhonebookEntry;
    applyText(u.PrefixEdit, u.sPrefixLabel, FieldKind::NamePrefix, &E::GetPrefix, &E::SetPrefix);
    applyText(u.FirstNameEdit, u.sFirstNameLabel, FieldKind::FirstName, &E::GetFirstName, &E::SetFirstName);
    applyText(u.MiddleNameEdit, u.sMiddleNameLabel, FieldKind::MiddleName, &E::GetMiddleName, &E::SetMiddleName);
    applyText(u.NicknameEdit, u.sNickNameLabel, FieldKind::Nickname, &E::GetNickname, &E::SetNickname);
    applyText(u.LastNameEdit, u.sLastNameLabel, FieldKind::LastName, &E::GetLastName, &E::SetLastName);
    applyText(u.SuffixEdit, u.sSuffixLabel, FieldKind::NameSuffix, &E::GetSuffix, &E::SetSuffix);
    applyText(u.CompanyEdit, u.PersCompanyLabel, FieldKind::Company, &E::GetCompany, &E::SetCompany);
    applyText(u.JobTitleEdit, u.PersJobTitleLabel, FieldKind::JobTitle, &E::GetJobTitles, &E::SetJobTitles);
    applyDate(u.BirthdayEdit, u.sPersBirthdayLabel, FieldKind::Birthday, false);
    applyText(u.SpouseEdit, u.SpouseLabel, FieldKind::Spouse, &E::GetSpouse, &E::SetSpouse);
    applyText(u.ChildrenEdit, u.ChildrenLabel, FieldKind::Children, &E::GetChildren, &E::SetChildren);
    applyDate(u.AnniversaryEdit, u.AnniversaryLabel, FieldKind::Anniversary, true);
    applyText(u.DepartmentEdit, u.DepartmentLabel, FieldKind::Department, &E::GetDepartment, &E::SetDepartment);
    applyText(u.AssistantNameEdit, u.AssistantNameLabel, FieldKind::Assistant, &E::GetAssistant, &E::SetAssistant);

    // The tone and the picture file are written only when the user picked
    // them: the lists hold only what the phone's file lists know, and a
    // contact's file that is not among them shows as the first item.
    if (RingtonePicked) {
        const int index = u.RingtoneCombo->currentIndex();
        if (index < 1) {
            fields.DeleteKind(FieldKind::RingingTone, Any);
        } else {
            const QString path = u.RingtoneCombo->itemData(index, ComboPathRole).toString();
            if (path != entry.GetRingtone()) {
                if (path == tr("<No personal ringing tone>"))
                    fields.DeleteKind(FieldKind::RingingTone, Any);
                else
                    entry.SetRingtone(path);
            }
        }
    }
    followCaption(fields.FindKind(FieldKind::RingingTone, Any), u.sPersRingtoneLabel);

    if (PicturePicked) {
        const int index = u.BigPictureCombo->currentIndex();
        if (index < 1) {
            fields.DeleteKind(FieldKind::PictureFile, Any);
        } else {
            const QString path = u.BigPictureCombo->itemData(index, ComboPathRole).toString();
            if (TSymbianPhoneNumber *field = fields.FindKind(FieldKind::PictureFile, Any)) {
                if (field->ValueText() != path) {
                    if (path == tr("<No contact picture>"))
                        fields.DeleteKind(FieldKind::PictureFile, Any);
                    else
                        field->SetValueText(path);
                }
            } else {
                fields.AddNewField(0, QString(), path, TSymbianPhoneNumber::TextValue, FieldKind::PictureFile,
                                   FieldLocation::General, false, TSymbianPhoneNumberList::Append);
            }
        }
    }

    // A field of one value: changed, deleted when emptied, or added.
    const auto applyOne = [&](const QString &text, THoverLabel *label, TFieldKind kind, int location) {
        if (TSymbianPhoneNumber *field = fields.FindKind(kind, location)) {
            if (text.isEmpty()) {
                fields.DeleteField(fields.IndexOf(field));
                return;
            }
            if (field->ValueText() != text)
                field->SetValueText(text);
            followCaption(field, label);
        } else if (!text.isEmpty()) {
            fields.AddNewField(0, LabelOfCaption(label, kind, location, QString()), text,
                               TSymbianPhoneNumber::TextValue, kind, location, false, TSymbianPhoneNumberList::Append);
        }
    };
    if (u.DTMFEdit->isModified())
        applyOne(TrimControlsW(u.DTMFEdit->text()), u.DTMFLabel, FieldKind::Dtmf, Any);

    for (const int location : {FieldLocation::General, FieldLocation::Home, FieldLocation::Business}) {
        QList<const TEditorFieldControl *> parts;
        bool changed = false;
        for (const TEditorFieldControl &control : std::as_const(fieldControls_)) {
            if (IsAddressPartKind(control.Kind) && control.Location == location) {
                parts << &control;
                changed = changed || IsModified(control.Field);
            }
        }
        if (!changed)
            continue;
        // The parts of an address belong together: the location's address
        // is written anew as a whole, each part with the label it had.
        QList<QString> labels;
        for (const TEditorFieldControl *part : std::as_const(parts)) {
            const TSymbianPhoneNumber *held = fields.FindKind(part->Kind, location);
            labels << LabelOfCaption(part->Label, part->Kind, location, held ? held->FieldLabel() : QString());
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

    for (const TEditorFieldControl &control : std::as_const(fieldControls_)) {
        if (control.Kind == FieldKind::OneLineAddress && IsModified(control.Field))
            applyOne(TrimControlsW(ControlText(control.Field)), control.Label, FieldKind::OneLineAddress,
                     control.Location);
    }

    const TFieldKind videoKind = TSymbianPhoneNumber::IsFieldSupported(FieldKind::WebCall, Any, ModelNumber)
                                     ? FieldKind::WebCall
                                     : FieldKind::VideoCall;
    using TKinds = std::initializer_list<TFieldKind>;
    for (const TFieldKind kind : TKinds{FieldKind::Telephone, FieldKind::Mobile, FieldKind::Fax}) {
        for (const int location : {FieldLocation::General, FieldLocation::Home, FieldLocation::Business})
            CollectNumberList(&entry, kind, location);
    }
    for (const TFieldKind kind :
         TKinds{FieldKind::Email, FieldKind::WebAddress, videoKind, FieldKind::Pager, FieldKind::InternetTelephone,
                FieldKind::ShareView, FieldKind::Sip, FieldKind::PushToTalk, FieldKind::CarTelephone,
                FieldKind::AssistantTelephone})
        CollectNumberList(&entry, kind, Any);

    ApplyNotes(entry);

    applyText(u.UserIDEdit, u.UserIDLabel, FieldKind::UserId, &E::GetUserID, &E::SetUserID);

    if (PictureChanged) {
        const QImage photo = u.PersPhotoImage->Picture();
        if (!photo.isNull()) {
            const TBitmap bitmap = ImageToBitmap(photo);
            entry.SetPicture(&bitmap);
        } else if (entry.GetPicture()) {
            entry.SetPicture(nullptr);
        }
    }

    try {
        SetContact(Entry);
    } catch (...) {
        TraceCaughtException("VCardEditForm.ApplyChanges - SetContact");
    }
    for (const TEditorFieldControl &control : std::as_const(fieldControls_))
        ClearModified(control.Field);

    if (model && rowRemembered) {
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
            owner->RefreshBirthdays();
        } catch (...) {
            TraceCaughtException("VCardEditForm.ApplyChanges - RefreshBirthdays");
        }
    }

    SetModified(false);
    return true;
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
