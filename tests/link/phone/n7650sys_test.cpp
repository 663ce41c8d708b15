// The system service's session, identification, drives and memory-card
// watch, end to end against the simulated agent.

#include "SystemTestRig.h"

#include "link/core/Converters.h"
#include "link/transport/SessionToken.h"
#include "link/transport/Timers.h"
#include "phonesim/SimFiles.h"
#include "support/TestTickClock.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <cstring>
#include <stdexcept>

namespace {

// Runs the system service over a link to a simulated phone agent and checks three things: the
// requests that reach the agent, the state left in sys, link and owner, and the card and
// disconnect events raised. A typical test attaches, changes the simulated phone or makes it
// silent, calls one service method and compares the request log with the expected order. Where a
// test needs a log that starts empty, it uses AttachQuietly or clears the log after Attach. The
// tests outside the fixture cover the session token, the media type mapping, a service with no
// link, and the file helpers.
class SystemSessionTest : public SystemTestRig
{
};

class CountingAddon : public T7650Addon
{
public:
    explicit CountingAddon(bool fail = false) : fail_(fail) {}
    void Poll() override
    {
        // Counted before the throw, so a failing add-on still shows how often it was polled.
        ++polls;
        if (fail_)
            throw std::runtime_error("add-on failed");
    }
    int polls = 0;

private:
    bool fail_;
};

} // namespace

TEST(SessionTokenTest, IsFiveBytesOfTheTwoTextsCombined)
{
    const QByteArray token = MakeSessionToken();
    // Stops the test here if the size is wrong, since the loop below indexes five bytes.
    ASSERT_EQ(token.size(), 5);
    EXPECT_EQ(std::strlen(SessionKeyText), 15u);
    EXPECT_EQ(std::strlen(SessionSaltText), 5u);
    // Only the first five of the key's fifteen characters take part, each XORed with the salt
    // character at the same position.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(quint8(token[i]), quint8(SessionKeyText[i] ^ SessionSaltText[i]));
}

TEST_F(SystemSessionTest, AttachReadsTheAgentFolderAndShakesHands)
{
    // Set before Attach, because the version and clock checked below are read during the handshake
    // that Attach performs.
    sim.WithPhone([](PhoneDescription &phone) {
        phone.identity.agentMajor = 3;
        phone.identity.agentMinor = 7;
        phone.identity.clock = QDateTime(QDate(2007, 5, 31), QTime(14, 30, 5));
    });
    sys.Attach(link.get());

    EXPECT_EQ(sys.Transport(), link.get());
    EXPECT_EQ(sys.PortNumber, kComNumber);
    // The card is new to the service: every drive is scanned for it.
    EXPECT_EQ(RequestKeys().mid(0, 3), (QList<TAgentRequest>{AgentRequest::ReadAgentPath, AgentRequest::Handshake,
                                                             AgentRequest::GetMemoryCardId}));
    // One request for each drive letter from A to Z, made because the card id differs from the one
    // the service held. Later handshakes with the same card do without this scan.
    EXPECT_EQ(RequestKeys().mid(3), QList<TAgentRequest>(26, AgentRequest::GetVolumeInfo));
    // value(0) yields an empty entry if the request was never sent, so a missing request fails the
    // comparison instead of reading past the list.
    EXPECT_EQ(RequestsOf(AgentRequest::Handshake).value(0).payload, MakeSessionToken());
    EXPECT_EQ(RequestsOf(AgentRequest::GetMemoryCardId).value(0).payload, MakeSessionToken());
    // The agent reports the full path of its program file; the service keeps the folder part with
    // its closing backslash.
    EXPECT_EQ(sys.AgentFolder, QStringLiteral("C:\\System\\Apps\\ZDLAgent\\"));
    // The minor number is padded to two digits: 3 and 7 give 3.07, not 3.7.
    EXPECT_EQ(sys.AgentVersion, QStringLiteral("3.07"));
    EXPECT_EQ(DecodeDateTime(sys.PhoneClock), QDateTime(QDate(2007, 5, 31), QTime(14, 30, 5)));
    EXPECT_FALSE(link->Busy);
    EXPECT_FALSE(link->InHandshake);
    EXPECT_EQ(disconnects, 0);

    // The card's drive is handed to the phone, with a node in the file tree.
    EXPECT_EQ(sys.MemoryCardId, qint32(0x5E3C91D7));
    EXPECT_EQ(owner.CardLetter, QLatin1Char('E'));
    EXPECT_EQ(owner.CardName, QStringLiteral("MMC"));
    EXPECT_EQ(owner.CardId, 0x5E3C91D7u);
    EXPECT_EQ(cardEvents, QList<quint32>{0x5E3C91D7u});
    // The node is looked up by both drive name and volume id, so another card in the same drive
    // would not match it.
    TFileTreeItem *drive = owner.Root.FindChild(QStringLiteral("E:\\"), 0x5E3C91D7u);
    ASSERT_NE(drive, nullptr);
    EXPECT_EQ(drive->VolumeId, 0x5E3C91D7u);
}

