/*
 * Builds a small phone file tree in memory and checks how a stored path is turned into the path of
 * a file that tree holds.
 */
#include "contacts/model/PhonebookPhone.h"

#include "fuzz/ListingFuzzEntry.h"
#include "link/phone/FileTree.h"
#include "support/TestText.h"

#include <gtest/gtest.h>

namespace {

} // namespace

TEST(PhonebookPhone, FileManagerAnswersByPathThenByName)
{
    ListingFuzz::TListingOnly files;
    const auto add = [](TFileTreeItem *parent, const char *path, bool folder) {
        auto entry = std::make_unique<TMobileFile>();
        entry->Path = S(path);
        entry->IsFolder = folder;
        return parent->InsertFile(std::move(entry), 0, true);
    };
    // The inner call runs first, so the drive it returns becomes the parent of the Sounds folder.
    TFileTreeItem *sounds = add(add(files.Root(), "c:\\", true), "c:\\Sounds\\", true);
    add(sounds, "c:\\Sounds\\tone.mp3", false);

    TFileManagerPhonebookPhone phone(&files);
    EXPECT_EQ(phone.FullPhonePath(S("c:\\Sounds\\tone.mp3")), S("c:\\Sounds\\tone.mp3"));
    // The tree has no e: drive, so only the name tone.mp3 can match.
    EXPECT_EQ(phone.FullPhonePath(S("e:\\Elsewhere\\tone.mp3")), S("c:\\Sounds\\tone.mp3"));
    EXPECT_EQ(phone.FullPhonePath(S("e:\\Elsewhere\\other.mp3")), QString());
    EXPECT_EQ(phone.FullPhonePath(QString()), QString());
    // Without a tree, even the path found above gives an empty string.
    EXPECT_EQ(TFileManagerPhonebookPhone(nullptr).FullPhonePath(S("c:\\Sounds\\tone.mp3")), QString());
}
