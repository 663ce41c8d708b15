// The option sections' rows, and the records and pages that start at their
// defaults.

#include "options/OptionTables.h"

namespace {

// These arrays are constexpr, so they are ready before any constructor of a global object runs;
// CalendarOptions, SMSOptions and CurrentValuesStarted in OptionsModel.cpp read them that early. A
// row's name is both the stored value's name and half of the key under which a change is told, so
// renaming one cuts it off from what users have stored. Rows with Current also feed a program-wide
// variable, which gets the value when the page is applied.
constexpr TOptionRow<TCommonPage> CommonRows[] = {
    NumberOption("PortsDriverWidth", &TCommonPage::PortsDriverWidth, 250),
    ColorNameOption("clUnknownPhone", &TCommonPage::UnknownPhoneColor, clRed).Current(&UnknownPhoneColor),
    ColorNameOption("clPhoneNotConnected", &TCommonPage::NotConnectedPhoneColor, clGray)
        .Current(&NotConnectedPhoneColor),
    ColorNameOption("clPhoneModel", &TCommonPage::PhoneModelColor, 0x906060).Current(&PhoneModelColor),
    ColorNameOption("clInternetLink", &TCommonPage::InternetLinkColor, clNavy).Current(&InternetLinkColor),
    ColorNameOption("clNotStoredInPhone", &TCommonPage::NotStoredInPhoneColor, clGray)
        .Current(&NotStoredInPhoneColor),
    ColorNameOption("clIllegal", &TCommonPage::IllegalColor, clRed).Current(&IllegalColor),
    FlagOption("MarkChanged", &TCommonPage::MarkChanged, true),
    FlagOption("SyncPhoneTime", &TCommonPage::SyncPhoneTime, false),
    FlagOption("CheckForUpdates", &TCommonPage::CheckForUpdates, false),
    FlagOption("WarnUnsavedChanges", &TCommonPage::WarnUnsavedChanges, true),
    FlagOption("MinimizeToTray", &TCommonPage::MinimizeToTray, false),
    FlagOption("ExpandPhoneNode", &TCommonPage::ExpandPhoneNode, true),
    FlagOption("LoadAllDataAtStartup", &TCommonPage::LoadAllDataAtStartup, true),
    FlagOption("UpdateUseProxy", &TCommonPage::UpdateUseProxy, false),
    TextOption("ProxyAddress", &TCommonPage::ProxyAddress, u""),
    TextOption("ProxyUser", &TCommonPage::ProxyUser, u""),
    TextOption("Antivirus", &TCommonPage::Antivirus, u"").Current(&AntivirusPath).With(orCurrentKept | orTrimmed),
    TextOption("AntivirusParams", &TCommonPage::AntivirusParams, u"").With(orTrimmed),
};

// The rows with Current work in both directions: the model's constructor takes the variables into
// the page, and applying the page sets them. The others live in the page alone, and code that
// depends on them learns of an edit through the key that ChangesOf reports.
constexpr TOptionRow<TPhonebookPage> PhonebookRows[] = {
    FlagOption("WarnPhonebookItemDelete", &TPhonebookPage::WarnPhonebookItemDelete, false)
        .Current(&WarnPhonebookItemDelete),
    FlagOption("WarnPhonebookAllItemsDelete", &TPhonebookPage::WarnPhonebookAllItemsDelete, true)
        .Current(&WarnPhonebookAllItemsDelete),
    FlagOption("WarnPhonebookContactDelete", &TPhonebookPage::WarnPhonebookContactDelete, true)
        .Current(&WarnPhonebookContactDelete),
    // Only its first character separates the fields.
    TextOption("CSVDelimiter", &TPhonebookPage::CSVDelimiter, u";").KeepChars(1),
    TextOption("EnterReplacement", &TPhonebookPage::EnterReplacement, u"_#13_")
        .Current(&EnterReplacement)
        .With(orCurrentKept),
    TextOption("AddressFormat", &TPhonebookPage::AddressFormat,
               u"%Country, %PostalCode, %PostOffice, %Region, %City, %Street, %ExtAddress")
        .Current(&AddressFormat)
        // Every phone's contacts take the format again (a format they refused
        // is offered again).
        .With(orCurrentKept | orNotBlank | orToldWhenApplied),
    TextOption("DefaultFullNameFormat", &TPhonebookPage::DefaultFullNameFormat, u"%Last %First %Middle")
        .Current(&DefaultFullNameFormat)
        .With(orCurrentKept | orNotBlank),
    FlagOption("HighlightFixedColumns", &TPhonebookPage::HighlightFixedColumns, true),
    NumberOption("FixedColumnsColor", &TPhonebookPage::FixedColumnsColor, 15658734),
    FlagOption("ShowDeletedContacts", &TPhonebookPage::ShowDeletedContacts, true),
    FlagOption("AutoAcceptEdit", &TPhonebookPage::AutoAcceptEdit, true),
    FlagOption("Unicode", &TPhonebookPage::Unicode, true),
    FlagOption("SmartReading", &TPhonebookPage::SmartReading, true),
    FlagOption("ShowCombinedAddresses", &TPhonebookPage::ShowCombinedAddresses, true),
    FlagOption("NumbersColumn", &TPhonebookPage::NumbersColumn, true),
    FlagOption("BoldDefaultNumbers", &TPhonebookPage::BoldDefaultNumbers, true),
    ColorNameOption("clPhoneNumberIndex", &TPhonebookPage::PhoneNumberIndexColor, clBlue)
        .Current(&PhoneNumberIndexColor),
    FlagOption("HighlightIncorrect", &TPhonebookPage::HighlightIncorrect, false),
    TextOption("PhoneNumbersDelimiter", &TPhonebookPage::PhoneNumbersDelimiter, u" ").Current(&PhoneNumbersDelimiter),
    TextOption("PhoneNotesDelimiter", &TPhonebookPage::PhoneNotesDelimiter, u"&&").Current(&PhoneNotesDelimiter),
};

// One table serves two holders, because the SMSOptions record and the SMS page both contain a
// TSMSShrinking. Loading fills the record and copies it to the page, applying copies the page
// back, and saving reads the record.
constexpr TOptionRow<TSMSShrinking> SMSShrinkingRows[] = {
    // A position of the shrink slider.
    NumberOption("ShrinkType", &TSMSShrinking::ShrinkType, 0).Bounds(0, MaxShrinkType),
    FlagOption("CheckMessage", &TSMSShrinking::CheckMessage, false),
    TextOption("Vowels", &TSMSShrinking::Vowels, u"euioa"),
    TextOption("Punctuation", &TSMSShrinking::Punctuation, u",;:-\"'"),
};

// These two belong to the record and have no copy on the SMS page. They are loaded and saved but
// not remembered for comparison, so a change of them is not told. The validity is an index, and
// ValidityPeriodCount - 1 is the last one that counts as inside.
constexpr TOptionRow<TSMSOptions> SMSRecordRows[] = {
    FlagOption("SendImmediately", &TSMSOptions::SendImmediately, true),
    NumberOption("DefaultValidity", &TSMSOptions::DefaultValidity, DefaultValidityIndex)
        .Bounds(0, ValidityPeriodCount - 1, orDefaultWhenOutside),
};

// The model itself holds these values, since it has TSMSApplied as a base, and the SMS page holds
// a second copy for editing. ApplySMSOptions moves the page's copy into the model and then
// compares it for changes.
constexpr TOptionRow<TSMSApplied> SMSAppliedRows[] = {
    FlagOption("IncludeMsgInReply", &TSMSApplied::IncludeMsgInReply, true),
    FlagOption("IncludePrefixInReply", &TSMSApplied::IncludePrefixInReply, true),
    FlagOption("IncludePrefixInForward", &TSMSApplied::IncludePrefixInForward, true),
    FlagOption("MarkRead", &TSMSApplied::MarkRead, true),
    // The spin edit's range.
    NumberOption("MarkReadTime", &TSMSApplied::MarkReadTime, 5).Bounds(0, 60),
    FlagOption("ShowTotalMessages", &TSMSApplied::ShowTotalMessages, false),
};

// These are read into and written from the page directly, with no second copy and no change told.
// They share their section with the three tables above, so a name must be unique among all four or
// two options would overwrite one stored value.
constexpr TOptionRow<TSMSPage> SMSPageRows[] = {
    FlagOption("ConfirmMessageDeletion", &TSMSPage::ConfirmMessageDeletion, true),
    FlagOption("SaveUnreadInDrafts", &TSMSPage::SaveUnreadInDrafts, false),
    FlagOption("SaveUnreadInOutbox", &TSMSPage::SaveUnreadInOutbox, true),
    FlagOption("FocusNewMessage", &TSMSPage::FocusNewMessage, true),
    TextOption("CSVDelimiter", &TSMSPage::CSVDelimiter, u" "),
};

// Neither row has a Current variable; ApplyGalleryOptions hands ShowAllFlashFolders to the phone
// tree by hand. The stored name of that row differs from its member, and followers find it by the
// member.
constexpr TOptionRow<TGalleryPage> GalleryRows[] = {
    FlagOption("ShowPopupImages", &TGalleryPage::ShowPopupImages, true),
    // Against the tree as last loaded: each OK that differs builds it again.
    FlagOption("ShowFullFlashTree", &TGalleryPage::ShowAllFlashFolders, false).With(orToldAgainstLoaded),
};

// Loading puts these into the CalendarOptions record first, checks them there and then copies them
// to the page, so the page starts from values that have passed the check. Applying and saving copy
// them the other way.
constexpr TOptionRow<TCalendarShown> CalendarShownRows[] = {
    FlagOption("AllowHighlightTodayEvents", &TCalendarShown::AllowHighlightTodayEvents, true),
    FlagOption("AllowHighlightSameDate", &TCalendarShown::AllowHighlightSameDate, true),
    NumberOption("HighlightSameDateColor", &TCalendarShown::HighlightSameDateColor, 12639424),
    NumberOption("InfoColor", &TCalendarShown::InfoColor, clInfoBk),
    FlagOption("AllowHighlightLocation", &TCalendarShown::AllowHighlightLocation, true),
    NumberOption("HighlightLocationColor", &TCalendarShown::HighlightLocationColor, 16711680),
    NumberOption("HighlightOutdatedColor", &TCalendarShown::HighlightOutdatedColor, clBtnShadow),
    // The day count's edit takes 1..365.
    NumberOption("MarkOutdatedAfterDays", &TCalendarShown::MarkOutdatedAfterDays, 7).Bounds(1, 365),
    FlagOption("ShowToDoList", &TCalendarShown::ShowToDoList, true),
    // Checked as a pair by the model: start before end.
    NumberOption("ActiveTimeStartsOn", &TCalendarShown::ActiveTimeStartsOn, DefaultActiveTimeStart),
    NumberOption("ActiveTimeEndsOn", &TCalendarShown::ActiveTimeEndsOn, DefaultActiveTimeEnd),
    NumberOption("ActiveTimeColor", &TCalendarShown::ActiveTimeColor, clInfoBk),
    NumberOption("NonActiveTimeColor", &TCalendarShown::NonActiveTimeColor, 12639424),
    FlagOption("ShowOnlyActiveTime", &TCalendarShown::ShowOnlyActiveTime, false),
    FlagOption("LoadNewRecords", &TCalendarShown::LoadNewRecords, true),
    NumberOption("HourType", &TCalendarShown::HourType, 1).Bounds(0, 2, orDefaultWhenOutside),
};

// These are values of the record that the page does not hold in this form. The page keeps the
// week's first day as an index, 0 for Monday and 1 for Sunday, and the model translates in both
// directions.
constexpr TOptionRow<TCalendarOptions> CalendarRecordRows[] = {
    // The calendar window's; the options only read it.
    FlagOption("ReturnDeleted", &TCalendarOptions::ReturnDeleted, false).With(orReadOnly),
    // 1 (Monday) or 7 (Sunday); the model maps any other number to 7.
    NumberOption("WeekStart", &TCalendarOptions::WeekStart, 1),
};

} // namespace

