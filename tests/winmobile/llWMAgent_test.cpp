// The device library's caller over the stand-in device: answers that come,
// do not, or come short or long; each function's records; the general
// information read once whole; and file copies with their path limit.

#include "winmobile/llWMAgent.h"

#include "support/Golden.h"
#include "support/TestFiles.h"
#include "support/TestText.h"
#include "winmobile/DeviceSimRig.h"

#include <QDir>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

enum AnswerShapeForTest { ShapeAsMade = 0, ShapeUnanswered = 1, ShapeEmpty = 2, ShapeCut = 3, ShapeLonger = 4 };

// Each test begins with a connected agent on the library device, and each ends with the check that
// no answer's buffer was kept.
class AgentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DeviceSimRig::UseLibrary(true);
        ASSERT_TRUE(DeviceSimRig::Load(DeviceSimRig::DevicePath("wm5-library.json")));
        // The agent only points at the connection and does not own it. The connection is declared
        // first, so it is still there when the agent is destroyed.
        agent_.Connection = &connection_;
        ASSERT_TRUE(connection_.Connect());
    }
    void TearDown() override
    {
        // Some tests have disconnected already; ending the connection a second time does no harm.
        connection_.Disconnect();
        // Every answer's buffer went back.
        EXPECT_EQ(DeviceSimRig::FreedBuffers(), DeviceSimRig::HandedBuffers());
    }

    // An item is asked for by its number, counted from 1, or by its object identity with the
    // number left at 0. Item(1) and Item(0, 20481) name the same contact.
    CEItemRequest Item(std::uint32_t number, std::uint32_t oid = 0)
    {
        return CEItemRequest{CEItemRequest::Contacts, number, oid};
    }
    // Goes through Invoke itself so that the raw bytes can be compared. No answer and an empty
    // answer both come out as empty here.
    QByteArray ContactDataAnswer()
    {
        return agent_.Invoke(Item(1).ToBytes(), CERecordKind::ItemRequest, S("fGetContactData"),
                             CERecordKind::ContactData)
            .value_or(QByteArray());
    }

    DeviceSimRig rig_;
    TRAPIConnection connection_;
    TWinCEAgent agent_;
};

TEST_F(AgentTest, InvokeAnswersOnlyWhatTheLibraryAnswered)
{
    const QByteArray whole = ContactDataAnswer();
    ASSERT_EQ(whole.size(), 24);
    EXPECT_EQ(CEContactData::FromBytes(whole).Contact, 20481);

    TWinCEAgent unconnected;
    // Neither an agent without a connection nor one whose connection was never started may reach
    // the library; both give no value at all, which differs from an empty answer.
    EXPECT_FALSE(unconnected.Invoke(QByteArray(), CERecordKind::NoInput, S("fGetDeviceInfo"), 0).has_value());
    TRAPIConnection down;
    unconnected.Connection = &down;
    EXPECT_FALSE(unconnected.Invoke(QByteArray(), CERecordKind::NoInput, S("fGetDeviceInfo"), 0).has_value());

    const int freed = DeviceSimRig::FreedBuffers();
    DeviceSimRig::ShapeAnswers(ShapeUnanswered);
    EXPECT_TRUE(ContactDataAnswer().isEmpty());
    DeviceSimRig::ShapeAnswers(ShapeEmpty);
    EXPECT_TRUE(ContactDataAnswer().isEmpty());
    // The two calls whose answers were of no use were each handed a buffer as well, and both
    // buffers had to go back.
    EXPECT_EQ(DeviceSimRig::FreedBuffers(), freed + 2);

    DeviceSimRig::ShapeAnswers(ShapeCut, 10);
    const QByteArray cut = ContactDataAnswer();
    // The record is 24 bytes long: the 10 that came are kept and the other 14 are filled with
    // zeros. A longer answer is cut to the same 24, so callers get one size in both cases.
    EXPECT_EQ(cut, whole.left(10) + QByteArray(14, '\0'));
    DeviceSimRig::ShapeAnswers(ShapeLonger, 50);
    EXPECT_EQ(ContactDataAnswer(), whole);
    // No library of that name on the device.
    agent_.LibraryPath = S("\\Windows\\other.dll");
    DeviceSimRig::ShapeAnswers(ShapeAsMade);
    EXPECT_TRUE(ContactDataAnswer().isEmpty());
}

