#pragma once
// The agent's replies on the paths that change the phone or fetch a file's
// bytes, over a link whose replies are the input (AgentReplayLink.h): the
// first byte chooses the path, the second the phone model and the size a
// download is told, the rest is the replies.
//   0  contacts written: a new one, a changed one and a deleted one
//   1  a message created, its body and flags written, a part's data read
//   2  a file downloaded chunk by chunk, then deleted, renamed, a folder made
//   3  a file downloaded block by block, into bytes and into a stream
// A contact is counted written at most once; a message the agent says it
// created has an id; a part's data and a download by blocks are whole or
// nothing; a stream a download failed into is left empty.

#include "AgentReplayLink.h"
#include "FuzzInput.h"
#include "contacts/model/FieldKinds.h"
#include "contacts/model/PhoneNumber.h"
#include "contacts/model/PhonebookEntry.h"
#include "contacts/phone/n7650pbk.h"
#include "link/phone/n7650sys.h"
#include "services/messages/phone/n7650msg.h"

#include <QBuffer>

#include <memory>

namespace AgentWriteFuzz {

using AgentFuzz::TReplayLink;

inline constexpr qint32 WriteModels[] = {6600, 73, 9500, 800};
// The sizes a download is told the file has: none, one block's edge, a few
// blocks.
inline constexpr qint32 DownloadSizes[] = {0, 1, 1024, 4097};

inline TSymbianPhonebookEntry *AddWrittenContact(T7650Phonebook &contacts, const QString &name, qint32 id)
{
    auto entry = std::make_unique<TSymbianPhonebookEntry>();
    entry->SetFirstName(name);
    entry->Fields().AddNewField(0, QString(), QStringLiteral("+4930123456"), 0, FieldKind::Mobile,
                                FieldLocation::General, false, TSymbianPhoneNumberList::Append);
    if (id)
        entry->SetID(id);
    entry->Changed = true;
    return contacts.AddEntry(std::move(entry), true);
}

inline void WriteContacts(TReplayLink &link, qint32 model)
{
    T7650System system;
    T7650Phonebook contacts;
    contacts.SetOwner(nullptr, &system);
    contacts.SetModelNumber(model);
    AddWrittenContact(contacts, QStringLiteral("New"), 0);
    AddWrittenContact(contacts, QStringLiteral("Changed"), 17);
    if (TSymbianPhonebookEntry *gone = AddWrittenContact(contacts, QStringLiteral("Deleted"), 18))
        contacts.MarkDeleted(gone);
    contacts.AttachTransport(&link, model);
    const qint32 written = contacts.WriteToPhone(true, 0, false);
    ZANDREL_FUZZ_CHECK(written <= 3);
    contacts.DetachTransport();
}

inline void WriteMessage(TReplayLink &link, qint32 model)
{
    T7650Messages messages;
    messages.ModelNumber = model;
    messages.SetTransport(&link);
    qint32 id = 0;
    const int created = messages.CreateEntry(0x1003, true, QStringLiteral("Anna"), QStringLiteral("Hello"), id);
    ZANDREL_FUZZ_CHECK(created != msgStatusOk || id != 0);
    (void)messages.WriteBodyText(id, QString(600, QLatin1Char('x')), true);
    (void)messages.SetEntryFlags(id, false, true);
    (void)messages.SetSendingState(id, 2);
    qint32 size = 0;
    QByteArray part;
    if (messages.ReadChildData(id, id + 1, TFilePartProgress(), QStringLiteral("part"), size, part))
        ZANDREL_FUZZ_CHECK(part.size() == size);
    else
        ZANDREL_FUZZ_CHECK(part.isEmpty());
    messages.SetTransport(nullptr);
}

inline void FileByChunks(T7650System &system)
{
    const QString name = QStringLiteral("C:\\Data\\a.jpg");
    QByteArray bytes;
    if (!system.DownloadFile(name, 0, bytes, false, TFilePartProgress()))
        ZANDREL_FUZZ_CHECK(bytes.isEmpty());
    (void)system.DeleteFile(name);
    (void)system.RenameFile(name, QStringLiteral("C:\\Data\\b.jpg"));
    (void)system.CreateFolder(QStringLiteral("C:\\Data\\New"));
}

inline void FileByBlocks(T7650System &system, qint32 size)
{
    const QString name = QStringLiteral("C:\\Data\\a.jpg");
    QByteArray bytes;
    if (system.DownloadFileByBlocks(name, size, bytes, false, TFilePartProgress()))
        ZANDREL_FUZZ_CHECK(bytes.size() == size);
    else
        ZANDREL_FUZZ_CHECK(bytes.isEmpty());
    QByteArray streamed;
    QBuffer stream(&streamed);
    stream.open(QIODevice::WriteOnly);
    if (system.DownloadFileToStream(&stream, name, false, TFilePartProgress(), size) == 0)
        ZANDREL_FUZZ_CHECK(streamed.size() == size);
    else
        ZANDREL_FUZZ_CHECK(streamed.isEmpty());
}

inline int RunOne(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    FuzzInput::NeedApplication();
    TReplayLink link(FuzzInput::Bytes(data + 2, size - 2));
    const qint32 model = WriteModels[data[1] % std::size(WriteModels)];
    const qint32 downloadSize = DownloadSizes[(data[1] >> 2) % std::size(DownloadSizes)];
    switch (data[0] % 4) {
    case 0:
        WriteContacts(link, model);
        break;
    case 1:
        WriteMessage(link, model);
        break;
    default: {
        T7650System system;
        system.ModelNumber = model;
        system.Attach(&link);
        system.StopKeepAlive();
        if (data[0] % 4 == 2)
            FileByChunks(system);
        else
            FileByBlocks(system, downloadSize);
        system.Attach(nullptr);
        break;
    }
    }
    return 0;
}

} // namespace AgentWriteFuzz
