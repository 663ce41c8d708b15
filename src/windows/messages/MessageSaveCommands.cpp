/*
 * Writes messages and their parts to files: one item through a save dialog, several messages
 * joined into one text file, or several items as separate files in a chosen folder.
 * PrepareMessageForSave turns a message into a suggested name and bytes, and the save routines
 * then ask for a place, write, and report through Inform or Fail. SaveItemDialog is shared by
 * these paths: its filter, extension and file name must be set before AskSaveFile, and
 * ChooseFolder takes its starting folder from the file name left there.
 */
#include "windows/messages/MessageSaveCommands.h"

#include "link/core/SafeFileName.h"
#include "link/core/TraceLog.h"
#include "link/phone/FileTree.h"
#include "services/messages/files/MessageSaveText.h"
#include "services/messages/model/SmartMessages.h"
#include "services/messages/phone/n7650msg.h"
#include "shell/MainIntf.h"
#include "shell/ShellHost.h"
#include "shell/controls/Wait2.h"
#include "windows/messages/MessageOpenContext.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>

#include <exception>

namespace {

// Smart-message kinds of GetBioKind whose data is a vCalendar or a vCard.
constexpr int BioVCalendar = 5;
constexpr int BioVCard = 6;
// Smart kinds saved as the phone stored them (picture messages, logos).
constexpr int BioOperatorLogo = 4;
constexpr int BioPictureMessage = 9;

// Messages of these categories are saved as a text block built from the entry and its parts, and
// get the .txt filter; the others are saved from their own data.
bool IsTextCategory(int category)
{
    return category == mcShortMessage || category == mcMultimedia || category == mcEmail;
}

// `name` with ".<ext>" added when its extension is another one.
QString WithExtension(const QString &name, const QString &ext)
{
    // With "txt", "notes.TXT" stays as it is and "notes.doc" becomes "notes.doc.txt". An empty
    // extension leaves the name alone.
    if (ext.isEmpty() || QFileInfo(name).suffix().compare(ext, Qt::CaseInsensitive) == 0)
        return name;
    return name + QLatin1Char('.') + ext;
}

// The shared wait window with its overall line only, for as long as the
// save runs; the lock, the hourglass and the window go on every exit.
class TSaveSession
{
public:
    // The shell is kept by reference and must outlive the session. Step(0) comes last, so that the
    // window already stands when the first text is set.
    TSaveSession(IShellHost &shell, int total) : shell_(shell), total_(total)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        shell_.BeginBusy(false);
        ResetWaitForm();
        ShowWaitFormEx(false, false);
        Step(0);
    }
    // Undoes the constructor's steps in reverse order. Each override cursor set needs exactly one
    // restore, also when a save throws.
    ~TSaveSession()
    {
        HideWaitForm();
        shell_.EndBusy();
        QApplication::restoreOverrideCursor();
    }
    // A copy would run the destructor twice and release the lock and the cursor twice.
    TSaveSession(const TSaveSession &) = delete;
    TSaveSession &operator=(const TSaveSession &) = delete;

    // `done` counts finished items while the text names the one in work: of 3 items, 0 done shows
    // "1 of 3". The qMin keeps 3 done from showing "4 of 3".
    void Step(int done)
    {
        if (WaitForm2) {
            WaitForm2->SetFullText(QCoreApplication::translate("TMessagesForm", "Saving messages (%1 of %2)")
                                       .arg(qMin(done + 1, total_))
                                       .arg(total_));
            WaitForm2->SetFullRange(0, total_);
            WaitForm2->SetFullPosition(done);
        }
        // The save holds the GUI thread, so without this the wait window would not repaint between
        // items.
        QCoreApplication::processEvents();
    }

private:
    IShellHost &shell_;
    int total_;
};

} // namespace

QString FolderFileFor(const QString &folder, const QString &name, QSet<QString> &written)
{
    QString path = QDir(folder).filePath(SafeFileName(name.trimmed()));
    // `written` holds the paths given out in this run, so two messages of the same name do not
    // land in one file. The caller passes the same set for the whole run; files that were in the
    // folder before are not looked at here.
    if (written.contains(path))
        path = MakeUniqueFileName(path);
    written.insert(path);
    return path;
}

// The context is kept by reference and must outlive this object. What is set here holds for each
// save dialog; the filter and file name change with what is being saved.
TMessageSaveCommands::TMessageSaveCommands(IMessageOpenContext &context) : context_(context)
{
    SaveItemDialog.Kind = TFileDialogSetup::Save;
    SaveItemDialog.Title = tr("Save to file");
    SaveItemDialog.OverwritePrompt = true;
}

