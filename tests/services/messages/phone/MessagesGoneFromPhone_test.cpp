// A whole folder read against the simulated agent: whatever the phone no
// longer lists anywhere below the folder read ends up only on the computer,
// however deep it lies, and what the phone still has stays on the phone.

#include "MessagesReadRig.h"

namespace {

struct GoneCase
{
    const char *name;
    qint32 folderRead;
    QList<quint32> deletedOnPhone;
    QList<qint32> localOnly;
    QList<qint32> onPhone;
};

void PrintTo(const GoneCase &c, std::ostream *os)
{
    *os << c.name;
}

class MessagesGoneFromPhoneRig : public MessagesRig, public ::testing::WithParamInterface<GoneCase>
{
};

} // namespace

TEST_P(MessagesGoneFromPhoneRig, AFolderReadLeavesOnlyWhatThePhoneStillListsOnIt)
{
    const GoneCase &c = GetParam();
    Begin();
    ASSERT_TRUE(messages.ReadAll([](const QString &, qint32, qint32, quint8, bool &) {}));
    sim->WithPhone([&](PhoneDescription &p) {
        p.messages.entries.removeIf([&](const SimMessageEntry &e) { return c.deletedOnPhone.contains(e.id); });
        p.messages.Reindex();
    });

    bool cancelled = false;
    ASSERT_TRUE(messages.ReadFolder(c.folderRead, nullptr, cancelled));
    for (qint32 id : c.localOnly) {
        ASSERT_NE(messages.FindEntry(id), nullptr) << std::hex << id;
        EXPECT_EQ(messages.FindEntry(id)->State, 1) << std::hex << id;
    }
    for (qint32 id : c.onPhone) {
        ASSERT_NE(messages.FindEntry(id), nullptr) << std::hex << id;
        EXPECT_EQ(messages.FindEntry(id)->State, 0) << std::hex << id;
    }
}

// 0x100110 is the user folder "Work" under "My folders", 0x100111 its message;
// 0x100103 is an Inbox message with the part 0x100104.
INSTANTIATE_TEST_SUITE_P(
    Folders, MessagesGoneFromPhoneRig,
    ::testing::Values(
        GoneCase{"InboxMessageWithItsPart", msgInboxId, {0x100103, 0x100104}, {0x100103, 0x100104},
                 {0x100100, 0x100101}},
        GoneCase{"MessageOfAUserFolder", msgMyFoldersId, {0x100111}, {0x100111}, {0x100110}},
        GoneCase{"UserFolderWithItsMessage", msgMyFoldersId, {0x100110, 0x100111}, {0x100110, 0x100111}, {}},
        GoneCase{"UserFolderReadAlone", 0x100110, {0x100111}, {0x100111}, {0x100110}}),
    [](const ::testing::TestParamInfo<GoneCase> &info) { return std::string(info.param.name); });
