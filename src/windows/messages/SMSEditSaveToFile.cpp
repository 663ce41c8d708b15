/*
 * Writes the message shown in the editor to a text file the user picks. BuildSaveText finds the
 * entry and fills in the text, the proposed name and the dialog's filter; SaveShownMessageToFile
 * then asks for the path, writes the text and tells the outcome in a box. An entry that is not
 * found or a cancelled dialog ends the save without a box and without a file.
 */
#include "windows/messages/SMSEditSaveToFile.h"

#include "services/messages/files/MessageSaveText.h"
#include "services/messages/phone/n7650msg.h"
#include "shell/FileDialogs.h"
#include "shell/MainIntf.h"
#include "shell/ShellHost.h"

#include <QCoreApplication>
#include <QFile>
#include <QMessageBox>

#include <exception>

namespace {

QString EditorSaveTr(const char *text)
{
    return QCoreApplication::translate("TMessagesForm", text);
}

QByteArray LocalPartBytes(const TMessageData &part)
{
    QFile file(part.Message.LocalFile);
    // A part without a local file and one whose file cannot be opened both give empty bytes; the
    // caller cannot tell them apart.
    return !part.Message.LocalFile.isEmpty() && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

bool BuildSaveText(const T7650Messages &messages, qint32 entryId, QString &text, QString &fileName,
                   TFileDialogSetup &dialog)
{
    const TMessageData *entry = messages.FindEntry(entryId);
    if (!entry)
        return false;
    const TBasicMessage &m = entry->Message;
    const int category = m.GetCategory();
    // For any other category the text stays empty and the function still returns true, with the
    // filter of the part kind alone.
    const bool textMessage = category == mcShortMessage || category == mcMultimedia || category == mcEmail;
    text.clear();
    fileName.clear();
    if (textMessage) {
        TMessageTextBlockOptions options;
        options.SizeWithLinked = true;
        text = MessageTextBlock(*entry, messages, LocalPartBytes, options);
        fileName = MessageTextFileName(m.Details, m.Date);
    }
    fileName = SanitizeFileName(fileName);
    const int partKind = m.GetMimePartKind();
    TSaveFilter filter = PartSaveFilter(partKind);
    // A text message whose own part is media keeps the filter PartSaveFilter chose; the others are
    // offered as .txt.
    if (textMessage && !IsMediaPartKind(partKind))
        filter = {QCoreApplication::translate("TMessagesForm", "Text Documents (*.txt)|*.txt|All files (*.*)|*.*"),
                  QStringLiteral("txt")};
    dialog.Filter = filter.Filter;
    dialog.DefaultExt = filter.DefaultExt;
    return true;
}

void SaveShownMessageToFile(IShellHost &host, QWidget *owner, const T7650Messages *messages, qint32 entryId)
{
    // One editor at a time: the dialog keeps its folder for the next save.
    static TFileDialogSetup dialog;
    // The dialog outlives the call, so what belongs to one message (filter, extension, file name)
    // is set again each time.
    dialog.Kind = TFileDialogSetup::Save;
    dialog.Title = EditorSaveTr("Save to file");
    dialog.OverwritePrompt = true;
    QString text;
    QString name;
    if (!messages || !BuildSaveText(*messages, entryId, text, name, dialog))
        return;
    dialog.FileName = name;
    const QStringList chosen = ExecSaveDialog(owner, dialog, host.Services().FileDialog);
    if (chosen.isEmpty())
        return;
    const QString path = chosen.constFirst();
    // Looked up again because events ran while the dialog was open and the entry may have left the
    // list. If it has, nothing is written and the error box gives no reason.
    const TMessageData *entry = messages->FindEntry(entryId);
    try {
        QString reason;
        if (entry && WriteTextFile(text, path, entry->Message.Date, &reason))
            host.ShowMessageBox(
                QMessageBox::Information,
                EditorSaveTr(QT_TRANSLATE_NOOP("TMessagesForm", "File %1 is saved successfully")).arg(path),
                QMessageBox::Ok);
        else
            host.ShowMessageBox(QMessageBox::Critical,
                                EditorSaveTr("Error saving %1 :").arg(path)
                                    + (reason.isEmpty() ? QString() : QLatin1Char(' ') + reason),
                                QMessageBox::Ok);
    } catch (const std::exception &error) {
        host.ShowMessageBox(QMessageBox::Critical,
                            EditorSaveTr("Error saving %1 :").arg(path) + QString::fromLocal8Bit(error.what()),
                            QMessageBox::Ok);
    }
}
