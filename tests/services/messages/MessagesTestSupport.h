#pragma once
// Entries made by hand for the model tests.

#include "services/messages/phone/n7650msg.h"

#include <memory>

inline std::unique_ptr<TMessageData> MakeEntry(qint32 id, qint32 parent, int entryKind, int mtmKind = 0,
                                               const QString &details = QString())
{
    auto entry = std::make_unique<TMessageData>();
    entry->Message.Id = id;
    entry->ParentId = parent;
    entry->Message.SetEntryKind(entryKind);
    entry->Message.SetMtmKind(mtmKind);
    entry->Message.Details = details;
    return entry;
}

// Adds the entry and lists it with its parent, as a folder read leaves them.
inline TMessageData *AddChild(T7650Messages &messages, std::unique_ptr<TMessageData> entry)
{
    TMessageData *parent = messages.FindEntry(entry->ParentId);
    const qint32 id = entry->Message.Id;
    TMessageData *added = messages.GetEntry(messages.AddOrUpdateEntry(std::move(entry), false));
    if (parent) {
        parent->Children.Add(id);
        parent->ChildCount = quint16(parent->Children.Count());
    }
    added->FolderKind = quint8(messages.GetFolderKind(*added));
    return added;
}
