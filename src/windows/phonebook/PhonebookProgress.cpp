/*
 * Turns the counts reported by long phonebook operations into a line of text, a bar position and a
 * stop answer. The import, export, update and row-run callbacks bring their numbers into range,
 * build the line and hand it to one shared routine, which writes to the global WaitForm2 and asks
 * about stopping once that window is marked cancelled. The animated variant writes to the global
 * WaitAnimForm and takes its cancel flag without a question.
 */
#include "windows/phonebook/PhonebookProgress.h"

#include "shell/controls/Wait2.h"
#include "shell/controls/WaitAnim.h"
#include "shell/ProgressTexts.h"
#include "windows/phonebook/PhonebookTr.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QWidget>

#include <algorithm>

namespace {

bool AskStopOperation(QWidget *owner)
{
    const QMessageBox::StandardButton answer =
        QMessageBox::question(owner ? owner->window() : nullptr, QCoreApplication::applicationName(),
                              PhonebookTexts::tr("Do you want to stop the operation?"),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return answer == QMessageBox::Yes;
}

QString Fill(const char *format, std::initializer_list<int> values)
{
    QStringList texts;
    for (int value : values)
        texts << QString::number(value);
    return FillProgressText(PhonebookTexts::tr(format), texts);
}

} // namespace

TPhonebookProgress::TPhonebookProgress(QWidget *owner) : AskStop([owner] { return AskStopOperation(owner); }) {}

void TPhonebookProgress::Report(const QString &heading, const QString &line, int total, int position, bool &abort)
{
    if (!WaitForm2)
        return;
    WaitForm2->SetFullText(heading + u'\n' + line);
    // The window is tested again before each use because it may go away during the call before.
    // The maximum goes in first, so the position is set against the new total.
    if (WaitForm2 && WaitForm2->GetFullMax() != total)
        WaitForm2->SetFullMax(total);
    if (WaitForm2)
        WaitForm2->SetFullPosition(position);
    if (!WaitForm2 || !WaitForm2->Cancelled)
        return;
    // The caller's flag is written only once a stop was requested; an empty AskStop counts as No.
    abort = AskStop && AskStop();
    // Going on means the request is answered: without this the question
    // would come back with the very next entry.
    if (!abort && WaitForm2)
        WaitForm2->SetCancelled(false);
}

void TPhonebookProgress::ImportProgress(int total, int position, bool &abort, int added)
{
    total = std::max(total, 1);
    position = std::max(position, 0);
    // OperationText is read from the window before Report makes its own test.
    if (!WaitForm2)
        return;
    Report(WaitForm2->OperationText,
           Fill(QT_TRANSLATE_NOOP("TPhonebookForm", "Processing entry %d from %d. Added: %d"),
                {position, total, added}),
           total, position, abort);
}

void TPhonebookProgress::ExportProgress(int total, int position, bool &abort, int)
{
    total = std::max(total, 1);
    position = std::max(position, 0);
    if (!WaitForm2)
        return;
    Report(WaitForm2->OperationText,
           Fill(QT_TRANSLATE_NOOP("TPhonebookForm", "Exporting entry %d of %d"), {position, total}), total,
           position, abort);
}

void TPhonebookProgress::UpdateProgress(int total, int position, bool &abort, int updated)
{
    position = std::min(position, total);
    Report(PhonebookTexts::tr("Searching contacts to update..."),
           Fill(QT_TRANSLATE_NOOP("TPhonebookForm", "Inspecting contact %d of %d. Updated: %d"),
                {position, total, updated}),
           total, position, abort);
}

void TPhonebookProgress::RowRunProgress(const QString &heading, int total, int position, bool &abort, int changed)
{
    total = std::max(total, 1);
    // The total is raised first because clamp needs its low bound not above the high one: total 0
    // with position 3 shows as 1 of 1.
    position = std::clamp(position, 0, total);
    Report(heading,
           Fill(QT_TRANSLATE_NOOP("TPhonebookForm", "Inspecting contact %d of %d. Changed: %d"),
                {position, total, changed}),
           total, position, abort);
}

void TPhonebookProgress::AnimProgress(const QString &text, bool &cancel)
{
    if (WaitAnimForm) {
        WaitAnimForm->SetWaitText(AnimOperationText + u'\n' + text);
        WaitAnimForm->repaint();
    }
    if (WaitAnimForm)
        cancel = WaitAnimForm->Cancelled;
    // Events run after the flag is read, so a cancel click handled here reaches the operation with
    // the next call.
    QCoreApplication::processEvents();
}
