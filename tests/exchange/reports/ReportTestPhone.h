#pragma once
// A phone for the section cursors and report functions: a model number and
// the data services a test gives it, each the service's own model, filled in
// code.

#include "contacts/model/CallerGroups.h"
#include "contacts/model/PhonebookEntry.h"
#include "contacts/phone/n7650pbk.h"
#include "services/applications/ApplicationsPhoneService.h"
#include "services/calendar/model/CalendarEntryKinds.h"
#include "services/calendar/CalendarPhoneService.h"
#include "services/files/FilesPhoneService.h"
#include "services/log/LogPhoneService.h"
#include "services/messages/MessagesPhoneService.h"
#include "services/profiles/ProfilesPhoneService.h"
#include "support/QuietPhone.h"

#include <memory>
#include <vector>

class TReportTestPhone : public TQuietPhone
{
public:
    explicit TReportTestPhone(int model) : TQuietPhone(model) {}

    T7650Phonebook &Contacts() { return Add<T7650Phonebook>(); }
    TCalendarPhoneService &Calendar() { return Add<TCalendarPhoneService>(*this, TPhoneServiceRole::Calendar); }
    TCalendarPhoneService &ToDo() { return Add<TCalendarPhoneService>(*this, TPhoneServiceRole::ToDo); }
    T7650Messages &Messages() { return Add<TMessagesPhoneService>(*this).Messages(); }
    TFilesPhoneService &Files() { return Add<TFilesPhoneService>(*this); }
    TApplicationsPhoneService &Applications() { return Add<TApplicationsPhoneService>(*this); }
    T7650Log &Log() { return Add<TLogPhoneService>(this).Log(); }
    TNokiaProfiles &Profiles() { return Add<TProfilesPhoneService>(this).Profiles(); }
};

// Model numbers the tests choose by what the models do.
inline constexpr int ReportTestS60Model = 6600; // separate calendar and to-do list
inline constexpr int ReportTestUiqModel = 800;  // a UIQ phone (rings to-do alarms)

// A contact with the names and (kind, location, value) fields given.
struct TReportTestField
{
    TFieldKind Kind;
    int Location;
    const char *Value;
    const char *Label = "";
};

inline TSymbianPhonebookEntry *AddReportContact(T7650Phonebook &phonebook, qint32 id,
                                                std::initializer_list<TReportTestField> fields)
{
    auto entry = std::make_unique<TSymbianPhonebookEntry>();
    entry->SetID(id);
    for (const TReportTestField &field : fields) {
        entry->Fields().AddNewField(0, QString::fromUtf8(field.Label), QString::fromUtf8(field.Value), 0, field.Kind,
                                    field.Location, false, 0);
    }
    return phonebook.AddEntry(std::move(entry), true);
}

inline void AddReportCallerGroup(T7650Phonebook &phonebook, int id, const char *name)
{
    auto group = std::make_unique<TSymbianCallerGroup>();
    group->SetID(id);
    group->SetName(QString::fromUtf8(name));
    phonebook.CallerGroupList().AddGroup(std::move(group), true);
}

// An SMS message entry (or a folder) of the message tree.
inline TMessageData &AddReportMessage(T7650Messages &messages, qint32 id, qint32 parent, int entryKind,
                                      quint8 sendingState, const char *details)
{
    auto data = std::make_unique<TMessageData>();
    data->ParentId = parent;
    data->Message.Id = id;
    data->Message.SetEntryKind(entryKind);
    data->Message.SetMtmKind(mmkSms);
    data->Message.SendingState = sendingState;
    data->Message.Details = QString::fromUtf8(details);
    TMessageData &added = *data;
    messages.AddOrUpdateEntry(std::move(data), false);
    return added;
}