// The arrays are private to this file, so the model and TOptionTable reach them through functions
// like this one.
TOptionRows<TCommonPage> CommonOptionRows()
{
    return CommonRows;
}

TOptionRows<TPhonebookPage> PhonebookOptionRows()
{
    return PhonebookRows;
}

TOptionRows<TSMSShrinking> SMSShrinkingOptionRows()
{
    return SMSShrinkingRows;
}

TOptionRows<TSMSOptions> SMSRecordOptionRows()
{
    return SMSRecordRows;
}

TOptionRows<TSMSApplied> SMSAppliedOptionRows()
{
    return SMSAppliedRows;
}

TOptionRows<TSMSPage> SMSPageOptionRows()
{
    return SMSPageRows;
}

TOptionRows<TGalleryPage> GalleryOptionRows()
{
    return GalleryRows;
}

TOptionRows<TCalendarShown> CalendarShownOptionRows()
{
    return CalendarShownRows;
}

TOptionRows<TCalendarOptions> CalendarRecordOptionRows()
{
    return CalendarRecordRows;
}

// ---------------------------------------------------------------------------
// Records and pages at their defaults

TCalendarShown::TCalendarShown()
{
    // This also runs for the calendar page and for the CalendarOptions record, as both have
    // TCalendarShown as a base.
    SetOptionDefaults(*this, CalendarShownOptionRows());
}

