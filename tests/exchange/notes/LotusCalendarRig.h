/*
 * Builds a temporary Notes data folder on disk and opens a storage on it, so that calendar tests
 * go through real database files. Small helpers turn plain values into items and items into
 * documents, and the rig writes those documents out as the mail database. Every file has to be in
 * place before Open runs, because Open builds the sections from the folder and then takes the
 * first calendar from them.
 */
#pragma once
// A Notes data folder made in a test, with one mail database of the given
// appointment documents, and the calendar section of a storage built on it.

#include "exchange/notes/LotusData.h"
#include "platform/NotesDatabaseFile.h"
#include "platform/NotesFolder.h"
#include "support/Golden.h"
#include "support/TestFiles.h"
#include "support/TestText.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using LotusDocumentRef = std::shared_ptr<Zandrel::TNotesDocumentData>;

inline Zandrel::TNotesItemData LotusText(const char *name, const QString &text)
{
    return {QString::fromUtf8(name), {text}};
}
inline Zandrel::TNotesItemData LotusTexts(const char *name, const QStringList &texts)
{
    Zandrel::TNotesValues values;
    for (const QString &text : texts)
        values << text;
    return {QString::fromUtf8(name), values};
}
inline Zandrel::TNotesItemData LotusInteger(const char *name, qint32 value)
{
    return {QString::fromUtf8(name), {value}};
}
inline Zandrel::TNotesItemData LotusDate(const char *name, const QDateTime &value)
{
    return {QString::fromUtf8(name), {value}};
}
inline Zandrel::TNotesItemData LotusDates(const char *name, const QList<QDateTime> &dates)
{
    // All dates go into one item as a list of values, so two dates give one item with two values.
    Zandrel::TNotesValues values;
    for (const QDateTime &date : dates)
        values << date;
    return {QString::fromUtf8(name), values};
}

inline QDateTime LotusAt(int year, int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

// An appointment document; `parent` makes it a response.
inline LotusDocumentRef LotusDocument(const QString &unid, QList<Zandrel::TNotesItemData> items,
                                      const QString &parent = QString())
{
    auto document = std::make_shared<Zandrel::TNotesDocumentData>();
    document->UniversalID = unid;
    document->ParentUNID = parent;
    // The list was taken by value, so putting Form in front leaves the caller's items alone.
    items.prepend(LotusText("Form", S("Appointment")));
    document->Items = items;
    return document;
}

class LotusCalendarRig
{
public:
    explicit LotusCalendarRig(const QList<LotusDocumentRef> &documents, Zandrel::TNotesFileWriter writer = {})
    {
        EXPECT_TRUE(dir.isValid());
        // The base name jdoe has to match the FileName below, since the storage offers calendars
        // only from the mail file's databases.
        WriteFile(dir.filePath(S("notes.ini")), "[Notes]\r\nMailFile=mail\\jdoe.nsf\r\n");
        Zandrel::TNotesDatabaseData mail;
        mail.FileName = S("jdoe.nsf");
        mail.Title = S("John Doe");
        mail.Views << Zandrel::TNotesViewData{S("($Calendar)"), true};
        mail.Documents = documents;
        WriteFile(MailPath(), Zandrel::NotesDatabaseJson(mail));
        Open(std::move(writer));
    }

    // A copy of the sample folder.
    explicit LotusCalendarRig(const QString &sampleFolder)
    {
        EXPECT_TRUE(dir.isValid());
        const QDir sample(sampleFolder);
        for (const QString &name : sample.entryList(QDir::Files))
            WriteFile(dir.filePath(name), ReadFile(sample.filePath(name)));
        Open({});
    }

    void Open(Zandrel::TNotesFileWriter writer)
    {
        const QString folder = dir.path();
        // Folder and writer are captured by value, because the storage keeps this function after
        // Open has returned.
        storage = std::make_unique<TLotusStorage>(
            [folder, writer] { return Zandrel::OpenNotesDataFolder(folder, writer); });
        // Set before the build: with the flag off, InitSections creates no sections.
        storage->NotesInstalled = true;
        storage->InitSections();
        calendar = dynamic_cast<TLotusCalendar *>(storage->GetSection(lskCalendar, 0));
        // EXPECT, not ASSERT, as a constructor cannot return early the way ASSERT does.
        EXPECT_NE(calendar, nullptr);
    }

    QString MailPath() const { return dir.filePath(S("jdoe.nsf.json")); }

    QTemporaryDir dir;
    // Declared after dir, so it is destroyed before the folder is removed.
    std::unique_ptr<TLotusStorage> storage;
    TLotusCalendar *calendar = nullptr;
};

inline QString LotusSampleFolder()
{
    return QDir::cleanPath(TestDataPath(S("../../tools/notes-sample")));
}
