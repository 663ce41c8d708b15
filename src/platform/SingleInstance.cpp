// The one-copy lock: QLockFile in ProgramDir.

#include "platform/SingleInstance.h"

#include "platform/ProgramDir.h"

#include <QLockFile>

namespace Zandrel {

TSingleInstance::TSingleInstance(const QString &name)
    : fileName_(ProgramPath(name + QStringLiteral(".lock")))
{
}

TSingleInstance::~TSingleInstance() = default;

bool TSingleInstance::Acquire(int waitMs)
{
    if (Held())
        return true;
    auto lock = std::make_unique<QLockFile>(fileName_);
    // Never age a lock out: a lock is stale only when the process that wrote
    // it is gone, which QLockFile checks by its process id.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(qMax(0, waitMs)))
        return false;
    lock_ = std::move(lock);
    return true;
}

bool TSingleInstance::Held() const
{
    return lock_ && lock_->isLocked();
}

} // namespace Zandrel
