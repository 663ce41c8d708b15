#pragma once
// NoFurtherFileHandles lowers the limit on open files to the lowest free
// descriptor for its lifetime, so that every open fails (EMFILE): a write
// that fails also when the tests run as root, where a read-only folder is
// no failure. The old limit is back on every exit from the scope.

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

class NoFurtherFileHandles
{
public:
    NoFurtherFileHandles()
    {
        if (getrlimit(RLIMIT_NOFILE, &saved_) != 0)
            return;
        const int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (lowestFree < 0)
            return;
        ::close(lowestFree);
        rlimit none = saved_;
        none.rlim_cur = rlim_t(lowestFree);
        active_ = setrlimit(RLIMIT_NOFILE, &none) == 0;
    }
    ~NoFurtherFileHandles()
    {
        if (active_)
            setrlimit(RLIMIT_NOFILE, &saved_);
    }
    NoFurtherFileHandles(const NoFurtherFileHandles &) = delete;
    NoFurtherFileHandles &operator=(const NoFurtherFileHandles &) = delete;

    bool Active() const { return active_; }

private:
    rlimit saved_{};
    bool active_ = false;
};
