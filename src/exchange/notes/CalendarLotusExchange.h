#pragma once
// The calendar's exchange with the Notes mail calendar: which Notes
// calendar to use, Notes appointments turned into calendar entries (repeat
// rules and instance dates included, an earlier import of the same
// appointment brought up to date) and the calendar's entries grouped back
// into Notes appointments. What goes out and comes back unchanged leaves
// the calendar as it was. It works over the narrow ICalendarLotusContext
// the calendar window implements, so it is tested without a form.

#include "exchange/notes/LotusData.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class T7650CalendarBasicEntry;
class TSymbianCalendar;

// What the exchange needs of the calendar window.
class ICalendarLotusContext
{
public:
    virtual ~ICalendarLotusContext() = default;
    // The calendar shown; none without a phone.
    virtual TSymbianCalendar *LotusTarget() const = 0;
    // The index of the name the user picked; -1 after Cancel.
    virtual int ChooseFromList(const QStringList &names) = 0;
    // The progress window reset and shown, the list frozen and, with
    // `busy`, the program locked; the end undoes what the start did.
    virtual void BeginLotusWork(bool busy) = 0;
    virtual void EndLotusWork(bool busy) = 0;
    virtual void ShowLotusProgress(const QString &text, int position, int maximum) = 0;
    // The user pressed the progress window's stop.
    virtual bool LotusStopped() const = 0;
    virtual void Inform(const QString &text) = 0;
    virtual void ShowLotusError(const QString &text) = 0;
    // Command states and status texts.
    virtual void RefreshLotusStates() = 0;
};

// The entries of one group of the export: those that came from one Notes
// appointment with one repeat rule, or a lone entry.
using TLotusEntryGroup = std::vector<T7650CalendarBasicEntry *>;

// NotesUid, the repeat type as 2 and the Interval as 4 hexadecimal digits.
QString LotusGroupKey(const T7650CalendarBasicEntry &entry);

// The entries of earlier imports while an import runs: by NotesUid those no
// appointment has taken yet, so that appointments sharing a NotesUid take
// them one by one in calendar order, and the NotesUids met.
struct TLotusEarlierImports
{
    QHash<QByteArray, QList<T7650CalendarBasicEntry *>> Unclaimed;
    QSet<QByteArray> Met;
    // The comparison keys of the earlier entries appointments kept or
    // brought up to date, as they read without phone identities.
    QSet<QString> ClaimedKeys;
    // The comparison keys of the calendar's entries with their counts, made
    // when first asked for and kept up to date from then on.
    std::optional<QHash<QString, int>> HeldKeys;
    // The user stopped the walk: appointments not reached may still own
    // what is unclaimed.
    bool Stopped = false;
};

class TCalendarLotusExchange
{
public:
    TCalendarLotusExchange(ICalendarLotusContext &context, TLotusStorage &storage)
        : Context(context), Storage(storage)
    {
    }

    // The Notes mail calendar to work with; none without Notes, after
    // Cancel or after an error.
    TLotusCalendar *ChooseLotusCalendar();
    // Imports every appointment of the chosen calendar.
    void ImportAll();
    // Imports the appointments from now to one month later.
    void ImportNextMonth();
    // Exports the calendar's entries into the chosen calendar.
    void Export();

    // The per-appointment step of an import; false to stop.
    bool ImportLotusEvent(int number, int count, TLotusEvent &event);
    // Turns one group into outgoing appointments of the section.
    void GroupToLotusEvent(const TLotusEntryGroup &group, TLotusCalendar &section);
    // Fills `shared`, or a new appointment of the section when it is null.
    TExportLotusEvent *EntryToLotusEvent(T7650CalendarBasicEntry &entry, TLotusCalendar &section,
                                         TExportLotusEvent *shared = nullptr, int pairIndex = 0);

    // "Exporting" (stage 10) or "Reading" (stages 2 and 8) calendar events.
    void LotusProgress(int stage, int count, int index);

    // At most this many instance ranges go out with one appointment.
    static constexpr int MaxExportInstances = 101;

private:
    void Import(const LotusDateRange &range, bool withProgress);
    // The entries the appointment makes, not yet in the calendar.
    std::vector<std::unique_ptr<T7650CalendarBasicEntry>> EntriesOfAppointment(const TLotusEvent &event);
    std::unique_ptr<T7650CalendarBasicEntry> NewImportEntry(const TLotusEvent &event);
    void FillEntry(T7650CalendarBasicEntry &entry, const TLotusEvent &event);
    // The days of the entry's rule that the appointment lists no instance
    // on become the entry's exceptions.
    static void SkipDaysWithoutInstance(T7650CalendarBasicEntry &entry, const TLotusEvent &event);
    // The entries an earlier import or export left for the appointment's
    // NotesUid that no appointment of this import has taken yet.
    std::vector<T7650CalendarBasicEntry *> EarlierImportOf(const QByteArray &unid);
    // What the appointment left of them: kept for the next appointment of
    // the same NotesUid while an import runs, removed after a lone call.
    void LeaveEarlierImport(const QByteArray &unid, const std::vector<T7650CalendarBasicEntry *> &unused);
    // Removes what no appointment of a NotesUid the import met has taken.
    void RemoveUnclaimedImports();
    // Puts the appointment's entries in place of earlier ones, taking from
    // `earlier` those it uses: an earlier entry equal to a new one stays as
    // it is, one that differs takes the new values and stays the phone's
    // entry; a new entry the calendar already holds is left out, as adding
    // it would be; the rest come in.
    void MergeWithEarlier(const TLotusEvent &event, std::vector<std::unique_ptr<T7650CalendarBasicEntry>> made,
                          std::vector<T7650CalendarBasicEntry *> &earlier);
    // Whether the calendar holds an entry the new one would pass for, as
    // the first import saw it, leaving out the earlier entries still to be
    // taken or removed.
    bool HeldElsewhere(T7650CalendarBasicEntry &entry, const std::vector<T7650CalendarBasicEntry *> &earlier);
    // Keeps the counted keys of the calendar's entries up to date.
    void CountHeldKey(T7650CalendarBasicEntry *entry, int change);
    // Notes that an earlier entry was kept or brought up to date.
    void Claim(T7650CalendarBasicEntry *entry);

    ICalendarLotusContext &Context;
    TLotusStorage &Storage;
    // The entries of earlier imports while an import runs; without it (a
    // lone call) the calendar is walked.
    std::optional<TLotusEarlierImports> EarlierImports;
};
