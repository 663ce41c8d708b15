#pragma once
// Keeps the program to one running copy per program folder: a lock file in
// ProgramDir, held for the whole run and let go only when the process ends
// (the operating system drops it with the process, so a crashed run never
// keeps the next one out).

#include <QString>

namespace Zandrel {

class TSingleInstance
{
public:
    // `name` names the lock: the file ProgramDir/<name>.lock.
    explicit TSingleInstance(const QString &name);
    ~TSingleInstance();
    TSingleInstance(const TSingleInstance &) = delete;
    TSingleInstance &operator=(const TSingleInstance &) = delete;

    // Takes the lock, waiting at most `waitMs`. False when another live
    // process holds it (or the folder cannot hold a lock file); the caller
    // then ends at once.
    bool Acquire(int waitMs);
    bool Held() const;
    QString FileName() const { return fileName_; }

private:
    QString fileName_;
    int handle_ = -1; // the locked file while held
};

// The name the program's lock goes by.
inline constexpr char ProgramInstanceName[] = "ZDL2_SYMBIAN_CHECKEXIST";

} // namespace Zandrel
