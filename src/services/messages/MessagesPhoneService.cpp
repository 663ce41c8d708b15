// The messages service's place among the phone's services.

#include "services/messages/MessagesPhoneService.h"

#include "link/phone/Phone.h"
#include "link/phone/PhoneServiceFactories.h"
#include "link/phone/PhoneSubtree.h"
#include "services/messages/model/MessageFolders.h"

// Passes the phone's calls on to one T7650Messages object, Service, and turns its counts and
// folder facts into what the phone's tree shows. LoadFromDisk and SaveToDisk set DataDir before
// they touch the files. LoadFromDisk also fills the lists of unfinished entries and steps in doubt
// that AttachTransport works off, so a load has to come before the attach for them to be settled
// at that connection. RegisterMessagesService makes the factory known, and PhoneMessages leads
// from a phone back to its Service.
TMessagesPhoneService::TMessagesPhoneService()
{
    // The callback holds this, so it is good only while the object stays where it was made. The
    // read of all data swaps it out while it runs and calls it itself at the end.
    Service.OnReadWhole = [this] { MarkRead(); };
}

TMessagesPhoneService::TMessagesPhoneService(IPhone &owner) : TMessagesPhoneService()
{
    Service.System = owner.AgentSystem();
    Service.ModelNumber = Service.System ? Service.System->ModelNumber : 0;
    // The owner is asked at each call, so a later change of folder is seen. The reference means
    // the phone must outlive this service.
    Service.DataDirOf = [&owner] { return owner.GetDataDir(); };
    Service.IMEIOf = [&owner] { return owner.GetIMEI(); };
}

QString TMessagesPhoneService::CacheFileName(const QString &folder)
{
    return folder + QStringLiteral("/Messages/Messages.dat");
}

void TMessagesPhoneService::AttachTransport(TBasicReader *transport, qint32 modelNumber)
{
    // The link goes in first: without a live one, the steps below keep their entries for a later
    // connection.
    Service.SetTransport(transport);
    Service.ModelNumber = modelNumber;
    // Before anything reads the store: the list must not show them.
    Service.TakeBackUnfinishedEntries();
    // What a lost answer left unsure is read before the user acts again.
    Service.SettleStepsInDoubt();
}

void TMessagesPhoneService::DetachTransport()
{
    Service.SetTransport(nullptr);
}

void TMessagesPhoneService::SetModelNumber(qint32 modelNumber)
{
    Service.ModelNumber = modelNumber;
}

void TMessagesPhoneService::LoadFromDisk(const QString &folder)
{
    Service.DataDir = folder;
    Service.LoadFromDisk(CacheFileName(folder));
    // The list is emptied before its file is read, so loading another folder does not mix the
    // entries of two phones.
    Service.LoadUnfinishedEntries();
    Service.LoadStepsInDoubt();
}

bool TMessagesPhoneService::SaveToDisk(const QString &folder, bool force, QString *error)
{
    Service.DataDir = folder;
    // With nothing to write this counts as success, yet DataDir has already changed to the given
    // folder.
    if (!force && Service.IsSaved())
        return true;
    const QString fileName = CacheFileName(folder);
    // The cache is not written when the first call fails; either failure reports through the same
    // error text.
    if (!Service.KeepUnreadCacheFile(fileName, error) || !Service.SaveToDisk(fileName, error))
        return false;
    Service.ForgetMovesTheTreeTook();
    return true;
}

bool TMessagesPhoneService::ReadServiceCentres(QStringList &numbers, QStringList &names, qint32 &defaultIndex)
{
    // A failed read leaves the centres kept from an earlier one in place, so KnownServiceCentres
    // still answers with those.
    if (!Service.ReadServiceCentres(numbers, names, defaultIndex))
        return false;
    centresKnown_ = true;
    centreNumbers_ = numbers;
    centreNames_ = names;
    defaultCentre_ = defaultIndex;
    return true;
}

bool TMessagesPhoneService::KnownServiceCentres(QStringList &numbers, QStringList &names, qint32 &defaultIndex) const
{
    // On false the caller's variables are left untouched.
    if (!centresKnown_)
        return false;
    numbers = centreNumbers_;
    names = centreNames_;
    defaultIndex = defaultCentre_;
    return true;
}

std::optional<TMessageCounts> TMessagesPhoneService::CountFolderMessages(quint32 entryId, bool deleted) const
{
    // The id is ignored here: the deleted totals belong to no single folder.
    if (deleted) {
        const TFolderCounts counts = Service.CountDeletedTotals();
        return TMessageCounts{counts.Messages, counts.Unread};
    }
    // An unknown id gives no value, which the caller can tell from a known folder with zero
    // messages.
    if (!Service.FindEntry(qint32(entryId)))
        return std::nullopt;
    const TFolderCounts counts = Service.CountChildren(qint32(entryId));
    return TMessageCounts{counts.Messages, counts.Unread};
}

void TMessagesPhoneService::AddFolderNodes(TNodeTree &tree, TTreeNode *parent)
{
    Service.CreateStandardFolders();
    AddMessageFolderNodes(Service, tree, parent);
}

std::optional<TMessageFolderFacts> TMessagesPhoneService::GetMessageFolder(const TNodeObject &object) const
{
    return MessageFolderFacts(Service, object, PhoneTreeOptions().ShowTotalMessages);
}

QString TMessagesPhoneService::GetDeletedItemsCountText() const
{
    const TFolderCounts counts = Service.CountDeletedTotals();
    return MessageCountText(TMessageCounts{counts.Messages, counts.Unread}, PhoneTreeOptions().ShowTotalMessages);
}

int TMessagesPhoneService::CountDeletedMessages() const
{
    return Service.CountDeletedItems();
}

int TMessagesPhoneService::CountUnreadDeletedMessages() const
{
    return Service.CountUnreadDeletedItems();
}

namespace {

std::unique_ptr<TPhoneService> MakeMessagesService(IPhone &owner)
{
    // The messages travel only through the agent's system service.
    return owner.AgentSystem() ? std::make_unique<TMessagesPhoneService>(owner) : nullptr;
}

} // namespace

void RegisterMessagesService()
{
    RegisterPhoneServiceFactory(&MakeMessagesService);
}

T7650Messages *PhoneMessages(const IPhone &phone)
{
    // The cast gives null both for a missing service and for one of another class. The pointer
    // returned belongs to the service and must not be deleted or kept beyond it.
    auto *service = dynamic_cast<TMessagesPhoneService *>(phone.Service(TPhoneServiceRole::Messages));
    return service ? &service->Messages() : nullptr;
}
