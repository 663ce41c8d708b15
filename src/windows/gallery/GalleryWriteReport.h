#pragma once
// What a write of files to the phone tells the user at its end: each file
// the phone did not take, each whose replace waits for the next connection,
// and each that did take its name although the phone's last answer was
// lost, so that no file is told as kept that the phone holds anew.

#include "services/files/n7650files.h"

#include <QString>
#include <QStringList>

struct TGalleryWriteReport
{
    // "Cannot write ..." lines (GalleryWriteFailureLine).
    QStringList Failures;
    // Names by what the write left under them.
    QStringList Pending;
    // Why the phone refused the new file of a replace that waits, when it
    // said so: the old file was set aside, so none of these is a file
    // kept as it was.
    QStringList PendingFailures;
    QStringList Unknown;
    QStringList MayBeReplaced;
    QStringList Written;
    QStringList Replaced;
    // The link went on the way; files not written stay on the computer.
    bool LinkLost = false;
    bool LeftUnwritten = false;

    // Notes the name under what a write that did not end well left
    // (Kept notes nothing: the caller words the failure).
    void Add(TReplaceOutcome outcome, const QString &name);
    // The phone holds the new file under the name.
    static bool HasName(TReplaceOutcome outcome)
    {
        return outcome == TReplaceOutcome::Written || outcome == TReplaceOutcome::Replaced;
    }
    // The new file stayed on the computer (an old file may wait to be put
    // back).
    static bool NotWritten(TReplaceOutcome outcome)
    {
        return outcome == TReplaceOutcome::Kept || outcome == TReplaceOutcome::Pending;
    }
    // The error box; empty when nothing is to be told.
    QString Text() const;
};

// What the settles of writes cut off earlier found and did (for the files
// of the list of them, TFileManager::TakeSettleNotes), one line each under
// a heading; empty when nothing.
QString GallerySettleNotesText(const QList<TUploadSettleNote> &notes);