TEST_F(SystemSessionTest, RefusedHandshakeEndsTheSession)
{
    // Only the handshake answer is replaced; the card request that follows still gets the
    // simulator's normal reply.
    sim.On(AgentRequest::Handshake, [](const SimRequest &, SimReply &rp) { rp.Byte(0).Byte(2).Byte(2).Byte(61); });
    // Closing does not wait for the handshake that is closing it. The tick
    // clock stands still, so that wait would never end (a late rescue moves
    // the clock past the close's 3 s); every other wait here ends by a reply.
    TestTickClock clock;
    const quint32 start = clock.NowMs();
    clock.AdvanceIfStillWaitingAfter(std::chrono::seconds(30), 3100);
    sys.Attach(link.get());
    // An unmoved clock proves that no wait ran into its time-out. If the rescue had to step in,
    // this comparison fails instead of the test hanging.
    EXPECT_EQ(clock.NowMs(), start);

    // The refusal is acted on only after the card has been asked for. The session then ends
    // without the 26 drive requests a new card otherwise brings.
    EXPECT_EQ(RequestKeys(),
              (QList<TAgentRequest>{AgentRequest::ReadAgentPath, AgentRequest::Handshake, AgentRequest::GetMemoryCardId,
                                    AgentRequest::EndSession}));
    EXPECT_FALSE(link->Active);
    EXPECT_EQ(sys.Transport(), nullptr);
    // The serial link reports its close twice; the phone hears of it once.
    ProcessMessagesPass(50);
    EXPECT_EQ(disconnects, 1);
    // The card answer of the same handshake is still taken.
    EXPECT_EQ(sys.MemoryCardId, qint32(0x5E3C91D7));
    EXPECT_EQ(cardEvents.size(), 1);
    EXPECT_FALSE(sys.Handshake(false));
}

TEST_F(SystemSessionTest, AgentRefusesAWrongToken)
{
    AttachQuietly();
    QByteArray reply;
    // Sent straight over the link, bypassing the service, so a refusal here does not make the
    // service close the session.
    link->Transact(AgentRequest::Handshake, QByteArray("ABCDE"), 3000, reply);
    ASSERT_GE(reply.size(), 8);
    EXPECT_EQ(quint8(reply[7]), 0);
    // The same link accepts the right token straight after a refusal. Byte 7 of the reply carries
    // the verdict, 0 for refused and 1 for accepted.
    link->Transact(AgentRequest::Handshake, MakeSessionToken(), 3000, reply);
    ASSERT_GE(reply.size(), 8);
    EXPECT_EQ(quint8(reply[7]), 1);
}

