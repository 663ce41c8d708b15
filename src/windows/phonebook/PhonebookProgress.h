#pragma once
// The progress callbacks the phonebook window hands to the contacts
// services and the table exporters: each writes its line into the shared
// progress window (or the small wait window) and passes the user's stop
// request back. A window that is absent, or freed while a callback waits,
// is simply not written to.

#include <QString>

#include <functional>

class QWidget;

class TPhonebookProgress
{
public:
    // The stop question shows over the window `owner` is in.
    explicit TPhonebookProgress(QWidget *owner = nullptr);

    // Asks "Do you want to stop the operation?" (Yes/No); true for Yes.
    // Tests put their own answer here.
    std::function<bool()> AskStop;

    // The heading the wait window shows over each line of AnimProgress;
    // set by whoever starts such an operation.
    QString AnimOperationText;

    // A negative total counts as 1 and a negative position as 0.
    void ImportProgress(int total, int position, bool &abort, int added);
    void ExportProgress(int total, int position, bool &abort, int count);
    // A position beyond the total is shown as the total.
    void UpdateProgress(int total, int position, bool &abort, int updated);
    // A change going over the grid's rows (TPhonebookRowRun) under the
    // heading.
    void RowRunProgress(const QString &heading, int total, int position, bool &abort, int changed);
    // The wait window's line and its stop request; pending events run.
    void AnimProgress(const QString &text, bool &cancel);

private:
    // The progress window's overall line under its operation heading, its
    // bar, and the stop question when the user asked to stop.
    void Report(const QString &heading, const QString &line, int total, int position, bool &abort);
};
