#pragma once
// IPhoneSystemView: what the pages ask of a phone's own system, beside its
// data services: the link it is connected over, its drives and their
// volumes, the memory card's name and the notice that the card changed, the
// phone's clock, and the screen snapshot. A phone hands it out through
// IPhone::SystemView(); a phone without one is shown as a stored phone.
// The pages never learn which kind of phone answers, so a test drives them
// with a fake view and no phone session at all.

#include "link/core/DateTimeValue.h"

#include <QChar>
#include <QString>

#include <functional>

class TBasicReader;
class TVolumeInfo;

class IPhoneSystemView
{
public:
    using TMemoryCardChanged = std::function<void()>;

    virtual ~IPhoneSystemView();

    // ---- the link ----
    // The link the session runs on; none while there is no link. A caller
    // that asks the phone something first checks that no operation holds
    // it (Busy), and may hold it itself for its own request.
    virtual TBasicReader *Link() const = 0;

    // ---- identity ----
    // The phone's internal model name, as its identification gave it.
    virtual QString InternalModel() const = 0;

    // ---- the drives ----
    // A drive's record as the last scan left it; none for a drive the phone
    // does not have.
    virtual const TVolumeInfo *Volume(QChar letter) const = 0;
    // Reads every drive's volume afresh, unless the link is missing or
    // busy; a memory card found or gone is handed on. False when it did
    // not run.
    virtual bool ScanVolumes() = 0;

    // ---- the memory card ----
    // The card in the phone now: its drive letter (null: none), unique id
    // (0: none) and name.
    virtual QChar MemoryCardLetter() const = 0;
    virtual quint32 MemoryCardUniqueId() const = 0;
    virtual QString MemoryCardName() const = 0;
    // Gives the card the name, cut to 11 characters; true when the phone
    // took it.
    virtual bool SetMemoryCardName(const QString &name) = 0;
    // The one handler told after a drive scan found a different card (or
    // none); an empty handler stops the notice.
    virtual void WatchMemoryCard(TMemoryCardChanged changed) = 0;

    // ---- the clock ----
    // The phone's clock as the last handshake reported it, or the time
    // last set on it; 0 when unknown.
    virtual TDateTime PhoneClock() const = 0;
    // True when the phone took the time.
    virtual bool SetPhoneClock(TDateTime value) = 0;

    // ---- the screen snapshot ----
    // 0 when the agent wrote the screen into ScreenshotPath(); else the
    // phone's refusal, -1 without an answer.
    virtual int TakeScreenshot() = 0;
    virtual QString ScreenshotPath() const = 0;

    // ---- calls ----
    // True when the phone took the number to dial; a phone that cannot
    // dial takes none.
    virtual bool DialNumber(const QString &) { return false; }
};
