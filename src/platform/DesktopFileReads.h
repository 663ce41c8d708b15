#pragma once
// Reading the files of the desktop's exchange folders (contacts and
// calendars) without holding up the program: a file larger than any real
// card or calendar item is passed over with a line saying so, and the
// parsing runs on a worker thread while the calling thread keeps serving
// its event queue, as an agent transaction does while it waits.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace Zandrel {

// Far above any real contact card or calendar item; a larger file is
// taken for no exchange data at all.
inline constexpr qint64 DesktopFileSizeLimit = qint64(8) * 1024 * 1024;
// The longest value a phone's contact field holds (the notes of UIQ
// phones): a desktop value is read no longer than that.
inline constexpr qsizetype DesktopContactValueLimit = 2000;
// The longest text a calendar request carries (its length travels as a
// 16-bit byte count): a desktop calendar text is read no longer than that.
inline constexpr qsizetype DesktopCalendarTextLimit = 32767;

// Opens `file` (its name set) read-only when it names a regular file (a
// link to one counts), without waiting on anything else: a FIFO or a device
// in a folder from outside is never opened for good. False otherwise, with
// `notRegular` where the name was something other than a regular file.
bool OpenRegularDesktopFile(QFile &file, bool *notRegular);

// The same for any file the program reads from outside (one the user chose,
// one found in a folder): false with a sentence for the user in `error`,
// the system's reason or that the name is no regular file.
bool OpenOutsideFileForReading(QFile &file, QString *error);

// The bytes of an exchange folder's file; nothing when it cannot be read, is
// no regular file or is larger than DesktopFileSizeLimit (those two cases
// add a line to `problems`).
std::optional<QByteArray> ReadDesktopFile(const QString &path, QStringList &problems);

// Runs `work` on a worker thread and returns once it has ended; meanwhile
// the calling thread serves its event queue. Called off the thread of the
// application (or without one), `work` simply runs.
void RunOffTheEventThread(const std::function<void()> &work);
// The same, calling `tick` on the calling thread about every 50 ms while
// `work` runs (a progress window's turn to show and to take a cancel).
void RunOffTheEventThread(const std::function<void()> &work, const std::function<void()> &tick);

// `value` cut to at most `limit` characters, never between the two halves
// of a surrogate pair.
QString BoundedDesktopValue(const QString &value, qsizetype limit);

} // namespace Zandrel
