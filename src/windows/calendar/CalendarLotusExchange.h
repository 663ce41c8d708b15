#pragma once
// The calendar window's exchange with the Notes mail calendar: which Notes
// calendar to use, Notes appointments turned into calendar entries (repeat
// rules and instance dates included, an earlier import of the same
// appointment replaced) and the calendar's entries grouped back into Notes
// appointments. The commands work over the narrow ICalendarLotusContext the
// window's side implements, so they are tested without a form.

#include "exchange/LotusData.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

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
    std::unique_ptr<T7650CalendarBasicEntry> NewImportEntry(const TLotusEvent &event);
    void FillEntry(T7650CalendarBasicEntry &entry, const TLotusEvent &event);
    void RemoveEarlierImport(const QByteArray &unid);

    ICalendarLotusContext &Context;
    TLotusStorage &Storage;
    // The entries of earlier imports by NotesUid while an import runs, so
    // that each appointment finds its earlier entries without a walk of the
    // calendar; without it (a lone call) the calendar is walked.
    std::optional<QHash<QByteArray, QList<T7650CalendarBasicEntry *>>> EarlierImports;
};
