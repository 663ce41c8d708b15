// A phone book whose records run to megabytes: its "PB.dat" is written as
// the records are made, and must be the very file the records held whole
// give, read back whole; a save cut midway or overtaken by an edit leaves
// no file that mixes or lacks contacts.

#include "contacts/model/Phonebook.h"

#include "contacts/model/PhonebookEntry.h"
#include "link/store/CacheFile.h"
#include "support/FailDevice.h"
#include "support/PoolThreads.h"

#include "PhonebookTestContacts.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <functional>
#include <future>

using namespace PhonebookTest;

namespace {

const QByteArray Key = "0123456789ABCDEF0123456789ABCDEF";

// A picture of `size` random bytes (which do not compress) as the contact's
// first field.
void AddPicture(TSymbianPhonebookEntry *entry, QRandomGenerator &random, qsizetype size)
{
    QByteArray picture(size, Qt::Uninitialized);
    for (char &byte : picture)
        byte = char(random.bounded(256));
    auto field = std::make_unique<TSymbianPhoneNumber>();
    field->SetKind(FieldKind::Picture);
    field->SetValueData(picture);
    entry->Fields().AddField(std::move(field), 0);
}

// `count` contacts whose records are about 4 KB each: a picture besides
// names and a number.
void FillLarge(TSymbianPhonebook &book, int count)
{
    QRandomGenerator random(152);
    for (int i = 1; i <= count; ++i) {
        const QByteArray last = "Name" + QByteArray::number(i);
        TSymbianPhonebookEntry *entry = book.AddEntry(MakeContact({i, 0, "Ann", last.constData()}), true);
        AddField(entry, FieldKind::Mobile, QStringLiteral("+49170%1").arg(i));
        AddPicture(entry, random, 2500);
        entry->Changed = false;
    }
}

QByteArrayList RecordsOf(const TSymbianPhonebook &book)
{
    QByteArrayList lines;
    for (int i = 0; i < book.Count(); ++i)
        lines.append(book.GetEntry(i)->SaveToString());
    return lines;
}

// Runs `hook` on the save worker's writer: it may put a failing device in
// the way or act before the file is written.
class THookedBook : public TSymbianPhonebook
{
public:
    std::function<Zandrel::DeviceWriter(Zandrel::DeviceWriter)> Hook;

protected:
    Zandrel::DeviceWriter RecordsWriter(TRecordsText text, const QByteArray &keyText) const override
    {
        Zandrel::DeviceWriter write = TSymbianPhonebook::RecordsWriter(std::move(text), keyText);
        return Hook ? Hook(std::move(write)) : write;
    }
};

class PhonebookLargeSave : public ::testing::Test
{
protected:
    QTemporaryDir dir_;
    QString Folder() const { return dir_.path() + QStringLiteral("/phone"); }
    QString Path() const { return Folder() + QStringLiteral("/PB.dat"); }
};

} // namespace

// Sizes around what the save holds at once: a text made whole, one just
// over it, and one of several of the engine's segments and of the batches
// the records are made in.
TEST_F(PhonebookLargeSave, TheFileIsTheOneTheWholeRecordsGiveAndReadsBack)
{
    struct Case
    {
        const char *name;
        int contacts;
    };
    for (const Case &c : {Case{"held whole", 100}, Case{"just streamed", 300}, Case{"many segments", 1800}}) {
        SCOPED_TRACE(c.name);
        TSymbianPhonebook book;
        book.SetKeyText(Key);
        FillLarge(book, c.contacts);
        QString error;
        ASSERT_TRUE(book.SaveToFolder(Folder(), &error)) << error.toStdString();
        const QByteArrayList lines = RecordsOf(book);
        EXPECT_EQ(FileBytes(Path()), MakeCacheFileBytes(lines, Key));

        TSymbianPhonebook back;
        back.SetKeyText(Key);
        ASSERT_TRUE(back.LoadFromFolder(Folder(), true));
        EXPECT_EQ(RecordsOf(back), lines);
    }
}

// `count` contacts whose records hold every kind of item the records
// write, quoted ones with quotes of their own among them; every third has
// a picture (bytes that do not compress).
void FillVaried(TSymbianPhonebook &book, int count)
{
    QRandomGenerator random(153);
    const char *const lasts[] = {"Lindqvist", "Смирнов", "Παπαδοπούλου", "佐藤", "O'Brien"};
    for (int i = 1; i <= count; ++i) {
        const QByteArray last = lasts[i % 5] + QByteArray::number(i);
        TSymbianPhonebookEntry *entry =
            book.AddEntry(MakeContact({i, quint8(i % 4 == 0), "Ann", last.constData()}), true);
        AddField(entry, FieldKind::Mobile, QStringLiteral("+49170%1").arg(random.bounded(1000000, 9999999)));
        AddField(entry, FieldKind::Email, QStringLiteral("ann%1@mail.example").arg(i), 2);
        if (i % 2 == 0)
            AddField(entry, FieldKind::Street, QStringLiteral("Say \"hi\", %1 times").arg(i), 1);
        entry->StringUid = QStringLiteral("uid,%1 \"x\"").arg(i);
        entry->DeviceDisplayName =
            i % 3 == 0 ? QStringLiteral("Ann \"%1\"").arg(i) : QStringLiteral("Анна %1").arg(i);
        entry->LastModified = 45000.25 + i / 7.0;
        entry->Groups.Add(1 + i % 5);
        if (i % 3 == 0)
            AddPicture(entry, random, 3000 + i % 11);
        entry->Changed = i % 5 == 0;
    }
}

