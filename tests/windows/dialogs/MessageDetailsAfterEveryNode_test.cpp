// The message details of a short message after a user has been everywhere:
// on a 1,024×768 screen, with a fresh data folder, every node of a phone
// read whole visited in tree order with a click in its list, then the Inbox.
// Each caption keeps its value beside it, wide enough to read.

#include "app/ProgramUnits.h"
#include "contacts/ContactsRegistration.h"
#include "link/phone/NodeTree.h"
#include "link/phone/PhoneServiceFactories.h"
#include "services/applications/ApplicationsPhoneService.h"
#include "services/calendar/CalendarPhoneService.h"
#include "services/files/FilesPhoneService.h"
#include "services/log/LogPhoneService.h"
#include "services/messages/MessagesPhoneService.h"
#include "services/profiles/ProfilesPhoneService.h"
#include "shell/SectionSwitch.h"
#include "support/shell/MainFormControls.h"
#include "support/shell/PhoneSimRig.h"
#include "windows/messages/MessagesSettings.h"
#include "TreeNodes.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <vector>

namespace {

class MessageDetailsAfterEveryNode : public PhoneSimRig
{
protected:
    void SetUp() override
    {
        PhoneSimRig::SetUp();
        static const bool registered = [] {
            RegisterProgramUnits();
            return true;
        }();
        (void)registered;
        const std::vector<TPhoneServiceFactory> before = PhoneServiceFactories();
        RegisterContactsService();
        RegisterCalendarServices();
        RegisterProfilesService();
        RegisterLogService();
        RegisterFilesService();
        RegisterApplicationsService();
        RegisterMessagesService();
        for (const TPhoneServiceFactory factory : PhoneServiceFactories()) {
            if (std::find(before.begin(), before.end(), factory) == before.end())
                added.push_back(factory);
        }
    }

    void TearDown() override
    {
        PhoneSimRig::TearDown();
        for (const TPhoneServiceFactory factory : added)
            UnregisterPhoneServiceFactory(factory);
    }

    void Show(TTreeNode *node)
    {
        ASSERT_TRUE(form->PhoneTree->FocusNode(node));
        form->SectionSwitcher->ChangeNodeTimerTimer();
        QApplication::processEvents();
    }

    // A click on the first row of the first list the section shows, as a
    // user looks at what a node holds.
    void ClickItsList()
    {
        QWidget *section = form->ActiveSectionForm();
        if (!section)
            return;
        for (QAbstractItemView *list : section->findChildren<QAbstractItemView *>()) {
            if (!list->isVisible() || !list->model() || list->model()->rowCount() == 0)
                continue;
            const QRect row = list->visualRect(list->model()->index(0, 0));
            if (row.isEmpty())
                continue;
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
            QApplication::processEvents();
            return;
        }
    }

    // Each caption of the Inbox's first message has its value beside it,
    // wide enough to read.
    void ExpectEveryValueReadable()
    {
        QWidget *messages = form->ActiveSectionForm();
        ASSERT_NE(messages, nullptr);
        const auto *type = messages->findChild<QLineEdit *>(QStringLiteral("lblType"));
        ASSERT_NE(type, nullptr);
        ASSERT_TRUE(type->isVisible()) << "a short message shows its details";
        for (const char *name : {"lblDescription", "lblDetails", "lblType", "lblLocation", "lblSize", "lblReceived"}) {
            SCOPED_TRACE(name);
            const auto *value = messages->findChild<QLineEdit *>(QString::fromLatin1(name));
            ASSERT_NE(value, nullptr);
            EXPECT_FALSE(value->text().isEmpty());
            EXPECT_TRUE(value->isVisible());
            // Its whole text, read as the field shows it, and all of the
            // field in the pane's sight.
            const int needed = value->fontMetrics().horizontalAdvance(value->text());
            EXPECT_GE(value->width(), needed) << value->text().toStdString() << ": " << value->width() << " px";
            const auto *pane = messages->findChild<QWidget *>(QStringLiteral("InfoScroll"));
            ASSERT_NE(pane, nullptr);
            const QRect seen = pane->rect();
            const QRect field(value->mapTo(pane, QPoint(0, 0)), value->size());
            EXPECT_TRUE(seen.contains(QRect(field.topLeft(), QSize(needed, field.height()))))
                << "the pane shows " << seen.width() << " px, the field ends at " << field.left() + needed;
        }
    }

    std::vector<TPhoneServiceFactory> added;
};

} // namespace