TEST_F(SystemSessionTest, UnansweredHandshakeEndsTheSessionButKeepsTheCard)
{
    AttachQuietly();
    sys.TimeOut = 300;
    // A silent simulator still records requests but sends no replies.
    sim.SetSilent(true);
    // Nothing can answer, so every wait ends at once as its time-out would.
    TestTickClock clock;
    clock.SkipIdleWaits();
    EXPECT_FALSE(sys.Handshake(true));
    // The clock ran ahead of the terminal: the last request may still be on its way.
    ASSERT_TRUE(sim.WaitForRequests(3, 30000));
    // A handshake without an answer does not cut the sequence short: the card is still asked for,
    // and the end of the session is still announced.
    EXPECT_EQ(RequestKeys(), (QList<TAgentRequest>{AgentRequest::Handshake, AgentRequest::GetMemoryCardId,
                                                   AgentRequest::EndSession}));
    EXPECT_FALSE(link->Active);
    EXPECT_EQ(disconnects, 1);
    // No answer is no news of the card.
    EXPECT_EQ(sys.MemoryCardId, qint32(0x5E3C91D7));
    EXPECT_TRUE(cardEvents.isEmpty());
    EXPECT_EQ(owner.CardId, 0x5E3C91D7u);
}

TEST_F(SystemSessionTest, KeepAliveSkipsItsTurnWhileTheLinkIsBusy)
{
    AttachQuietly();
    sys.StartKeepAlive();
    // Stands in for another request in progress. The timer method is called directly, so the test
    // need not wait for the real interval.
    link->Busy = true;
    sys.KeepAliveTimer();
    ProcessMessagesPass(50);
    EXPECT_EQ(sim.RequestCount(), 0);
    // The flag belongs to the request that set it, so a skipped turn must leave it set.
    EXPECT_TRUE(link->Busy);
    EXPECT_TRUE(sys.KeepAliveEnabled());

    link->Busy = false;
    sys.KeepAliveTimer();
    // A keep-alive turn is a full handshake, card check included. The card is already known, so no
    // drive scan follows.
    EXPECT_EQ(RequestKeys(), (QList<TAgentRequest>{AgentRequest::Handshake, AgentRequest::GetMemoryCardId}));
    EXPECT_FALSE(link->Busy);
    EXPECT_TRUE(sys.KeepAliveEnabled());
    EXPECT_EQ(disconnects, 0);
}

TEST_F(SystemSessionTest, MemoryCardOutAndInFiresOnceEach)
{
    AttachQuietly();
    // The ejected drive is kept, so that it can be altered and put back as a different card below.
    std::optional<PhoneDrive> card = sim.WithPhone([](PhoneDescription &phone) { return EjectMemoryCard(phone); });
    ASSERT_TRUE(card);

    EXPECT_TRUE(sys.Handshake(true));
    EXPECT_EQ(sys.MemoryCardId, -1);
    // Removal is reported as an event with id 0, matching the owner's value for no card.
    EXPECT_EQ(cardEvents, QList<quint32>{0u});
    EXPECT_TRUE(owner.CardLetter.isNull());
    EXPECT_TRUE(owner.CardName.isEmpty());
    EXPECT_EQ(owner.CardId, 0u);
    EXPECT_EQ(sys.Volume(QLatin1Char('E')), nullptr);
    // A second handshake with the card still out must not report the removal again.
    EXPECT_TRUE(sys.Handshake(true));
    EXPECT_EQ(cardEvents.size(), 1);

    // The new id is what makes this a different card for the service; the drive letter stays E.
    card->uniqueId = 0x0BADCAFE;
    card->name = QStringLiteral("NEWCARD");
    sim.WithPhone([&](PhoneDescription &phone) { InsertMemoryCard(phone, *card); });
    EXPECT_TRUE(sys.Handshake(true));
    EXPECT_EQ(cardEvents, (QList<quint32>{0u, 0x0BADCAFEu}));
    EXPECT_EQ(owner.CardLetter, QLatin1Char('E'));
    EXPECT_EQ(owner.CardName, QStringLiteral("NEWCARD"));
    EXPECT_NE(owner.Root.FindChild(QStringLiteral("E:\\"), 0x0BADCAFE), nullptr);
    EXPECT_TRUE(sys.Handshake(true));
    EXPECT_EQ(cardEvents.size(), 2);
}

