#pragma once
// TShellProgress: the one place where the services' long operations meet the
// shared progress window and the animated wait window. The steps of "Read
// all data" and the windows' own reads and writes report through it; it
// hands the user's stop request back. The main window owns one.
//
// Every step on a window lets pending events run, and the window may be
// freed meanwhile (at the end of the program): each call looks it up afresh,
// so a report that outlives it just does less.

#include "link/phone/ReadAllSteps.h"

#include <QElapsedTimer>
#include <QStringList>

class TMainForm;

class TShellProgress final : public IReadAllProgress
{
public:
    explicit TShellProgress(TMainForm &form);

    // ---- IReadAllProgress ----
    // The callbacks hold the window weakly: they do nothing once it is gone.
    TPhoneCallbacks EntryCallbacks(const IEntryTexts &texts) override;
    QString LastErrorText() const override;
    void ShowProgress(bool showCurrent) override;
    void HideProgress() override;
    void LockProgress(bool locked) override;
    void SetOverall(const QString &text, int position, int maximum) override;
    void ShowCurrent(bool shown) override;
    void SetCurrent(const QString &text, int position, int maximum) override;
    void BeginFolderScan() override;
    void ShowFolderScan(const QString &folder, int foldersFound, int filesFound) override;
    void EndFolderScan() override;
    void ShowWait(const QString &text, bool stoppable) override;
    void SetWaitText(const QString &text) override;
    void HideWait() override;
    void ServeEvents() override;
    bool Stopped() override;
    void ClearStop() override;
    void Tell(const QString &text) override;
    // What the steps told since the last call, in their order; forgets it.
    QStringList TakeTold();
    // Empties the current line (text and bar), as a new step of the
    // whole-phone read finds it: the line outlives the step that filled it.
    void ClearCurrent();

    // ---- an entry operation (0 read, 1 write, 2 delete) with its service's texts ----
    // Only the phone sessions report here: `goOn` becomes whether the phone
    // is connected, and the heading shows.
    void Start(const IEntryTexts &texts, IPhone *sender, int memory, int operation, bool &goOn);
    void Progress(const IEntryTexts &texts, int operation, qint32 total, qint32 position, qint32 count, bool &stop);
    // The user's Abort, Retry or Ignore as the service's action.
    void EntryError(const IEntryTexts &texts, int operation, qint32 entry, qint32 &action);
    // The message of the result becomes LastErrorText and is shown; the
    // window goes unless the whole-phone read keeps it.
    void Finish(const IEntryTexts &texts, IPhone *sender, int operation, qint32 &result);

private:
    TMainForm &form_;
    // The wait window's stop, kept after the window is hidden.
    bool waitStopped_ = false;
    // When an entry operation's line was last shown.
    QElapsedTimer entryShown_;
    QStringList told_;
};
