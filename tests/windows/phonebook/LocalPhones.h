#pragma once
// The known phones of the contacts window's tests: real phones made here,
// as an earlier run would have stored them, never read from the phones
// folder.

#include "link/phone/n7650Phone.h"
#include "link/store/PhoneBasicInfo.h"
#include "link/store/PhoneDataFolder.h"
#include "shell/MainIntf.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class TLocalPhones : public IPhoneList
{
public:
    int Count() const override { return int(phones_.size()); }
    IPhone *GetPhone(int index) const override
    {
        return index >= 0 && index < Count() ? phones_[size_t(index)].get() : nullptr;
    }

    // A phone of `imei` whose folder holds its basic information (the
    // model of `productCode`, the alias "Mine"), loaded from that folder.
    TSymbianPhone &AddStored(const QString &imei, const char *productCode = "RM-159")
    {
        TPhoneBasicInfo info;
        info.IMEI = imei;
        info.Model = QString::fromLatin1(productCode);
        info.Alias = QStringLiteral("Mine");
        const QString folder = PhoneDataFolder::PathOf(imei);
        EXPECT_TRUE(CreateFolderPath(folder));
        EXPECT_TRUE(info.SaveToFile(folder + QStringLiteral("/BasicInfo.dat"), 0, QString()));
        auto made = std::make_unique<TSymbianPhone>();
        made->SetIMEI(imei);
        made->LoadFromDisk(folder, true);
        phones_.push_back(std::move(made));
        return *phones_.back();
    }

    void Clear() { phones_.clear(); }

private:
    std::vector<std::unique_ptr<TSymbianPhone>> phones_;
};
