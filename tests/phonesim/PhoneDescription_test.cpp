// Loading the simulated phone from a JSON file or a data folder.

#include "phonesim/PhoneDescription.h"
#include "phonesim/PhoneSim.h"
#include "RawClient.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(PhoneDescription, DefaultsDescribeAPhoneWithAMemoryCard)
{
    const PhoneDescription phone;
    EXPECT_EQ(phone.identity.imei.size(), 15);
    EXPECT_EQ(phone.identity.agentMajor, 2);
    EXPECT_EQ(phone.identity.agentMinor, 61);
    ASSERT_TRUE(phone.MemoryCard());
    EXPECT_EQ(phone.MemoryCard()->letter, QLatin1Char('E'));
    EXPECT_EQ(phone.MemoryCardId(), qint32(0x5E3C91D7));
    // Asked for in lower case, while the card's letter above is a capital: a drive is found in
    // either case.
    EXPECT_TRUE(phone.Drive(QLatin1Char('c')));
    EXPECT_TRUE(phone.files.isEmpty());
}

TEST(PhoneDescription, LoadsTheExamplePhone)
{
    const PhoneDescription phone = PhoneDescription::Load(QStringLiteral(PHONESIM_PHONES_DIR "/example.json"));
    EXPECT_EQ(phone.identity.imei, QStringLiteral("357123450987654"));
    EXPECT_EQ(phone.identity.agentMajor, 2);
    EXPECT_EQ(phone.identity.agentMinor, 61);
    EXPECT_EQ(phone.identity.platformWord, 819);
    EXPECT_EQ(phone.identity.machineUid, 0x10274BF9u);
    EXPECT_EQ(phone.identity.productCode, QStringLiteral("FAD-3022012-BV"));
    ASSERT_EQ(phone.drives.size(), 3);
    EXPECT_EQ(phone.drives[1].size, 2147483648ull);  // 2 GB and more keep their size
    // 0x9A8B7C6D is too large for a positive 32-bit signed number, so the id is negative here; the
    // cast turns the expected value into the same signed number.
    EXPECT_EQ(phone.MemoryCardId(), qint32(0x9A8B7C6D));
    // The path is spelled with other capitals than the "C:\Data" below, because looking up a file
    // ignores case.
    const PhoneFile *readme = phone.File(QStringLiteral("c:\\data\\README.TXT"));
    ASSERT_TRUE(readme);
    EXPECT_EQ(readme->Content(), QByteArray("Hello from the simulated phone.\r\n"));
    EXPECT_EQ(readme->modified, QDateTime(QDate(2007, 11, 5), QTime(9, 30)));
    EXPECT_EQ(phone.File(QStringLiteral("C:\\Data\\Images\\dot.gif"))->Content().left(6), QByteArray("GIF89a"));
    EXPECT_EQ(phone.File(QStringLiteral("E:\\Music\\tone.bin"))->Content().size(), 10000);
    EXPECT_TRUE(phone.File(QStringLiteral("E:\\Music\\"))->IsFolder());
    EXPECT_TRUE(phone.Section(QStringLiteral("contacts")).isArray());
}

TEST(PhoneDescription, AbsentFieldsKeepTheirDefaults)
{
    // The identity object is present but holds one field: the fields beside it keep their defaults
    // too, not just the sections left out.
    const PhoneDescription phone = PhoneDescription::FromJson(QByteArray(R"({"identity": {"imei": "123"}})"));
    const PhoneDescription defaults;
    EXPECT_EQ(phone.identity.imei, QStringLiteral("123"));
    EXPECT_EQ(phone.identity.productCode, defaults.identity.productCode);
    EXPECT_EQ(phone.drives.size(), defaults.drives.size());

    // An empty array is a value, not an absent field: it takes the default drives away, and
    // without a memory card the id is -1.
    const PhoneDescription noDrives = PhoneDescription::FromJson(QByteArray(R"({"drives": []})"));
    EXPECT_TRUE(noDrives.drives.isEmpty());
    EXPECT_EQ(noDrives.MemoryCardId(), -1);
}

