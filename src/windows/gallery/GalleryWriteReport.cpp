/*
 * Sorts the outcomes of a write to the phone into lists and turns them into the text of one
 * message box. During the write, Add files each name under what became of it, while the caller
 * fills the failure lines and link flags itself; Text then reads them all and changes nothing. The
 * settle notes of earlier writes are worded apart, from their own list, and share no state with
 * the report.
 */
#include "windows/gallery/GalleryWriteReport.h"

#include "windows/gallery/GalleryTexts.h"

void TGalleryWriteReport::Add(TReplaceOutcome outcome, const QString &name)
{
    // There is no default branch: an outcome without a case here is dropped silently and never
    // reaches the user.
    switch (outcome) {
    case TReplaceOutcome::Kept:
        break;
    case TReplaceOutcome::Pending:
        Pending << name;
        break;
    case TReplaceOutcome::Unknown:
        Unknown << name;
        break;
    case TReplaceOutcome::MayBeReplaced:
        MayBeReplaced << name;
        break;
    case TReplaceOutcome::Written:
        Written << name;
        break;
    case TReplaceOutcome::Replaced:
        Replaced << name;
        break;
    }
}

// Lines run from the general to the single file: link, failures, then names by outcome. If the
// link goes on file 2 of 3 with outcome Kept, LinkLost and LeftUnwritten are set and the lists
// stay empty, so the box holds the long connection line and the "kept as they were" line.
QString TGalleryWriteReport::Text() const
{
    QStringList text;
    if (LinkLost)
        text << (LeftUnwritten ? GalleryFormTexts::tr("Connection lost. The files not written stay on the computer only.")
                               : GalleryFormTexts::tr("Connection lost."));
    text << Failures;
    // A file the write left changed is told on its own line, never among
    // those kept as they were.
    const bool changed = !Pending.isEmpty() || !Unknown.isEmpty() || !MayBeReplaced.isEmpty() || !Written.isEmpty()
        || !Replaced.isEmpty();
    // With the link lost and no failure line, this is told only if no name was noted as changed; a
    // last file noted as Replaced suppresses it.
    if (!Failures.isEmpty() || (LinkLost && !changed))
        text << GalleryFormTexts::tr("Files already on the phone under these names were kept as they were.");
    // These follow the sentence above so that it does not seem to cover them.
    text << PendingFailures;
    for (const QString &name : Pending)
        text << GalleryFormTexts::tr("\"%1\" could not be replaced to the end. The phone keeps its old file whole; at the next "
                          "connection it goes if the new file took its name, else it takes its name again.")
                    .arg(name);
    for (const QString &name : Unknown)
        text << GalleryFormTexts::tr("\"%1\" may not have taken its name: the phone's last answer was lost. Read the "
                                     "folder again once the phone is connected.")
                    .arg(name);
    for (const QString &name : MayBeReplaced)
        text << GalleryFormTexts::tr("\"%1\" may have been replaced: the phone's answer was lost as the new file took "
                                     "its name. At the next connection the old file goes if the new one has its name, "
                                     "else it takes its name again, and you are told which.")
                    .arg(name);
    for (const QString &name : Written)
        text << GalleryFormTexts::tr("\"%1\" was written; the phone's last answer was lost.").arg(name);
    for (const QString &name : Replaced)
        text << GalleryFormTexts::tr("\"%1\" was replaced; the phone's last answer was lost.").arg(name);
    // With nothing added the join is empty, which the writer takes as no box to show.
    return text.join(u'\n');
}

QString GallerySettleNotesText(const QList<TUploadSettleNote> &notes)
{
    // The heading below is added unconditionally, so an empty list has to leave first.
    if (notes.isEmpty())
        return QString();
    QStringList text{GalleryFormTexts::tr("Writes to the phone cut off earlier left files behind:")};
    for (const TUploadSettleNote &note : notes) {
        switch (note.Kind) {
        case TUploadSettleNote::NewFileKept:
            // Both names go into one arg call, which fills them in a single pass; chained calls
            // would take a "%2" inside a file name for a placeholder.
            text << GalleryFormTexts::tr("\"%1\" was replaced: the new file had taken its name, and the old file "
                                         "set aside as \"%2\" was deleted.")
                        .arg(note.Target, note.Path);
            break;
        case TUploadSettleNote::OldFileBack:
            text << GalleryFormTexts::tr("\"%1\" was not replaced: the new file had not taken its name, and the old "
                                         "file has it again.")
                        .arg(note.Target);
            break;
        // From here on nothing was settled, so the line names the leftover file by Path, not the
        // Target it was meant for.
        case TUploadSettleNote::OtherVolume:
            text << GalleryFormTexts::tr("\"%1\" was left as it is: it was written to another memory card than the "
                                         "one in the phone now. It is settled when that card is back.")
                        .arg(note.Path);
            break;
        case TUploadSettleNote::UnprovenVolume:
            text << GalleryFormTexts::tr("\"%1\" was left as it is: a write cut off on a memory card left it, and "
                                         "the card in the phone now cannot be proved the one written to. If it is "
                                         "not your own file, delete it yourself.")
                        .arg(note.Path);
            break;
        }
    }
    return text.join(u'\n');
}