void TMessageSaveCommands::SetSaveFilter(const QString &filter, const QString &defaultExt)
{
    SaveItemDialog.Filter = filter;
    // Kept without its leading dot, because WithExtension adds one: ".txt" would otherwise end a
    // name in "..txt".
    SaveItemDialog.DefaultExt = defaultExt.startsWith(QLatin1Char('.')) ? defaultExt.mid(1) : defaultExt;
}

QStringList TMessageSaveCommands::AskSaveFile()
{
    return ExecSaveDialog(context_.Window(), SaveItemDialog, context_.Shell().Services().FileDialog);
}

QString TMessageSaveCommands::SaveErrorText(const QString &name, const QString &reason)
{
    const QString text = tr("Error saving %1 :").arg(name);
    return reason.isEmpty() ? text : text + QLatin1Char(' ') + reason;
}

void TMessageSaveCommands::Inform(const QString &text)
{
    context_.Shell().ShowMessageBox(QMessageBox::Information, text, QMessageBox::Ok);
}

void TMessageSaveCommands::Fail(const QString &text)
{
    context_.Shell().ShowMessageBox(QMessageBox::Critical, text, QMessageBox::Ok);
}

// The content the context holds comes first, then the part's local file. An empty result covers
// both no content and a file that cannot be opened, so callers that can fall back to the body test
// for empty.
QByteArray TMessageSaveCommands::PartBytes(const TMessageData &part) const
{
    QByteArray bytes = context_.PartContent(part.Message.Id);
    if (bytes.isEmpty() && !part.Message.LocalFile.isEmpty()) {
        QFile file(part.Message.LocalFile);
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
    }
    return bytes;
}

// Fills the name and the bytes and, as a side effect, sets the dialog's filter. False means there
// is nothing to save: no messages shown, a smart message without data, or a beamed message without
// its file. True does not promise any content.
bool TMessageSaveCommands::PrepareMessageForSave(const TMessageData &entry, QString &fileName, QByteArray &content)
{
    const T7650Messages *messages = context_.ShownMessages();
    if (!messages)
        return false;
    const TBasicMessage &m = entry.Message;
    const int category = m.GetCategory();
    fileName.clear();
    content.clear();
    if (IsTextCategory(category)) {
        content = SavedTextBytes(
            MessageTextBlock(entry, *messages, [this](const TMessageData &part) { return PartBytes(part); }));
        fileName = MessageTextFileName(m.Details, m.Date);
    } else if (category == mcBio) {
        if (m.Bio.BioData.isEmpty())
            return false;
        const QString name = CleanFileName(m.Details) + QLatin1Char(' ') + MessageDateStamp(m.Date);
        switch (m.Bio.GetBioKind()) {
        case BioVCalendar:
            SetSaveFilter(tr("vCalendar files (*.vcs)|*.vcs"), QStringLiteral("vcs"));
            content = SavedTextBytes(DecodeBioText(m.Bio.BioData));
            fileName = name + QLatin1String(".vcs");
            break;
        case BioVCard:
            SetSaveFilter(tr("vCard files (*.vcf)|*.vcf"), QStringLiteral("vcf"));
            content = SavedTextBytes(DecodeBioText(m.Bio.BioData));
            fileName = name + QLatin1String(".vcf");
            break;
        default:
            // No decoder: the empty content is reported when it is saved.
            SetSaveFilter(tr("Text Documents (*.txt)|*.txt|All files (*.*)|*.*"), QStringLiteral("txt"));
            fileName = name + QLatin1String(".txt");
            break;
        }
        // Returns here so that the general filter below does not replace the one just chosen for
        // the smart kind.
        return true;
    } else if (category == mcBeamed) {
        // A beamed message is saved as its first child, which supplies both the name and the
        // bytes.
        const TMessageData *file = entry.Children.Count() > 0 ? messages->FindEntry(entry.Children.Values().first())
                                                              : nullptr;
        if (!file)
            return false;
        fileName = file->Message.Details;
        content = PartBytes(*file);
    }
    fileName = CleanFileName(fileName);
    const TSaveFilter filter = PartSaveFilter(m.GetMimePartKind());
    SetSaveFilter(filter.Filter, filter.DefaultExt);
    // Has to follow the general call above, since the later filter wins: a text message is written
    // as text whatever its MIME kind.
    if (IsTextCategory(category))
        SetSaveFilter(tr("Text Documents (*.txt)|*.txt"), QStringLiteral("txt"));
    return true;
}

void TMessageSaveCommands::SaveItemClick()
{
    const TMessageData *entry = context_.FocusedMessage();
    QString name;
    QByteArray content;
    if (!entry || !PrepareMessageForSave(*entry, name, content))
        return;
    SaveItemDialog.FileName = name;
    const QStringList chosen = AskSaveFile();
    if (chosen.isEmpty())
        return;
    const QString path = chosen.constFirst();
    QString reason;
    // An exception is turned into an error box here, because Qt does not support exceptions
    // leaving an event handler.
    try {
        if (WriteStringToFile(content, path, entry->Message.Date, &reason))
            Inform(tr("File %1 is saved successfully").arg(path));
        else
            Fail(SaveErrorText(path, reason));
    } catch (const std::exception &error) {
        Fail(tr("Error saving %1 :").arg(path) + QString::fromLocal8Bit(error.what()));
    }
}

