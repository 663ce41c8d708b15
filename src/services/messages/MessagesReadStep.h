#pragma once
// The messages' step of "Read all data": the folders and the messages' facts
// under the animated wait window, then the message files under the progress
// window, with their progress texts. The program registers it at start;
// tests do too. Registering again changes nothing.

#include "link/phone/FileManager.h"

#include <QString>

class IReadAllProgress;

void RegisterMessagesReadSteps();

// The folders' progress as the wait window's text: kind 0 a folder's
// messages, kind 1 its files.
TFilePartProgress MessagesInfoProgress(IReadAllProgress &progress);
// The files' progress as the overall line (kind 0 "Reading messages (n of
// total)"), and one file's parts as the current line.
TFilePartProgress MessagesReadProgress(IReadAllProgress &progress);
TFilePartProgress MessagePartProgress(IReadAllProgress &progress);
// What the read says of `count` messages the phone listed that it could not
// read whole.
QString MessagesNotReadWholeText(int count);
// What it says of `count` message files it could not read.
QString MessageFilesNotReadText(int count);
