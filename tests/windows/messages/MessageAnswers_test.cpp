// Reply and Forward against the simulated agent, from the messages window's
// list and from the editor's view mode alike: the reply options decide the
// text, a reply addresses the sender, a forward addresses nobody, and a
// joined message is quoted whole.

#include "link/phone/PhoneServiceFactories.h"
#include "options/OptionsModel.h"
#include "services/messages/MessagesPhoneService.h"
#include "shell/SectionSwitch.h"
#include "support/TestText.h"
#include "support/shell/PhoneSimRig.h"
#include "windows/messages/MessageListView.h"
#include "windows/messages/MessageOpenCommands.h"
#include "windows/messages/Messages.h"
#include "windows/messages/SMSEditUnit.h"

#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

const QString kAnswersIMEI = QStringLiteral("356789012345678");
constexpr qint32 kInboxSms = 0x100100;

class MessageAnswersTest : public PhoneSimRig
{
protected:
    void SetUp() override
    {
        PhoneSimRig::SetUp();
        factoriesBefore = PhoneServiceFactories();
        RegisterMessagesService();
        RegisterMessagesWindow();
        ShowMainWindow(true, false);
        sim = std::make_unique<PhoneSim>(PhoneDescription::Load(QStringLiteral(PHONESIM_PHONES_DIR "/messages.json")));
        StartSim();
        ASSERT_TRUE(WaitFor([&] { return Connected(kAnswersIMEI); }));
        phone = phones.GetPhone(phones.IndexOfIMEI(kAnswersIMEI));
        optionsBefore = OptionsModel().SMS;
    }

    void TearDown() override
    {
        delete TShortMessageEditForm::Instance();
        static_cast<TSMSApplied &>(OptionsModel().SMS) = optionsBefore;
        PhoneSimRig::TearDown();
        RegisterSectionWindow(nkMessaging, {});
        for (TPhoneServiceFactory factory : PhoneServiceFactories()) {
            if (std::find(factoriesBefore.begin(), factoriesBefore.end(), factory) == factoriesBefore.end())
                UnregisterPhoneServiceFactory(factory);
        }
    }

    TMessagesForm *ShowNode(TTreeNode *node)
    {
        if (!node || !form->PhoneTree->FocusNode(node))
            return nullptr;
        form->SectionSwitcher->ChangeNodeTimerTimer();
        WaitFor([&] { return qobject_cast<TMessagesForm *>(form->SectionSwitcher->ActiveSectionForm()) != nullptr; },
                5000);
        return qobject_cast<TMessagesForm *>(form->SectionSwitcher->ActiveSectionForm());
    }

    TMessagesForm *InboxList()
    {
        TMessagesForm *window = ShowNode(phone->Nodes().MessagingNode);
        if (!window)
            return nullptr;
        window->ReadButtonLeftClick(window->Action("ReadAllInfoItem"));
        return ShowNode(window->FindFolderNode(msgInboxId));
    }