TEST_F(SystemSessionTest, AddonsArePolledAfterEveryHandshake)
{
    CountingAddon failing(true);
    CountingAddon counting;
    sys.AddAddon(&failing);
    sys.AddAddon(&counting);
    // Added twice on purpose. Attach and the explicit handshake make two polls; if the duplicate
    // were kept, the count would be 4.
    sys.AddAddon(&counting);
    sys.Attach(link.get());
    EXPECT_TRUE(sys.Handshake(true));
    // The exception neither reaches the caller nor keeps the next add-on from its poll, and the
    // failing add-on is polled again next time.
    EXPECT_EQ(failing.polls, 2);
    EXPECT_EQ(counting.polls, 2);
}

TEST_F(SystemSessionTest, EndSessionConfirmsAndClosesTheLink)
{
    AttachQuietly();
    EXPECT_TRUE(sys.EndSession());
    EXPECT_EQ(RequestKeys(), QList<TAgentRequest>{AgentRequest::EndSession});
    EXPECT_FALSE(link->Active);
    // Lets queued close reports arrive, so that a second one would show up in the count.
    ProcessMessagesPass(50);
    EXPECT_EQ(disconnects, 1);
    EXPECT_FALSE(sys.EndSession());
}

TEST_F(SystemSessionTest, ProbeReadsTheVersionAndAsksTheMessagesGroup)
{
    sys.Attach(link.get());
    sim.ClearRequests();
    // Emptied so that the version checked below can only come from the probe, not from the
    // handshake in Attach.
    sys.AgentVersion.clear();
    EXPECT_TRUE(sys.Probe(true));
    EXPECT_EQ(sys.AgentVersion, QStringLiteral("2.61"));
    EXPECT_EQ(RequestKeys(), (QList<TAgentRequest>{AgentRequest::Probe, AgentRequest::ProbeMessaging}));

    sim.On(AgentRequest::Probe, [](const SimRequest &, SimReply &rp) { rp.Byte(0).Byte(1); });
    EXPECT_TRUE(sys.Probe(true));
    EXPECT_EQ(sys.AgentVersion, QStringLiteral("0.01"));
    // Probe gives up at once while the link is in use, even though the agent would answer.
    link->Busy = true;
    EXPECT_FALSE(sys.Probe(true));
    link->Busy = false;
}

TEST_F(SystemSessionTest, ImeiUidAndAgentPath)
{
    AttachQuietly();
    EXPECT_EQ(sys.GetIMEI(), QStringLiteral("352099001761481"));
    EXPECT_EQ(sys.GetModelNumberByUID(), 0x101F3EE3u);
    // Despite its name, the method returns the machine UID itself; the model it stands for goes
    // into ModelNumber.
    EXPECT_EQ(sys.ModelNumber, 6620);
    EXPECT_EQ(sys.ReadAgentPath(), QStringLiteral("C:\\System\\Apps\\ZDLAgent\\ZDLAgent.app"));

    sim.WithPhone([](PhoneDescription &phone) { phone.identity.machineUid = 0x12345678; });
    EXPECT_EQ(sys.GetModelNumberByUID(), 0x12345678u);
    // An unknown UID is still returned, but the model found earlier is kept.
    EXPECT_EQ(sys.ModelNumber, 6620);
}

