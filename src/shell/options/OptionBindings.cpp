// Which control of the options window shows which option row.

#include "shell/options/OptionBindings.h"

#include "link/core/TraceLog.h"
#include "options/OptionTables.h"
#include "shell/controls/ColorButton.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

namespace {

// Each entry pairs a control's object name in the window with the member of the page that it
// edits. The name is looked up as a string at run time, so renaming a control in the form without
// changing it here still compiles, but the option is then neither shown nor taken. The member must
// also have a row in the option table of the same page type, because that row tells whether it is
// a flag, a number or a text. MissingOptionBindings lists entries where either is absent.
constexpr TOptionBinding<TCommonPage> CommonBindings[] = {
    {"UnknownPhoneColorButton", &TCommonPage::UnknownPhoneColor},
    {"NotConnectedPhoneColorButton", &TCommonPage::NotConnectedPhoneColor},
    {"PhoneModelColorButton", &TCommonPage::PhoneModelColor},
    {"InternetLinkColorButton", &TCommonPage::InternetLinkColor},
    {"NotStoredInPhoneColorButton", &TCommonPage::NotStoredInPhoneColor},
    {"IllegalColorButton", &TCommonPage::IllegalColor},
    {"CommonMarkChangedCheck", &TCommonPage::MarkChanged},
    {"CommonSyncPhoneTimeCheck", &TCommonPage::SyncPhoneTime},
    {"CommonCheckUpdatesCheck", &TCommonPage::CheckForUpdates},
    {"CommonWarnUnsavedChangesCheck", &TCommonPage::WarnUnsavedChanges},
    {"CommonMinimizeToTrayCheck", &TCommonPage::MinimizeToTray},
    {"CommonExpandPhoneNodeCheck", &TCommonPage::ExpandPhoneNode},
    {"CommonLoadAllDataAtStartupCheck", &TCommonPage::LoadAllDataAtStartup},
    {"UpdateUseProxyCheck", &TCommonPage::UpdateUseProxy},
    {"ProxyAddrEdit", &TCommonPage::ProxyAddress},
    {"ProxyUserEdit", &TCommonPage::ProxyUser},
    {"AntivirusEdit", &TCommonPage::Antivirus},
    {"AntivirusParamsEdit", &TCommonPage::AntivirusParams},
};

// The order of entries carries no meaning for showing and taking, as each is handled on its own;
// it only sets the order of the names in MissingOptionBindings.
constexpr TOptionBinding<TPhonebookPage> PhonebookBindings[] = {
    {"WarnPBItemDeleteCheck", &TPhonebookPage::WarnPhonebookItemDelete},
    {"WarnPBAllItemsDeleteCheck", &TPhonebookPage::WarnPhonebookAllItemsDelete},
    {"WarnPBContactDeleteCheck", &TPhonebookPage::WarnPhonebookContactDelete},
    {"CSVDelimiterEdit", &TPhonebookPage::CSVDelimiter},
    {"EnterReplacementEdit", &TPhonebookPage::EnterReplacement},
    {"PBAddressFormatEdit", &TPhonebookPage::AddressFormat},
    {"PBDefaultNameFormatCombo", &TPhonebookPage::DefaultFullNameFormat},
    {"PBHighlightFixedColumnsCheck", &TPhonebookPage::HighlightFixedColumns},
    {"PBFixedColorButton", &TPhonebookPage::FixedColumnsColor},
    {"PBShowDeletedCheck", &TPhonebookPage::ShowDeletedContacts},
    {"PBAcceptEditCheck", &TPhonebookPage::AutoAcceptEdit},
    {"PBUnicodeCheck", &TPhonebookPage::Unicode},
    {"PBSmartReadingCheck", &TPhonebookPage::SmartReading},
    {"PBShowCombinedAddressesCheck", &TPhonebookPage::ShowCombinedAddresses},
    {"PBShowNumbersCheck", &TPhonebookPage::NumbersColumn},
    {"PBBoldDefaultNumbersCheck", &TPhonebookPage::BoldDefaultNumbers},
    {"PhoneNumberIndexColorButton", &TPhonebookPage::PhoneNumberIndexColor},
    {"PBHighlightIncorrectItemsCheck", &TPhonebookPage::HighlightIncorrect},
    {"PhoneNumbersDelimiterEdit", &TPhonebookPage::PhoneNumbersDelimiter},
    {"PhoneNotesDelimiterEdit", &TPhonebookPage::PhoneNotesDelimiter},
};

// This table and the next two all work on the one model.SMS object. They are separate because a
// binder looks its rows up by values type, and each of these types has its own option table.
constexpr TOptionBinding<TSMSShrinking> SMSShrinkingBindings[] = {
    {"ShrinkTrackBar", &TSMSShrinking::ShrinkType},
    {"CheckCheckBox", &TSMSShrinking::CheckMessage},
    {"VowelsEdit", &TSMSShrinking::Vowels},
    {"PunctEdit", &TSMSShrinking::Punctuation},
};

constexpr TOptionBinding<TSMSApplied> SMSAppliedBindings[] = {
    {"IncludeMsgInReplyCheck", &TSMSApplied::IncludeMsgInReply},
    {"IncludePrefixInReplyCheck", &TSMSApplied::IncludePrefixInReply},
    {"IncludePrefixInForwardCheck", &TSMSApplied::IncludePrefixInForward},
    {"MarkReadCheck", &TSMSApplied::MarkRead},
    {"MarkReadTime", &TSMSApplied::MarkReadTime},
    {"TotalMessagesCheck", &TSMSApplied::ShowTotalMessages},
};

// CSVDelimiter exists in the phonebook page too; the type in front of the member keeps the two
// apart, and their controls have different names.
constexpr TOptionBinding<TSMSPage> SMSPageBindings[] = {
    {"ConfirmMessageDeletionCheck", &TSMSPage::ConfirmMessageDeletion},
    {"MarkUnreadDraftsCheck", &TSMSPage::SaveUnreadInDrafts},
    {"MarkUnreadOutboxCheck", &TSMSPage::SaveUnreadInOutbox},
    {"FocusNewMessageCheck", &TSMSPage::FocusNewMessage},
    {"CSVTextDelimiterEdit", &TSMSPage::CSVDelimiter},
};

constexpr TOptionBinding<TGalleryPage> GalleryBindings[] = {
    {"ShowPopupImagesCheck", &TGalleryPage::ShowPopupImages},
    {"ShowAllFlashFoldersCheck", &TGalleryPage::ShowAllFlashFolders},
};

// A new entry here needs no other change in this code as long as its control is of a kind that the
// Show and Take helpers below know.
constexpr TOptionBinding<TCalendarShown> CalendarBindings[] = {
    {"CheckAllowHighlightTodayEvents", &TCalendarShown::AllowHighlightTodayEvents},
    {"CheckAllowHighlightSameDate", &TCalendarShown::AllowHighlightSameDate},
    {"BtnSameDateColor", &TCalendarShown::HighlightSameDateColor},
    {"BtnInfoColor", &TCalendarShown::InfoColor},
    {"CheckAllowHighlightLocation", &TCalendarShown::AllowHighlightLocation},
    {"BtnLocationColor", &TCalendarShown::HighlightLocationColor},
    {"BtnOutdatedColor", &TCalendarShown::HighlightOutdatedColor},
    {"EditDaysCount", &TCalendarShown::MarkOutdatedAfterDays},
    {"CheckShowToDoList", &TCalendarShown::ShowToDoList},
    {"EditActiveTimeStartsOn", &TCalendarShown::ActiveTimeStartsOn},
    {"EditActiveTimeEndsOn", &TCalendarShown::ActiveTimeEndsOn},
    {"BtnActiveTimeColor", &TCalendarShown::ActiveTimeColor},
    {"BtnNonActiveTimeColor", &TCalendarShown::NonActiveTimeColor},
    {"CheckShowOnlyActiveTime", &TCalendarShown::ShowOnlyActiveTime},
    {"CheckLoadNewRecords", &TCalendarShown::LoadNewRecords},
    {"ComboHourType", &TCalendarShown::HourType},
};

// Moves values one way between a section's controls and its values.
template <class Values>
class TBinder
{
public:
    // The rows are chosen by the type alone, while the bindings are passed in as a view that
    // copies nothing. The tables above live as long as the program, so the view stays valid.
    explicit TBinder(std::span<const TOptionBinding<Values>> bindings)
        : rows_(TOptionTable<Values>::Rows()), bindings_(bindings)
    {
    }

