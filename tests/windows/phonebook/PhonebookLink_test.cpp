// The contacts window over a phone that arrives through the simulated agent:
// the database size in the status bar and its link.

#include "contacts/ContactsRegistration.h"
#include "contacts/phone/n7650pbk.h"
#include "link/transport/AgentRequests.h"
#include "shell/controls/HTMLStatusBar.h"
#include "shell/SectionSwitch.h"
#include "support/widgets/FormControl.h"
#include "windows/phonebook/Phonebook.h"
#include "windows/phonebook/PhonebookStatusTexts.h"
#include "PhonebookSimRig.h"

#include <QMenu>

namespace {

// 48 times 1024. The simulated phone reports this value, and the panel text is compared with the
// same constant.
constexpr quint32 kDatabaseSize = 49152;

class PhonebookLinkTest : public PhonebookSimRig
{
protected:
    // Returns null when the phone does not arrive in time, so callers have to check before using
    // it.
    IPhone *ConnectPhone()
    {
        PhoneDescription described = PhoneDescription::Load(QStringLiteral(PHONESIM_PHONES_DIR "/phonebook.json"));
        // The size has to be set before the description is moved into the simulator, which answers
        // from its own copy.
        described.contacts.databaseSize = kDatabaseSize;
        sim = std::make_unique<PhoneSim>(std::move(described));
        StartSim();
        if (!WaitFor([&] { return Connected(kPhonebookSimIMEI); }, kArrivalMs))
            return nullptr;
        return phones.GetPhone(phones.IndexOfIMEI(kPhonebookSimIMEI));
    }

    // Reads the global PhonebookForm, so the window must already be shown. Being static, it can be
    // called from lambdas that capture nothing.
    static QString SizePanel()
    {
        return FormControl<THTMLStatusBar>(*PhonebookForm, "StatusBar")->PanelText(PhonebookStatusPanel::DatabaseSize);
    }
};

TEST_F(PhonebookLinkTest, TheDatabaseSizeLinksToThePackMenuWhileThePhoneIsConnected)
{
    ShowMainWindow(true, false);
    IPhone *phone = ConnectPhone();
    ASSERT_NE(phone, nullptr);
    ShowPhonebookOf(phone);

    // The size arrives some time after the window shows, so the test waits for the link's anchor
    // before comparing the whole text.
    ASSERT_TRUE(WaitFor([] { return SizePanel().contains(QLatin1String("pack_database")); }, 10000)) << qPrintable(SizePanel());
    EXPECT_EQ(SizePanel(), DatabaseSizeText(kDatabaseSize, true));
    // The size must be asked of the phone once, not again with each refresh of the status bar.
    EXPECT_EQ(RequestsOf(AgentRequest::ReadContactsDatabaseSize), 1);

    auto *menu = PhonebookForm->findChild<QMenu *>(QStringLiteral("DBSizePopupMenu"));
    ASSERT_NE(menu, nullptr);
    THTMLStatusPanel *panel =
        FormControl<THTMLStatusBar>(*PhonebookForm, "StatusBar")->TextPanel(PhonebookStatusPanel::DatabaseSize);
    ASSERT_NE(panel, nullptr);

    // Another anchor, or a pack already running, opens nothing.
    Q_EMIT panel->LinkClicked(QStringLiteral("elsewhere"));
    EXPECT_FALSE(menu->isVisible());
    // Set by hand in place of a real pack. The same click opens the menu once the flag is cleared,
    // so it was the flag that held it back.
    PhonebookForm->PackRunning = true;
    Q_EMIT panel->LinkClicked(QStringLiteral("pack_database"));
    EXPECT_FALSE(menu->isVisible());
    PhonebookForm->PackRunning = false;
    Q_EMIT panel->LinkClicked(QStringLiteral("pack_database"));
    EXPECT_TRUE(menu->isVisible());
    menu->hide();

    // A phone that went away has no size to show.
    sim->Stop();
    // The disconnect and the emptied panel are awaited one after the other, because the window
    // hears of the loss only later.
    ASSERT_TRUE(WaitFor([&] { return !phone->IsConnected(); }));
    ASSERT_TRUE(WaitFor([] { return SizePanel().isEmpty(); }, 5000)) << qPrintable(SizePanel());
    // The signal is emitted although the panel no longer shows a link, so the click handler itself
    // has to refuse a phone that is gone.
    Q_EMIT panel->LinkClicked(QStringLiteral("pack_database"));
    EXPECT_FALSE(menu->isVisible());
}

} // namespace
