#pragma once
// The message backup file (".qsb") over arbitrary bytes, and the walk the
// phone tree makes over the folders a file gives; the first byte chooses
// how the entries join (updating, or as disk-only copies). A file that
// reads holds folders a phone could hold, and what was read is written
// again and reads back into the same file.

#include "FuzzInput.h"
#include "link/phone/NodeTree.h"
#include "services/messages/files/MessageBackup.h"
#include "services/messages/model/MessageFolderShape.h"
#include "services/messages/model/MessageFolders.h"
#include "services/messages/phone/n7650msg.h"

#include <QBuffer>

namespace MessageBackupFuzz {

// Where downloaded copies must lie; nothing of a fuzz run is there.
inline const QString FuzzMessagesDir = QStringLiteral("/nonexistent/Messages");

inline bool ReadBackup(T7650Messages &into, QByteArray bytes, TBackupMergeMode mode, QString *error)
{
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    return LoadMessagesBackup(into, device, mode, FuzzMessagesDir, {}, error);
}

// A message tree starts and ends its events thread, which costs far more
// than a read: the run keeps two trees and empties them for each input.
inline T7650Messages &EmptiedTree(int which)
{
    static T7650Messages trees[2];
    trees[which].Clear();
    trees[which].ClearRemovedEntries();
    return trees[which];
}

inline int RunOne(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const TBackupMergeMode mode = data[0] & 1 ? bmAddAsLocal : bmUpdate;
    T7650Messages &stored = EmptiedTree(0);
    QString error;
    if (!ReadBackup(stored, FuzzInput::Bytes(data + 1, size - 1), mode, &error)) {
        ZANDREL_FUZZ_CHECK(!error.isEmpty());
        return 0;
    }
    ZANDREL_FUZZ_CHECK(MessageFolderShapeFault(stored).isEmpty());
    TNodeTree tree;
    AddMessageFolderNodes(stored, tree, tree.AddChild(nullptr));

    const QByteArray written = FuzzInput::Written([&](QIODevice &d) { return SaveMessagesBackup(stored, d); });
    // Read as the first was: disk-only copies may share an id, which an
    // updating read would merge.
    T7650Messages &reread = EmptiedTree(1);
    ZANDREL_FUZZ_CHECK(ReadBackup(reread, written, mode, &error));
    ZANDREL_FUZZ_CHECK(FuzzInput::Written([&](QIODevice &d) { return SaveMessagesBackup(reread, d); }) == written);
    return 0;
}

} // namespace MessageBackupFuzz