TEST(PhoneDescription, RefusesMalformedDescriptionsWithTheFieldNamed)
{
    // The second column is the part of the message that leads to the mistake. List entries are
    // named by their index from 0, so a repeated drive letter is reported at drives[1], the later
    // of the two. "C" and "c" count as the same drive, and 256 is one more than a byte holds.
    const struct
    {
        const char *json;
        const char *mentions;
    } cases[] = {
        {R"({"identity": )", "at byte"},
        {R"([1, 2])", "one JSON object"},
        {R"({"identity": []})", "identity"},
        {R"({"identity": {"imei": 352099001761481}})", "identity.imei"},
        {R"({"identity": {"agentVersion": "2"}})", "identity.agentVersion"},
        {R"({"identity": {"agentMajor": 256}})", "identity.agentMajor"},
        {R"({"identity": {"platformWord": -1}})", "identity.platformWord"},
        {R"({"identity": {"machineUid": "0xZZ"}})", "identity.machineUid"},
        {R"({"identity": {"clock": "yesterday"}})", "identity.clock"},
        {R"({"drives": [{"letter": "CD"}]})", "drives[0].letter"},
        {R"({"drives": [{"letter": "C"}, {"letter": "c"}]})", "drives[1]"},
        {R"({"drives": [{"letter": "E", "size": 1.5}]})", "drives[0].size"},
        {R"({"files": [{"path": "Data\\a.txt"}]})", "files[0].path"},
        {R"({"files": [{"path": "C:\\a.txt", "base64": "!!!"}]})", "files[0].base64"},
        {R"({"files": [{"path": "C:\\a.txt", "size": 1e12}]})", "files[0].size"},
        {R"({"folders": [7]})", "folders[0]"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json);
        // A try block instead of EXPECT_THROW, because the message is checked too; an exception of
        // another type is not caught here and fails the test.
        try {
            PhoneDescription::FromJson(QByteArray(c.json), QStringLiteral("test.json"));
            ADD_FAILURE() << "accepted";
        } catch (const EPhoneDescription &e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("test.json: "))) << e.what();
            EXPECT_TRUE(e.Message().contains(QLatin1String(c.mentions))) << e.what();
        }
    }
}

TEST(PhoneDescription, UnreadableFileIsAnError)
{
    EXPECT_THROW(PhoneDescription::Load(QStringLiteral("/nonexistent/phone.json")), EPhoneDescription);
}

TEST(PhoneDescription, LoadsADataFolder)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    WriteFile(folder.filePath(QStringLiteral("phone.json")),
              R"({"identity": {"imei": "111222333444555"}, "contacts": [{"name": "A"}]})");
    WriteFile(folder.filePath(QStringLiteral("files/C/Data/Notes/todo.txt")), "milk");
    WriteFile(folder.filePath(QStringLiteral("files/F/song.mp3")), "ID3");
    // An empty folder has no file whose path would imply it, so it has to be picked up for itself.
    QDir().mkpath(folder.filePath(QStringLiteral("files/E/Empty")));

    const PhoneDescription phone = PhoneDescription::Load(folder.path());
    EXPECT_EQ(phone.identity.imei, QStringLiteral("111222333444555"));
    EXPECT_EQ(phone.Section(QStringLiteral("contacts")).toArray().size(), 1);
    const PhoneFile *todo = phone.File(QStringLiteral("C:\\Data\\Notes\\todo.txt"));
    ASSERT_TRUE(todo);
    EXPECT_EQ(todo->Content(), QByteArray("milk"));
    EXPECT_TRUE(phone.File(QStringLiteral("C:\\Data\\Notes\\")));
    EXPECT_TRUE(phone.File(QStringLiteral("E:\\Empty\\")));
    ASSERT_TRUE(phone.Drive(QLatin1Char('F')));  // a drive letter the description lacks
    EXPECT_EQ(phone.Drive(QLatin1Char('F'))->mediaType, 6);

    // "Drive1" is not a single letter, so it names no drive. The same folder loaded before this
    // file was added, so the error comes from it.
    WriteFile(folder.filePath(QStringLiteral("files/Drive1/x")), "");
    EXPECT_THROW(PhoneDescription::Load(folder.path()), EPhoneDescription);
}

TEST(PhoneDescription, TheSimulatorAnswersFromTheLoadedPhone)
{
    PhoneSim sim(PhoneDescription::Load(QStringLiteral(PHONESIM_PHONES_DIR "/example.json")));
    ASSERT_TRUE(sim.Start());
    RawClient client(sim.SlavePath());
    // The three requests go out in one write, and the replies are read back in the same order.
    ASSERT_TRUE(client.Write(MakeFrame(AgentRequest::GetIMEI, 1) + MakeFrame(AgentRequest::Probe, 2) +
                             MakeFrame(AgentRequest::GetMemoryCardId, 3)));
    const auto imei = client.ReadFrame(3000);
    const auto version = client.ReadFrame(3000);
    const auto card = client.ReadFrame(3000);
    ASSERT_TRUE(imei && version && card);
    EXPECT_EQ(imei->payload, QByteArray("357123450987654"));
    // Byte 10 is the minor version, and bytes 19 and 20 hold the platform word high byte first:
    // 819 is 03 33.
    EXPECT_EQ(version->At(10), 61);
    EXPECT_EQ(version->BE16At(19), 819);
    // The id that is negative as a qint32 goes out as its four bytes, high byte first.
    EXPECT_EQ(card->payload, QByteArray::fromHex("9a8b7c6d"));
}

} // namespace
