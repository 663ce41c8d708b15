#pragma once
// The calendar window's exchange with the Notes mail calendar: which Notes
// calendar to use, Notes appointments turned into calendar entries (repeat
// rules and instance dates included, an earlier import of the same
// appointment brought up to date) and the calendar's entries grouped back
// into Notes appointments. What goes out and comes back unchanged leaves
// the calendar as it was. The commands work over the narrow ICalendarLotusContext the
// window's side implements, so they are tested without a form.

#include "exchange/LotusData.h"

#include <QByteArray>
#include <QHash>
#include <QList>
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
    // The entries an earlier import or export left for the appointment.
    std::vector<T7650CalendarBasicEntry *> TakeEarlierImport(const QByteArray &unid);
    // Puts the appointment's entries in place of the earlier ones: an
    // earlier entry equal to a new one stays as it is, one that differs
    // takes the new values and stays the phone's entry; the rest go or come.
    void MergeWithEarlier(const TLotusEvent &event, std::vector<std::unique_ptr<T7650CalendarBasicEntry>> made,
                          std::vector<T7650CalendarBasicEntry *> earlier);

    ICalendarLotusContext &Context;
    TLotusStorage &Storage;
    // The entries of earlier imports by NotesUid while an import runs, so
    // that each appointment finds its earlier entries without a walk of the
    // calendar; without it (a lone call) the calendar is walked.
    std::optional<QHash<QByteArray, QList<T7650CalendarBasicEntry *>>> EarlierImports;
};
