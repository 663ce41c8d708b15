#pragma once
// The address book on vCard files: the current one is the contact store's
// default folder (one card per file), another is one file holding many
// cards. Nothing is written before Close, so an exchange that is cancelled
// or fails leaves the address book as it was.

#include "platform/DesktopContactStore.h"
#include "platform/DesktopContacts.h"

#include <memory>
#include <vector>

namespace Zandrel {

class TDesktopAddressRecord : public IDesktopAddressRecord
{
public:
    // The card `card` of `file`; both null for a new record, which gets a
    // fresh UID.
    TDesktopAddressRecord(std::shared_ptr<TCardFile> file, std::shared_ptr<TVCard> card);

    QString Text(const QString &property) const override;
    void SetText(const QString &property, const QString &value) override;
    QStringList Lines(const QString &property) const override;
    void SetLines(const QString &property, const QStringList &lines) override;
    QStringList Overflow(const QString &property) const override;
    bool SetOverflow(const QString &property, const QStringList &values) override;
    QDateTime Birthday() const override;
    void SetBirthday(const QDateTime &birthday) override;
    QString Uid() const override;

    bool Changed() const { return changed_; }
    // Null for a record added since the book was opened.
    const std::shared_ptr<TCardFile> &File() const { return file_; }
    const std::shared_ptr<TVCard> &Stored() const { return stored_; }
    const TVCard &Card() const { return card_; }
    void Saved(std::shared_ptr<TCardFile> file, std::shared_ptr<TVCard> stored);

private:
    std::shared_ptr<TCardFile> file_;
    std::shared_ptr<TVCard> stored_;
    TVCard card_;
    bool changed_ = false;
};

class TDesktopAddressBook : public IDesktopAddressBook
{
public:
    // The cards of a folder, one file each; new records get files of their
    // own. `usable` false opens it inactive.
    static std::unique_ptr<TDesktopAddressBook> OpenFolder(const QString &folder, bool usable);
    // The cards of one file; new records are added to it. A missing,
    // unreadable or empty file, or one holding no vCard, opens inactive;
    // with `create` a missing or empty file opens as an empty book that
    // Close writes (the file an export was asked to make).
    static std::unique_ptr<TDesktopAddressBook> OpenFile(const QString &fileName, bool create = false);

    bool Active() const override { return active_; }
    int Count() const override { return int(records_.size()); }
    IDesktopAddressRecord *Record(int index) override;
    IDesktopAddressRecord *AddRecord() override;
    bool Close() override;
    QString ErrorString() const override { return error_; }
    QStringList Problems() const override { return problems_; }
    QString Identity() const override { return file_ ? file_->path : folder_; }

private:
    TDesktopAddressBook() = default;
    void AddRecords(const QList<std::shared_ptr<TCardFile>> &files);
    bool CloseFolder();
    bool CloseFile();

    bool active_ = false;
    QString folder_;                   // the folder of a folder book
    std::shared_ptr<TCardFile> file_; // the file of a file book
    std::vector<std::unique_ptr<TDesktopAddressRecord>> records_;
    QString error_;
    QStringList problems_;
};

} // namespace Zandrel
