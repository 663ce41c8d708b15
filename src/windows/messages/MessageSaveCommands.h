#pragma once
// Saving from the messages window: the focused message, the selected or all
// listed messages into one text file or one file per message, and the shown
// message's parts, smart data and beamed files as files of their own type.
// Each file is written whole or not at all and dated as its message; each
// failure is told per file and the rest are still written.
//
// Names that came from the phone (a part's file name, a message's details)
// are reduced to one component of the chosen folder, and a name already
// written by the same save gets a free variant, so no save leaves the folder
// or overwrites its own files.

#include "link/core/DateTimeValue.h"
#include "shell/FileDialogs.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class IMessageOpenContext;
class TMessageData;

class TMessageSaveCommands
{
    Q_DECLARE_TR_FUNCTIONS(TMessagesForm)
public:
    explicit TMessageSaveCommands(IMessageOpenContext &context);

    // The one save dialog of the window ("Save to file"); the folder of its
    // last name is where the folder choice starts.
    TFileDialogSetup SaveItemDialog;
    // The folder the window lists; its name is what one file of several
    // messages is proposed under. Unset, that file has no proposed name.
    std::function<qint32()> ShownFolderId;
    void SetSaveFilter(const QString &filter, const QString &defaultExt);

    // The name proposed for the entry and the bytes saved for it; false when
    // the entry cannot be saved as a file (also sets the dialog's filter).
    bool PrepareMessageForSave(const TMessageData &entry, QString &fileName, QByteArray &content);

    // "Save current message".
    void SaveItemClick();
    void SaveMessagesToSingleFile(const QList<TMessageData *> &list);
    void SaveMessagesToSeparateFiles(const QList<TMessageData *> &list);
    // The four items of the save menu: the selected rows or every row, in
    // list order, without those marked deleted.
    void SaveSelectedItemClick();
    void SelectedSeparateFilesItemClick();
    void SaveAllMessagesItemClick();
    void AllSeparateFilesItemClick();

    // The content bar's save button, "Save Message As...", "Save As..." and
    // Ctrl+S in the parts list.
    void BtnSaveContentItemClick();
    // One part or smart message through the save dialog; true when written.
    bool SaveContentToFile(const TMessageData &entry, const QByteArray &bytes);

private:
    QList<TMessageData *> RowsToSave(bool all) const;
    // The part's loaded bytes, read from its file when the view has none.
    QByteArray PartBytes(const TMessageData &part) const;
    // The file chosen in the save dialog; none on Cancel.
    QStringList AskSaveFile();
    // "Error saving <name> :" and the reason, when there is one.
    static QString SaveErrorText(const QString &name, const QString &reason);
    // The folder chosen for several files; empty on Cancel.
    QString ChooseFolder();
    void Inform(const QString &text);
    void Fail(const QString &text);

    IMessageOpenContext &context_;
};

// A path in `folder` for a name that came from outside: one safe component,
// made free when `written` already holds a file of that path; the path is
// added to `written`.
QString FolderFileFor(const QString &folder, const QString &name, QSet<QString> &written);
