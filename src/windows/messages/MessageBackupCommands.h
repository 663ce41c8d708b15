#pragma once
// TMessageBackupCommands: the whole message tree of the shown phone saved
// into a message backup file (".qsb", no connection needed), and the short
// messages of chosen folders of such a file written back to the phone:
// missing folders made first, then their messages, none that the phone
// already holds. A message the phone does not take is left out whole, and
// the user is told which.

#include "shell/FileDialogs.h"

#include <QCoreApplication>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class IMessageOpenContext;
class QTreeWidgetItem;
class T7650Messages;
class TMessageData;
class TMoveMsgForm;

// What a restore needs of the window beyond its command context.
class IMessageBackupHooks
{
public:
    virtual ~IMessageBackupHooks() = default;
    // The user asked the progress window to stop.
    virtual bool ProgressCancelled() const = 0;
    // The phone tree shows the messages' folders and counts anew.
    virtual void RefreshPhoneTree() = 0;
    // The options ask the list to follow messages as they arrive.
    virtual bool FocusNewMessages() const = 0;
};

// One folder the user ticked: its id in the file, and once the folder step
// has found or made it, its id on the phone.
struct TRestoreFolder
{
    qint32 StoredId = 0;
    qint32 StoredParentId = 0;
    QString Name;
    qint32 PhoneId = 0;
};

class TMessageBackupCommands
{
    Q_DECLARE_TR_FUNCTIONS(TMessagesForm)
public:
    TMessageBackupCommands(IMessageOpenContext &context, IMessageBackupHooks &hooks);

    // "Backup ALL messages" and the Save button.
    void BackupItemClick();
    // The Restore button: a file, the folders to take from it, then the
    // folders and their messages onto the phone.
    void RestoreButtonClick();

    // The picker's tree: the stored folders below the root that the phone
    // can take, each with a tri-state box.
    static void FillRestoreFolderTree(TMoveMsgForm &picker, const T7650Messages &stored, bool uiqPhone);
    // The ticked and partly ticked folders, in tree order.
    static QList<TRestoreFolder> CheckedRestoreFolders(const TMoveMsgForm &picker);

    // Finds or makes every folder on the phone and leaves in `folders` those
    // that now have a phone id, in the same order. A folder of the phone's
    // that holds every message of a stored one takes its restore.
    void RestoreFolders(QList<TRestoreFolder> &folders, const T7650Messages &stored);
    // The folder's short messages that the phone lacks; true when the user
    // cancelled.
    bool RestoreFolderMessages(const TRestoreFolder &folder, const T7650Messages &stored);
    bool RestoreMessages(const QList<const TMessageData *> &picked, const QString &folderName, qint32 targetId);

    TFileDialogSetup SaveBackupDialog;
    TFileDialogSetup OpenRestoreDialog;
    // The short rests the restore takes between folders, so the user can
    // follow its progress; serves events meanwhile. Tests shorten them.
    std::function<void(int milliseconds)> Pause;

private:
    // The dialogs' file filter in the language in use.
    static QString BackupFilter();
    static void AddRestoreFolderNode(TMoveMsgForm &picker, const T7650Messages &stored, const TMessageData &folder,
                                     QTreeWidgetItem *parentRow, bool uiqPhone, QSet<qint32> &shown);
    QString MessagesProgressText(const QString &folderName, int restored, int total) const;
    // The messages the phone holds in its folder `folderId` now, for the
    // restore to tell which stored ones it need not write: the phone lists
    // the folder, the cache's copies of what it lists stand for the phone's,
    // and the rest is read. The computer's own copies kept in the folder
    // count too. False when the phone did not answer whole.
    bool LookAtPhoneFolder(qint32 folderId, std::vector<std::unique_ptr<TMessageData>> &read,
                           QList<const TMessageData *> &held);
    // What a backup made now lacks, because the reads could not bring it
    // (each item named), for the user; empty when nothing.
    static QString NotReadReport(const T7650Messages &messages);
    // Tells the user which messages the phone did not take, and which the
    // link cut off, once the restore is over.
    void ReportNotRestored();

    IMessageOpenContext &context_;
    IMessageBackupHooks &hooks_;
    // One line per message left out of the running restore.
    QStringList notRestored_;
    // One line per message whose steps the link cut off: the phone may hold
    // it, and the next connection looks.
    QStringList mayBeWritten_;
    // One line per message of a folder the phone did not let the restore
    // look into: written blindly, it might stand there twice.
    QStringList notLooked_;
};
