// The phone's own direction names kept beside the log's cache: a phone that
// names its directions otherwise than the standard names still shows its
// missed calls as missed after a restart, before the next read.

#include "services/log/LogPhoneService.h"
#include "support/SimServiceRig.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The phone service on the rig's link, as the phone session attaches it.
struct LinkedLogService
{
    void SetTransport(TBasicReader *transport)
    {
        if (transport)
            phoneService.AttachTransport(transport, 0);
        else
            phoneService.DetachTransport();
    }

    TLogPhoneService phoneService;
};

SimLogEvent NamedDirectionEvent(quint32 id, const QString &direction)
{
    SimLogEvent e;
    e.id = id;
    e.time = QDateTime(QDate(2008, 3, 1), QTime(9, 0).addSecs(id));
    e.firstText = QStringLiteral("Voice call");
    e.direction = direction;
    e.data = "0,0";
    return e;
}

struct NamedDirectionCase
{
    const char *direction;
    int expected;
};

// A phone in German; "Eingehend" is none of its names.
const NamedDirectionCase GermanPhoneCases[] = {
    {"Angenommen", logIncoming},
    {"Gew\u00e4hlt", logOutgoing},
    {"Verpasster Anruf", logMissed},
    {"Eingehend", logOtherDirection},
    {"MISSED CALL", logMissed},
};

class CallsLogNames : public SimServiceRig<LinkedLogService>
{
protected:
    void SetUp() override
    {
        PhoneDescription phone = PhoneDescription::FromJson(QByteArrayLiteral(R"({"logs": {
            "strings": {"6": "Angenommen", "7": "Gew\u00e4hlt", "11": "Verpasster Anruf"}}})"));
        for (const NamedDirectionCase &c : GermanPhoneCases)
            phone.logs.events << NamedDirectionEvent(quint32(phone.logs.events.size() + 1),
                                                     QString::fromUtf8(c.direction));
        Begin(std::move(phone));
    }

    T7650Log &log = service.phoneService.Log();

    QString NamesPath() const { return QDir(dir.path()).filePath(T7650Log::DirectionNamesFileName); }

    // A new program start: the log as its phone loads it from the folder.
    void ExpectDirectionsAfterRestart() const
    {
        TLogPhoneService restarted;
        restarted.LoadFromDisk(dir.path());
        const T7650Log &back = restarted.Log();
        ASSERT_EQ(back.GetCount(), int(std::size(GermanPhoneCases)));
        for (int i = 0; i < back.GetCount(); ++i)
            EXPECT_EQ(back.GetEvent(i)->GetDirection(), GermanPhoneCases[i].expected)
                << GermanPhoneCases[i].direction;
    }

    QTemporaryDir dir;
};

TEST_F(CallsLogNames, ARestartKeepsThePhonesDirections)
{
    ASSERT_TRUE(log.ReadFromPhone(false));
    QString error;
    ASSERT_TRUE(service.phoneService.SaveToDisk(dir.path(), false, &error)) << error.toStdString();
    ExpectDirectionsAfterRestart();
}

// A cache written before the names were kept: the next read writes them
// even when it finds no event changed.
TEST_F(CallsLogNames, AReadThatChangesNoEventStillKeepsTheNames)
{
    ASSERT_TRUE(log.ReadFromPhone(false));
    QString error;
    ASSERT_TRUE(service.phoneService.SaveToDisk(dir.path(), false, &error)) << error.toStdString();
    ASSERT_TRUE(QFile::remove(NamesPath()));

    service.phoneService.LoadFromDisk(dir.path());
    ASSERT_TRUE(log.ReadFromPhone(false));
    EXPECT_FALSE(log.Modified);
    ASSERT_TRUE(service.phoneService.SaveToDisk(dir.path(), false, &error)) << error.toStdString();
    ExpectDirectionsAfterRestart();

    // Names that did not change are not written again.
    ASSERT_TRUE(QFile::remove(NamesPath()));
    ASSERT_TRUE(log.ReadFromPhone(false));
    ASSERT_TRUE(service.phoneService.SaveToDisk(dir.path(), false, &error)) << error.toStdString();
    EXPECT_FALSE(QFile::exists(NamesPath()));
}

TEST_F(CallsLogNames, AReadThatEndsEarlyKeepsTheNamesItsEventsCameWith)
{
    ASSERT_TRUE(log.ReadFromPhone(false));
    QString error;
    ASSERT_TRUE(service.phoneService.SaveToDisk(dir.path(), false, &error)) << error.toStdString();
    sim->WithPhone([](PhoneDescription &p) { p.logs.strings[11] = QStringLiteral("Entgangen"); });
    log.Timeout = 300;
    sim->HangUpAt(AgentRequest::ReadLogCount);
    EXPECT_FALSE(log.ReadFromPhone(false));
    EXPECT_EQ(log.PhoneDirectionNames[logMissed], "VERPASSTER ANRUF");
    EXPECT_FALSE(log.DirectionNamesModified);
}

TEST(CallsLogNamesFile, ADamagedFileLeavesOnlyTheStandardNames)
{
    T7650Log log;
    log.PhoneDirectionNames = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QString()};
    const QByteArray whole = log.DirectionNamesToBytes();
    for (qsizetype cut = 0; cut < whole.size(); ++cut) {
        T7650Log back;
        back.PhoneDirectionNames = log.PhoneDirectionNames;
        EXPECT_FALSE(back.LoadDirectionNamesFromBytes(whole.left(cut))) << cut;
        EXPECT_EQ(back.PhoneDirectionNames, (std::array<QString, 4>{})) << cut;
    }
    T7650Log back;
    EXPECT_TRUE(back.LoadDirectionNamesFromBytes(whole));
    EXPECT_EQ(back.PhoneDirectionNames, log.PhoneDirectionNames);
}

} // namespace