TEST_F(SystemSessionTest, IdentificationTextsAndModelNumber)
{
    struct Case
    {
        const char *name;
        // Put into the service before the call, because the outcome can depend on it: NHL-8 with
        // version 4.57 turns 3650 into 3660, and an empty code is filled in from model 6600 as
        // NHL-10.
        qint32 modelBefore;
        const char *text;
        const char *product, *version, *date, *internal;
        qint32 modelAfter;
    };
    // In the plain layout the first line is the version, the second the date and the third the
    // product code, so the first case yields V 4.09.1, 26-10-04 and NHL-12, which maps to 6620.
    // Other makers need their own rules: the X case joins its first two lines into the version,
    // and the BenQ case joins SW1.2 and B2 with a semicolon. Where no date is taken from the text,
    // the result is xx-xx-xx.
    const Case cases[] = {
        {"Nokia", 0, "V 4.09.1\n26-10-04\nNHL-12\n(c) Nokia", "NHL-12", "V 4.09.1", "26-10-04", "NHL-12", 6620},
        {"CR LF lines", 0, "V 2.0\r\n01-02-05\r\nRM-51\r\n", "RM-51", "V 2.0", "01-02-05", "RM-51", 3230},
        {"3650 with 4.57", 3650, "V 4.57\n12-01-04\nNHL-8\n", "NHL-8", "V 4.57", "12-01-04", "NHL-8", 3660},
        {"X family", 0, "X1.0.5\nSendo\n01-02-05\n8G26-A\n", "X", "X1.0.5 Sendo", "01-02-05", "8G26-A", 2},
        {"Sony Ericsson", 600, "Sony Ericsson M600i CXC162037", "FAD-3022012-BV", "", "xx-xx-xx",
         "FAD-3022012-BV", 600},
        {"Samsung", 720, "Samsung S/W: D720XEEE1\n2005-10-01\nSGH-D720\n", "SGH-D720", "D720XEEE1",
         "2005-10-01", "SGH-D720", 720},
        {"Siemens", 0, "V 1.2\n01-01-04\nAppl SW 1.0\nSiemens\n", "SX1", "V 1.2", "01-01-04", "Appl SW 1.0", 1},
        {"Motorola", 0, "R1.0\n03-03-03\nMotorola A1000 R\n", "A1000", "R1.0", "03-03-03", "A1000", 1000},
        {"Z8", 0, "R1\n07-01-01\nMOTO\nMOTORIZR Z8\n", "Z8", "R1", "xx-xx-xx", "Z8", 10008},
        {"BenQ P30", 30, "SW1.2\r\nB2 xx-01", "P30", "SW1.2 ; B2", "xx-xx-xx", "P30", 30},
        {"unknown code keeps the model", 6600, "V 5\n01-01-05\nRM-302\n", "RM-302", "V 5", "01-01-05", "RM-302",
         6600},
        {"empty code is the model's", 6600, "V 5\n01-01-05\n", "NHL-10", "V 5", "01-01-05", "NHL-10", 6600},
    };
    AttachQuietly();
    for (const Case &c : cases) {
        sim.WithPhone([&](PhoneDescription &phone) { phone.identity.identificationText = QString::fromLatin1(c.text); });
        sys.ModelNumber = c.modelBefore;
        const TPhoneIdentification id = sys.GetIdentification();
        EXPECT_EQ(id.RawText, QString::fromLatin1(c.text)) << c.name;
        EXPECT_EQ(id.ProductCode, QString::fromLatin1(c.product)) << c.name;
        EXPECT_EQ(id.SoftwareVersion, QString::fromLatin1(c.version)) << c.name;
        EXPECT_EQ(id.SoftwareDate, QString::fromLatin1(c.date)) << c.name;
        EXPECT_EQ(id.InternalModel, QString::fromLatin1(c.internal)) << c.name;
        EXPECT_EQ(sys.ModelNumber, c.modelAfter) << c.name;
    }

    sim.SetSilent(true);
    // This wait runs in real time, so a short time-out keeps the test quick.
    sys.TimeOut = 200;
    EXPECT_TRUE(sys.GetIdentification().RawText.isEmpty());
}

