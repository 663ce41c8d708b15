#pragma once
// The rows of every option section (OptionRows.h): each option's registry
// name, the value it is kept in, its default and its bounds, once. The
// options model loads, saves, applies and copies the sections over them, and
// the options window finds the row of a control by its name.

#include "options/OptionRows.h"
#include "options/OptionsModel.h"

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