TEST_F(AgentTest, TheDeleteListsAnswerFillsTheStartOfAnItemSizedRecord)
{
    CESpeedDialDeleteList list;
    list.Delete[2] = list.Delete[9] = true;
    DeviceSimRig::ShapeAnswers(ShapeLonger, 2000);
    const QByteArray answer = agent_.fDeleteSpeedDial(list);
    // The list has 400 bytes but its answer is read as an item record of 1036, so 636 zero bytes
    // follow. Asking for a longer answer changes neither the size nor the zeros.
    ASSERT_EQ(answer.size(), 1036);
    EXPECT_EQ(answer.left(400), list.ToBytes());
    EXPECT_EQ(answer.mid(400), QByteArray(636, '\0'));
    DeviceSimRig::ShapeAnswers(ShapeAsMade);
    // Only position 3 is left.
    const CESpeedDialRecord first = agent_.fGetSpeedDial(CEPictureRequest{S("\\Temp\\cespd.dat"), false, 0});
    EXPECT_EQ(first.Position, 3);
}

TEST_F(AgentTest, ContactsAreReadAndWrittenRecordByRecord)
{
    EXPECT_EQ(agent_.fGetItemsCount(CEItemRequest::Contacts), 12u);
    // A kind of item that the library does not know counts as none, not as an error.
    EXPECT_EQ(agent_.fGetItemsCount(7), 0u);
    CEContactIdList ask;
    ask.First = 11;
    ask.Last = 13;
    const CEContactIdList ids = agent_.fGetContactIDs(ask);
    // Numbers 11 to 13 are asked for while the device has 12 contacts, so the third entry stays 0.
    // A zero identity marks the end of what there is.
    EXPECT_EQ(ids.Ids.first(3), (QList<std::uint32_t>{20491, 20492, 0}));

    const CEContactData data = agent_.fGetContactData(Item(2));
    EXPECT_EQ(data.Contact, 20482);
    EXPECT_EQ(data.Birthday, EncodeDateTime(QDate(1961, 2, 11), QTime(0, 0)));
    // One past the last contact: the record comes back zeroed, and callers recognise this by
    // Contact being 0.
    EXPECT_EQ(agent_.fGetContactData(Item(13)).Contact, 0);

    CEContactStrings strings = agent_.fGetContactStrings(Item(0, 20481));
    EXPECT_EQ(strings.ObjectId, 20481u);
    EXPECT_EQ(strings[CEContactStrings::FirstName], S("Anna"));
    EXPECT_EQ(strings.CompanyRead(), S("Nordwerk GmbH"));
    strings[CEContactStrings::Note] = S("Новая заметка");
    // The identity inside the record decides which contact is written. Reading it back by number
    // and not by identity shows that the change reached the device's own list.
    EXPECT_EQ(agent_.fSetContactStrings(strings).ObjectId, 20481u);
    EXPECT_EQ(agent_.fGetContactStrings(Item(1))[CEContactStrings::Note], S("Новая заметка"));

    // A contact of -1 asks for a new one. Its identity comes back in the answer and lies above the
    // last one in use, 20492.
    const CEItemRequest added = agent_.fSetContactData(CEContactData{0, -1});
    EXPECT_GT(added.ObjectId, 20492u);
    EXPECT_EQ(agent_.fGetItemsCount(CEItemRequest::Contacts), 13u);
}

