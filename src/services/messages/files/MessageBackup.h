#pragma once
// The message backup file (".qsb"): every entry of a phone's message tree,
// folders and attachments included, one line each in tree order. A line is
// 34 fields, each ended by a TAB, then CR LF; texts are the hex of their
// UCS-2 big-endian form so that TABs and line breaks in them never reach
// the file. It is the cache line of "Messages.dat" without the BIO uid, so
// the two files are not interchangeable. Dates are written with "."; a
// reader takes "," as well.
//
// The file is also the "Messages.qsb" inside a whole-phone backup.

#include <QIODevice>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class T7650Messages;

// What the lines hold of every entry, taken at once in tree order, so that
// the lines can be made on a worker thread while the entries change or go.
struct TMessageLine;
using TMessagesBackupSnapshot = std::shared_ptr<const std::vector<TMessageLine>>;
TMessagesBackupSnapshot TakeMessagesBackup(const T7650Messages &messages);

// The lines of every entry to `device`; false with the device's reason when
// it refused a byte.
bool SaveMessagesBackup(const T7650Messages &messages, QIODevice &device, QString *error = nullptr);
bool SaveMessagesBackup(const TMessagesBackupSnapshot &entries, QIODevice &device, QString *error = nullptr);
// The file replaced whole (its folder made when missing); false with the
// reason when it could not be written, an older file then staying as it was.
bool SaveMessagesBackup(const T7650Messages &messages, const QString &fileName, QString *error = nullptr);
// The same from entries taken earlier: it touches no tree, so it may run on a
// worker thread.
bool SaveMessagesBackup(const TMessagesBackupSnapshot &entries, const QString &fileName, QString *error = nullptr);

// How read entries join the target: as disk-only copies beside what is
// there, or updating the entry with the same id, module and phone path.
enum TBackupMergeMode : int {
    bmAddAsLocal = 0,
    bmUpdate = 1,
};

// The line count once counted (position 0), then after each line merged.
using TBackupProgress = std::function<void(int count, int position)>;

// Merges every entry of the file into `target`, line by line. A number that
// does not read, or a last line cut short, ends the read with false and the
// line's place; the entries of the lines before it stay merged, and a cut
// line is never merged. Folders that no phone could hold (one inside
// itself, or nested past MaxMessageFolderDepth) end the read with false
// too. A downloaded-copy path is
// kept only when it names a file directly in `messagesDir` (the phone's
// "Messages" folder): the file may come from anywhere, and the copy is read
// and later deleted through that path.
bool LoadMessagesBackup(T7650Messages &target, QIODevice &device, TBackupMergeMode mode,
                        const QString &messagesDir, const TBackupProgress &progress = {},
                        QString *error = nullptr);
// A missing file merges nothing and is no failure.
bool LoadMessagesBackup(T7650Messages &target, const QString &fileName, TBackupMergeMode mode,
                        const QString &messagesDir, const TBackupProgress &progress = {},
                        QString *error = nullptr);
