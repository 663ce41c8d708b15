// The event log as a phone session's service: made with every phone, cached
// with the phone's data when modified and back after a restart.

#include "link/phone/n7650Phone.h"
#include "services/log/LogPhoneService.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Saves one event through a first phone and reads it back through a second with the same IMEI,
// which leads both to the same data.
TEST(LogSession, APhoneKeepsItsLogAcrossARestart)
{
    RegisterLogService();
    const QString imei = QStringLiteral("350000000000422");
    {
        // The inner scope destroys the first phone before the second loads, so the event can only
        // come back from disk.
        TSymbianPhone phone;
        phone.SetIMEI(imei);
        phone.SetDataLoaded();
        T7650Log *log = PhoneLog(phone);
        ASSERT_NE(log, nullptr);
        auto event = std::make_unique<TLogEventRecord>();
        event->EventId = 77;
        event->Party = QStringLiteral("Anna");
        event->NotOnPhone = true;
        log->AddEvent(std::move(event));
        ASSERT_TRUE(phone.SaveToDisk(false)) << phone.LastSaveError().toStdString();
        // AddEvent alone does not raise Modified, so this save succeeds without writing the log;
        // setting the flag makes the next one write it.
        EXPECT_FALSE(QFileInfo::exists(phone.GetDataDir() + QStringLiteral("/Callslog.dat")));
        log->Modified = true;
        ASSERT_TRUE(phone.SaveToDisk(false)) << phone.LastSaveError().toStdString();
        EXPECT_TRUE(QFileInfo::exists(phone.GetDataDir() + QStringLiteral("/Callslog.dat")));
    }
    TSymbianPhone back;
    back.SetIMEI(imei);
    back.LoadData(false);
    T7650Log *log = PhoneLog(back);
    ASSERT_NE(log, nullptr);
    ASSERT_EQ(log->GetCount(), 1);
    EXPECT_EQ(log->GetEvent(0)->Party, "Anna");
    EXPECT_TRUE(log->GetEvent(0)->NotOnPhone);
    // Loading is no change, so a restart alone causes no rewrite.
    EXPECT_FALSE(log->Modified);
}

} // namespace
