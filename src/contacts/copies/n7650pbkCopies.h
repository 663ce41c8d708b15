#pragma once
// The contacts service's side of the one loop between copies
// (link/copies/CopiesSync.h). A phone contact is bound to the computer's
// copy by the phone's id, proven by the string UID (which tells when an id
// now holds another contact); one the phone numbered anew, by its string
// UID, by the agreed content, or, as a last resort the user is told of, by
// a name no other contact on either side has. The copy the two last agreed
// on is known by the phone's change time (`LastModified`) and by the digest
// of its content: a phone whose stamp stays when a contact changes is still
// seen to change it. Not for use outside the service.

#include "contacts/phone/n7650pbk.h"
#include "contacts/model/PhonebookEntry.h"
#include "link/copies/CopiesSync.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>

#include <optional>

using TContactsSync = TCopiesSync<TSymbianPhonebookEntry, TSymbianPhonebookEntry, qint32>;

// While it lives, a read of all contacts sends each contact's end together
// with the next contact's header; at its end, an end still waiting goes.
class T7650Phonebook::TDeferredContactEnds
{
public:
    explicit TDeferredContactEnds(T7650Phonebook &book) : book_(book) { book_.DeferContactEnd = true; }
    ~TDeferredContactEnds()
    {
        book_.DeferContactEnd = false;
        book_.ContactAfter.reset();
        book_.SendPendingContactEnd();
    }
    TDeferredContactEnds(const TDeferredContactEnds &) = delete;
    TDeferredContactEnds &operator=(const TDeferredContactEnds &) = delete;

private:
    T7650Phonebook &book_;
};

