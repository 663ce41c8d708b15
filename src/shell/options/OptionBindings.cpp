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

constexpr TOptionBinding CommonBindings[] = {
    {"UnknownPhoneColorButton", "clUnknownPhone"},
    {"NotConnectedPhoneColorButton", "clPhoneNotConnected"},
    {"PhoneModelColorButton", "clPhoneModel"},
    {"InternetLinkColorButton", "clInternetLink"},
    {"NotStoredInPhoneColorButton", "clNotStoredInPhone"},
    {"IllegalColorButton", "clIllegal"},
    {"CommonMarkChangedCheck", "MarkChanged"},
    {"CommonSyncPhoneTimeCheck", "SyncPhoneTime"},
    {"CommonCheckUpdatesCheck", "CheckForUpdates"},
    {"CommonWarnUnsavedChangesCheck", "WarnUnsavedChanges"},
    {"CommonMinimizeToTrayCheck", "MinimizeToTray"},
    {"CommonExpandPhoneNodeCheck", "ExpandPhoneNode"},
    {"CommonLoadAllDataAtStartupCheck", "LoadAllDataAtStartup"},
    {"UpdateUseProxyCheck", "UpdateUseProxy"},
    {"ProxyAddrEdit", "ProxyAddress"},
    {"ProxyUserEdit", "ProxyUser"},
    {"AntivirusEdit", "Antivirus"},
    {"AntivirusParamsEdit", "AntivirusParams"},
};

constexpr TOptionBinding PhonebookBindings[] = {
    {"WarnPBItemDeleteCheck", "WarnPhonebookItemDelete"},
    {"WarnPBAllItemsDeleteCheck", "WarnPhonebookAllItemsDelete"},
    {"WarnPBContactDeleteCheck", "WarnPhonebookContactDelete"},
    {"CSVDelimiterEdit", "CSVDelimiter"},
    {"EnterReplacementEdit", "EnterReplacement"},
    {"PBAddressFormatEdit", "AddressFormat"},
    {"PBDefaultNameFormatCombo", "DefaultFullNameFormat"},
    {"PBHighlightFixedColumnsCheck", "HighlightFixedColumns"},
    {"PBFixedColorButton", "FixedColumnsColor"},
    {"PBShowDeletedCheck", "ShowDeletedContacts"},
    {"PBAcceptEditCheck", "AutoAcceptEdit"},
    {"PBUnicodeCheck", "Unicode"},
    {"PBSmartReadingCheck", "SmartReading"},
    {"PBShowCombinedAddressesCheck", "ShowCombinedAddresses"},
    {"PBShowNumbersCheck", "NumbersColumn"},
    {"PBBoldDefaultNumbersCheck", "BoldDefaultNumbers"},
    {"PhoneNumberIndexColorButton", "clPhoneNumberIndex"},
    {"PBHighlightIncorrectItemsCheck", "HighlightIncorrect"},
    {"PhoneNumbersDelimiterEdit", "PhoneNumbersDelimiter"},
    {"PhoneNotesDelimiterEdit", "PhoneNotesDelimiter"},
};

constexpr TOptionBinding SMSShrinkingBindings[] = {
    {"ShrinkTrackBar", "ShrinkType"},
    {"CheckCheckBox", "CheckMessage"},
    {"VowelsEdit", "Vowels"},
    {"PunctEdit", "Punctuation"},
};

constexpr TOptionBinding SMSAppliedBindings[] = {
    {"IncludeMsgInReplyCheck", "IncludeMsgInReply"},
    {"IncludePrefixInReplyCheck", "IncludePrefixInReply"},
    {"IncludePrefixInForwardCheck", "IncludePrefixInForward"},
    {"MarkReadCheck", "MarkRead"},
    {"MarkReadTime", "MarkReadTime"},
    {"TotalMessagesCheck", "ShowTotalMessages"},
};

constexpr TOptionBinding SMSPageBindings[] = {
    {"ConfirmMessageDeletionCheck", "ConfirmMessageDeletion"},
    {"MarkUnreadDraftsCheck", "SaveUnreadInDrafts"},
    {"MarkUnreadOutboxCheck", "SaveUnreadInOutbox"},
    {"FocusNewMessageCheck", "FocusNewMessage"},
    {"CSVTextDelimiterEdit", "CSVDelimiter"},
};

constexpr TOptionBinding GalleryBindings[] = {
    {"ShowPopupImagesCheck", "ShowPopupImages"},
    {"ShowAllFlashFoldersCheck", "ShowFullFlashTree"},
};

constexpr TOptionBinding CalendarBindings[] = {
    {"CheckAllowHighlightTodayEvents", "AllowHighlightTodayEvents"},
    {"CheckAllowHighlightSameDate", "AllowHighlightSameDate"},
    {"BtnSameDateColor", "HighlightSameDateColor"},
    {"BtnInfoColor", "InfoColor"},
    {"CheckAllowHighlightLocation", "AllowHighlightLocation"},
    {"BtnLocationColor", "HighlightLocationColor"},
    {"BtnOutdatedColor", "HighlightOutdatedColor"},
    {"EditDaysCount", "MarkOutdatedAfterDays"},
    {"CheckShowToDoList", "ShowToDoList"},
    {"EditActiveTimeStartsOn", "ActiveTimeStartsOn"},
    {"EditActiveTimeEndsOn", "ActiveTimeEndsOn"},
    {"BtnActiveTimeColor", "ActiveTimeColor"},
    {"BtnNonActiveTimeColor", "NonActiveTimeColor"},
    {"CheckShowOnlyActiveTime", "ShowOnlyActiveTime"},
    {"CheckLoadNewRecords", "LoadNewRecords"},
    {"ComboHourType", "HourType"},
};

