#pragma once
// Phones stored on disk as the program keeps them, for the benchmarks that
// need a phone with a data folder but no link.

#include "link/phone/n7650Phone.h"
#include "link/store/PhoneBasicInfo.h"
#include "link/store/PhoneDataFolder.h"

#include <QDir>

#include <memory>
#include <vector>

namespace BenchShell {

// The known phones: the ones a benchmark made. The program's own list would
// read the phones folder anew when the main window shows.
class TStoredPhones : public IPhoneList, public std::vector<std::unique_ptr<TSymbianPhone>>
{
public:
    int Count() const override { return int(size()); }
    IPhone *GetPhone(int index) const override { return index >= 0 && index < Count() ? at(size_t(index)).get() : nullptr; }
};

// A phone of the model whose data folder holds only its basic information,
// loaded as the program loads a stored phone. What an earlier run left in the
// folder goes first, so every run starts from the same data. Null when the
// folder cannot be written.
inline std::unique_ptr<TSymbianPhone> MakeStoredPhone(const QString &imei,
                                                     const QString &model = QStringLiteral("RM-159"),
                                                     const QString &alias = QString())
{
    TPhoneBasicInfo info;
    info.IMEI = imei;
    info.Model = model;
    info.Alias = alias;
    const QString folder = PhoneDataFolder::PathOf(imei);
    QDir(folder).removeRecursively();
    if (!CreateFolderPath(folder) || !info.SaveToFile(folder + QStringLiteral("/BasicInfo.dat"), 0, QString()))
        return nullptr;
    auto phone = std::make_unique<TSymbianPhone>();
    phone->SetIMEI(imei);
    phone->LoadFromDisk(folder, true);
    return phone;
}

// The same phone (an S60 model), kept in the benchmark's phone list.
inline TSymbianPhone *AddStoredPhone(TStoredPhones &phones, const QString &imei, const QString &alias = QString())
{
    auto phone = MakeStoredPhone(imei, QStringLiteral("RM-159"), alias);
    if (!phone)
        return nullptr;
    phones.push_back(std::move(phone));
    return phones.back().get();
}

} // namespace BenchShell
