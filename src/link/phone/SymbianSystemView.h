#pragma once
// TSymbianSystemView: the phone session's answers to the pages' questions
// about its system (IPhoneSystemView), taken from the agent's system service
// and the phone's stored information. The phone owns it and hands it out.

#include "link/phone/PhoneSystemView.h"

class TSymbianPhone;

class TSymbianSystemView final : public IPhoneSystemView
{
public:
    explicit TSymbianSystemView(TSymbianPhone &phone) : phone_(phone) {}

    TBasicReader *Link() const override;
    QString InternalModel() const override;
    const TVolumeInfo *Volume(QChar letter) const override;
    bool ScanVolumes() override;
    QChar MemoryCardLetter() const override;
    quint32 MemoryCardUniqueId() const override;
    QString MemoryCardName() const override;
    bool SetMemoryCardName(const QString &name) override;
    void WatchMemoryCard(TMemoryCardChanged changed) override;
    TDateTime PhoneClock() const override;
    bool SetPhoneClock(TDateTime value) override;
    int TakeScreenshot() override;
    QString ScreenshotPath() const override;
    bool DialNumber(const QString &number) override;

private:
    TSymbianPhone &phone_;
};