// The file of a phone book held whole and of one written as its records are
// made, over several of the engine's segments, is byte for byte the one the
// program has always written for those contacts: pinned by its digest.
TEST_F(PhonebookLargeSave, TheFileIsTheOneEarlierVersionsWrote)
{
    struct Case
    {
        const char *name;
        int contacts;
        const char *digest;
    };
    for (const Case &c : {Case{"held whole", 40, "91653d7e1f118584a5872e2de91af46f474fe3cc"},
                          Case{"many segments", 1200, "b7a787c77f98e91f7ee51ca560c4a74795b8d2b3"}}) {
        SCOPED_TRACE(c.name);
        TSymbianPhonebook book;
        book.SetKeyText(Key);
        FillVaried(book, c.contacts);
        QString error;
        ASSERT_TRUE(book.SaveToFolder(Folder(), &error)) << error.toStdString();
        const QByteArray file = FileBytes(Path());
        EXPECT_EQ(QCryptographicHash::hash(file, QCryptographicHash::Sha1).toHex().toStdString(), c.digest)
            << file.size() << " " << CacheFileText(RecordsOf(book)).size();
    }
}

// The disk fills at the start of the file, within the first megabyte and
// beyond several; the old file stays whole and the save is a failure.
TEST_F(PhonebookLargeSave, ACutSaveKeepsTheOldFile)
{
    THookedBook book;
    book.SetKeyText(Key);
    FillLarge(book, 1800);
    ASSERT_TRUE(book.SaveToFolder(Folder()));
    const QByteArray old = FileBytes(Path());
    ASSERT_GT(old.size(), 3 << 20);
    book.GetEntry(0)->SetCompany(QStringLiteral("Acme"));
    book.SetSaved(false);

    for (const qint64 limit : {qint64(16), qint64(600) << 10, qint64(3) << 20}) {
        SCOPED_TRACE(limit);
        book.Hook = [limit](Zandrel::DeviceWriter write) {
            return [write, limit](QIODevice &device, QString *error) {
                FailDevice disk(limit, &device);
                return write(disk, error);
            };
        };
        QString error;
        EXPECT_FALSE(book.SaveToFolder(Folder(), &error));
        EXPECT_TRUE(error.contains(QStringLiteral("No space left on device"))) << error.toStdString();
        EXPECT_FALSE(book.Saved());
        EXPECT_EQ(FileBytes(Path()), old);
        EXPECT_EQ(QDir(Folder()).entryList(QDir::Files), QStringList{QStringLiteral("PB.dat")});
    }
}

// The records are made while the file is written, and the event loop runs
// meanwhile: an edit then (of the first contact, whose record goes first,
// and of the last) makes the save again, so the file holds both edits,
// never one without the other.
TEST_F(PhonebookLargeSave, AnEditWhileTheRecordsAreWrittenMakesTheSaveAgain)
{
    THookedBook book;
    book.SetKeyText(Key);
    FillLarge(book, 600);
    std::promise<void> edited;
    std::shared_future<void> done = edited.get_future().share();
    auto edit = [&book, &edited] {
        book.GetEntry(0)->SetCompany(QStringLiteral("First Ltd"));
        book.GetEntry(book.Count() - 1)->SetCompany(QStringLiteral("Last Ltd"));
        edited.set_value();
    };
    int writes = 0;
    book.Hook = [&writes, edit, done](Zandrel::DeviceWriter write) {
        // Only the first write meets the edit.
        if (++writes > 1)
            return write;
        return Zandrel::DeviceWriter([write, edit, done](QIODevice &device, QString *error) {
            QMetaObject::invokeMethod(QCoreApplication::instance(), edit, Qt::QueuedConnection);
            done.wait();
            return write(device, error);
        });
    };
    QString error;
    ASSERT_TRUE(book.SaveToFolder(Folder(), &error)) << error.toStdString();
    EXPECT_EQ(writes, 2);
    EXPECT_TRUE(book.Saved());
    EXPECT_EQ(FileBytes(Path()), MakeCacheFileBytes(RecordsOf(book), Key));

    TSymbianPhonebook back;
    back.SetKeyText(Key);
    ASSERT_TRUE(back.LoadFromFolder(Folder(), true));
    ASSERT_EQ(back.Count(), book.Count());
    EXPECT_EQ(back.GetEntry(0)->GetCompany(), QStringLiteral("First Ltd"));
    EXPECT_EQ(back.GetEntry(back.Count() - 1)->GetCompany(), QStringLiteral("Last Ltd"));
}

// A large file is read batch by batch: one damaged or cut near its end
// (after many batches were read) still adds no contact and is set aside.
TEST_F(PhonebookLargeSave, ALargeFileThatDoesNotReadWholeAddsNothing)
{
    // Batches of a few hundred lines whatever the machine.
    const TPoolThreadsAtMost twoThreads(2);

    TSymbianPhonebook book;
    book.SetKeyText(Key);
    FillLarge(book, 1800);
    ASSERT_TRUE(book.SaveToFolder(Folder()));
    const QByteArray whole = FileBytes(Path());

    QByteArray damaged = whole;
    damaged[damaged.size() - 40] = char(damaged[damaged.size() - 40] ^ 0x55);
    struct Case
    {
        const char *name;
        QByteArray bytes;
    };
    for (const Case &c : {Case{"damaged tail", damaged}, Case{"cut short", whole.left(whole.size() - 64)}}) {
        SCOPED_TRACE(c.name);
        QDir(Folder()).removeRecursively();
        QDir().mkpath(Folder());
        {
            QFile file(Path());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.bytes);
        }
        TSymbianPhonebook back;
        back.SetKeyText(Key);
        EXPECT_FALSE(back.LoadFromFolder(Folder(), true));
        EXPECT_EQ(back.Count(), 0);
        EXPECT_FALSE(QFile::exists(Path()));
        EXPECT_EQ(QDir(Folder()).entryList({QStringLiteral("PB.dat*.err")}, QDir::Files).size(), 1);
    }
}