TEST_F(MessageDetailsAfterEveryNode, EachCaptionKeepsItsValueBesideIt)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->size(), QSize(1024, 768)) << "the test program's screen";
    ShowMainWindow();
    ASSERT_FALSE(HasFatalFailure());
    sim = std::make_unique<PhoneSim>(PhoneDescription::Load(QStringLiteral(PHONESIM_PHONES_DIR "/everysection.json")));
    StartSim();
    ASSERT_TRUE(WaitFor([&] { return Connected(kIMEI); }, kArrivalMs));
    IPhone *phone = phones.GetPhone(phones.IndexOfIMEI(kIMEI));
    ASSERT_TRUE(form->ReadAllPhoneData(phone, false, true));

    QList<TTreeNode *> nodes;
    CollectNodes(phone->Nodes().PhoneNode, nodes);
    TTreeNode *inbox = nullptr;
    for (TTreeNode *node : std::as_const(nodes)) {
        SCOPED_TRACE(node->Data().Caption.toStdString());
        Show(node);
        ASSERT_FALSE(HasFatalFailure());
        ClickItsList();
        if (node->Data().Caption == QStringLiteral("Inbox"))
            inbox = node;
    }
    ASSERT_NE(inbox, nullptr);
    Show(phone->Nodes().MessagingNode);
    Show(inbox);
    ClickItsList();

    QWidget *messages = form->ActiveSectionForm();
    ASSERT_NE(messages, nullptr);
    const auto *type = messages->findChild<QLineEdit *>(QStringLiteral("lblType"));
    ASSERT_NE(type, nullptr);
    ASSERT_TRUE(type->isVisible()) << "a short message shows its details";
    for (const char *name : {"lblDescription", "lblDetails", "lblType", "lblLocation", "lblSize", "lblReceived"}) {
        SCOPED_TRACE(name);
        const auto *value = messages->findChild<QLineEdit *>(QString::fromLatin1(name));
        ASSERT_NE(value, nullptr);
        EXPECT_FALSE(value->text().isEmpty());
        EXPECT_TRUE(value->isVisible());
        // Its whole text, read as the field shows it.
        const int needed = value->fontMetrics().horizontalAdvance(value->text());
        EXPECT_GE(value->width(), needed) << value->text().toStdString() << ": " << value->width() << " px";
    }
}

// A user who opens the messages on their first node and goes on to another
// section, never seeing a folder, then a second start and the Inbox: the
// details beside the messages keep the room their values need.
TEST_F(MessageDetailsAfterEveryNode, TheValuesKeepTheirRoomAfterTheMessagesWereLeftUnseen)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->size(), QSize(1024, 768)) << "the test program's screen";
    ShowMainWindow();
    ASSERT_FALSE(HasFatalFailure());
    sim = std::make_unique<PhoneSim>(PhoneDescription::Load(QStringLiteral(PHONESIM_PHONES_DIR "/everysection.json")));
    StartSim();
    ASSERT_TRUE(WaitFor([&] { return Connected(kIMEI); }, kArrivalMs));
    IPhone *phone = phones.GetPhone(phones.IndexOfIMEI(kIMEI));
    ASSERT_TRUE(form->ReadAllPhoneData(phone, false, true));

    const auto inboxOf = [](IPhone *phone) -> TTreeNode * {
        QList<TTreeNode *> nodes;
        CollectNodes(phone->Nodes().MessagingNode, nodes);
        for (TTreeNode *node : std::as_const(nodes)) {
            if (node->Data().Caption == QStringLiteral("Inbox"))
                return node;
        }
        return nullptr;
    };
    for (const bool restarted : {false, true}) {
        SCOPED_TRACE(restarted ? "after a second start" : "in the first run");
        if (restarted) {
            form->close();
            form.reset();
            // As an earlier version kept it: the pane at its least.
            TMessagesLayout kept = LoadMessagesLayout(TMessagesLayout());
            kept.PagesGridWidth = 85;
            SaveMessagesLayout(kept);
            // The phone's data as the first run kept it, connected or not.
            ShowMainWindow();
            ASSERT_FALSE(HasFatalFailure());
            ASSERT_TRUE(WaitFor([&] {
                const int index = phones.IndexOfIMEI(kIMEI);
                phone = index >= 0 ? phones.GetPhone(index) : nullptr;
                return phone && phone->Nodes().MessagingNode && inboxOf(phone);
            }, kArrivalMs));
        }
        Show(phone->Nodes().MessagingNode);
        ClickItsList();
        Show(phone->Nodes().CalendarNode);
        ClickItsList();
        TTreeNode *inbox = inboxOf(phone);
        ASSERT_NE(inbox, nullptr);
        Show(phone->Nodes().MessagingNode);
        Show(inbox);
        ClickItsList();
        ExpectEveryValueReadable();
        ASSERT_FALSE(HasFatalFailure());
    }
}
