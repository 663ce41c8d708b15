#pragma once
// The Notes stand-in: a Notes data folder of our own format behind the
// session interface of NotesSession.h, so that the Notes storage and the
// calendar exchange work end to end on a machine without a Notes client, as
// the phone simulator does for the agent.
//
//   <folder>/notes.ini      the settings the program asks for ("MailServer",
//                           "MailFile" in the section [Notes])
//   <folder>/<name>.json    one database each (NotesDatabaseFile.h)
//
// The folder is where the Notes program would be: the emulated registry's
// HKEY_CURRENT_USER "Software\Lotus\Notes\Installer" "PROGDIR", else
// HKEY_LOCAL_MACHINE "Software\Lotus\Notes" "Path". Only databases of this
// machine are found: a named server has no directory (there is no network
// here). Nothing read from a database file becomes part of a path: a
// database is written back over the file it was read from.

#include "platform/NotesSession.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <functional>
#include <memory>

namespace Zandrel {

// The folder the registry names for the Notes program, without a trailing
// separator; empty when neither value is there.
QString NotesProgramFolder();

// Whether `folder` is a Notes data folder (it holds notes.ini).
bool IsNotesDataFolder(const QString &folder);

// How a database's bytes reach its temporary file during a save; tests put a
// failing device in between. The default writes them all.
using TNotesFileWriter = std::function<bool(QIODevice &file, const QByteArray &bytes, QString *reason)>;

// A session on the data folder; null when `folder` is no Notes data folder.
std::shared_ptr<INotesSession> OpenNotesDataFolder(const QString &folder, TNotesFileWriter writer = {});

// The factory the Notes storage uses by default: a session on the folder of
// NotesProgramFolder(), looked up anew each time.
TNotesSessionFactory NotesFolderSessionFactory();

} // namespace Zandrel
