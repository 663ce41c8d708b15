#pragma once
// TCalendarEditorForm: what the UIQ editor and the editor of the other
// families have in common once their forms are built. Both show the same
// controls under the same names, load, save and couple them the same way,
// and differ only in the points the family hooks below answer: the items of
// the type list, which panels a kind shows, the subject's shape, the lowest
// year of the date coupling, when an end time counts as before the start,
// and the recurrence rules Save applies.
//
// A date field set from code runs its change handler as a user's change
// would; a time field set from code does not (its signals are blocked), so
// that only a user's change of a time moves the fields that follow it.

#include "windows/calendaredit/CalEditEntry.h"

#include <QList>
#include <QMessageBox>

#include <functional>
#include <span>

// The editors' help topic (F1 anywhere in them).
inline constexpr int CalendarEditorHelpContext = 42100;

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimeEdit;
class QToolButton;

// The controls of an editor's form that the shared behaviour works on.
struct TCalendarEditorControls
{
    QComboBox *EditType = nullptr;
    QDateEdit *EditStartDate = nullptr;
    QTimeEdit *EditStartTime = nullptr;
    QLabel *LabelStartTime = nullptr;
    QWidget *PanelEndDate = nullptr;
    QLabel *LabelEndDate = nullptr;
    QDateEdit *EditEndDate = nullptr;
    QLabel *LabelEndTime = nullptr;
    QTimeEdit *EditEndTime = nullptr;
    QLabel *LabelSubjectOccasion = nullptr;
    QToolButton *BtnSelectFromPhonebook = nullptr;
    QLineEdit *EditLocation = nullptr;
    QWidget *PanelText = nullptr;
    QToolButton *BtnText = nullptr;
    QPlainTextEdit *EditText = nullptr;
    QCheckBox *CheckAlarm = nullptr;
    QDateEdit *EditAlarmDate = nullptr;
    QTimeEdit *EditAlarmTime = nullptr;
    QToolButton *BtnSetAlarmTime = nullptr;
    QCheckBox *CheckRecurrence = nullptr;
    QLabel *lblRecur = nullptr;
    QToolButton *BtnRecur = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnCancel = nullptr;
};

// One item of a family's type list: its name (untranslated, in the family
// editor's own translation context), its kind and its picture.
struct TEntryTypeItem
{
    const char *Text;
    int Kind;
    int Image;
};

// The heights of the note panel folded and unfolded.
inline constexpr int FoldedTextPanelHeight = 30;
inline constexpr int UnfoldedTextPanelHeight = 100;

class TCalendarEditorForm : public TEditEntryForm
{
    Q_OBJECT

public:
    explicit TCalendarEditorForm(QWidget *parent = nullptr);
    ~TCalendarEditorForm() override;

    // The start-date handler moves end and alarm dates.
    bool DateSyncEnabled = false;
    // The alarm-date handler copies the controls into the working copy.
    bool AlarmDateSyncEnabled = false;
    // The alarm-time handler rounds and copies; first on once a start time
    // was moved.
    bool AlarmTimeSyncEnabled = false;

    void FormCreate() override;
    void LoadControls() override;
    // The family's type items the phone is offered; the first is current.
    void FillTypes(IPhone *phone) override;
    // The item of EntryKind, the family's first for an unrecognised entry.
    void SelectTypeItem() override;
    void SaveEntry() override;
    void ApplyControls() override;

    void SetStartDateControl(const QDate &date) override;
    void SetStartTimeControl(const QTime &time) override;
    void SetEndDateControl(const QDate &date) override;
    void SetEndTimeControl(const QTime &time) override;
    void SetAlarmDateControl(const QDate &date) override;
    void SetAlarmTimeControl(const QTime &time) override;
    void SetSubjectControl(const QString &text) override;

    // False, after the warning, when the alarm lies after the start.
    bool CheckAlarmTime();

    // ---- handlers ----
    void EditTypeChange();
    void BtnRecurClick();
    void CheckAlarmClick();
    void BtnTextClick();
    void BtnSaveClick();
    void CheckRecurrenceClick();
    void EditStartTimeChange();
    void EditEndTimeChange();
    void EditAlarmTimeChange();
    void EditStartDateChange();
    void EditEndDateChange();
    void EditAlarmDateChange();
    // A date picked in a date field's calendar, before it is taken.
    void EditEndDateAcceptDate(QDate &date);
    void EditAlarmDateAcceptDate(QDate &date);
    void BtnSetAlarmTimeClick();
    void BtnSelectFromPhonebookClick();

