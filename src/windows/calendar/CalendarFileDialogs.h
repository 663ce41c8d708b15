#pragma once
// What the calendar's file, copy and birthday commands ask the user: the
// file dialogs, yes-or-no questions and error reports, behind one small
// interface so that tests answer them without a dialog on screen.
// TCalendarFileDialogs is the program's answer: Qt's file dialogs and the
// shell's message boxes, and the dialog that picks a phone.

#include <QString>

struct TBirthdayAlarm;
class IPhone;
class IPhoneList;
class IShellHost;
class QWidget;

class ICalendarFileDialogs
{
public:
    virtual ~ICalendarFileDialogs() = default;
    // The file the user picked to open and the 1-based index of the filter
    // he chose (`filters` are separated by ";;"); empty when cancelled.
    virtual QString OpenFileName(const QString &title, const QString &filters, int *filterIndex) = 0;
    // The file to save to; the dialog asks before a file is replaced.
    virtual QString SaveFileName(const QString &title, const QString &filters) = 0;
    // True for Yes.
    virtual bool Confirm(const QString &text) = 0;
    virtual void ShowError(const QString &text) = 0;
    // The phone entries are copied (mode 0) or moved (1) to; null when
    // the user chose none.
    virtual IPhone *SelectTargetPhone(const IPhoneList &phones, IPhone *current, int mode) = 0;
    // The alarm of birthday entries; false when cancelled.
    virtual bool AskBirthdayAlarm(TBirthdayAlarm *alarm) = 0;
};

class TCalendarFileDialogs final : public ICalendarFileDialogs
{
public:
    TCalendarFileDialogs(IShellHost &host, QWidget *parent) : Host(host), Parent(parent) {}

    QString OpenFileName(const QString &title, const QString &filters, int *filterIndex) override;
    QString SaveFileName(const QString &title, const QString &filters) override;
    bool Confirm(const QString &text) override;
    void ShowError(const QString &text) override;
    IPhone *SelectTargetPhone(const IPhoneList &phones, IPhone *current, int mode) override;
    bool AskBirthdayAlarm(TBirthdayAlarm *alarm) override;

private:
    IShellHost &Host;
    QWidget *Parent;
};
