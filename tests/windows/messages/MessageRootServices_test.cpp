// The services a phone lists under the message root (its SMS and MMS
// services beside a mailbox) in the real window against the simulated
// agent: the folder page and the phone tree show them on a Series 60 phone
// and on a UIQ 3 phone alike, although the UIQ phone's own services are not
// scanned for messages.

#include "MessagesFolderSimRig.h"

#include "link/core/ModelTables.h"
#include "support/TestText.h"
#include "windows/messages/MessageFolderModel.h"

namespace {

// Adds two service entries under the message root of a simulated phone, opens the folder page on
// it, and looks for those entries in two places: the rows of the folder model and the nodes of the
// window's tree. The test body is shared by two phone families, which differ in the model given to
// the rig and in the identity that ServicesPhone overwrites. The ids tie the steps together, since
// the phone entry, the model row and the tree node are found by the same number.
constexpr quint32 kRootSmsService = 0x100001;
constexpr quint32 kRootMmsService = 0x100002;
constexpr quint32 kSimServiceType = 0x10000F68;
constexpr quint32 kSimMmsMtm = 0x100058E1;

struct TRootServicesPhone
{
    const char *Name;
    FolderPhoneModel Model;
    bool UIQ3;
};

class MessageRootServicesTest : public MessagesFolderSimRig, public testing::WithParamInterface<TRootServicesPhone>
{
protected:
    static SimMessageEntry RootService(quint32 id, quint32 mtm, const QString &name)
    {
        SimMessageEntry service;
        service.id = id;
        service.parent = quint32(msgRootId);
        service.entryType = kSimServiceType;
        service.mtm = mtm;
        service.details = name;
        return service;
    }

    TMessagesForm *ServicesPhone()
    {
        return FolderPage(GetParam().Model, [](PhoneDescription &p) {
            if (GetParam().UIQ3) {
                // The rig's phone takes on this identity only in the UIQ 3 run; the test then
                // asserts that the model number is of the expected family.
                p.identity.platformWord = 819;
                p.identity.manufacturer = S("Sony Ericsson");
                p.identity.machineUid = 0x10274BF9;
            }
            p.messages.Add(RootService(kRootSmsService, kSimSmsMtm, S("SMS")));
            p.messages.Add(RootService(kRootMmsService, kSimMmsMtm, S("MMS")));
            p.messages.Reindex();
        });
    }
};

} // namespace

TEST_P(MessageRootServicesTest, TheFolderPageAndThePhoneTreeShowEveryServiceOfTheRoot)
{
    TMessagesForm *window = ServicesPhone();
    ASSERT_NE(window, nullptr);
    // A phone taken for the wrong family would let the later checks pass without covering the UIQ
    // 3 case, so the run stops here.
    ASSERT_EQ(IsUIQ3Model(Messages().ModelNumber), GetParam().UIQ3);

    const TMessageFolderModel &rows = *window->FolderRows();
    QStringList topLevel;
    for (int row = 0; row < rows.rowCount(); ++row)
        topLevel << rows.index(row, TMessageFolderModel::ColumnName).data().toString();
    // The mailbox is not added by this fixture; it comes with the rig's phone and must remain
    // beside the two services.
    for (const QString &name : {S("SMS"), S("MMS"), S("Mailbox")})
        EXPECT_TRUE(topLevel.contains(name)) << name.toStdString() << " in " << topLevel.join(u'|').toStdString();

    for (const auto &[id, name] : {std::pair{kRootSmsService, S("SMS")}, std::pair{kRootMmsService, S("MMS")}}) {
        const QModelIndex row = rows.IndexOfEntry(qint32(id));
        ASSERT_TRUE(row.isValid()) << name.toStdString();
        EXPECT_FALSE(row.parent().isValid()) << name.toStdString();
        EXPECT_EQ(rows.EntryOf(row)->Message.GetEntryKind(), mekService);
        const TTreeNode *node = window->FindFolderNode(qint32(id));
        ASSERT_NE(node, nullptr) << name.toStdString();
        // Only the start is compared, so the caption may carry more after the service name.
        EXPECT_TRUE(node->Data().Caption.startsWith(name)) << node->Data().Caption.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Families, MessageRootServicesTest,
                         testing::Values(TRootServicesPhone{"Series60First", kFirstGeneration, false},
                                         TRootServicesPhone{"UIQ3", {"SonyEricsson M600i", "FAD-3022012-BV"}, true}),
                         [](const testing::TestParamInfo<TRootServicesPhone> &info) {
                             return std::string(info.param.Name);
                         });
