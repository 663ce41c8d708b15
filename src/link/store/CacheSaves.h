#pragma once
// Cache saves on a worker thread. Compressing and writing a big cache file
// takes long enough to stop the user interface, and it needs nothing but
// the lines to write: the caller takes those on the UI thread and hands the
// rest to one worker, which runs the saves in the order they came (a later
// save of a file always lands after an earlier one). When the worker's
// thread cannot be started, the save is done on the calling thread instead:
// no save waits for a thread that is not there.
//
// The caller waits for its save and gets its result as if it had written
// the file itself; on the UI thread the wait serves the event loop, as the
// agent transactions' waits do. The program's end waits for every save that
// is still running (a save started inside a wait the end cut short).

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

namespace Zandrel {

// Writes a file whole (atomically); false with the reason when it was not
// written. Runs on the worker: it must hold copies of what it writes.
using CacheSaveJob = std::function<bool(QString *reason)>;

class CacheSave;

// Queues the job on the save worker.
std::shared_ptr<CacheSave> StartCacheSave(CacheSaveJob job);
// Whether the job has ended.
bool CacheSaveDone(const CacheSave &save);
// Waits for the job (serving the event loop on the UI thread) and gives its
// result; false with the job's reason when the file was not written.
bool WaitForCacheSave(const std::shared_ptr<CacheSave> &save, QString *reason = nullptr);
// Runs the job on the worker and waits for it: StartCacheSave, then
// WaitForCacheSave.
bool RunCacheSave(CacheSaveJob job, QString *reason = nullptr);
// A small list the cache folder keeps while it has entries: `text` written
// whole through the worker, or the file removed when the text is empty (its
// folder made when missing). False with the reason when it was not kept.
bool KeepCacheList(const QString &fileName, const QByteArray &text, QString *reason = nullptr);
// Starts `run` on a new thread; false when no thread could be started. It
// must not run `run` itself.
using CacheSaveThreadStart = std::function<bool(const std::function<void()> &run)>;
// Replaces how the worker's thread is started (an empty one: a plain thread
// again) and gives back the one before; tests make the start fail with it.
CacheSaveThreadStart SetCacheSaveThreadStart(CacheSaveThreadStart start);
// Waits until no save is queued or running. For the end of the program,
// after its event loop and before its application object goes: it does not
// serve events.
void WaitForPendingCacheSaves();

} // namespace Zandrel
