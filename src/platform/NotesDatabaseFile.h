#pragma once
// One database of a Notes data folder (NotesFolder.h) as it lies on disk: a
// JSON file with the database's name, title, type, views and documents,
// each document with its identity, its parent and its items as typed value
// arrays. The layout is described in README.md beside this header.

#include "platform/NotesSession.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>

#include <memory>

namespace Zandrel {

// Far above a mail database of many thousand appointments; a larger file is
// refused before it is read.
inline constexpr qint64 NotesDatabaseSizeLimit = qint64(64) * 1024 * 1024;

struct TNotesItemData
{
    QString Name;
    TNotesValues Values;
};

struct TNotesDocumentData
{
    QString UniversalID;
    // The parent's UniversalID for a response document, else empty.
    QString ParentUNID;
    QList<TNotesItemData> Items;
};

struct TNotesViewData
{
    QString Name;
    bool IsCalendar = false;
};

struct TNotesDatabaseData
{
    QString FileName;
    QString Title;
    int Type = 0;
    QList<TNotesViewData> Views;
    QList<std::shared_ptr<TNotesDocumentData>> Documents;
};

// The database held by `json`; throws ENotesAutomationError naming
// `fileLabel` when it is not one.
TNotesDatabaseData ParseNotesDatabase(const QByteArray &json, const QString &fileLabel);
// Reads and parses the file, refusing one larger than NotesDatabaseSizeLimit
// before reading it; throws ENotesAutomationError.
TNotesDatabaseData ReadNotesDatabaseFile(const QString &path);

QByteArray NotesDatabaseJson(const TNotesDatabaseData &database);
// Writes the database's file to `device`; false with the device's reason
// when it refused some bytes.
bool WriteNotesDatabase(QIODevice &device, const TNotesDatabaseData &database, QString *reason = nullptr);

} // namespace Zandrel
