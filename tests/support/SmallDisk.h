#pragma once
// SmallDisk: a real file system of a few pages (tmpfs) mounted on a fresh
// folder for the life of the object, so that a writer meets a disk that
// fills up part-way, with the system's own "No space left on device", the
// way a user's full disk fails: the write of a small file is accepted into
// the buffer and refused only when it is flushed.
//
// Mounting needs the right to (root with CAP_SYS_ADMIN, as in CI's
// containers that allow it); where it is missing, Mounted() is false and
// WhyNot() says why, so a test can say so in its output and fall back to a
// file-size cap (FileSizeLimit.h). The mount is detached on every exit from
// the scope. It can also be made read-only, which stops root too.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

#include <sys/mount.h>
#include <unistd.h>

class SmallDisk
{
public:
    explicit SmallDisk(qint64 bytes)
    {
        if (!folder_.isValid()) {
            whyNot_ = QStringLiteral("no folder to mount on");
            return;
        }
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
        if (::mount("tmpfs", QFile::encodeName(folder_.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    options.constData())
            != 0) {
            whyNot_ = QStringLiteral("mounting a small file system is not allowed here (%1)")
                          .arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        mounted_ = true;
    }
    ~SmallDisk()
    {
        if (mounted_)
            ::umount2(QFile::encodeName(folder_.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool Mounted() const { return mounted_; }
    QString WhyNot() const { return whyNot_; }
    QString Path() const { return folder_.path(); }

    // From now on nothing on the disk can be changed, by root neither.
    bool MakeReadOnly()
    {
        return mounted_
               && ::mount("tmpfs", QFile::encodeName(folder_.path()).constData(), "tmpfs",
                          MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr)
                      == 0;
    }

    // Fills the disk with one file, then frees `freeBytes` of it again, so
    // that exactly that much (whole pages) is left for the next writer.
    // False when the disk could not be filled.
    bool LeaveFree(qint64 freeBytes)
    {
        QFile filler(QDir(Path()).filePath(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray page(4096, 'f');
        while (filler.write(page) == page.size()) {
        }
        const qint64 full = filler.size();
        filler.close();
        return full >= freeBytes && filler.resize(full - freeBytes);
    }

private:
    QTemporaryDir folder_;
    bool mounted_ = false;
    QString whyNot_;
};