TEST_F(SystemSessionTest, PhoneInformationOfOlderAndSymbian9Phones)
{
    AttachQuietly();
    for (const int model : {6620, 73}) {
        // Cleared for each model, so that the second pass cannot succeed on values left by the
        // first.
        sys.InfoWords = {};
        sys.InfoText.clear();
        sys.NetworkName.clear();
        sys.ModelNumber = model;
        sim.ClearRequests();
        sys.ReadPhoneInfo();
        EXPECT_EQ(sys.InfoWords, (std::array<quint16, 4>{2, 8, 1, 3})) << model;
        EXPECT_EQ(sys.InfoText, QStringLiteral("Simulated Phone")) << model;
        EXPECT_EQ(sys.NetworkName, QStringLiteral("SIM NET")) << model;
    }
    // The log is cleared at the start of each pass, so this list is that of model 73 alone.
    EXPECT_EQ(RequestKeys(), (QList<TAgentRequest>{AgentRequest::ReadExtendedInfoText,
                                                   AgentRequest::ReadExtendedInfoText,
                                                   AgentRequest::ReadExtendedInfoWords}));
}

TEST_F(SystemSessionTest, DrivesAndVolumesWithSizesBeyondTwoGigabytes)
{
    // The high half is 1 and the low half 0xE0000000. Joining the halves as signed 32-bit numbers
    // would spoil the result.
    const quint64 cardSize = 0x1E0000000ull; // 7.5 GB: the low half has its top bit set
    sim.WithPhone([&](PhoneDescription &phone) {
        PhoneDrive *card = phone.Drive(QLatin1Char('E'));
        card->size = cardSize;
        card->freeSpace = 0x9876543210ull;
    });
    AttachQuietly();

    const std::optional<QStringList> drives = sys.GetDriveList();
    ASSERT_TRUE(drives);
    EXPECT_EQ(*drives, (QStringList{QStringLiteral("C"), QStringLiteral("E"), QStringLiteral("Z")}));

    TVolumeInfo info;
    // A lower-case letter is accepted, and the answer carries the upper-case one.
    ASSERT_TRUE(sys.GetVolumeInfo(QLatin1Char('e'), info));
    EXPECT_EQ(info.DriveLetter, QLatin1Char('E'));
    EXPECT_EQ(info.Size, cardSize);
    EXPECT_EQ(info.FreeSpace, 0x9876543210ull);
    EXPECT_EQ(info.UniqueId, 0x5E3C91D7u);
    EXPECT_EQ(info.MediaType, 3);
    EXPECT_EQ(info.VolumeName, QStringLiteral("MMC"));
    EXPECT_EQ(MapFileTypeCode(info.MediaType), 1);
    ASSERT_TRUE(sys.GetVolumeInfo(QLatin1Char('C'), info));
    EXPECT_EQ(info.Size, 10ull * 1024 * 1024);
    EXPECT_EQ(MapFileTypeCode(info.MediaType), 3);
    // The drive is taken from the start of the path, in either case; an unknown drive or an empty
    // path gives 0.
    EXPECT_EQ(sys.GetVolumeUniqueId(QStringLiteral("e:\\Images\\a.jpg")), 0x5E3C91D7u);
    EXPECT_EQ(sys.GetVolumeUniqueId(QStringLiteral("Q:\\")), 0u);
    EXPECT_EQ(sys.GetVolumeUniqueId(QString()), 0u);
    EXPECT_FALSE(sys.GetVolumeInfo(QLatin1Char('Q'), info));

    ASSERT_TRUE(sys.SetVolumeName(QLatin1Char('E'), QStringLiteral("HOLIDAY")));
    // The rename must reach both the service's stored volume and the phone itself.
    EXPECT_EQ(sys.Volume(QLatin1Char('E'))->VolumeName, QStringLiteral("HOLIDAY"));
    EXPECT_EQ(sim.Phone().Drive(QLatin1Char('E'))->name, QStringLiteral("HOLIDAY"));

    // A short 1/77 answer (20 bytes) says the drive is gone.
    sim.SetShortReplies(14);
    // A failed read also drops the stored volume, so no stale size or name remains for a drive
    // that has gone.
    EXPECT_FALSE(sys.GetVolumeInfo(QLatin1Char('E'), info));
    EXPECT_EQ(sys.Volume(QLatin1Char('E')), nullptr);
    // A drive list of 31 bytes is no drive list.
    sim.SetShortReplies(25);
    EXPECT_FALSE(sys.GetDriveList());
}

