#pragma once
// The rows of every option section (OptionRows.h): each option's registry
// name, the value it is kept in, its default and its bounds, once. The
// options model loads, saves, applies and copies the sections over them;
// the options window and the followers of a change find a row by the value
// it keeps.

#include "options/OptionChanges.h"
#include "options/OptionRows.h"
#include "options/OptionsModel.h"

#include <QtGlobal>

// "Common": the page's values; the connection list, the proxy password and
// the branded build's update check are the model's own code.
TOptionRows<TCommonPage> CommonOptionRows();
// "Phonebook": the page's values.
TOptionRows<TPhonebookPage> PhonebookOptionRows();
// "SMS Manager": the shortening of texts (record and page), the record's
// own values, the values the model applies, and the page's own.
TOptionRows<TSMSShrinking> SMSShrinkingOptionRows();
TOptionRows<TSMSOptions> SMSRecordOptionRows();
TOptionRows<TSMSApplied> SMSAppliedOptionRows();
TOptionRows<TSMSPage> SMSPageOptionRows();
// "Gallery": the page's values.
TOptionRows<TGalleryPage> GalleryOptionRows();
// "Calendar": the values the page shows, and the record's own (the week's
// first day is mapped by the model).
TOptionRows<TCalendarShown> CalendarShownOptionRows();
TOptionRows<TCalendarOptions> CalendarRecordOptionRows();

// Each table with the section its rows are kept in.
template <class Values>
struct TOptionTable;

template <>
struct TOptionTable<TCommonPage>
{
    static constexpr const char *Section = CommonSection;
    static TOptionRows<TCommonPage> Rows() { return CommonOptionRows(); }
};

template <>
struct TOptionTable<TPhonebookPage>
{
    static constexpr const char *Section = PhonebookSection;
    static TOptionRows<TPhonebookPage> Rows() { return PhonebookOptionRows(); }
};

template <>
struct TOptionTable<TSMSShrinking>
{
    static constexpr const char *Section = SMSSection;
    static TOptionRows<TSMSShrinking> Rows() { return SMSShrinkingOptionRows(); }
};

template <>
struct TOptionTable<TSMSOptions>
{
    static constexpr const char *Section = SMSSection;
    static TOptionRows<TSMSOptions> Rows() { return SMSRecordOptionRows(); }
};

template <>
struct TOptionTable<TSMSApplied>
{
    static constexpr const char *Section = SMSSection;
    static TOptionRows<TSMSApplied> Rows() { return SMSAppliedOptionRows(); }
};

template <>
struct TOptionTable<TSMSPage>
{
    static constexpr const char *Section = SMSSection;
    static TOptionRows<TSMSPage> Rows() { return SMSPageOptionRows(); }
};

template <>
struct TOptionTable<TGalleryPage>
{
    static constexpr const char *Section = GallerySection;
    static TOptionRows<TGalleryPage> Rows() { return GalleryOptionRows(); }
};

template <>
struct TOptionTable<TCalendarShown>
{
    static constexpr const char *Section = CalendarSection;
    static TOptionRows<TCalendarShown> Rows() { return CalendarShownOptionRows(); }
};

template <>
struct TOptionTable<TCalendarOptions>
{
    static constexpr const char *Section = CalendarSection;
    static TOptionRows<TCalendarOptions> Rows() { return CalendarRecordOptionRows(); }
};

// A row's key as its change is raised (OptionChanges.h).
template <class Values>
TOptionKey OptionKeyOf(const TOptionRow<Values> &row)
{
    return {QByteArray(TOptionTable<Values>::Section), QByteArray(row.Name)};
}

// The key of the row that keeps `member`, for a follower: the option is
// named by its value, so that a misspelt one does not compile. A value that
// no row keeps would never change; following one is a fault of the program
// and stops it at start.
template <class Values>
TOptionKey OptionKey(TOptionMember<Values> member)
{
    const TOptionRow<Values> *row = FindOption(TOptionTable<Values>::Rows(), member);
    if (!row)
        qFatal("An option is followed that no row of the section \"%s\" keeps", TOptionTable<Values>::Section);
    return OptionKeyOf(*row);
}

template <class Values, class Value>
TOptionKey OptionKey(Value Values::*member)
{
    return OptionKey(TOptionMember<Values>(member));
}