    void Focus(TMessagesForm &window, qint32 id)
    {
        const QModelIndex row = window.FindListNode(PhoneMessages(*phone)->FindEntry(id));
        ASSERT_TRUE(row.isValid()) << id;
        window.MessageList()->selectionModel()->setCurrentIndex(
            row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    // The answer made by the window's item, or by the editor's button after
    // the list opened the message read-only.
    TShortMessageEditForm *Answer(TMessagesForm &window, qint32 id, bool forward, bool fromEditor)
    {
        delete TShortMessageEditForm::Instance();
        Focus(window, id);
        if (!fromEditor) {
            window.Action(forward ? "ForwardItem" : "ReplySenderItem")->trigger();
        } else {
            window.OpenCommands().MsgFilesGridDblClick();
            TShortMessageEditForm *viewer = TShortMessageEditForm::Instance();
            if (!viewer || viewer->GetEditMode() != TShortMessageEditForm::ViewMode)
                return nullptr;
            viewer->Action(forward ? "btnForward" : "btnReply")->trigger();
        }
        return TShortMessageEditForm::Instance();
    }

    static QString Text(TShortMessageEditForm &editor)
    {
        return editor.findChild<QPlainTextEdit *>(QStringLiteral("MessageText"))->toPlainText();
    }
    static QString To(TShortMessageEditForm &editor)
    {
        return editor.findChild<QLineEdit *>(QStringLiteral("EditTo"))->text();
    }

    std::vector<TPhoneServiceFactory> factoriesBefore;
    IPhone *phone = nullptr;
    TSMSApplied optionsBefore;
};

} // namespace

TEST_F(MessageAnswersTest, ReplyOptionsDecideTheTextInTheWindowAndTheEditor)
{
    TMessagesForm *window = InboxList();
    ASSERT_NE(window, nullptr);
    const QString body = PhoneMessages(*phone)->FindEntry(kInboxSms)->Message.Body;
    ASSERT_FALSE(body.isEmpty());
    struct Row
    {
        bool includeMessage;
        bool prefix;
        // Null: the text shown before (empty for the window's new editor,
        // the message itself in the editor's view mode).
        const char *start;
    };
    const Row rows[] = {{false, false, nullptr}, {true, false, ""}, {false, true, "%1"}, {true, true, "%1"}};
    for (const bool forward : {false, true}) {
        for (const bool fromEditor : {false, true}) {
            for (const Row &row : rows) {
                SCOPED_TRACE(testing::Message() << "forward " << forward << " editor " << fromEditor << " include "
                                                << row.includeMessage << " prefix " << row.prefix);
                TSMSApplied &options = OptionsModel().SMS;
                options.IncludeMsgInReply = row.includeMessage;
                options.IncludePrefixInReply = !forward && row.prefix;
                options.IncludePrefixInForward = forward && row.prefix;
                TShortMessageEditForm *editor = Answer(*window, kInboxSms, forward, fromEditor);
                ASSERT_NE(editor, nullptr);
                EXPECT_EQ(editor->GetEditMode(), int(TShortMessageEditForm::NewMode));
                const QString prefix = forward ? S("Fw: ") : S("Re: ");
                QString expected;
                if (!row.start)
                    expected = fromEditor ? body : QString();
                else
                    expected = (row.prefix ? prefix : QString()) + (row.includeMessage ? body : QString());
                EXPECT_EQ(Text(*editor), expected);
                EXPECT_TRUE(editor->windowTitle().startsWith(prefix));
                EXPECT_EQ(To(*editor), forward ? QString() : S("+358401234567"));
                EXPECT_EQ(editor->Recipients().size(), forward ? 0 : 1);
            }
        }
    }
}

TEST_F(MessageAnswersTest, ReplyToAJoinedMessageQuotesEveryPartAndNamesTheSender)
{
    TMessagesForm *window = InboxList();
    ASSERT_NE(window, nullptr);
    T7650Messages &messages = *PhoneMessages(*phone);
    TMessageData *head = messages.FindEntry(kInboxSms);
    // Two parts joined in the order the head keeps, not the tree's.
    for (const auto &[id, body] : {std::pair{0x200002, "second"}, std::pair{0x200001, "third"}}) {
        auto part = std::make_unique<TMessageData>();
        part->Message.Id = id;
        part->ParentId = msgInboxId;
        part->Message.SetEntryKind(mekMessage);
        part->Message.SetMtmKind(mmkSms);
        part->Message.Body = QString::fromLatin1(body);
        part->LinkedTo = kInboxSms;
        messages.AddOrUpdateEntry(std::move(part), false);
    }
    head->LinkedIds.Add(0x200002);
    head->LinkedIds.Add(0x200001);
    head->Message.Details = S("Anna");
    TSMSApplied &options = OptionsModel().SMS;
    options.IncludeMsgInReply = true;
    options.IncludePrefixInReply = false;
    for (const bool fromEditor : {false, true}) {
        SCOPED_TRACE(fromEditor);
        TShortMessageEditForm *editor = Answer(*window, kInboxSms, false, fromEditor);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(Text(*editor), head->Message.Body + S("second") + S("third"));
        ASSERT_EQ(editor->Recipients().size(), 1);
        EXPECT_EQ(editor->Recipients().first().Number, S("+358401234567"));
        EXPECT_EQ(editor->Recipients().first().Name, S("Anna"));
    }
}