    // Fills the controls from `values`. A binding without a row or control is skipped and the
    // others still go on, so one bad entry does not leave the rest of the page empty.
    void Show(QWidget &window, const Values &values) const
    {
        for (const TOptionBinding<Values> &binding : bindings_) {
            const TOptionRow<Values> *row = RowOf(binding);
            QWidget *control = ControlOf(window, binding);
            if (!row || !control)
                continue;
            // The row holds pointers to members and the first one set decides the kind. Text is
            // used without a test, so a row that has neither Flag nor Number must have Text.
            if (row->Flag)
                ShowFlag(*control, values.*row->Flag);
            else if (row->Number)
                ShowNumber(*control, values.*row->Number, row->Default);
            else
                ShowText(*control, values.*row->Text);
        }
    }

    // The way back from the controls to `values`. Only members whose control is found are written
    // and the rest keep what they held, so the caller passes in a model that is already filled.
    void Take(const QWidget &window, Values &values) const
    {
        for (const TOptionBinding<Values> &binding : bindings_) {
            const TOptionRow<Values> *row = RowOf(binding);
            QWidget *control = ControlOf(window, binding);
            if (!row || !control)
                continue;
            // The same order of tests as in Show, so that a value goes back into the member it was
            // shown from.
            if (row->Flag)
                TakeFlag(*control, values.*row->Flag);
            else if (row->Number)
                TakeNumber(*control, values.*row->Number);
            else
                TakeText(*control, values.*row->Text);
        }
    }

