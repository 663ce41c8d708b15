#pragma once
// The short-message editor's "Save to file" in view mode: the shown message
// as a text file, through the save dialog, dated as the message. The text
// is the messages window's text block, whose size counts the joined
// messages here.

#include <QString>

class IShellHost;
class QWidget;
class T7650Messages;
struct TFileDialogSetup;

// The text and the proposed name of the entry, with the dialog's filter set
// from its part kind; false when the entry or its message is missing.
bool BuildSaveText(const T7650Messages &messages, qint32 entryId, QString &text, QString &fileName,
                   TFileDialogSetup &dialog);

// Asks for the file and writes it; the outcome in a box over `owner`.
void SaveShownMessageToFile(IShellHost &host, QWidget *owner, const T7650Messages *messages, qint32 entryId);
