#pragma once
// Files written for keeping are replaced whole or not at all: the writer fills
// a temporary file beside the target, which is renamed over the target only
// when every byte was accepted. Every writer also has an entry that writes to
// any QIODevice, so its output and its failures can be checked in memory; the
// entry by path is that same entry run through SaveFileAtomically.

#include <QFileDevice>
#include <QIODevice>
#include <QString>
#include <QStringView>

#include <functional>

namespace Zandrel {

// Fills `device` with a file's bytes; false with the device's reason when it
// refused some of them.
using DeviceWriter = std::function<bool(QIODevice &device, QString *reason)>;

// Writes all of `bytes`, going on after a short write; false with the
// device's reason when it took no more.
bool WriteAllTo(QIODevice &device, const QByteArray &bytes, QString *reason = nullptr);

enum class SaveResult {
    Saved,
    NotOpened,  // the temporary file could not be made: nothing was written
    NotWritten, // the writer or the final flush and rename failed
};

// Runs `write` into a temporary file beside `fileName` and renames it over
// the file only when `write` succeeded and the data reached the disk. On any
// failure, and when `write` throws, the old file stays whole and no temporary
// file is left; `reason` says why. `permissions`, when given, are the new
// file's. A symbolic link under `fileName` is replaced by the file: nothing
// is written where it leads.
SaveResult SaveFileAtomically(const QString &fileName, const DeviceWriter &write, QString *reason = nullptr,
                              QFileDevice::Permissions permissions = {});

// Starts putting the bytes written to `file` so far on the disk and returns
// without waiting for them, so that a writer that makes its bytes slowly
// (an encryption) has the disk working meanwhile and the final flush of the
// save waits only for what came last. A failure shows at that flush.
void StartWritingToDisk(QFileDevice &file);

// Whether `name` (a file name without its folder) is what a save of the file
// named `targetName` calls its temporary file: the target's name, a dot and
// six letters. A save that never finished (the program was killed) leaves
// such a file beside its target.
bool IsSaveTemporaryName(QStringView name, QStringView targetName);

} // namespace Zandrel
