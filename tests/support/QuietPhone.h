#pragma once
// A phone that answers every question with nothing (no link, no data folder,
// no tree of its own) but its model number, and holds the data services a
// test gives it: for the models and windows that ask a phone only what it is
// and what it serves.

#include "link/phone/Phone.h"

#include <memory>
#include <utility>
#include <vector>

class TQuietPhone : public IPhone
{
public:
    explicit TQuietPhone(int model = 0) : Model(model) {}

    QString GetIMEI() override { return IMEI; }
    QString GetAlias() const override { return {}; }
    QString GetPhoneModel() override { return {}; }
    QString GetModel() override { return {}; }
    QString GetSW() override { return {}; }
    QString GetSWDate() override { return {}; }
    qint32 GetModelNumber() const override { return Model; }
    QString GetNetworkText() const override { return {}; }
    bool IsWinCE() const override { return false; }
    bool IsLocked() const override { return false; }
    void SetLocked(bool) override {}
    QString GetPassword() const override { return {}; }
    bool IsConnected() const override { return false; }
    bool InTransaction() const override { return false; }
    bool IsBusy() const override { return false; }
    void Disconnect() override {}
    bool HasDataDir() const override { return false; }
    bool IsDataLoaded() const override { return true; }
    void LoadData(bool) override {}
    bool IsModified() const override { return false; }
    void SetTree(TNodeTree *) override {}
    void BuildPhoneTree() override {}
    const TPhoneNodes &Nodes() const override { return PhoneNodes; }
    void UpdateNodeCaption() override {}
    void UpdatePhoneTree(const TTreeChange &) override {}
    using IPhone::UpdatePhoneTree;
    int ServiceCount() const override { return int(Services.size()); }
    TPhoneService *ServiceAt(int index) const override
    {
        return index >= 0 && size_t(index) < Services.size() ? Services[size_t(index)].get() : nullptr;
    }

    // Gives the phone a service made of `args`; the phone owns it.
    template <class TService, class... TArgs>
    TService &Add(TArgs &&...args)
    {
        auto service = std::make_unique<TService>(std::forward<TArgs>(args)...);
        TService &added = *service;
        Services.push_back(std::move(service));
        return added;
    }

    int Model;
    QString IMEI;
    TPhoneNodes PhoneNodes;
    std::vector<std::unique_ptr<TPhoneService>> Services;
};