TEST_F(AgentTest, PicturesAndSpeedDialsTravelInDeviceFiles)
{
    QTemporaryDir folder;
    const QString local = folder.filePath(S("picture.jpg"));
    // The library puts the picture into a file on the device and answers only whether it did: an
    // ItemNumber above 0 is success, 0 is no picture. The bytes have to be fetched by a separate
    // copy.
    EXPECT_GT(agent_.fGetContactPicture(CEPictureRequest{S("\\Temp\\wmcntimg.jpg"), false, 20481}).ItemNumber, 0u);
    ASSERT_EQ(agent_.CopyFileFromDevice(S("\\Temp\\wmcntimg.jpg"), local), 0);
    EXPECT_EQ(ReadFile(local), ReadFile(TestDataPath(S("winmobile/caller.jpg"))));
    EXPECT_EQ(agent_.fGetContactPicture(CEPictureRequest{S("\\Temp\\x.jpg"), false, 20483}).ItemNumber, 0u);
    // Uses the file that the first request left on the device, so contact 20483, which had no
    // picture a moment ago, now gets one.
    EXPECT_GT(agent_.fSetContactPicture(CEPictureRequest{S("\\Temp\\wmcntimg.jpg"), false, 20483}).ItemNumber, 0u);
    EXPECT_GT(agent_.fGetContactPicture(CEPictureRequest{S("\\Temp\\y.jpg"), false, 20483}).ItemNumber, 0u);
    // Removing needs no path, only the flag and the contact.
    EXPECT_GT(agent_.fSetContactPicture(CEPictureRequest{QString(), true, 20481}).ItemNumber, 0u);
    EXPECT_EQ(agent_.fGetContactPicture(CEPictureRequest{S("\\Temp\\z.jpg"), false, 20481}).ItemNumber, 0u);

    EXPECT_EQ(agent_.fSetSpeedDial(CESpeedDialRecord{5, S("Eva Lund"), S("+46")}).Position, 5);
    agent_.fGetSpeedDial(CEPictureRequest{S("\\Temp\\cespd.dat"), false, 0});
    ASSERT_EQ(agent_.CopyFileFromDevice(S("\\Temp\\cespd.dat"), local), 0);
    const QByteArray file = ReadFile(local);
    // The file is a plain row of records of 2088 bytes. The second starts at 2088 and the fourth
    // at 6264; the new dial stands last, where it was added.
    ASSERT_EQ(file.size(), 4 * 2088);
    EXPECT_EQ(CESpeedDialRecord::FromBytes(file.mid(2088, 2088)).Name, S("Boris Смирнов"));
    EXPECT_EQ(CESpeedDialRecord::FromBytes(file.mid(3 * 2088)).Position, 5);
}

TEST_F(AgentTest, TheGeneralInformationIsReadOnceWhole)
{
    // Disconnected on purpose: the agent has to connect by itself for this request and leave the
    // connection closed afterwards.
    connection_.Disconnect();
    TCEGeneralInfo info;
    agent_.GetGeneralInfo(info);
    EXPECT_EQ(info, (TCEGeneralInfo{S("Pocket PC"), S("HTC Wizard"), S("5.1.195"), S("358123456789555"), S("RUS")}));
    EXPECT_TRUE(agent_.GeneralInfoValid);
    EXPECT_EQ(agent_.VersionInfo.MajorVersion, 5u);
    EXPECT_FALSE(connection_.Connected);
    // Kept: the device is not asked again.
    const int calls = DeviceSimRig::DeviceCalls();
    TCEGeneralInfo again;
    agent_.GetGeneralInfo(again);
    EXPECT_EQ(again, info);
    // The same count of calls shows that the second answer came from the agent's own copy.
    EXPECT_EQ(DeviceSimRig::DeviceCalls(), calls);

    TWinCEAgent without;
    TCEGeneralInfo untouched{S("x"), {}, {}, {}, {}};
    without.GetGeneralInfo(untouched);
    // Without a connection the caller's record is left alone, not emptied.
    EXPECT_EQ(untouched.Part1, S("x"));
}