    // Adds a line for each binding that Show and Take would skip. It checks that row and control
    // exist, not that the control's kind suits the value.
    void Missing(const QWidget &window, QStringList &missing) const
    {
        for (const TOptionBinding<Values> &binding : bindings_) {
            // Asks FindOption directly instead of RowOf, as the result goes into the list and need
            // not be logged too.
            const TOptionRow<Values> *row = FindOption(rows_, binding.Option);
            if (!row || !ControlOf(window, binding))
                missing << QStringLiteral("%1 -> %2").arg(QLatin1String(binding.Control),
                                                          row ? QLatin1String(row->Name) : QLatin1String("(no row)"));
        }
    }

private:
    // Finds the row that describes the bound member. A failure is logged with the control's name
    // on each call, so both showing and taking leave a trace of it, and null tells the caller to
    // skip the binding.
    const TOptionRow<Values> *RowOf(const TOptionBinding<Values> &binding) const
    {
        const TOptionRow<Values> *row = FindOption(rows_, binding.Option);
        if (!row)
            CallLogger.Log(QByteArray("OptionsForm - no option for ") + binding.Control);
        return row;
    }

    // findChild searches the whole tree below the window, so controls nested in pages and group
    // boxes are found without naming their parents. It gives null when no widget has that name.
    static QWidget *ControlOf(const QWidget &window, const TOptionBinding<Values> &binding)
    {
        return window.findChild<QWidget *>(QString::fromLatin1(binding.Control));
    }

