#pragma once
// What the messages benchmarks build on: entries added to a message tree
// as a folder read adds them, a generated Inbox of short messages, texts in
// mixed scripts, and the simulated phone on a link with the system service
// over it.

#include "link/phone/n7650sys.h"
#include "link/transport/ComReader.h"
#include "phonesim/PhoneSim.h"
#include "services/messages/phone/n7650msg.h"

#include <QRandomGenerator>
#include <QString>

#include <memory>
#include <utility>

namespace BenchMessages {

// An entry of `kind` and `mtm` below `parent`, listed among the parent's
// children and given the folder kind its place makes.
inline TMessageData *AddEntry(T7650Messages &messages, qint32 id, qint32 parent, int kind, int mtm,
                              const QString &details = QString())
{
    auto entry = std::make_unique<TMessageData>();
    entry->Message.Id = id;
    entry->ParentId = parent;
    entry->Message.SetEntryKind(kind);
    entry->Message.SetMtmKind(mtm);
    entry->Message.Details = details;
    TMessageData *added = messages.GetEntry(messages.AddOrUpdateEntry(std::move(entry), false));
    if (TMessageData *folder = messages.FindEntry(parent)) {
        folder->Children.Add(id);
        folder->ChildCount = quint16(folder->Children.Count());
    }
    added->FolderKind = quint8(messages.GetFolderKind(*added));
    return added;
}

// The standard folders, and `count` short messages in the Inbox: "Message
// <n>", a minute apart, from numbers of their own to `recipient`, bodies of
// `bodyLength` letters.
inline void FillInbox(T7650Messages &messages, int count, int bodyLength, const QString &recipient)
{
    messages.CreateStandardFolders();
    TMessageData *inbox = messages.FindEntry(msgInboxId);
    for (int i = 0; i < count; ++i) {
        auto entry = std::make_unique<TMessageData>();
        entry->ParentId = msgInboxId;
        entry->FolderKind = mfkInbox;
        entry->Message.Id = 0x200000 + i;
        entry->Message.SetEntryKind(mekMessage);
        entry->Message.SetMtmKind(mmkSms);
        entry->Message.Date = 39000 + i / 1440.0;
        entry->Message.Description = QStringLiteral("Message %1").arg(i);
        entry->Message.Details = QStringLiteral("+3584012%1").arg(i, 5, 10, QLatin1Char('0'));
        entry->Message.Body = QString(bodyLength, QLatin1Char('a' + i % 26));
        entry->Message.From = entry->Message.Details;
        entry->Message.ToList = {recipient};
        inbox->Children.Add(entry->Message.Id);
        messages.AddOrUpdateEntry(std::move(entry), true);
    }
}

// Latin, Cyrillic and Greek letters and the blank: a file of texts made
// from them is UTF-8.
inline const QString &MixedScriptLetters()
{
    static const QString letters = QStringLiteral(u"abcdefghijklmnopqrstuvwxyzабвгдежзиклмнопрстуфхцчшщыэюяαβγδεζηθ ");
    return letters;
}

inline QString MixedScriptText(QRandomGenerator &random, int length, const QString &letters = MixedScriptLetters())
{
    QString text;
    text.reserve(length);
    for (int i = 0; i < length; ++i)
        text.append(letters.at(int(random.bounded(letters.size()))));
    return text;
}

// The standard folders and `count` user folders below "My folders", ids
// from `firstId` on, named in mixed scripts.
inline void CreateFolders(T7650Messages &messages, QRandomGenerator &random, qint32 firstId, int count)
{
    messages.CreateStandardFolders();
    for (int i = 0; i < count; ++i)
        AddEntry(messages, firstId + i, msgMyFoldersId, mekFolder, 0, MixedScriptText(random, 12));
}

// The simulated phone and the system service on a link to it, taken down
// at Close or at the end.
template <class TReader = TComReader>
class TSimLink
{
public:
    explicit TSimLink(PhoneDescription phone) : sim(std::move(phone)) {}
    ~TSimLink() { Close(); }
    TSimLink(const TSimLink &) = delete;
    TSimLink &operator=(const TSimLink &) = delete;

    // Starts the agent, opens the link and waits until the agent has
    // answered what the link asks first; false when the agent or the link
    // did not start.
    bool Open()
    {
        if (!sim.Start(0) || !link.OpenDevice(sim.SlavePath(), false))
            return false;
        sys.Attach(&link);
        open_ = true;
        sim.WaitForIdle(5000);
        return true;
    }

    void Close()
    {
        if (!open_)
            return;
        open_ = false;
        sys.StopKeepAlive();
        sys.Attach(nullptr);
        link.OnDisconnect = nullptr;
        link.Close();
        sim.Stop();
    }

    PhoneSim sim;
    TReader link;
    T7650System sys;

private:
    bool open_ = false;
};

} // namespace BenchMessages
