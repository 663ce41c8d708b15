// The message backup file: the cache file's line without the BIO uid, one
// line per entry; nothing for an empty tree; a refused write is reported
// and an older file stays whole.

#include "MessagesTestSupport.h"

#include "services/messages/files/MessageBackup.h"
#include "support/FailDevice.h"
#include "support/TestFiles.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray BackupBytes(const T7650Messages &messages)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(SaveMessagesBackup(messages, buffer));
    return buffer.data();
}

// A cache line's fields (TAB-ended) without field 30, the BIO uid.
QByteArray WithoutBioUid(const QByteArray &cacheLine)
{
    QList<QByteArray> fields = cacheLine.split('\t');
    fields.removeAt(29);
    return fields.join('\t');
}

TEST(MessageBackup, EachLineIsTheCacheLineWithoutTheBioUid)
{
    T7650Messages messages;
    messages.CreateStandardFolders();
    auto e = MakeEntry(77, msgInboxId, mekMessage, mmkBio, QStringLiteral("Tab\there\r\nand a break"));
    e->Message.Bio.BioUid = 0x1000552F;
    e->Message.Bio.BioData = QByteArray("\x01\x80\xff", 3);
    e->Message.Date = 39233.1;
    e->LinkedIds.Add(5);
    e->LinkedIds.Add(7);
    e->LinkedTo = 4711;
    e->Expanded = true;
    messages.AddOrUpdateEntry(std::move(e), false);

    QBuffer cache;
    cache.open(QIODevice::WriteOnly);
    ASSERT_TRUE(messages.SaveToDevice(cache));
    const QList<QByteArray> cacheLines = cache.data().split('\n');
    const QList<QByteArray> backupLines = BackupBytes(messages).split('\n');
    ASSERT_EQ(backupLines.size(), messages.GetCount() + 1);
    EXPECT_TRUE(backupLines.last().isEmpty());
    for (int i = 0; i < messages.GetCount(); ++i) {
        EXPECT_EQ(backupLines[i], WithoutBioUid(cacheLines[i])) << i;
        EXPECT_EQ(backupLines[i].count('\t'), 34) << i;
        EXPECT_TRUE(backupLines[i].endsWith("\t\r")) << i;
    }
    EXPECT_TRUE(backupLines[messages.GetCount() - 1].contains("\t5,7,\t4711\t1\t\r"));
    EXPECT_TRUE(backupLines[messages.GetCount() - 1].contains("\t39233.1\t"));
}

TEST(MessageBackup, AnEmptyTreeGivesAnEmptyFile)
{
    T7650Messages messages;
    EXPECT_TRUE(BackupBytes(messages).isEmpty());
}

TEST(MessageBackup, ARefusedWriteIsReportedAndTheOlderFileStays)
{
    T7650Messages messages;
    messages.CreateStandardFolders();
    FailDevice device(10);
    QString error;
    EXPECT_FALSE(SaveMessagesBackup(messages, device, &error));
    EXPECT_FALSE(error.isEmpty());

    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("new/folder/Messages.qsb"));
    ASSERT_TRUE(SaveMessagesBackup(messages, path, &error)) << error.toStdString();
    EXPECT_EQ(ReadFile(path), BackupBytes(messages));
    // A folder in the file's place: nothing is written and nothing replaced.
    const QString blocked = QDir(dir.path()).filePath(QStringLiteral("blocked"));
    QDir().mkpath(blocked);
    EXPECT_FALSE(SaveMessagesBackup(messages, blocked, &error));
    EXPECT_TRUE(QFileInfo(blocked).isDir());
}

} // namespace