    const TCalendarEditorControls &Controls() const { return C; }
    // The subject as its field holds it, line breaks as CR LF.
    virtual QString SubjectText() const = 0;
    // Whether the note panel shows its text.
    bool TextUnfolded() const;

protected:
    // The form's controls; the editor's constructor fills them and then
    // calls ConnectControls.
    // The captions that begin the rows, one per row.
    QList<QWidget *> firstColumn_;
    TCalendarEditorControls C;
    void ConnectControls();
    // The end's date and time stand under the start's, whatever the
    // labels' lengths in the language shown and whichever the kind hides.
    void AlignStartAndEnd(QWidget *labelStartDate, QWidget *labelStartTime);
    // Takes the shared controls from a Designer form that names them as
    // every editor does, then connects them.
    template <class TUi>
    void BindControls(const TUi &ui)
    {
        C.EditType = ui.EditType;
        C.EditStartDate = ui.EditStartDate;
        C.EditStartTime = ui.EditStartTime;
        C.LabelStartTime = ui.LabelStartTime;
        C.PanelEndDate = ui.PanelEndDate;
        C.LabelEndDate = ui.LabelEndDate;
        C.EditEndDate = ui.EditEndDate;
        C.LabelEndTime = ui.LabelEndTime;
        C.EditEndTime = ui.EditEndTime;
        C.LabelSubjectOccasion = ui.LabelSubjectOccasion;
        C.BtnSelectFromPhonebook = ui.BtnSelectFromPhonebook;
        C.EditLocation = ui.EditLocation;
        C.PanelText = ui.PanelText;
        C.BtnText = ui.BtnText;
        C.EditText = ui.EditText;
        C.CheckAlarm = ui.CheckAlarm;
        C.EditAlarmDate = ui.EditAlarmDate;
        C.EditAlarmTime = ui.EditAlarmTime;
        C.BtnSetAlarmTime = ui.BtnSetAlarmTime;
        C.CheckRecurrence = ui.CheckRecurrence;
        C.lblRecur = ui.lblRecur;
        C.BtnRecur = ui.BtnRecur;
        C.BtnSave = ui.BtnSave;
        C.BtnCancel = ui.BtnCancel;
        ConnectControls();
        AlignStartAndEnd(ui.LabelStartDate, ui.LabelStartTime);
        firstColumn_ = {ui.LabelType,    ui.LabelStartDate, ui.LabelEndDate,   ui.LabelSubjectOccasion,
                        ui.LabelLocation, ui.CheckAlarm,    ui.CheckRecurrence};
        AlignFirstColumn();
    }
    // The fields of every row start at one left edge: the captions before
    // them (labels and check boxes) take the widest one's width, again
    // whenever a caption changes with the kind.
    void AlignFirstColumn();

    // ---- the family hooks ----
    // The family's type items, in list order.
    virtual std::span<const TEntryTypeItem> TypeItems() const = 0;
    // How many of them, from the first, `phone` is offered; all unless the
    // family says otherwise.
    virtual int OfferedTypeItems(IPhone *phone) const;
    // The subject field shows `text` (already in the field's own form).
    virtual void SetSubjectText(const QString &text) = 0;
    // An existing entry's subject as the field shows it.
    virtual QString SubjectOfEntry(const QString &text) const = 0;
    // The lowest year the date coupling counts end and alarm dates from.
    virtual int CouplingLowestYear() const = 0;
    // Whether the end fields lie before the start fields.
    virtual bool EndBeforeStart() const = 0;
    // The family's recurrence rules, after the controls went into `target`
    // and before the recurrence state does.
    virtual void BeforeRecurrenceSaved(T7650CalendarBasicEntry &target) = 0;
    // The repeat type `target` stores.
    virtual void SaveRecurrenceType(T7650CalendarBasicEntry &target);

    // The date of a date field plus the time of a time field, to the minute.
    static TDateTime DateAndTime(const QDateEdit *date, const QTimeEdit *time);
    TDateTime StartDateTime() const;
    TDateTime EndDateTime() const;
    // The phone's model number; 0 without a phone.
    int ModelNumber() const;
    // Shows the type list's item without running its change handler.
    void SelectTypeItemQuietly(int item);
    // The alarm and recurrence controls' enabling and the summary, after a
    // family's UpdateControls has shown and hidden its panels.
    void UpdateCommonControls();

private:
    // The kind of the type list's item; -1 for none.
    int KindOfTypeItem(int item) const;
    // The controls' values into `target` (kind, subject, location, start,
    // end, note, alarm).
    void WriteControls(T7650CalendarBasicEntry &target);
    // Whole days from the working copy's display date to the end and alarm
    // date fields, those counted from the coupling's lowest year.
    void DateOffsets(double &endOffset, double &alarmOffset);
    void UnfoldText(bool unfold);
};

// How the editors show a box; tests replace it to answer without a user.
using TEntryEditorMessageBox = std::function<void(QWidget *owner, QMessageBox::Icon icon, const QString &text)>;
void SetEntryEditorMessageBox(TEntryEditorMessageBox box);
// Shows a box with an OK button, through the replacement when one is set.
void ShowEntryEditorBox(QWidget *owner, QMessageBox::Icon icon, const QString &text);