class T7650Phonebook::TContactCopies
    : public ICopiesWriteAdapter<TSymbianPhonebookEntry, TSymbianPhonebookEntry, qint32>,
      public ICopiesRenumbered<TSymbianPhonebookEntry, TSymbianPhonebookEntry, qint32>
{
public:
    explicit TContactCopies(T7650Phonebook &book) : Book(book) {}

    // The phone's copy under the contact's id, as a write reads it (every
    // field kept), is not the one the two last agreed on: changed there
    // (its time or its content), or another contact's. A copy that holds
    // what ours holds now is agreed whatever its time (both sides made the
    // change, or a write whose answer was lost went through): ours takes
    // its time and UID. A change made under the agreed time leaves ours
    // without a known time, so that neither this write's look nor the next
    // read takes the phone's copy for the agreed one.
    static bool Unagreed(TSymbianPhonebookEntry &ours, const TSymbianPhonebookEntry &phone);
    // The digest of the copy ours and the phone's last agreed on: an
    // unchanged contact is its own; empty while not known.
    static QByteArray AgreedDigestOf(const TSymbianPhonebookEntry &ours);
    // A phone contact the user moved to the computer ("Disk"): still the
    // phone's contact of its id until a read finds it changed or gone there.
    static bool MovedOffPhone(const TSymbianPhonebookEntry &ours);

    // A read of all contacts: lists them from the phone and hands each to
    // the loop (`sync`, made on this adapter); returns what the loop did.
    // A contact the phone did not change since the two last agreed (by its
    // header's time, where `smart`) is passed over unread.
    const TCopiesReport &ListFromPhone(TContactsSync &sync, quint8 memory, bool smart,
                                       const TPhoneCallbacks &callbacks);
    // The read's result code once it listed.
    qint32 Result() const { return ReadResult; }
    // The end of a read over tens of thousands of contacts runs on the UI
    // thread: every few milliseconds its events run, as in the read's waits.
    void Breathe();

    // Before a write: the contacts bound to an id the phone no longer lists
    // (`listed`) are not written under it. What the user did not change is
    // not made again (the next read of all contacts lets it go); what the
    // user changed is made again, as a new contact, only when the user says
    // so.
    void SettleGone(const QSet<qint32> &listed, TContactsSync &sync);
    // The contacts the write found gone from the phone and does not make
    // again (the user left them, or said no).
    QSet<const TSymbianPhonebookEntry *> NotAgain;

    QList<TSymbianPhonebookEntry *> Ours() override;
    std::optional<qint32> BoundKey(const TSymbianPhonebookEntry &ours) const override;
    // The user's move to the computer is a change of the user's too.
    bool UserChanged(const TSymbianPhonebookEntry &ours) const override
    {
        return ours.ChangedSinceAgreed() || MovedOffPhone(ours);
    }
    bool Mark(const TSymbianPhonebookEntry &ours) const override { return ours.Changed; }
    void SetMark(TSymbianPhonebookEntry &ours, bool mark) override { ours.Changed = mark; }
    QString NameOf(const TSymbianPhonebookEntry &ours) const override { return ours.GetDisplayName(); }
    QString NameOfOther(const TSymbianPhonebookEntry &phone) const override { return phone.GetDisplayName(); }

    bool OtherChanged(const TSymbianPhonebookEntry &ours, const TSymbianPhonebookEntry &phone) const override;
    bool HoldsAnother(const TSymbianPhonebookEntry &ours, const TSymbianPhonebookEntry &phone) const override;
    bool SameContent(const TSymbianPhonebookEntry &ours, const TSymbianPhonebookEntry &phone) const override;

    // ---- how a read binds (Binding())
    // Bound as a phone that numbers its contacts anew needs
    // (TBindMode::ByIdThenRenumbered): by the id, proven by the string UID;
    // a contact the user moved to the computer only while its string UID
    // matches; one listed under an id new here by its string UID, else by
    // the content the two last agreed on; last by a name.
    TContactsSync::TBinding Binding() const { return TContactsSync::TBinding::ByIdThenRenumbered(*this); }
    QString UidOf(const TSymbianPhonebookEntry &ours) const override { return ours.StringUid; }
    QString UidOfOther(const TSymbianPhonebookEntry &phone) const override { return phone.StringUid; }
    bool BoundByUidOnly(const TSymbianPhonebookEntry &ours) const override { return WasOnDisk(ours); }
    bool HoldsAgreedCopy(const TSymbianPhonebookEntry &ours, const TSymbianPhonebookEntry &phone) const override;
    const QSet<qint32> *ListedKeys() const override { return &Listed; }
    QString NameKeyOfOurs(const TSymbianPhonebookEntry &ours) const override { return NameKey(ours); }
    QString NameKeyOfOther(const TSymbianPhonebookEntry &phone) const override { return NameKey(phone); }

    void Await(TSymbianPhonebookEntry &ours) override;
    void Restore(TSymbianPhonebookEntry &ours) override;
    void TakeNew(TOtherCopy phone) override;
    TSymbianPhonebookEntry *TakeOther(TSymbianPhonebookEntry &ours, TOtherCopy phone) override;
    void KeepOurs(TSymbianPhonebookEntry &ours, const TSymbianPhonebookEntry &phone) override;
    void KeepBoth(TSymbianPhonebookEntry &ours, TOtherCopy phone) override;
    void DropOurs(TSymbianPhonebookEntry &ours) override;
    bool KeepOursOnly(TSymbianPhonebookEntry &ours) override;

    void Unbind(TSymbianPhonebookEntry &ours) override;
    bool AskMakeAgain(const QStringList &names) override { return Book.AskMakeAgain(names); }
    bool StillHeld(const TSymbianPhonebookEntry &ours) const override { return Book.IndexOf(&ours) >= 0; }
    void MakeNew(TSymbianPhonebookEntry &ours) override;
    void KeepUnwritten(TSymbianPhonebookEntry &ours) override;

private:
    // The names a contact is looked for by when the phone lists it under an
    // id new here; empty for a contact with none.
    static QString NameKey(const TSymbianPhonebookEntry &entry);
    // The listing's first step: the phone's labels and its contact ids.
    void BeginListing(const TAwaiting &awaiting, quint8 memory, bool smart);
    // A whole listing ended: the user's own contacts under an id the phone
    // now gives another contact forget it.
    void AfterWholeListing();
    // Ours was on the computer only ("Disk") when the read began (a read
    // counts every contact as gone from the phone until listed).
    bool WasOnDisk(const TSymbianPhonebookEntry &ours) const;
    // The next contact id to read from `from` on: a contact the user took
    // out is not read while its removal has no known time, nor an empty
    // contact a create of ours left.
    qint32 NextToRead(qint32 from) const;

    T7650Phonebook &Book;
    // What each contact was before the read, so that a read that does not
    // reach it leaves it as it was.
    struct TBefore
    {
        qint32 ID;
        quint8 Storage;
        quint8 PreviousStorage;
    };
    QHash<const TSymbianPhonebookEntry *, TBefore> Before;

    // Since the end of the read last let the events run.
    QElapsedTimer SinceBreath;

    // The read's listing.
    QList<qint32> Ids;
    QSet<qint32> Listed;
    qint32 ReadResult = pbDone;
    QSet<qint32> Keepable;
    QHash<qint32, TDateTime> RemovedAt;
    // The contacts the user moved to the computer that a read found as the
    // phone still holds them: they stay bound to their ids.
    QSet<const TSymbianPhonebookEntry *> StillOnPhone;
    std::optional<TDeferredContactEnds> DeferredEnds;
};