// The TCalendarShown base has already set its own rows when this body runs, so the record's two
// rows are all that is left to set.
TCalendarOptions::TCalendarOptions()
{
    SetOptionDefaults(*this, CalendarRecordOptionRows());
}

TSMSShrinking::TSMSShrinking()
{
    SetOptionDefaults(*this, SMSShrinkingOptionRows());
}

TSMSOptions::TSMSOptions()
{
    // The shrinking values were set by the base constructor before this; the rows here add the
    // record's own two.
    SetOptionDefaults(*this, SMSRecordOptionRows());
}

TSMSApplied::TSMSApplied()
{
    SetOptionDefaults(*this, SMSAppliedOptionRows());
}

// The page's shrinking and applied parts have their defaults from their base constructors by now.
// A member added to the page without a row gets nothing from this call and needs its own initial
// value.
TSMSPage::TSMSPage()
{
    SetOptionDefaults(*this, SMSPageOptionRows());
}

TCommonPage::TCommonPage()
{
    // The port list has no row, so it is not filled here; LoadCommonOptions builds it.
    SetOptionDefaults(*this, CommonOptionRows());
}

TPhonebookPage::TPhonebookPage()
{
    // When the model is built, its constructor then replaces the rows that have a Current variable
    // with the values in use.
    SetOptionDefaults(*this, PhonebookOptionRows());
}

TGalleryPage::TGalleryPage()
{
    SetOptionDefaults(*this, GalleryOptionRows());
}
