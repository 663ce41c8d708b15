// The contacts window over a phone that arrives through the simulated agent:
// the database size in the status bar and its link.

#include "contacts/ContactsRegistration.h"
#include "contacts/n7650pbk.h"
#include "link/transport/AgentRequests.h"
#include "shell/controls/HTMLStatusBar.h"
#include "shell/SectionSwitch.h"
#include "support/shell/PhoneSimRig.h"
#include "windows/phonebook/Phonebook.h"
#include "windows/phonebook/PhonebookStatusTexts.h"

#include <QMenu>

namespace {

const QString kSimIMEI = QStringLiteral("356789012345674");
constexpr quint32 kDatabaseSize = 49152;

class PhonebookLinkTest : public PhoneSimRig
{
protected:
    void SetUp() override
    {
        PhoneSimRig::SetUp();
        RegisterContactsService();
        RegisterPhonebookWindow();
        // The offer to read the new phone is declined: the window reads
        // only the database size.
        services.AskConfirmation = [](QWidget *, const QString &) { return false; };
    }

    void TearDown() override
    {
        PhoneSimRig::TearDown();
        RegisterSectionWindow(nkPhonebook, {});
    }

    IPhone *ConnectPhone()
    {
        PhoneDescription phone = PhoneDescription::Load(QStringLiteral(PHONESIM_PHONES_DIR "/phonebook.json"));
        phone.contacts.databaseSize = kDatabaseSize;
        sim = std::make_unique<PhoneSim>(std::move(phone));
        StartSim();
        if (!WaitFor([&] { return Connected(kSimIMEI); }))
            return nullptr;
        return phones.GetPhone(phones.IndexOfIMEI(kSimIMEI));
    }

    void ShowPhonebookOf(IPhone *phone)
    {
        ASSERT_TRUE(form->PhoneTree->FocusNode(phone->Nodes().PhonebookNode));
        form->SectionSwitcher->ChangeNodeTimerTimer();
        ASSERT_TRUE(WaitFor([] { return PhonebookForm != nullptr && PhonebookForm->isVisible(); }, 5000));
    }

    static QString SizePanel() { return PhonebookForm->StatusBar->PanelText(PhonebookStatusPanel::DatabaseSize); }
};

TEST_F(PhonebookLinkTest, TheDatabaseSizeLinksToThePackMenuWhileThePhoneIsConnected)
{
    ShowMainWindow(true, false);
    IPhone *phone = ConnectPhone();
    ASSERT_NE(phone, nullptr);
    ShowPhonebookOf(phone);

    ASSERT_TRUE(WaitFor([] { return SizePanel().contains(QLatin1String("pack_database")); }, 10000)) << qPrintable(SizePanel());
    EXPECT_EQ(SizePanel(), DatabaseSizeText(kDatabaseSize, true));
    EXPECT_EQ(RequestsOf(AgentRequest::ReadContactsDatabaseSize), 1);

    auto *menu = PhonebookForm->findChild<QMenu *>(QStringLiteral("DBSizePopupMenu"));
    ASSERT_NE(menu, nullptr);
    THTMLStatusPanel *panel = PhonebookForm->StatusBar->TextPanel(PhonebookStatusPanel::DatabaseSize);
    ASSERT_NE(panel, nullptr);

    // Another anchor, or a pack already running, opens nothing.
    Q_EMIT panel->LinkClicked(QStringLiteral("elsewhere"));
    EXPECT_FALSE(menu->isVisible());
    PhonebookForm->PackRunning = true;
    Q_EMIT panel->LinkClicked(QStringLiteral("pack_database"));
    EXPECT_FALSE(menu->isVisible());
    PhonebookForm->PackRunning = false;
    Q_EMIT panel->LinkClicked(QStringLiteral("pack_database"));
    EXPECT_TRUE(menu->isVisible());
    menu->hide();

    // A phone that went away has no size to show.
    sim->Stop();
    ASSERT_TRUE(WaitFor([&] { return !phone->IsConnected(); }));
    ASSERT_TRUE(WaitFor([] { return SizePanel().isEmpty(); }, 5000)) << qPrintable(SizePanel());
    Q_EMIT panel->LinkClicked(QStringLiteral("pack_database"));
    EXPECT_FALSE(menu->isVisible());
}

} // namespace
