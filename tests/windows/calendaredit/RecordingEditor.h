#pragma once
// A stand-in calendar editor for the dispatch's table: it writes down what
// the dispatch asks of it and answers its modal run as the test says.

#include "windows/calendaredit/CalEditEntry.h"
#include "windows/calendaredit/EntryDispatch.h"

#include <QStringList>

#include <functional>
#include <stdexcept>

// What the last stand-in saw; a test resets it.
struct TEditorRecord
{
    QStringList Calls;
    // At the modal run.
    int Runs = 0;
    // Starts at -1 because 0 is a valid kind; a run that never happened can't pass for one.
    int KindAtRun = -1;
    bool RepeatingAtRun = false;
    T7650CalendarBasicEntry *EntryAtRun = nullptr;
    QString WorkTextAtRun;
    IPhone *PhoneAtRun = nullptr;
    // The answer of the modal run; Throw makes it fail.
    enum { Ok, Cancel, Throw } Answer = Ok;
};

inline TEditorRecord &EditorRecord()
{
    // A static inside an inline function is one object for the whole program, so the tests of
    // different source files share it and have to reset it.
    static TEditorRecord record;
    return record;
}

class TRecordingEditor : public TEditEntryForm
{
public:
    explicit TRecordingEditor(QString family, QWidget *parent = nullptr)
        : TEditEntryForm(parent), Family(std::move(family))
    {
    }

    void FormCreate() override
    {
        TEditEntryForm::FormCreate();
        // Set only after the base class has finished, so type selections made during its
        // FormCreate are not logged and " FormCreate" is the first line.
        Created = true;
        Add(Family + QStringLiteral(" FormCreate"));
    }
    void LoadControls() override { TEditEntryForm::LoadControls(); }
    // Left empty so that answering Ok adds nothing to the calendar.
    void SaveEntry() override {}
    void UpdateControls() override {}
    void SelectTypeItem() override
    {
        if (Created)
            Add(QStringLiteral("SelectTypeItem %1").arg(EntryKind));
    }
    void ApplyControls() override { Add(QStringLiteral("ApplyControls")); }
    void FillTypes(IPhone *) override { Add(QStringLiteral("FillTypes")); }
    // Dates and times are logged in ISO form, such as 2024-03-01 and 10:07:00, so the expected
    // text doesn't depend on the locale.
    void SetStartDateControl(const QDate &d) override { Add(QStringLiteral("StartDate ") + d.toString(Qt::ISODate)); }
    void SetStartTimeControl(const QTime &t) override { Add(QStringLiteral("StartTime ") + t.toString(Qt::ISODate)); }
    void SetEndDateControl(const QDate &d) override { Add(QStringLiteral("EndDate ") + d.toString(Qt::ISODate)); }
    void SetEndTimeControl(const QTime &t) override { Add(QStringLiteral("EndTime ") + t.toString(Qt::ISODate)); }
    void SetAlarmDateControl(const QDate &d) override { Add(QStringLiteral("AlarmDate ") + d.toString(Qt::ISODate)); }
    void SetAlarmTimeControl(const QTime &t) override { Add(QStringLiteral("AlarmTime ") + t.toString(Qt::ISODate)); }
    void SetSubjectControl(const QString &text) override { Add(QStringLiteral("Subject ") + text); }

    // Takes the place of the modal loop, so no window waits for a user. The state is copied before
    // the answer, which lets a test inspect it after Throw too.
    int exec() override
    {
        TEditorRecord &r = EditorRecord();
        ++r.Runs;
        r.KindAtRun = EntryKind;
        r.RepeatingAtRun = Repeating;
        r.EntryAtRun = Entry;
        r.PhoneAtRun = Phone;
        // The working copy may be absent; its text is then recorded as empty.
        r.WorkTextAtRun = WorkEntry ? WorkEntry->GetText() : QString();
        Add(QStringLiteral("exec"));
        if (r.Answer == TEditorRecord::Throw)
            throw std::runtime_error("editor broke");
        return r.Answer == TEditorRecord::Ok ? Accepted : Rejected;
    }

private:
    void Add(const QString &call) { EditorRecord().Calls.append(call); }

    QString Family;
    bool Created = false;
};

// Puts the stand-ins into the dispatch's table; the to-do procedures only
// write down which ran with which kind.
inline void UseRecordingEditors()
{
    // Also returns the answer to Ok, so a different one must be set after this call.
    EditorRecord() = TEditorRecord();
    TEntryEditorFactories &f = EntryEditorFactories();
    f.UIQ = [](QWidget *parent) { return std::make_unique<TRecordingEditor>(QStringLiteral("UIQ"), parent); };
    f.OtherFamilies = [](QWidget *parent) {
        return std::make_unique<TRecordingEditor>(QStringLiteral("Other"), parent);
    };
    // A to-do entry is a procedure and not a form, so there is no exec to record: Runs stays as it
    // is and the kind is taken from the request.
    f.UIQ3ToDo = [](IPhone &, TSymbianCalendar &, const TEntryEditRequest &request, QWidget *) {
        EditorRecord().Calls.append(QStringLiteral("UIQ3ToDo FormCreate"));
        EditorRecord().KindAtRun = request.Kind;
    };
    f.OtherToDo = [](IPhone &, TSymbianCalendar &, const TEntryEditRequest &request, QWidget *) {
        EditorRecord().Calls.append(QStringLiteral("OtherToDo FormCreate"));
        EditorRecord().KindAtRun = request.Kind;
    };
}
