#pragma once
// The simulated phone as the window benchmarks meet it: handed to the real
// main window as the finder hands a phone over, or read whole through that
// window and kept in the program folder for a start with a big phone stored.

#include "link/phone/n7650Phone.h"
#include "link/transport/ComReader.h"
#include "phonesim/PhoneSim.h"
#include "shell/Main.h"
#include "shell/MainIntf.h"
#include "shell/PhoneArrival.h"

#include <QMessageBox>
#include <QStringList>

#include <functional>

namespace BenchShell {

// Services that ask nothing and wait on no box: questions are answered "no",
// and error texts are collected in `errors`.
inline TShellServices QuietServices(TSymbianPhoneList &phones, QStringList &errors)
{
    TShellServices services;
    services.Phones = &phones;
    services.AskConfirmation = [](QWidget *, const QString &) { return false; };
    services.ShowError = [&errors](QWidget *, const QString &text) { errors << text; };
    services.MessageBox = [](QWidget *, int, const QString &, int) { return int(QMessageBox::Ok); };
    return services;
}

// Opens `link` on the simulator's terminal and hands it to the window as the
// finder does (the window takes the link); the phone once connected, or null.
inline IPhone *ArriveOnWindow(TMainForm &form, const TSymbianPhoneList &phones, TComReader *link,
                              const QString &terminal)
{
    const bool open = link->OpenDevice(terminal, false);
    const QString imei = open ? link->GetIMEI() : QString();
    bool accepted = false;
    form.PhoneArrival().NewPhoneFound(nullptr, link, imei, accepted);
    IPhone *phone = imei.isEmpty() ? nullptr : phones.GetPhone(phones.IndexOfIMEI(imei));
    return phone && phone->IsConnected() ? phone : nullptr;
}

// Reads the simulated phone that `describe` fills whole through the main
// window and keeps it in the program folder; its IMEI, or none when that
// failed.
inline QString StoreSimulatedPhone(const std::function<void(PhoneDescription &)> &describe)
{
    PhoneSim sim;
    sim.WithPhone(describe);
    if (!sim.Start(0))
        return QString();
    QString imei;
    {
        QStringList errors;
        TSymbianPhoneList phones;
        const TShellServices services = QuietServices(phones, errors);
        TMainForm form(services);
        form.show();
        IPhone *phone = ArriveOnWindow(form, phones, new TComReader, sim.SlavePath());
        if (phone && form.ReadAllPhoneData(phone, false, true) && phone->SaveToDisk(true))
            imei = phone->GetIMEI();
        form.close();
    }
    sim.Stop();
    return imei;
}

} // namespace BenchShell
