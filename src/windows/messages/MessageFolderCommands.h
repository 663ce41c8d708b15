#pragma once
// TMessageFolderCommands: the folder page's own commands — a new folder, a
// folder deleted with its messages, renamed, its properties shown, opened —
// and the rules on folder names they share. Every request the phone refuses
// leaves the local tree as it was and is told in a box; a name is checked
// before anything is asked of the phone.

#include <QCoreApplication>
#include <QString>

class IPhone;
class IShellHost;
class QWidget;
class T7650Messages;
class TMessageData;

// What the folder commands need of the messages window's folder page.
class IMessageFolderContext
{
public:
    virtual ~IMessageFolderContext() = default;
    virtual IShellHost &Shell() const = 0;
    // Null before the window has a phone or its messages service.
    virtual IPhone *ShownPhone() const = 0;
    virtual T7650Messages *ShownMessages() const = 0;
    virtual QWidget *Window() = 0;

    // The folder of the page's focused row; null when no row has the focus
    // or its folder is gone.
    virtual TMessageData *FocusedFolder() const = 0;
    // The folder of the row below the focused one, else of the row above;
    // 0 when neither exists. Where the focus goes once the folder is gone.
    virtual qint32 FolderBesideFocused() const = 0;
    virtual void FocusFolder(qint32 folderId) = 0;
    // The folder rows built anew, with their counts.
    virtual void RefillFolders() = 0;
    virtual void RepaintFolders() = 0;
    // As a double click on the folder's row: the phone tree opens it.
    virtual void OpenFolder(qint32 folderId) = 0;
    // The phone tree's node of the folder shows its name and counts anew.
    virtual void UpdateFolderNode(qint32 folderId) = 0;
    // The phone tree's message folders are built anew from the service.
    virtual void RebuildFolderNodes() = 0;
    virtual void UpdateCommands() = 0;
    virtual void UpdateCounts() = 0;
};

// A number's decimal digits in groups of three from the right, a blank in
// front of each group: "1234567" gives "1 234 567". A text whose length is
// a multiple of three keeps the blank in front of its first group too
// (" 123 456"), as the folder properties have always shown it.
QString FormatDigitGroups(const QString &digits);
// The parent holds a folder of exactly this name (case counts).
bool ChildFolderExists(const T7650Messages &messages, const QString &name, qint32 parentId);
// Any entry on the phone, folder or message, carries exactly this name.
bool FolderNameExists(const T7650Messages &messages, const QString &name);

class TMessageFolderCommands
{
    Q_DECLARE_TR_FUNCTIONS(TMessagesForm)
public:
    explicit TMessageFolderCommands(IMessageFolderContext &context);

    // Asks a name and makes the folder on the phone: below "My folders" on
    // the older platforms (whatever is focused), else below the focused
    // folder.
    void NewFolderButtonClick();
    // Always asks first (with the number of messages that go with it), then
    // deletes the focused folder for good, on the phone and here.
    void DeleteFolderButtonClick();
    void RenameFolderItemClick();
    void PropertiesFolderItemClick();
    void OpenFolderItemClick();

private:
    void ShowBox(int icon, const QString &text);

    IMessageFolderContext &context_;
};
