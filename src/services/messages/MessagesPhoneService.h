#pragma once
// The messages service as one of a phone's services: it gets the link and
// the model number from the phone, keeps "Messages/Messages.dat" in the
// phone's cache folder, reads the SMS centres at attach, and puts the
// message folder nodes into the phone's subtree. The system service polls
// it after every keep-alive for the phone's message events.

#include "link/phone/MessageFolderNodes.h"
#include "link/phone/PhoneService.h"
#include "link/phone/ServiceCentres.h"
#include "link/phone/n7650sys.h"
#include "services/messages/phone/n7650msg.h"

class IPhone;

class TMessagesPhoneService final : public TPhoneService,
                                    public IMessageFolderNodes,
                                    public IServiceCentres,
                                    public T7650Addon
{
public:
    TMessagesPhoneService();
    explicit TMessagesPhoneService(IPhone &owner);

    T7650Messages &Messages() { return Service; }
    const T7650Messages &Messages() const { return Service; }

    // The cache file below a phone's cache folder.
    static QString CacheFileName(const QString &folder);

    TPhoneServiceRole Role() const override { return TPhoneServiceRole::Messages; }
    void AttachTransport(TBasicReader *transport, qint32 modelNumber) override;
    void DetachTransport() override;
    void SetModelNumber(qint32 modelNumber) override;
    void LoadFromDisk(const QString &folder) override;
    bool SaveToDisk(const QString &folder, bool force, QString *error) override;
    // After every keep-alive: the phone's message events and the outbox watch.
    void Poll() override { Service.Poll(); }

    bool ReadServiceCentres(QStringList &numbers, QStringList &names, qint32 &defaultIndex) override;
    bool KnownServiceCentres(QStringList &numbers, QStringList &names, qint32 &defaultIndex) const override;

    void AddFolderNodes(TNodeTree &tree, TTreeNode *parent) override;
    std::optional<TMessageCounts> CountFolderMessages(quint32 entryId, bool deleted) const override;
    std::optional<TMessageFolderFacts> GetMessageFolder(const TNodeObject &object) const override;
    QString GetDeletedItemsCountText() const override;
    int CountDeletedMessages() const override;
    int CountUnreadDeletedMessages() const override;

private:
    T7650Messages Service;
    bool centresKnown_ = false;
    QStringList centreNumbers_;
    QStringList centreNames_;
    qint32 defaultCentre_ = -1;
};

// Makes every phone made from now on own a messages service.
void RegisterMessagesService();
// The phone's messages, none while it has no messages service.
T7650Messages *PhoneMessages(const IPhone &phone);
