#pragma once
// The messages window over the phone of messagefolders.json, reached through
// the simulated agent: a user folder "Work" with three messages (one a
// multimedia message with two parts), an empty one and a mailbox. The phone
// arrives as any model, its folders are read, and the folder page is shown;
// modal dialogs and message boxes are answered by the test.

#include "link/phone/PhoneServiceFactories.h"
#include "link/transport/AgentRequests.h"
#include "services/messages/MessagesPhoneService.h"
#include "shell/SectionSwitch.h"
#include "support/shell/PhoneSimRig.h"
#include "windows/messages/MessageFolderModel.h"
#include "windows/messages/Messages.h"
#include "windows/messages/NewFolderUnit.h"
#include "windows/messages/RenameFolderUnit.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QTreeView>

#include <functional>

inline const QString kFoldersIMEI = QStringLiteral("356789012345679");
inline constexpr qint32 kFoldersWork = 0x100210;
inline constexpr qint32 kFoldersEmpty = 0x100220;
inline constexpr qint32 kFoldersMailbox = 0x100300;

struct FolderPhoneModel
{
    const char *Model;
    const char *ProductCode;
};
inline constexpr FolderPhoneModel kFirstGeneration{"Nokia 3650", "NHL-8"};
inline constexpr FolderPhoneModel kSecondGeneration{"Nokia 6620", "NHL-12"};
inline constexpr FolderPhoneModel kThirdGeneration{"Nokia 3250", "RM-38"};

class MessagesSimWindowRig : public PhoneSimRig
{
protected:
    void SetUp() override
    {
        PhoneSimRig::SetUp();
        factoriesBefore = PhoneServiceFactories();
        RegisterMessagesService();
        RegisterMessagesWindow();
        services.MessageBox = [this](QWidget *, int, const QString &text, int) {
            boxes << text;
            return int(boxAnswer);
        };
        ShowMainWindow(true, false);
        confirmBefore = OptionsModel().SMS.ConfirmMessageDeletion;
    }

    void TearDown() override
    {
        OptionsModel().SMS.ConfirmMessageDeletion = confirmBefore;
        PhoneSimRig::TearDown();
        RegisterSectionWindow(nkMessaging, {});
        for (TPhoneServiceFactory factory : PhoneServiceFactories()) {
            if (std::find(factoriesBefore.begin(), factoriesBefore.end(), factory) == factoriesBefore.end())
                UnregisterPhoneServiceFactory(factory);
        }
    }

    // The phone of messagefolders.json as `model`, connected, its folders
    // read, the folder page shown.
    TMessagesForm *FolderPage(FolderPhoneModel model = kSecondGeneration,
                              const std::function<void(PhoneDescription &)> &change = {},
                              const QString &imei = kFoldersIMEI)
    {
        PhoneDescription description =
            PhoneDescription::Load(QStringLiteral(PHONESIM_PHONES_DIR "/messagefolders.json"));
        description.identity.model = QString::fromLatin1(model.Model);
        description.identity.productCode = QString::fromLatin1(model.ProductCode);
        description.identity.imei = imei;
        if (change)
            change(description);
        sim = std::make_unique<PhoneSim>(description);
        StartSim();
        if (!WaitFor([&] { return Connected(imei); }))
            return nullptr;
        phone = phones.GetPhone(phones.IndexOfIMEI(imei));
        TMessagesForm *window = ShowNode(phone->Nodes().MessagingNode);
        if (!window)
            return nullptr;
        window->ReadButtonLeftClick(window->Action("ReadAllInfoItem"));
        sim->ClearRequests();
        boxes.clear();
        return window;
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

    T7650Messages &Messages() const { return *PhoneMessages(*phone); }

    static void Focus(TMessagesForm &window, qint32 folderId)
    {
        const QModelIndex row = window.FolderRows()->IndexOfEntry(folderId);
        ASSERT_TRUE(row.isValid()) << folderId;
        window.FolderGrid()->selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect
                                                                        | QItemSelectionModel::Rows);
    }

    // The next modal dialog of type T gets `fill` run on it, then OK.
    template <typename T>
    void AnswerDialog(std::function<void(T &)> fill)
    {
        QTimer::singleShot(0, [fill] {
            auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            fill(*dialog);
            dialog->accept();
        });
    }

    void AnswerNewFolder(const QString &name)
    {
        AnswerDialog<TNewFolderForm>([name](TNewFolderForm &d) { d.edFolderName()->setText(name); });
    }

    void AnswerRename(const QString &name)
    {
        AnswerDialog<TRenameFolderForm>([name](TRenameFolderForm &d) { d.SetItemName(name); });
    }

    QList<QByteArray> Payloads(TAgentRequest request) const
    {
        QList<QByteArray> payloads;
        for (const SimFrame &frame : sim->Requests()) {
            if (frame.Request() == request)
                payloads.append(frame.payload);
        }
        return payloads;
    }

    bool OnPhone(quint32 id)
    {
        return sim->WithPhone([id](PhoneDescription &p) { return p.messages.Find(id) != nullptr; });
    }

    std::vector<TPhoneServiceFactory> factoriesBefore;
    IPhone *phone = nullptr;
    QStringList boxes;
    QMessageBox::StandardButton boxAnswer = QMessageBox::Yes;
    bool confirmBefore = true;
};

