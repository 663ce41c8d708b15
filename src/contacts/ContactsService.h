#pragma once
// IContactsService: what the contacts window and its dialogs ask of a
// phone's contacts service, found through IPhone::Service<T>(). Every phone
// back end implements it, so the window works with any phone: the contacts
// the service keeps (the contact model with its speed dials and deletes,
// the caller groups, the phone's field labels) and the exchange with the
// phone (reading and writing contacts and caller groups, the size and the
// pack of its contacts database). The operations wait with the event queue
// running and report through the callbacks and results of
// ContactsOperations.h; they raise nothing to the caller.

#include "contacts/ContactsOperations.h"
#include "link/phone/PhoneService.h"

#include <QStringList>
#include <QtGlobal>

#include <functional>

class TFieldLabelList;
class TImportOptions;
class TSymbianCallerGroupList;
class TSymbianPhonebook;

class IContactsService : public TPhoneService
{
public:
    // ---- what the service keeps ----
    // The phone's contacts, its speed dials and the deleted contacts that
    // wait for the phone.
    virtual TSymbianPhonebook &Contacts() = 0;
    virtual const TSymbianPhonebook &Contacts() const = 0;
    virtual TSymbianCallerGroupList &CallerGroupList() = 0;
    virtual const TSymbianCallerGroupList &CallerGroupList() const = 0;
    // The labels the phone gives its fields.
    virtual TFieldLabelList &FieldLabelList() = 0;
    virtual const TFieldLabelList &FieldLabelList() const = 0;
    // The user's import options (not owned; may be null), which the
    // exchange with the desktop's address books reads.
    virtual void SetImportOptions(TImportOptions *options) = 0;

    // ---- contacts ----
    // Caller groups, every contact and the speed dials of the memory
    // (pbPhoneMemory, pbSIMCard): 0 when every step ran through, else the
    // failed step's code. `smart` keeps the contacts the phone has not
    // changed since they were last read.
    virtual qint32 ReadFromPhone(quint8 memory, bool smart, const TPBCallbacks &callbacks) = 0;
    // Whether a write deletes on the phone the contacts the user deleted
    // here. Where it cannot, the removed ones stay on the phone, kept out of
    // every read until it loses them, and the user is to be told so.
    virtual bool DeletesContactsOnPhone() const = 0;
    // A read of all contacts completed since the service was made; until
    // then a write may take from the phone what the computer never saw.
    virtual bool WasReadFromPhone() const = 0;
    // Caller groups, the contacts (every one, or the changed ones) and the
    // changed speed dials, with a pack of the database at the end when
    // asked: the number of contacts written, or a negative result.
    virtual qint32 WriteToPhone(bool changedOnly, quint8 memory, bool pack, const TPBCallbacks &callbacks) = 0;
    // Asked by a write, with their names, before it makes again as new
    // contacts those the user changed that the phone no longer has: true
    // makes them. Without a question none is made again; a back end whose
    // write never makes such a contact again asks nothing.
    virtual void SetMakeAgainQuestion(std::function<bool(const QStringList &names)> ask) { Q_UNUSED(ask); }

    // ---- caller groups on their own ----
    // 0 or a negative result; a failure leaves the groups as they were.
    virtual qint32 ReadCallerGroups() = 0;
    virtual qint32 WriteCallerGroups(bool changedOnly) = 0;

    // ---- the contacts database ----
    // Its size in bytes as the phone last reported it; -1 while unknown.
    virtual qint32 LastDatabaseSize() const = 0;
    // The size, read afresh when the link is free; else the last.
    virtual qint32 UpdateDatabaseSize() = 0;
    // 0, -1 when the database needs no pack, or a failure below that.
    virtual qint32 PackDatabase() = 0;
};
