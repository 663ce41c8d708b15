#pragma once
// TContactActions, what the contacts window's pop-up menu hands elsewhere
// for the focused contact or number: dialling it (after the billable-call
// question), an e-mail through the program's mail sender, a short message
// in the messages windows' editor, and a call reminder, a meeting or a
// birthday reminder in the calendar's editor. None of them changes the
// contacts. Each does nothing unless its preconditions hold, so a stale
// menu item is harmless.

#include <QDateTime>
#include <QString>

#include <functional>

class IPhone;
class IShellHost;
class QWidget;
class TSymbianPhoneNumber;
class TSymbianPhonebookEntry;

// What the actions act on, as the window has it when an item is chosen.
struct TContactActionTarget
{
    IPhone *Phone = nullptr;
    int ModelNumber = 0;
    // The field on the focused line of a field column; null elsewhere.
    TSymbianPhoneNumber *Field = nullptr;
    // The focused row's contact; null without one.
    TSymbianPhonebookEntry *Contact = nullptr;
    // The focused column's tag (PhonebookColumnTag); -1 without a focused
    // cell.
    int ColumnTag = -1;
};

class TContactActions
{
public:
    // `host` must outlive the actions.
    explicit TContactActions(IShellHost &host);

    // Asks whether to dial, with the "ask again" box bound to `prompt`;
    // true to go on. Default: the check-box question.
    std::function<bool(bool &prompt)> AskBillableCall;
    // The PC's clock. Default: now.
    std::function<QDateTime()> Now;

    void Call(const TContactActionTarget &target);
    void SendSMS(const TContactActionTarget &target, QWidget *owner);
    void SendEmail(const TContactActionTarget &target);
    void CallReminder(const TContactActionTarget &target);
    void ScheduleMeeting(const TContactActionTarget &target);
    void BirthdayReminder(const TContactActionTarget &target);

    // The calendar kind of a birthday reminder on the model: an event on
    // the UIQ models before Symbian 9, else an anniversary.
    static int BirthdayKind(int modelNumber);

private:
    bool HasCalendar(const IPhone *phone) const;
    QDateTime Tomorrow() const;

    IShellHost &host_;
};
