// The to-do window over the simulated Series 60 phone: its to-do list read
// through the agent, then listed by the tree's to-do nodes.

#include "ToDoWindowFixture.h"

#include "link/transport/ComReader.h"
#include "phonesim/PhoneSim.h"
#include "services/calendar/phone/n7650agn.h"
#include "tests/support/TestText.h"

namespace {

// Reads a to-do list from a simulated phone over a real link object, then checks what the window
// lists for the tree's nodes. The order matters at both ends: the list is read before the window
// opens, and on the way down the keep-alive stops first, then the form and phones go, and only
// then the simulator they talk to.
class ToDoWindowSimTest : public ToDoWindowFixture
{
protected:
    void TearDown() override
    {
        for (const auto &phone : phones.phones_)
            phone->System().StopKeepAlive();
        ToDoWindowFixture::TearDown();
        if (sim)
            sim->Stop();
        // The base class clears only its two fixed IMEIs, so the folder of the simulated one is
        // removed here.
        if (!imei.isEmpty())
            QDir(PhoneDataFolder::PathOf(imei)).removeRecursively();
    }

    std::unique_ptr<PhoneSim> sim;
    QString imei;
};

} // namespace

TEST_F(ToDoWindowSimTest, TheSimulatedPhonesToDosFillTheSectionsNodes)
{
    sim = std::make_unique<PhoneSim>(
        PhoneDescription::Load(QStringLiteral(PHONESIM_PHONES_DIR) + QStringLiteral("/calendar-s60.json")));
    ASSERT_TRUE(sim->Start()) << sim->LastError().toStdString();
    auto link = std::make_unique<TComReader>();
    ASSERT_TRUE(link->OpenDevice(sim->SlavePath(), false));
    imei = link->GetIMEI();
    ASSERT_FALSE(imei.isEmpty());
    QDir(PhoneDataFolder::PathOf(imei)).removeRecursively();
    auto phone = std::make_unique<TSymbianPhone>();
    phone->Attach(link.release());
    ASSERT_TRUE(phone->IsConnected());
    phone->System().StopKeepAlive();
    toDo = PhoneToDo(*phone);
    ASSERT_EQ(PhoneToDo(*phone)->ReadAll(0, clToDoTypes, true), clDone);
    phones.phones_.push_back(std::move(phone));

    Open();
    EXPECT_EQ(Subjects().size(), 12);
    EXPECT_TRUE(Subjects().contains(S("Купить подарок маме")));
    EXPECT_TRUE(Rule("ReadButton")) << "the phone is connected";

    Select(Nodes().ToDoHighNode);
    EXPECT_EQ(Subjects(), (QStringList{S("Book flights"), S("Buy milk"), S("Pay the electricity bill"),
                                       S("Купить подарок маме")}));
    // Row 2, counted from zero, is the electricity bill in the list above.
    EXPECT_TRUE(window->Rows()->index(2, tcDone).data(Qt::CheckStateRole) == Qt::Checked);
    Select(Nodes().ToDoLowNode);
    EXPECT_EQ(Subjects().size(), 4);
}
