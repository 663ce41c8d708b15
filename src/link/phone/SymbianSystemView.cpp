/*
 * Passes the pages' calls on to the phone session or its system service and keeps no answers of
 * its own. Only the volume scan checks the link here first.
 */
#include "link/phone/SymbianSystemView.h"

#include "link/phone/n7650Phone.h"

namespace {

// The file the agent writes the screen into, in its own folder.
const QString ScreenshotFile = QStringLiteral("icon.mbm");

} // namespace

TBasicReader *TSymbianSystemView::Link() const
{
    return phone_.Transport();
}

QString TSymbianSystemView::InternalModel() const
{
    return phone_.BasicInfo().InternalModel;
}

const TVolumeInfo *TSymbianSystemView::Volume(QChar letter) const
{
    return phone_.System().Volume(letter);
}

bool TSymbianSystemView::ScanVolumes()
{
    const TBasicReader *link = Link();
    // A missing link is ruled out before Busy is read through it; a busy one gives false at once,
    // with no waiting.
    return link && !link->Busy && phone_.System().ScanMemoryCard(QChar(), true);
}

QChar TSymbianSystemView::MemoryCardLetter() const
{
    return phone_.GetMemoryCardDriveLetter();
}

quint32 TSymbianSystemView::MemoryCardUniqueId() const
{
    return phone_.GetMemoryCardUniqueId();
}

QString TSymbianSystemView::MemoryCardName() const
{
    return phone_.GetMemoryCardName();
}

bool TSymbianSystemView::SetMemoryCardName(const QString &name)
{
    // The phone cuts the name to 11 characters and returns false while no card letter is known.
    return phone_.SetMemoryCardName(name);
}

void TSymbianSystemView::WatchMemoryCard(TMemoryCardChanged changed)
{
    // Wrapped in the lambda below, an empty callback would make the slot look set.
    if (!changed) {
        phone_.System().OnMemoryCardChanged = nullptr;
        return;
    }
    // There is one slot, so a new watcher replaces the last.
    phone_.System().OnMemoryCardChanged = [changed = std::move(changed)](T7650System *, quint32) { changed(); };
}

TDateTime TSymbianSystemView::PhoneClock() const
{
    return phone_.System().PhoneClock;
}

bool TSymbianSystemView::SetPhoneClock(TDateTime value)
{
    return phone_.System().SetPhoneClock(value);
}

bool TSymbianSystemView::DialNumber(const QString &number)
{
    return phone_.System().DialNumber(number);
}

int TSymbianSystemView::TakeScreenshot()
{
    return phone_.System().TakeScreenshot();
}

QString TSymbianSystemView::ScreenshotPath() const
{
    // Joined without a separator, so AgentFolder must end with one.
    return phone_.System().AgentFolder + ScreenshotFile;
}
