#pragma once
// The real chain a phone arrives through, for the shell's tests: the
// simulated agent linked as a COM port, the finder with the options enabling
// that port, the main window shown offscreen, the phone session and its
// cache folder.

#include "link/phone/n7650Phone.h"
#include "link/store/PhoneBasicInfo.h"
#include "link/store/PhoneDataFolder.h"
#include "link/transport/PhoneFind.h"
#include "options/OptionsModel.h"
#include "phonesim/PhoneSim.h"
#include "shell/Main.h"
#include "shell/MainIntf.h"
#include "shell/PhoneTree.h"
#include "support/shell/ShellFakes.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

inline constexpr int kCom = 9;
inline const QString kIMEI = QStringLiteral("352099001761481");

// How long a test waits for a simulated phone to arrive: a finder cycle, the
// probe, the session's greeting and the cache folder. A quiet machine takes
// a second or two, and three test programs sharing one core were seen to need
// over twenty: the bound is far past both, so that only a phone that never
// arrives fails the wait, and still within the test runner's own limit.
inline constexpr int kArrivalMs = 120000;

// Enables (or adds) the options' row of a COM port as a serial port.
inline void EnableComPort(TOptionsModel &options, int port)
{
    QList<TPortRow> &rows = options.Common.Ports;
    for (TPortRow &row : rows)
        row.Enabled = false;
    for (TPortRow &row : rows) {
        if (row.Code == port) {
            row.Enabled = true;
            row.PortType = ctSerial;
            return;
        }
    }
    TPortRow row;
    row.Code = port;
    row.Enabled = true;
    row.PortType = ctSerial;
    qsizetype at = 0;
    while (at < rows.size() && rows.at(at).Code < port)
        ++at;
    rows.insert(at, row);
}

class PhoneSimRig : public ::testing::Test
{
protected:
    // Serves the event queue until `done` holds or `ms` pass. A member, so
    // that it is the one the tests find before the tree fakes' shorter one.
    static bool WaitFor(const std::function<bool()> &done, int ms = 20000)
    {
        QDeadlineTimer deadline(ms);
        while (!done()) {
            if (deadline.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }

    void SetUp() override
    {
        ClearProgramSettings();
        QDir(SymbianPhonesFolder()).removeRecursively();
        TFinderSetup setup;
        setup.Listers = TPortListers();
        setup.SleepPercent = 10;
        finder = std::make_unique<TPhoneFinder>(setup);
        services.Finder = finder.get();
        services.Phones = &phones;
        services.Options = &options;
        services.AskWarning = [this](QWidget *, const QString &) {
            ++questions;
            return answer;
        };
        services.AskConfirmation = [](QWidget *, const QString &) { return false; };
        services.ShowError = [this](QWidget *, const QString &text) { errors << text; };
    }

    void TearDown() override
    {
        if (form && !form->Closing())
            form->close();
        form.reset();
        OptionsModel().SetHost(nullptr);
        OptionsModel().SetFinder(nullptr);
        finder.reset();
        if (sim)
            sim->Stop();
    }

    // The start-up order of the program: window, options onto the finder,
    // first showing (which hands the finder its handlers and applies the
    // options). The options are read before it, so that the rig's changes
    // to them hold: the first showing reads only options not read yet.
    void ShowMainWindow(bool enablePort = true, bool loadAllData = true)
    {
        form = std::make_unique<TMainForm>(services);
        OptionsModel().SetHost(form.get());
        OptionsModel().SetFinder(finder.get());
        options.LoadOptions();
        OptionsModel().Common.LoadAllDataAtStartup = loadAllData;
        if (enablePort)
            EnableComPort(OptionsModel(), kCom);
        form->show();
        ASSERT_TRUE(WaitFor([&] { return form->isVisible(); }, 5000));
    }

    void StartSim()
    {
        if (!sim)
            sim = std::make_unique<PhoneSim>();
        ASSERT_TRUE(sim->Start(kCom)) << sim->LastError().toStdString();
    }

    // The phone of `imei` is known and connected.
    bool Connected(const QString &imei) const
    {
        const int index = phones.IndexOfIMEI(imei);
        return index >= 0 && phones.GetPhone(index)->IsConnected();
    }

    // Requests of one kind the simulated agent has received.
    qsizetype RequestsOf(TAgentRequest request) const
    {
        const QList<SimFrame> log = sim->Requests();
        return std::count_if(log.begin(), log.end(), [&](const SimFrame &f) {
            return f.group == request.Group && f.command == request.Command;
        });
    }

    // A stored phone with a model, as an earlier run left it.
    static void StorePhone(const QString &imei)
    {
        TPhoneBasicInfo info;
        info.IMEI = imei;
        info.Model = QStringLiteral("NHL-12");
        info.Alias = QStringLiteral("Mine");
        ASSERT_TRUE(CreateFolderPath(PhoneDataFolder::PathOf(imei)));
        ASSERT_TRUE(info.SaveToFile(PhoneDataFolder::PathOf(imei) + QStringLiteral("/BasicInfo.dat"), 0, QString()));
    }

    TTreeNode *Root() const { return form->PhoneTree->Nodes().RootNode(); }
    bool ShownConnected(int row) const { return Root()->Child(row)->Data().Kind == nkPhoneConnected; }

    TSymbianPhoneList phoneList;
    IPhoneList &phones{phoneList};
    TOptionsModelLink options{OptionsModel()};
    TShellServices services;
    std::unique_ptr<TPhoneFinder> finder;
    std::unique_ptr<TMainForm> form;
    std::unique_ptr<PhoneSim> sim;
    bool answer = false;
    int questions = 0;
    QStringList errors;
};