TEST_F(AgentTest, AnIncompleteGeneralInformationIsAskedForAgain)
{
    connection_.Disconnect();
    QJsonObject device = DeviceSimRig::Description("wm5-library.json");
    QJsonObject library = device[u"Library"].toObject();
    // Only the first part survives the split of this text, so the information does not count as
    // complete and must not be kept for later requests.
    library[u"GeneralInfo"] = S("A - B");
    device[u"Library"] = library;
    ASSERT_TRUE(rig_.Load(device));
    TCEGeneralInfo info;
    agent_.GetGeneralInfo(info);
    EXPECT_EQ(info, (TCEGeneralInfo{S("A"), {}, {}, {}, {}}));
    EXPECT_FALSE(agent_.GeneralInfoValid);
    const int calls = DeviceSimRig::DeviceCalls();
    agent_.GetGeneralInfo(info);
    EXPECT_GT(DeviceSimRig::DeviceCalls(), calls);
}

TEST_F(AgentTest, CopiesKeepNoPartialFileAndRefuseOverlongPaths)
{
    QTemporaryDir folder;
    const QString local = folder.filePath(S("copy"));
    WriteFile(folder.filePath(S("empty")), QByteArray());
    ASSERT_EQ(agent_.CopyFileToDevice(folder.filePath(S("empty")), S("\\Temp\\empty"), false), 0);
    EXPECT_EQ(agent_.CopyFileFromDevice(S("\\Temp\\empty"), local), 0);
    // An empty file is copied with success, yet no local file appears. Callers cannot take a
    // result of 0 as proof that there is something to open.
    EXPECT_FALSE(QFile::exists(local));
    EXPECT_EQ(agent_.CopyFileFromDevice(S("\\Temp\\missing"), local), 1);

    WriteFile(folder.filePath(S("big")), QByteArray(TWinCEAgent::TransferSize * 3, 'b'));
    ASSERT_EQ(agent_.CopyFileToDevice(folder.filePath(S("big")), S("\\Temp\\big"), false), 0);
    // The file is three transfers long and the failure comes one byte after the first, so the copy
    // has already received data when it breaks.
    DeviceSimRig::FailFilesAfter(TWinCEAgent::TransferSize + 1);
    EXPECT_EQ(agent_.CopyFileFromDevice(S("\\Temp\\big"), local), 2);
    EXPECT_FALSE(QFile::exists(local));
    // Only the two source files, empty and big, are in the folder: a broken copy leaves nothing
    // behind, under another name either.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 2);
    DeviceSimRig::FailFilesAfter(-1);

    // A copy that cannot start leaves the device's file as it was.
    EXPECT_EQ(agent_.CopyFileToDevice(folder.filePath(S("none")), S("\\Temp\\big"), false), 2);
    // The full length proves that the failed copy before it did not empty or shorten the file on
    // the device.
    EXPECT_EQ(agent_.CopyFileFromDevice(S("\\Temp\\big"), local), 0);
    EXPECT_EQ(ReadFile(local).size(), TWinCEAgent::TransferSize * 3);

    // "\Temp\" has 6 characters, and 253 more make 259, the longest path that still leaves room
    // for its zero in 260. The letters are Cyrillic, so the limit has to count characters and not
    // bytes of some narrower encoding. One character more is refused in both directions.
    const QString longest = S("\\Temp\\") + QString(259 - 6, QChar(u'ф'));
    EXPECT_EQ(agent_.CopyFileToDevice(folder.filePath(S("big")), longest, false), 0);
    EXPECT_EQ(agent_.CopyFileFromDevice(longest, local), 0);
    EXPECT_EQ(agent_.CopyFileToDevice(folder.filePath(S("big")), longest + u'x', false), 1);
    EXPECT_EQ(agent_.CopyFileFromDevice(longest + u'x', local), 1);
}

} // namespace
