/*
 * Builds a phone from a fixed set of files, with no connection, for tests that only need something
 * to show. The constructor writes a fresh data folder, loads the phone from it, adds the files
 * service, names the special folders, fills the file tree through Add and builds the node tree
 * last, so that the nodes can reflect the files. The card's id ties the card, its media folders
 * and its entries together. Tests may call Add and Item on the finished object; the destructor
 * removes the data folder.
 */
#pragma once
// A stored 6600 with a file tree for the gallery window's tests: phone
// memory C, a card E (id 0x1111) and ROM Z, images, sounds and videos in
// their folders, a user folder, a thumbnail folder, a file "x.g", a 5 GB
// video and a folder of ROM files only.

#include "link/phone/DirList.h"
#include "link/phone/NodeTree.h"
#include "link/phone/n7650Phone.h"
#include "link/store/PhoneBasicInfo.h"
#include "link/store/PhoneDataFolder.h"
#include "services/files/FilesPhoneService.h"

#include <QDir>

#include <gtest/gtest.h>

#include <memory>

inline constexpr quint32 GalleryCardId = 0x1111;

// The data folder depends on the IMEI alone, so two objects alive with the same IMEI would wipe
// each other's files.
class TGalleryPhone
{
public:
    explicit TGalleryPhone(const QString &imei)
    {
        TPhoneBasicInfo info;
        info.IMEI = imei;
        info.Model = QStringLiteral("NHL-10");
        folder_ = PhoneDataFolder::PathOf(imei);
        // Clears what an earlier run with this IMEI may have left, so that loading starts from the
        // basic info alone.
        QDir(folder_).removeRecursively();
        // Fatal assertions need a function that returns void and cannot stand in a constructor, so
        // a failure here is reported and the set-up goes on.
        EXPECT_TRUE(CreateFolderPath(folder_));
        EXPECT_TRUE(info.SaveToFile(folder_ + QStringLiteral("/BasicInfo.dat"), 0, QString()));
        Phone = std::make_unique<TSymbianPhone>();
        Phone->SetIMEI(imei);
        Phone->LoadFromDisk(folder_, true);
        Phone->AddService(std::make_unique<TFilesPhoneService>(*Phone));
        Files = PhoneFiles(*Phone);
        Phone->SetMemoryCard(QLatin1Char('E'), QString(), GalleryCardId);
        Files->SetMediaFolders(QString(), GalleryCardId, QLatin1Char('E'));
        // Both the folder list and the tree are emptied, so the tests see only the entries added
        // below.
        Files->SpecialFolders().Clear();
        Files->Root()->Clear();
        TSpecialDirectoryList &specials = Files->SpecialFolders();
        specials.Add(QStringLiteral("c:\\Nokia\\Images\\"), sdfImages);
        specials.Add(QStringLiteral("c:\\Nokia\\Sounds\\"), sdfSounds);
        specials.Add(QStringLiteral("c:\\Nokia\\Videos\\"), sdfVideos);
        specials.Add(QStringLiteral("e:\\Images\\"), sdfImages);
        specials.Add(QStringLiteral("e:\\Videos\\"), sdfVideos);
        specials.Add(QStringLiteral("z:\\Nokia\\Images\\"), sdfImages);
        Add(QStringLiteral("c:\\Nokia\\Images\\a.jpg"), 1500);
        Add(QStringLiteral("c:\\Nokia\\Images\\B.jpg"), 2048);
        Add(QStringLiteral("c:\\Nokia\\Images\\x.g"), 10);
        Add(QStringLiteral("c:\\Nokia\\Images\\Holiday\\"));
        // Both names have the same size and so the same date, 45003, which leaves only the
        // Cyrillic names to tell them apart.
        Add(QStringLiteral("c:\\Nokia\\Images\\Holiday\\ёлка.jpg"), 100);
        Add(QStringLiteral("c:\\Nokia\\Images\\Holiday\\Ямал.jpg"), 100);
        Add(QStringLiteral("c:\\Nokia\\Sounds\\tone.amr"), 700);
        Add(QStringLiteral("c:\\Nokia\\Sounds\\ring.rng"), 70);
        // 2147483648 bytes, one more than a signed 32-bit number holds. The card's video,
        // 5368709120 bytes, exceeds an unsigned one too.
        Add(QStringLiteral("c:\\Nokia\\Videos\\clip.mp4"), 2LL << 30);
        Add(QStringLiteral("e:\\Images\\card.jpg"), 4096, GalleryCardId);
        Add(QStringLiteral("e:\\Images\\_PAlbTN\\card.jpg"), 100, GalleryCardId);
        Add(QStringLiteral("e:\\Notes\\"), 0, GalleryCardId);
        Add(QStringLiteral("e:\\Videos\\big.mp4"), 5LL << 30, GalleryCardId);
        // The card's drive belongs to the card.
        Item("e:\\")->VolumeId = GalleryCardId;
        TFileTreeItem *rom = Add(QStringLiteral("z:\\Nokia\\Images\\rom.jpg"), 300);
        rom->Entry()->IsReadOnly = true;

        Phone->SetTree(&Tree);
        Phone->BuildPhoneTree();
    }

    ~TGalleryPhone()
    {
        // The phone goes before its folder is removed, so nothing it still does there can outlast
        // the clean-up. `Files` must not be used from here on.
        Phone.reset();
        QDir(folder_).removeRecursively();
    }

    // A trailing backslash makes the entry a folder. Missing parents are created on the way, and a
    // volume of 0 means that the entry is not on the card.
    TFileTreeItem *Add(const QString &path, qint64 size = 0, quint32 volume = 0)
    {
        const bool folder = path.endsWith(QLatin1Char('\\'));
        TFileTreeItem *parent = Files->Root()->AddPath(ExtractParentFolder(path), volume);
        auto entry = std::make_unique<TMobileFile>();
        entry->Path = path;
        entry->IsFolder = folder;
        entry->Size = size;
        // The date follows from the size, so it is the same in each run: 1500 leaves 45 when
        // divided by 97 and gives 45045.
        entry->Date = 45000 + double(size % 97);
        return parent->InsertFile(std::move(entry), volume, true);
    }
    TFileTreeItem *Item(const char *path) const { return Files->FindItem(QString::fromUtf8(path)); }

    // Declared before Phone, which is given its address: members are destroyed in reverse order,
    // so the tree outlives the phone.
    TNodeTree Tree;
    std::unique_ptr<TSymbianPhone> Phone;
    TFilesPhoneService *Files = nullptr;

private:
    QString folder_;
};