TEST(MapFileTypeCodeTest, StorageClassOfEachMediaType)
{
    // Types 6 and 9 share class 3, while 0, 4 and 8 give class 0.
    const std::pair<int, int> cases[] = {{3, 1}, {5, 4}, {6, 3}, {9, 3}, {7, 2}, {0, 0}, {4, 0}, {8, 0}};
    for (const auto &[media, storage] : cases)
        EXPECT_EQ(MapFileTypeCode(media), storage) << media;
}

TEST(SystemWithoutLinkTest, EveryRequestAnswersAtOnce)
{
    // Nothing is attached, so each call must return its own failure value without waiting for a
    // reply.
    T7650System sys;
    EXPECT_EQ(sys.PortNumber, -1);
    EXPECT_EQ(sys.TimeOut, 3000);
    EXPECT_FALSE(sys.Handshake(false));
    EXPECT_FALSE(sys.Probe(false));
    EXPECT_FALSE(sys.ScanMemoryCard(QChar(), false));
    EXPECT_FALSE(sys.GetDriveList());
    EXPECT_TRUE(sys.GetIMEI().isEmpty());
    // Negative, so that it cannot be mistaken for a folder with 255 entries.
    EXPECT_EQ(sys.GetDirEntryCount(QStringLiteral("C:\\")), -255);
    EXPECT_EQ(sys.DeleteFile(QStringLiteral("C:\\a")), 255);
    EXPECT_EQ(sys.CreateFolder(QStringLiteral("C:\\a")), 255);
    // Nothing was removed, so nothing may be reported as removed.
    EXPECT_EQ(sys.RemoveFolder(QStringLiteral("C:\\a")), 255);
    EXPECT_EQ(sys.DeleteFolderTree(QStringLiteral("C:\\a")), 255);
    EXPECT_FALSE(sys.FileExists(QStringLiteral("C:\\a")));
    EXPECT_EQ(sys.UploadFile(QStringLiteral("C:\\a"), QByteArray("x"), false, nullptr), 255);
    QByteArray data("old");
    EXPECT_FALSE(sys.DownloadFileByBlocks(QStringLiteral("C:\\a"), 3, data, false, nullptr));
    // A failed download empties the caller's buffer, so old content cannot pass for the file.
    EXPECT_TRUE(data.isEmpty());
    EXPECT_EQ(sys.GetApplicationCount(), -1);
    EXPECT_EQ(sys.TakeScreenshot(), -1);
    EXPECT_FALSE(sys.DialNumber(QStringLiteral("123")));
}

TEST(FileHelpersTest, SaveLoadAndDate)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("part.bin"));
    const QByteArray bytes = QByteArray(1300, '\x5A') + QByteArray("tail");
    const TDateTime date = EncodeDateTime(QDateTime(QDate(2006, 3, 4), QTime(5, 6, 7)));
    ASSERT_TRUE(SaveStringToFile(bytes, path, date));
    EXPECT_EQ(LoadStringFromFile(path), bytes);
    EXPECT_EQ(QFileInfo(path).lastModified(), QDateTime(QDate(2006, 3, 4), QTime(5, 6, 7)));
    // A date of 0 is refused rather than written to the file.
    EXPECT_FALSE(SetFileDate(path, 0));
    // A missing file reads as empty, so the result alone does not tell it from a file with no
    // content.
    EXPECT_TRUE(LoadStringFromFile(dir.filePath(QStringLiteral("none"))).isEmpty());
    // Missing parent folders are not created; the save fails.
    EXPECT_FALSE(SaveStringToFile(bytes, dir.filePath(QStringLiteral("no/such/folder/x")), 0));
}
