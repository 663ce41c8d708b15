#pragma once
// The messages window's folder page as the folder commands see it
// (IMessageFolderContext): its folder grid, the phone tree's folder nodes
// and the shell.

#include "windows/messages/MessageFolderCommands.h"

class TMessagesForm;

class TMessagesFolderContext final : public IMessageFolderContext
{
public:
    TMessagesFolderContext(TMessagesForm &form, IShellHost &host) : form_(form), host_(host) {}

    IShellHost &Shell() const override { return host_; }
    IPhone *ShownPhone() const override;
    T7650Messages *ShownMessages() const override;
    QWidget *Window() override;

    TMessageData *FocusedFolder() const override;
    qint32 FolderBesideFocused() const override;
    void FocusFolder(qint32 folderId) override;
    void RefillFolders() override;
    void RepaintFolders() override;
    void OpenFolder(qint32 folderId) override;
    void UpdateFolderNode(qint32 folderId) override;
    void RebuildFolderNodes() override;
    void UpdateCommands() override;
    void UpdateCounts() override;

private:
    TMessagesForm &form_;
    IShellHost &host_;
};
