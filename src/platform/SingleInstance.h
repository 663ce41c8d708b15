#pragma once
// Keeps the program to one running copy per program folder: a lock file in
// ProgramDir, held for the whole run and let go only when the process ends
// (the operating system drops it with the process, so a crashed run never
// keeps the next one out).

#include <QString>

#include <memory>

class QSocketNotifier;

namespace Zandrel {

class TSingleInstance
{
public:
    // `name` names the lock: the file ProgramDir/<name>.lock.
    explicit TSingleInstance(const QString &name);
    ~TSingleInstance();
    TSingleInstance(const TSingleInstance &) = delete;
    TSingleInstance &operator=(const TSingleInstance &) = delete;

    enum class TAcquired {
        Taken,
        // Another live process holds it: the caller ends at once.
        HeldElsewhere,
        // The lock file cannot be made or locked (a read-only or missing
        // folder): nobody holds it, and ErrorText() says why.
        Unavailable,
    };

    // Takes the lock, waiting at most `waitMs` for another holder to let go.
    TAcquired Acquire(int waitMs);
    bool Held() const;
    QString FileName() const { return fileName_; }
    // The system's reason of the last Unavailable.
    QString ErrorText() const { return errorText_; }

    // The holder answers the starts that find the lock held, from the
    // event loop of the calling thread (which needs an application object),
    // so that they can tell a running program from one that hangs. False
    // when it cannot (then every later start takes it for hung).
    bool StartAnswering();

    // After HeldElsewhere: whether the holder answers within `waitMs`.
    // `holderId` receives the holder's process id when it is known (it
    // may be known of one that does not answer), else 0.
    bool HolderAnswers(int waitMs, qint64 *holderId = nullptr) const;

private:
    QString fileName_;
    QString errorText_;
    int handle_ = -1; // the locked file while held
    int listener_ = -1;
    std::unique_ptr<QSocketNotifier> answering_;
};

// The name the program's lock goes by.
inline constexpr char ProgramInstanceName[] = "ZDL2_SYMBIAN_CHECKEXIST";

} // namespace Zandrel