void TMessageSaveCommands::SaveMessagesToSingleFile(const QList<TMessageData *> &list)
{
    const T7650Messages *messages = context_.ShownMessages();
    if (list.isEmpty() || !messages)
        return;
    // ShownFolderId may be unset. When it is set, its folder must be in the tree or nothing is
    // saved; when it is not, a missing folder just leaves the suggested name empty.
    const qint32 folderId = ShownFolderId ? ShownFolderId() : 0;
    const TMessageData *folder = messages->FindEntry(folderId);
    if (ShownFolderId && !folder)
        return;
    SetSaveFilter(tr("Text Documents (*.txt)|*.txt"), QStringLiteral("txt"));
    SaveItemDialog.FileName = folder ? CleanFileName(FolderDisplayName(*folder)) : QString();
    const QStringList chosen = AskSaveFile();
    if (chosen.isEmpty())
        return;
    const QString path = WithExtension(chosen.constFirst(), SaveItemDialog.DefaultExt);
    const QString name = QFileInfo(path).fileName();
    {
        // The inner block ends the session, so the wait window and the lock are gone before
        // UpdateCommands runs.
        TSaveSession session(context_.Shell(), int(list.size()));
        try {
            int blocks = 0;
            const QList<const TMessageData *> entries(list.cbegin(), list.cend());
            const QString text = MessagesFileText(
                entries, *messages, [this](const TMessageData &part) { return PartBytes(part); }, {}, &blocks,
                [&session](int done) { session.Step(done); });
            QString reason;
            // `blocks` tells how many messages gave text. With none, the error names that reason
            // and no file is written.
            if (blocks == 0)
                Fail(tr("Error saving %1 :").arg(name) + QLatin1Char(' ') + tr("No text messages were selected"));
            else if (WriteTextFile(text, path, 0, &reason))
                Inform(tr("File %1 is saved successfully").arg(name));
            else
                Fail(SaveErrorText(name, reason));
        } catch (const std::exception &error) {
            Fail(tr("Error saving %1 :").arg(name) + QString::fromLocal8Bit(error.what()));
        }
    }
    context_.UpdateCommands();
}

QString TMessageSaveCommands::ChooseFolder()
{
    QString start = QFileInfo(SaveItemDialog.FileName).path();
    // The last file name serves only when it is a full path, as after "/data/a.txt", which gives
    // "/data". A bare suggestion such as "a.txt" has no useful folder, so the desktop is taken.
    if (SaveItemDialog.FileName.isEmpty() || !QFileInfo(SaveItemDialog.FileName).isAbsolute())
        start = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    return SelectDirectory(context_.Window(), tr("Select directory to save messages"), start,
                           context_.Shell().Services().FileDialog);
}

// Each message is written by itself: a failure is shown and the loop goes on, and an entry with
// nothing to save is passed over without a message.
void TMessageSaveCommands::SaveMessagesToSeparateFiles(const QList<TMessageData *> &list)
{
    if (list.isEmpty() || !context_.ShownMessages())
        return;
    const QString folder = ChooseFolder();
    if (folder.isEmpty())
        return;
    {
        const int total = int(list.size());
        TSaveSession session(context_.Shell(), total);
        QSet<QString> written;
        int saved = 0;
        for (const TMessageData *entry : list) {
            QString name;
            QByteArray content;
            if (!entry || !PrepareMessageForSave(*entry, name, content))
                continue;
            const QString path = FolderFileFor(folder, name, written);
            try {
                QString reason;
                if (WriteStringToFile(content, path, entry->Message.Date, &reason))
                    ++saved;
                else
                    Fail(SaveErrorText(name, reason));
            } catch (const std::exception &error) {
                Fail(tr("Error saving %1 :").arg(name) + QString::fromLocal8Bit(error.what()));
            }
            session.Step(saved);
        }
    }
    context_.UpdateCommands();
}

QList<TMessageData *> TMessageSaveCommands::RowsToSave(bool all) const
{
    const QList<TMessageData *> selected = context_.SelectedMessages();
    // An empty selection gives no rows even when `all` is set, and both save routines return at
    // once on an empty list.
    if (selected.isEmpty())
        return {};
    QList<TMessageData *> rows;
    for (TMessageData *entry : all ? context_.ListedMessages() : selected) {
        // Messages marked deleted are left out of each save, even when selected.
        if (!entry->MarkedDeleted)
            rows.append(entry);
    }
    return rows;
}

