#pragma once
// The desktop contact store on a folder of vCard files (the vdir layout the
// desktop's address-book and sync tools share): the root's subfolders are the
// store's folders, "default" the default one; each file holds one card, or
// several when another tool wrote them so. Layout, folder rule and the
// ContactsFolder setting: README.md beside this file.
//
// A folder reads its files when it is opened and keeps what it read; saving
// an item rewrites its own file and nothing else.

#include "platform/DesktopContacts.h"
#include "platform/DesktopVCard.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace Zandrel {

// One file of a folder and the cards it holds, each with the bytes it was
// read as, so that rewriting one card leaves its neighbours byte for byte.
struct TCardFile
{
    QString path;
    QList<std::shared_ptr<TVCard>> cards;
};

// The files of a folder that may hold cards, in file-name order: hidden
// files, files without an extension and ".tmp" files (a writer's unfinished
// work) are passed over, and so are files too large to be exchange files (a
// line for each in `problems`, as for a vCard file that holds no card). With `only`, just those names, in that order.
QList<std::shared_ptr<TCardFile>> LoadCardFolder(const QString &folder, const QStringList &only = {},
                                                 QStringList *problems = nullptr);
// Writes the cards of `file` to its path at once, `replaced` in place of
// `card` (null: all as they are); the old file stays whole when that fails.
bool WriteCardFile(const TCardFile &file, const TVCard *card, const TVCard *replaced, QString *error);
// A new file name that no card's data has a say in.
QString NewCardFileName();

class TDesktopContactItem : public IDesktopContactItem
{
public:
    // A new item, with a fresh UID; saving it puts it in `defaultFolder`.
    explicit TDesktopContactItem(const QString &defaultFolder);
    // The card `card` of `file`.
    TDesktopContactItem(std::shared_ptr<TCardFile> file, std::shared_ptr<TVCard> card);

    bool IsContact() const override;
    QString Text(const QString &property) const override;
    void SetText(const QString &property, const QString &value) override;
    QStringList Lines(const QString &property) const override;
    void SetLines(const QString &property, const QStringList &lines) override;
    QStringList Overflow(const QString &property) const override;
    bool SetOverflow(const QString &property, const QStringList &values) override;
    QDateTime Birthday() const override;
    void SetBirthday(const QDateTime &birthday) override;
    QStringList Categories() const override;
    void SetCategories(const QStringList &categories) override;
    QByteArray Picture() const override;
    void SetPicture(const QByteArray &jpeg) override;
    QString Uid() const override;
    bool Save() override;
    bool Move(IDesktopContactFolder &folder) override;
    QString ErrorString() const override { return error_; }

    // The file the item lives in; empty before its first save.
    QString FilePath() const { return file_ ? file_->path : QString(); }
    const TVCard &Card() const { return card_; }

private:
    bool Fail(const QString &why);

    QString defaultFolder_;
    std::shared_ptr<TCardFile> file_;
    std::shared_ptr<TVCard> stored_; // the card as its file holds it
    TVCard card_;                    // the card with this item's changes
    QString error_;
};

class TDesktopContactFolder : public IDesktopContactFolder
{
public:
    TDesktopContactFolder(const QString &path, const QStringList &only = {});

    bool HoldsContacts() const override;
    int Count() const override { return int(items_.size()); }
    IDesktopContactItem *Item(int index) override;
    QStringList Problems() const override { return problems_; }
    QString Identity() const override { return path_; }

    QString Path() const { return path_; }
    // The rule for folders that are no contact folders: a "calendar" marker
    // file, or calendar files (.ics) and no vCard files.
    static bool FolderHoldsContacts(const QString &path);

private:
    QString path_;
    QStringList problems_;
    std::vector<std::unique_ptr<TDesktopContactItem>> items_;
};

class TDesktopContactStore : public IDesktopContactStore
{
public:
    explicit TDesktopContactStore(const QString &root);

    // The root the user set (HKEY_CURRENT_USER "Software\Zandrel\Desktop",
    // value "ContactsFolder"), else $XDG_DATA_HOME/contacts.
    static QString ConfiguredRoot();
    // Whether `root` exists as a writable folder, or could be made so.
    static bool RootUsable(const QString &root);

    int Version() const override;
    IDesktopContactFolder *DefaultFolder() override;
    IDesktopContactFolder *PickFolder() override;
    IDesktopContactFolder *Selection() override;
    std::unique_ptr<IDesktopContactItem> CreateItem() override;

    QString Root() const { return root_; }
    QString DefaultFolderPath() const;
    // The names of the root's folders, "default" always among them.
    QStringList FolderNames() const;

private:
    IDesktopContactFolder *Keep(std::unique_ptr<TDesktopContactFolder> folder);

    QString root_;
    // Every folder handed out lives as long as the store.
    std::vector<std::unique_ptr<TDesktopContactFolder>> folders_;
};

} // namespace Zandrel
