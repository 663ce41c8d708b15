#pragma once
// TEditEntryForm: what the calendar entry editors share. An editor edits a
// working copy of the entry (owned here) on which the recurrence dialog,
// the coupling of its date fields and the alarm lead times work; its Save
// writes the controls into the entry itself, never the working copy.
//
// The editors are made by the dispatch routines (EntryDispatch.h), which
// run FormCreate right after construction, since a constructor cannot
// reach the overrides.

#include "link/core/DateTimeValue.h"
#include "services/calendar/model/CalendarRecurrence.h"

#include <QDate>
#include <QDialog>
#include <QTime>

#include <memory>

class IPhone;
class T7650CalendarBasicEntry;
class TSymbianCalendar;

class TEditEntryForm : public QDialog
{
    Q_OBJECT

public:
    explicit TEditEntryForm(QWidget *parent = nullptr);
    ~TEditEntryForm() override;

    // ---- fields ----
    // The entry edited; null for a new one. Not owned.
    T7650CalendarBasicEntry *Entry = nullptr;
    // The kind edited (TCalendarEntryKind).
    int EntryKind = 7;
    // The phone whose calendar is edited. Not owned.
    IPhone *Phone = nullptr;
    // The working copy, of the kind's class.
    std::unique_ptr<T7650CalendarBasicEntry> WorkEntry;
    // The recurrence as the recurrence dialog left it.
    bool Repeating = false;
    int RecurrenceType = 1;
    qint32 Interval = 1;
    TDateTime RepStartDate = 0;
    TDateTime RepEndDate = 0;
    TRecDays RecDays;
    bool RepeatForever = true;
    // The kind the caller asked for when the phone's family has none of
    // it, and EntryKind stands in as the nearest; -1 for none.
    int StandsInFor = -1;

    // ---- what every editor does its own way ----
    // The base state; every editor's own runs the base's first.
    virtual void FormCreate();
    // The controls from Entry, or a new entry's defaults; the base takes
    // the recurrence state from the working copy.
    virtual void LoadControls();
    // The controls into Entry, or into a new entry added to the calendar.
    virtual void SaveEntry() = 0;
    // Controls shown and enabled for EntryKind, the recurrence summary.
    virtual void UpdateControls() = 0;
    // The type list on EntryKind, then UpdateControls.
    virtual void SelectTypeItem() = 0;
    // The controls into the working copy.
    virtual void ApplyControls() = 0;

    // The type list offers the phone family's kinds.
    virtual void FillTypes(IPhone *phone) = 0;
    // The controls the dispatch routines preset for a new entry at a given
    // moment. Setting a date runs the field's change handler, as a user's
    // change would; setting a time does not.
    virtual void SetStartDateControl(const QDate &date) = 0;
    virtual void SetStartTimeControl(const QTime &time) = 0;
    virtual void SetEndDateControl(const QDate &date) = 0;
    virtual void SetEndTimeControl(const QTime &time) = 0;
    virtual void SetAlarmDateControl(const QDate &date) = 0;
    virtual void SetAlarmTimeControl(const QTime &time) = 0;
    virtual void SetSubjectControl(const QString &text) = 0;

    // ---- shared operations ----
    void SetPhone(IPhone *phone);
    // The entry (or none) becomes the one edited: the working copy takes its
    // kind and values; then LoadControls and SelectTypeItem.
    void SetEntry(T7650CalendarBasicEntry *entry);
    // A new entry's kind. An anniversary starts repeating, but on UIQ 3
    // phones, whose anniversaries may stand alone.
    void SetEntryType(int kind);
    // A new entry's kind stands in for `asked`, which the phone's family
    // has none of: the caption says so, so that the user is not left to
    // wonder why a reminder opened as a meeting.
    void StandInFor(int asked);
    // The recurrence dialog on the working copy. Cancel switches the
    // recurrence off.
    void EditRecurrence();
    // "Daily. Every 2 day(s)." and the like; empty while not repeating.
    QString RecurrenceText() const;

    // The phone's calendar; null without one.
    TSymbianCalendar *Calendar() const;

private:
    // The working copy of `kind`: the present one retyped, else a new one
    // from the calendar.
    void MakeWorkEntry(int kind);
    // The working copy's start moved to where its rule first falls.
    void MoveStartToRule();
};

// The phone's model number; 0 without a phone or when the phone cannot
// tell it.
int ModelNumberOf(const IPhone *phone);

// The name of an entry kind (TCalendarEntryKind) as the editors show it.
QString EntryKindName(int kind);

// The time of day with seconds and milliseconds dropped; the date goes.
TDateTime TrimSeconds(TDateTime time);