void TMessageSaveCommands::SaveSelectedItemClick()
{
    // An open cell editor is closed before the rows are read, here and in the other three
    // commands.
    context_.EndCellEdit();
    SaveMessagesToSingleFile(RowsToSave(false));
}

void TMessageSaveCommands::SelectedSeparateFilesItemClick()
{
    context_.EndCellEdit();
    SaveMessagesToSeparateFiles(RowsToSave(false));
}

void TMessageSaveCommands::SaveAllMessagesItemClick()
{
    context_.EndCellEdit();
    SaveMessagesToSingleFile(RowsToSave(true));
}

void TMessageSaveCommands::AllSeparateFilesItemClick()
{
    context_.EndCellEdit();
    SaveMessagesToSeparateFiles(RowsToSave(true));
}

// `bytes` is what gets written for an ordinary part; for the known smart kinds the message's own
// data replaces it. True means the file was written, so a cancelled dialog and a failed write both
// give false.
bool TMessageSaveCommands::SaveContentToFile(const TMessageData &entry, const QByteArray &bytes)
{
    const TBasicMessage &m = entry.Message;
    SaveItemDialog.FileName = StripNameSeparators(m.Details);
    QByteArray content = bytes;
    const bool smart = m.GetCategory() == mcBio;
    if (smart) {
        switch (m.Bio.GetBioKind()) {
        case BioOperatorLogo:
        case BioPictureMessage:
            content = m.Bio.BioData;
            // With no default extension WithExtension adds nothing, so the typed name is kept.
            SetSaveFilter(QStringLiteral("All files (*.*)|*.*"), QString());
            break;
        case BioVCalendar:
            content = SavedTextBytes(DecodeBioText(m.Bio.BioData));
            SetSaveFilter(tr("vCalendar files (*.vcs)|*.vcs"), QStringLiteral("vcs"));
            break;
        case BioVCard:
            content = SavedTextBytes(DecodeBioText(m.Bio.BioData));
            SetSaveFilter(tr("vCard files (*.vcf)|*.vcf"), QStringLiteral("vcf"));
            break;
        default:
            // Other smart kinds have no decoding here and are written from `bytes` as they came.
            SetSaveFilter(QStringLiteral("All files (*.*)|*.*"), QString());
            break;
        }
    } else {
        const TSaveFilter filter = PartSaveFilter(m.GetMimePartKind());
        SetSaveFilter(filter.Filter, filter.DefaultExt);
    }
    const QStringList chosen = AskSaveFile();
    if (chosen.isEmpty())
        return false;
    // A smart message's file always carries its type; a part keeps the
    // name as the user typed it.
    const QString path = smart ? WithExtension(chosen.constFirst(), SaveItemDialog.DefaultExt) : chosen.constFirst();
    try {
        QString reason;
        if (WriteStringToFile(content, path, m.Date, &reason)) {
            Inform(tr("File %1 is saved successfully").arg(path));
            return true;
        }
        Fail(SaveErrorText(path, reason));
    } catch (const std::exception &error) {
        Fail(tr("Error saving %1 :").arg(path) + QString::fromLocal8Bit(error.what()));
    }
    return false;
}

// An SMS is saved whole, through SaveItemClick. For other messages several selected parts go to a
// folder without a name being asked for each, while a single part goes through the save dialog.
void TMessageSaveCommands::BtnSaveContentItemClick()
{
    const TMessageData *message = context_.FocusedMessage();
    if (message && message->Message.GetMtmKind() == mmkSms) {
        SaveItemClick();
        return;
    }
    const QList<TMessageData *> parts = context_.PartEntries();
    if (parts.isEmpty())
        return;
    const QList<TMessageData *> selected = context_.SelectedParts();
    if (selected.size() > 1) {
        const QString folder = ChooseFolder();
        if (folder.isEmpty())
            return;
        QSet<QString> written;
        int saved = 0;
        for (const TMessageData *part : selected) {
            QByteArray content = PartBytes(*part);
            // A part without bytes of its own, such as plain text, is written from its body.
            if (content.isEmpty())
                content = SavedTextBytes(part->Message.Body);
            const QString path = FolderFileFor(folder, part->Message.Details, written);
            QString reason;
            if (WriteStringToFile(content, path, part->Message.Date, &reason))
                ++saved;
            else
                Fail(SaveErrorText(part->Message.Details, reason));
        }
        // Counts just the files written; each failure has already had its own box.
        Inform(tr("%1 attachments saved successfully").arg(saved));
        return;
    }
    const TMessageData *focused = context_.FocusedPart();
    const TMessageData *part = focused ? focused : parts.constFirst();
    QByteArray content = PartBytes(*part);
    // The body stands in only for the part the user has focused, not for the first part taken when
    // none is focused.
    if (content.isEmpty() && part == focused)
        content = SavedTextBytes(part->Message.Body);
    SaveContentToFile(*part, content);
}
