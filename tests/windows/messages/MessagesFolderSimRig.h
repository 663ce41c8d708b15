#pragma once
// The messages window over the phone of messagefolders.json: a user folder
// "Work" with three messages (one a multimedia message with two parts), an
// empty one and a mailbox. The phone arrives as any model, its folders are
// read, and the folder page is shown; modal dialogs are answered by the test.

#include "MessagesSimWindowRig.h"

#include "windows/messages/MessageFolderModel.h"
#include "shell/NewFolderUnit.h"
#include "shell/RenameFolderUnit.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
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

class MessagesFolderSimRig : public MessagesSimWindowRig
{
protected:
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
        if (!Arrive(description))
            return nullptr;
        TMessagesForm *window = ShowNode(phone->Nodes().MessagingNode);
        if (!window)
            return nullptr;
        window->ReadButtonLeftClick(window->Action("ReadAllInfoItem"));
        sim->ClearRequests();
        boxes.clear();
        return window;
    }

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
};
