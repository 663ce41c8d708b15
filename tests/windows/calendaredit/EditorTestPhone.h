#pragma once
// A phone of a given model number that holds a calendar and a to-do list
// (or neither) and nothing else: what the entry editors ask of a phone.

#include "link/phone/Phone.h"
#include "services/calendar/CalendarPhoneService.h"

#include <memory>

// Model numbers of the families the editors tell apart.
namespace EditorModels {
inline constexpr int UIQ3 = 990;       // Sony Ericsson P990
inline constexpr int UIQ2 = 800;       // Sony Ericsson P800
inline constexpr int S60 = 7650;       // Nokia 7650
inline constexpr int S60Third = 95;    // Nokia N95, newer calendar commands
} // namespace EditorModels

class TEditorTestPhone : public IPhone
{
public:
    explicit TEditorTestPhone(int model, bool withCalendar = true) : Model(model)
    {
        if (withCalendar) {
            Calendar = std::make_unique<TCalendarPhoneService>(*this, TPhoneServiceRole::Calendar);
            ToDo = std::make_unique<TCalendarPhoneService>(*this, TPhoneServiceRole::ToDo);
        }
    }

    QString GetIMEI() override { return QStringLiteral("352099001761485"); }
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
    const TPhoneNodes &Nodes() const override { return NodesOfPhone; }
    void UpdateNodeCaption() override {}
    void UpdatePhoneTree(const TTreeChange &) override {}
    using IPhone::UpdatePhoneTree;
    int ServiceCount() const override { return Calendar ? 2 : 0; }
    TPhoneService *ServiceAt(int index) const override
    {
        if (!Calendar)
            return nullptr;
        return index == 0 ? static_cast<TPhoneService *>(Calendar.get())
                          : index == 1 ? static_cast<TPhoneService *>(ToDo.get()) : nullptr;
    }

    int Model;
    TPhoneNodes NodesOfPhone;
    std::unique_ptr<TCalendarPhoneService> Calendar;
    std::unique_ptr<TCalendarPhoneService> ToDo;
};