// Moves values one way between a section's controls and its values.
template <class Values>
class TBinder
{
public:
    TBinder(TOptionRows<Values> rows, std::span<const TOptionBinding> bindings)
        : rows_(rows), bindings_(bindings)
    {
    }

    void Show(QWidget &window, const Values &values) const
    {
        for (const TOptionBinding &binding : bindings_) {
            const TOptionRow<Values> *row = RowOf(binding);
            QWidget *control = ControlOf(window, binding);
            if (!row || !control)
                continue;
            if (row->Flag)
                ShowFlag(*control, values.*row->Flag);
            else if (row->Number)
                ShowNumber(*control, values.*row->Number, row->Default);
            else
                ShowText(*control, values.*row->Text);
        }
    }

    void Take(const QWidget &window, Values &values) const
    {
        for (const TOptionBinding &binding : bindings_) {
            const TOptionRow<Values> *row = RowOf(binding);
            QWidget *control = ControlOf(window, binding);
            if (!row || !control)
                continue;
            if (row->Flag)
                TakeFlag(*control, values.*row->Flag);
            else if (row->Number)
                TakeNumber(*control, values.*row->Number);
            else
                TakeText(*control, values.*row->Text);
        }
    }

    void Missing(const QWidget &window, QStringList &missing) const
    {
        for (const TOptionBinding &binding : bindings_) {
            if (!FindOption(rows_, QLatin1StringView(binding.Option)) || !ControlOf(window, binding))
                missing << QStringLiteral("%1 -> %2").arg(QLatin1String(binding.Control), QLatin1String(binding.Option));
        }
    }

private:
    const TOptionRow<Values> *RowOf(const TOptionBinding &binding) const
    {
        const TOptionRow<Values> *row = FindOption(rows_, QLatin1StringView(binding.Option));
        if (!row)
            CallLogger.Log(QByteArray("OptionsForm - no option ") + binding.Option);
        return row;
    }

    static QWidget *ControlOf(const QWidget &window, const TOptionBinding &binding)
    {
        return window.findChild<QWidget *>(QString::fromLatin1(binding.Control));
    }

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
    static void ShowText(QWidget &control, const QString &value)
    {
        if (auto *edit = qobject_cast<QLineEdit *>(&control))
            edit->setText(value);
        else if (auto *combo = qobject_cast<QComboBox *>(&control))
            combo->setEditText(value);
    }
    static void TakeText(QWidget &control, QString &value)
    {
        if (auto *edit = qobject_cast<QLineEdit *>(&control))
            value = edit->text();
        else if (auto *combo = qobject_cast<QComboBox *>(&control))
            value = combo->currentText();
    }

    TOptionRows<Values> rows_;
    std::span<const TOptionBinding> bindings_;
};

} // namespace

void ShowOptionValues(QWidget &window, const TOptionsModel &model)
{
    TBinder<TCommonPage>(CommonOptionRows(), CommonBindings).Show(window, model.Common);
    TBinder<TPhonebookPage>(PhonebookOptionRows(), PhonebookBindings).Show(window, model.Phonebook);
    TBinder<TSMSShrinking>(SMSShrinkingOptionRows(), SMSShrinkingBindings).Show(window, model.SMS);
    TBinder<TSMSApplied>(SMSAppliedOptionRows(), SMSAppliedBindings).Show(window, model.SMS);
    TBinder<TSMSPage>(SMSPageOptionRows(), SMSPageBindings).Show(window, model.SMS);
    TBinder<TGalleryPage>(GalleryOptionRows(), GalleryBindings).Show(window, model.Gallery);
    TBinder<TCalendarShown>(CalendarShownOptionRows(), CalendarBindings).Show(window, model.Calendar);
}

void TakeOptionValues(const QWidget &window, TOptionsModel &model)
{
    TBinder<TCommonPage>(CommonOptionRows(), CommonBindings).Take(window, model.Common);
    TBinder<TPhonebookPage>(PhonebookOptionRows(), PhonebookBindings).Take(window, model.Phonebook);
    TBinder<TSMSShrinking>(SMSShrinkingOptionRows(), SMSShrinkingBindings).Take(window, model.SMS);
    TBinder<TSMSApplied>(SMSAppliedOptionRows(), SMSAppliedBindings).Take(window, model.SMS);
    TBinder<TSMSPage>(SMSPageOptionRows(), SMSPageBindings).Take(window, model.SMS);
    TBinder<TGalleryPage>(GalleryOptionRows(), GalleryBindings).Take(window, model.Gallery);
    TBinder<TCalendarShown>(CalendarShownOptionRows(), CalendarBindings).Take(window, model.Calendar);
}

QStringList MissingOptionBindings(const QWidget &window)
{
    QStringList missing;
    TBinder<TCommonPage>(CommonOptionRows(), CommonBindings).Missing(window, missing);
    TBinder<TPhonebookPage>(PhonebookOptionRows(), PhonebookBindings).Missing(window, missing);
    TBinder<TSMSShrinking>(SMSShrinkingOptionRows(), SMSShrinkingBindings).Missing(window, missing);
    TBinder<TSMSApplied>(SMSAppliedOptionRows(), SMSAppliedBindings).Missing(window, missing);
    TBinder<TSMSPage>(SMSPageOptionRows(), SMSPageBindings).Missing(window, missing);
    TBinder<TGalleryPage>(GalleryOptionRows(), GalleryBindings).Missing(window, missing);
    TBinder<TCalendarShown>(CalendarShownOptionRows(), CalendarBindings).Missing(window, missing);
    return missing;
}
