// The entry points of the desktop contacts: the store and the address book
// on the vCard folder, and the chooser the shell installs.

#include "platform/DesktopContacts.h"

#include "platform/DesktopAddressBook.h"
#include "platform/DesktopContactStore.h"

namespace {

// A plain pointer with no lock around it: whoever installs a chooser must set another one, or
// null, before destroying it.
IDesktopFolderChooser *chooser = nullptr;

} // namespace

void SetDesktopFolderChooser(IDesktopFolderChooser *newChooser)
{
    chooser = newChooser;
}

IDesktopFolderChooser *DesktopFolderChooser()
{
    return chooser;
}

std::unique_ptr<IDesktopContactStore> OpenDesktopContactStore()
{
    return std::make_unique<Zandrel::TDesktopContactStore>(Zandrel::TDesktopContactStore::ConfiguredRoot());
}

std::unique_ptr<IDesktopAddressBook> OpenDesktopAddressBook(const QString &fileName)
{
    using Zandrel::TDesktopAddressBook;
    using Zandrel::TDesktopContactStore;
    if (!fileName.isEmpty())
        return TDesktopAddressBook::OpenFile(fileName);
    // This store ends with the call. It only works out the default folder's path and whether the
    // root is usable, and both go to the book.
    const TDesktopContactStore store(TDesktopContactStore::ConfiguredRoot());
    return TDesktopAddressBook::OpenFolder(store.DefaultFolderPath(), TDesktopContactStore::RootUsable(store.Root()));
}

std::unique_ptr<IDesktopAddressBook> OpenDesktopAddressBookForWriting(const QString &fileName)
{
    // The current book is a folder and takes the same route for reading and writing; only a named
    // file is opened with the extra flag.
    if (fileName.isEmpty())
        return OpenDesktopAddressBook(fileName);
    return Zandrel::TDesktopAddressBook::OpenFile(fileName, true);
}
