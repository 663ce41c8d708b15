#pragma once
// What every cache does with a file its load could not read whole: the save
// that follows sets it aside first (its bytes whole under
// "<name>.<stamp>.err") and then writes; where it cannot be set aside (a
// folder that leaves no room for the longer name), the save is refused with
// a reason that names the file, and the file stays as it was. A cache's test
// gives its rows of unreadable bytes and its own load and save.

#include "support/NoRoomToSetAside.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <span>

struct TUnreadCacheRow
{
    const char *Name;
    QByteArray Bytes;
};

// Loads the cache from `folder` (checking what the load must hold), then
// saves it there: the save's result, its reason in `error`. `roomy` is false
// for the folder without room to set the file aside.
using TCacheLoadAndSave = std::function<bool(const QString &folder, bool roomy, QString *error)>;

// `fileName`: the cache's path below its folder.
inline void ExpectSetAsideBeforeASave(const QString &fileName, std::span<const TUnreadCacheRow> rows,
                                      const TCacheLoadAndSave &loadAndSave)
{
    for (const TUnreadCacheRow &row : rows) {
        SCOPED_TRACE(row.Name);
        QTemporaryDir dir;
        const QString roomy = dir.filePath(QStringLiteral("roomy"));
        const QString cramped = FolderLeavingNoRoomToSetAside(dir.path(), fileName);
        ASSERT_FALSE(cramped.isEmpty());
        for (const QString &folder : {roomy, cramped}) {
            SCOPED_TRACE(folder == roomy ? "roomy" : "no room to set aside");
            const QString path = QDir(folder).filePath(fileName);
            ::WriteFile(path, row.Bytes);
            QString error;
            const bool saved = loadAndSave(folder, folder == roomy, &error);
            const QFileInfo file(path);
            const QStringList kept = file.dir().entryList({file.fileName() + QStringLiteral(".*.err")}, QDir::Files);
            if (folder == roomy) {
                EXPECT_TRUE(saved) << error.toStdString();
                ASSERT_EQ(kept.size(), 1);
                EXPECT_EQ(::ReadFile(file.dir().filePath(kept.first())), row.Bytes);
            } else {
                EXPECT_FALSE(saved);
                EXPECT_TRUE(error.contains(file.fileName())) << error.toStdString();
                EXPECT_TRUE(kept.isEmpty());
                EXPECT_EQ(::ReadFile(path), row.Bytes);
            }
        }
    }
}
