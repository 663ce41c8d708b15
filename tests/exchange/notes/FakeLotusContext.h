#pragma once
// The calendar window's side of the Notes exchange without a form: a
// calendar of its own, and what the exchange shows recorded.

#include "exchange/notes/CalendarLotusExchange.h"

#include <QStringList>

class TFakeLotusContext : public ICalendarLotusContext
{
public:
    TSymbianCalendar *LotusTarget() const override { return Target; }
    int ChooseFromList(const QStringList &names) override
    {
        Offered = names;
        return Choice;
    }
    void BeginLotusWork(bool) override { ++Works; }
    void EndLotusWork(bool) override { --Works; }
    void ShowLotusProgress(const QString &text, int, int) override { Progress = text; }
    bool LotusStopped() const override { return Stop; }
    void Inform(const QString &text) override { Messages << text; }
    void ShowLotusError(const QString &text) override { Errors << text; }
    void RefreshLotusStates() override { ++Refreshes; }

    TSymbianCalendar *Target = nullptr;
    QStringList Offered;
    int Choice = -1;
    int Works = 0;
    QString Progress;
    bool Stop = false;
    QStringList Messages;
    QStringList Errors;
    int Refreshes = 0;
};

