#pragma once
// The calendar service on the real serial link against the simulated agent
// over a pseudo-terminal, greeted by the system service as the phone
// session does before it hands the link on; and the callbacks a window
// would pass, recording what they are told.

#include "services/calendar/phone/n7650agn.h"
#include "support/SimSessionRig.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace CalendarServiceTest {

// One model of each command set: an older Series 60 phone, a Series 60 3rd
// edition and a UIQ 3 phone.
inline constexpr qint32 OlderModel = 6600;
inline constexpr qint32 NewerModel = 6120;
inline constexpr qint32 UIQ3Model = 990;

inline PhoneDescription CalendarPhone(const char *calendarJson)
{
    return PhoneDescription::FromJson(QByteArray("{\"calendar\": ") + calendarJson + "}");
}

// What the callbacks heard.
struct TCallbackLog
{
    QList<QString> Events;
    int Finished = 0;
    qint32 FinishResult = 1234;
    // Cancel at this progress index of a read (0: never).
    qint32 CancelAt = 0;
    // The answer to every error; none: no error callback is passed.
    std::optional<qint32> Choice;
    bool Decline = false;

    TPhoneCallbacks Callbacks()
    {
        TPhoneCallbacks callbacks;
        callbacks.OnStart = [this](IPhone *, int, int kind, bool &continueOn) {
            Events << QStringLiteral("start %1").arg(kind);
            continueOn = !Decline;
        };
        callbacks.OnProgress = [this](IPhone *, int, int kind, qint32 total, qint32 index, qint32, bool &cancel) {
            Events << QStringLiteral("progress %1 %2/%3").arg(kind).arg(index).arg(total);
            cancel = CancelAt != 0 && kind == phoneOpRead && index == CancelAt;
        };
        if (Choice) {
            callbacks.OnError = [this](IPhone *, int, int kind, qint32 index, qint32 &choice) {
                Events << QStringLiteral("error %1 %2").arg(kind).arg(index);
                choice = *Choice;
            };
        }
        callbacks.OnFinish = [this](IPhone *, int, int kind, qint32 &result) {
            Events << QStringLiteral("finish %1").arg(kind);
            ++Finished;
            FinishResult = result;
        };
        return callbacks;
    }
};

class CalendarRig : public SimSessionRig
{
protected:
    void Begin(PhoneDescription phone, qint32 model)
    {
        ASSERT_NO_FATAL_FAILURE(StartSession(std::move(phone)));
        calendar.ModelNumber = model;
        calendar.UpdateModelFlags();
        calendar.SetTransport(link.get());
        SettleSession();
    }

    // The line back after a hang-up, as when the phone returns: the same
    // calendar on a new link.
    void Reconnect()
    {
        disconnected = false;
        ASSERT_NO_FATAL_FAILURE(ReopenSession());
        calendar.SetTransport(link.get());
        SettleSession();
    }

    void OnLinkLost() override
    {
        calendar.SetTransport(nullptr);
        disconnected = true;
    }

    // The texts of the simulated phone's entries, in its order.
    QStringList PhoneTexts() const
    {
        return sim->WithPhone([](PhoneDescription &p) {
            QStringList texts;
            for (const SimCalendarEntry &e : p.calendar.entries)
                texts << e.text;
            return texts;
        });
    }
    SimCalendarEntry PhoneEntry(const QString &text) const
    {
        return sim->WithPhone([&](PhoneDescription &p) {
            for (const SimCalendarEntry &e : p.calendar.entries)
                if (e.text == text)
                    return e;
            return SimCalendarEntry();
        });
    }

    // The entry of the container with that subject; null when none.
    static T7650CalendarBasicEntry *Find(TSymbianCalendar &calendar, const QString &text)
    {
        for (int i = 0; i < calendar.GetCount(); ++i)
            if (calendar.GetEntry(i)->GetText() == text)
                return calendar.GetEntry(i);
        return nullptr;
    }

    T7650Calendar calendar{nullptr};
    bool disconnected = false;
};

// What a round trip must keep of every entry the phone holds, one line per
// entry in a stable order.
QStringList Summary(TSymbianCalendar &calendar);

} // namespace CalendarServiceTest
