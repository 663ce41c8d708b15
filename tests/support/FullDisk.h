#pragma once
// FullDisk: a folder on a disk that fills up, for the tests of a writer's
// full-disk path. It is a SmallDisk where one can be mounted; elsewhere the
// test says so in its output and a cap on the size of written files
// (FileSizeLimit) stands in over the fallback folder, failing with its own
// reason. Either way the files a test lays down before it fills the disk
// are written whole.

#include "support/FileSizeLimit.h"
#include "support/SmallDisk.h"

#include <QString>

#include <iostream>
#include <optional>

class FullDisk
{
public:
    FullDisk(qint64 diskBytes, const QString &fallbackFolder) : disk_(diskBytes)
    {
        if (disk_.Mounted())
            return;
        std::cout << "[ NOTE     ] " << disk_.WhyNot().toStdString()
                  << "; a cap on the size of written files stands in for the full disk" << std::endl;
        fallback_ = fallbackFolder;
    }

    QString Folder() const { return disk_.Mounted() ? disk_.Path() : fallback_; }
    // The system's reason for the failed write.
    QString Reason() const
    {
        return disk_.Mounted() ? QStringLiteral("No space left on device") : QStringLiteral("File too large");
    }

    // From now on only `freeBytes` (whole pages) can be written; false when
    // the disk could not be filled.
    bool LeaveFree(qint64 freeBytes)
    {
        if (disk_.Mounted())
            return disk_.LeaveFree(freeBytes);
        capped_.emplace(rlim_t(freeBytes));
        return true;
    }
    // The cap lifted, so that the test reads and writes freely again.
    void LiftCap() { capped_.reset(); }

private:
    SmallDisk disk_;
    QString fallback_;
    std::optional<FileSizeLimit> capped_;
};
