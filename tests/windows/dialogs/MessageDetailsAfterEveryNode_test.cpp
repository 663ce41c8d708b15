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

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <vector>

namespace {

void CollectNodes(TTreeNode *node, QList<TTreeNode *> &nodes)
{
    nodes.append(node);
    for (int row = 0; row < node->ChildCount(); ++row)
        CollectNodes(node->Child(row), nodes);
}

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
