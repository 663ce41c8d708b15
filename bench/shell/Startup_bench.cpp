// What the known phones add to the start-up: the phone list loaded from the
// phones' cache folders while the splash window shows the progress, as the
// main window's creation does it. Zero phones is the cost without them.

#include "link/phone/n7650Phone.h"
#include "link/store/PhoneDataFolder.h"
#include "platform/ProgramDir.h"
#include "shell/Splash.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace ZANDREL_BENCH_FILE {

// `count` known phones, each with the small cache folder its first
// connection leaves: the basic information, with an alias.
bool MakeKnownPhones(int count)
{
    const QString phones = Zandrel::ProgramPath(QStringLiteral("Data/Phones/Symbian/"));
    for (int i = 0; i < count; ++i) {
        const QString imei = QStringLiteral("35%1").arg(i, 13, 10, QLatin1Char('0'));
        const QString folder = phones + imei;
        if (!QDir().mkpath(folder))
            return false;
        QFile file(folder + QLatin1Char('/') + QLatin1String(BasicInfoFileName));
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write("[BasicInfo]\r\nModel=NHL-10\r\nIMEI=" + imei.toLatin1()
                   + "\r\nSW=V 4.09\r\nSWDate=26-02-04\r\nAlias=004D00FC003C\r\n");
    }
    return true;
}

// Arguments: the number of known phones; 1 when only their basic
// information loads (the option "load all data at start-up" off), 0 for the
// default full load.
void BM_LoadKnownPhonesWithSplash(benchmark::State &state)
{
    const int count = int(state.range(0));
    const bool onlyBasic = state.range(1) != 0;
    QTemporaryDir home;
    Zandrel::SetProgramDirOverride(home.path());
    if (!MakeKnownPhones(count)) {
        state.SkipWithError("the phones' cache folders could not be made");
        Zandrel::SetProgramDirOverride(QString());
        return;
    }
    {
        TSymbianPhoneList phones;
        for (auto _ : state) {
            // A new splash for every round: its first progress step always
            // paints, as at a real start.
            state.PauseTiming();
            auto splash = std::make_unique<TSplashForm>();
            splash->show();
            splash->repaint();
            QCoreApplication::processEvents();
            state.ResumeTiming();

            phones.LoadPhones(onlyBasic, ShowSplashProgress);

            state.PauseTiming();
            if (phones.Count() != count) {
                state.SkipWithError("not every known phone loaded");
                break;
            }
            splash.reset();
            state.ResumeTiming();
        }
    }
    state.counters["phones"] = count;
    Zandrel::SetProgramDirOverride(QString());
}
BENCHMARK(BM_LoadKnownPhonesWithSplash)
    ->ArgNames({"phones", "onlyBasic"})
    ->ArgsProduct({{0, 20, 100}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

} // namespace