    // Covers check boxes and other checkable buttons through their common base class. As in the
    // helpers below, a control of another kind is left alone without any notice.
    static void ShowFlag(QWidget &control, bool value)
    {
        if (auto *button = qobject_cast<QAbstractButton *>(&control))
            button->setChecked(value);
    }
    static void TakeFlag(QWidget &control, bool &value)
    {
        if (auto *button = qobject_cast<QAbstractButton *>(&control))
            value = button->isChecked();
    }
    // Tries the kinds of control in turn and uses the first that matches. A spin box or slider
    // limits the value to its own range: 500 shown in a box that ends at 99 becomes 99, and that
    // is what is taken back later. For a combo box the number is the position of the entry, so
    // reordering its entries changes what stored numbers mean.
    static void ShowNumber(QWidget &control, qint32 value, qint32 defaultValue)
    {
        if (auto *color = qobject_cast<TColorButton *>(&control)) {
            // "Default" in its drop-down gives the row's default.
            color->SetDefaultColor(defaultValue);
            color->SetColor(value);
        }
        else if (auto *spin = qobject_cast<QSpinBox *>(&control))
            spin->setValue(value);
        else if (auto *slider = qobject_cast<QAbstractSlider *>(&control))
            slider->setValue(value);
        else if (auto *combo = qobject_cast<QComboBox *>(&control))
            combo->setCurrentIndex(value);
    }
    // Mirrors ShowNumber kind by kind; a kind added to one must be added to the other. A combo box
    // with no current entry gives -1.
    static void TakeNumber(QWidget &control, qint32 &value)
    {
        if (auto *color = qobject_cast<TColorButton *>(&control))
            value = color->Color();
        else if (auto *spin = qobject_cast<QSpinBox *>(&control))
            value = spin->value();
        else if (auto *slider = qobject_cast<QAbstractSlider *>(&control))
            value = slider->value();
        else if (auto *combo = qobject_cast<QComboBox *>(&control))
            value = combo->currentIndex();
    }
    // setEditText only affects an editable combo box, so one bound to a text option has to be
    // editable to show its value.
    static void ShowText(QWidget &control, const QString &value)
    {
        if (auto *edit = qobject_cast<QLineEdit *>(&control))
            edit->setText(value);
        else if (auto *combo = qobject_cast<QComboBox *>(&control))
            combo->setEditText(value);
    }
    // The text is taken exactly as typed, with its spaces and also when empty, which matters for
    // options such as delimiters.
    static void TakeText(QWidget &control, QString &value)
    {
        if (auto *edit = qobject_cast<QLineEdit *>(&control))
            value = edit->text();
        else if (auto *combo = qobject_cast<QComboBox *>(&control))
            value = combo->currentText();
    }

    TOptionRows<Values> rows_;
    std::span<const TOptionBinding<Values>> bindings_;
};

} // namespace

// Pairs each table with its part of the model. Setting a control that changes by it sends the
// usual signals, so slots connected to toggled or valueChanged run while the window is only half
// filled.
void ShowOptionValues(QWidget &window, const TOptionsModel &model)
{
    TBinder<TCommonPage>(CommonBindings).Show(window, model.Common);
    TBinder<TPhonebookPage>(PhonebookBindings).Show(window, model.Phonebook);
    TBinder<TSMSShrinking>(SMSShrinkingBindings).Show(window, model.SMS);
    TBinder<TSMSApplied>(SMSAppliedBindings).Show(window, model.SMS);
    TBinder<TSMSPage>(SMSPageBindings).Show(window, model.SMS);
    TBinder<TGalleryPage>(GalleryBindings).Show(window, model.Gallery);
    TBinder<TCalendarShown>(CalendarBindings).Show(window, model.Calendar);
}

// Has to name the same tables and parts as ShowOptionValues: a section present only there would be
// shown, but the user's changes to it would be lost. Model members without a binding are not
// touched.
void TakeOptionValues(const QWidget &window, TOptionsModel &model)
{
    TBinder<TCommonPage>(CommonBindings).Take(window, model.Common);
    TBinder<TPhonebookPage>(PhonebookBindings).Take(window, model.Phonebook);
    TBinder<TSMSShrinking>(SMSShrinkingBindings).Take(window, model.SMS);
    TBinder<TSMSApplied>(SMSAppliedBindings).Take(window, model.SMS);
    TBinder<TSMSPage>(SMSPageBindings).Take(window, model.SMS);
    TBinder<TGalleryPage>(GalleryBindings).Take(window, model.Gallery);
    TBinder<TCalendarShown>(CalendarBindings).Take(window, model.Calendar);
}

// An empty result means that every binding has both its row and its control. Otherwise each line
// reads like "ProxyUserEdit -> (no row)", or has the row's name after the arrow when it is the
// control that is absent. A new section has to be added here as well, or its bindings go
// unchecked.
QStringList MissingOptionBindings(const QWidget &window)
{
    QStringList missing;
    TBinder<TCommonPage>(CommonBindings).Missing(window, missing);
    TBinder<TPhonebookPage>(PhonebookBindings).Missing(window, missing);
    TBinder<TSMSShrinking>(SMSShrinkingBindings).Missing(window, missing);
    TBinder<TSMSApplied>(SMSAppliedBindings).Missing(window, missing);
    TBinder<TSMSPage>(SMSPageBindings).Missing(window, missing);
    TBinder<TGalleryPage>(GalleryBindings).Missing(window, missing);
    TBinder<TCalendarShown>(CalendarBindings).Missing(window, missing);
    return missing;
}
