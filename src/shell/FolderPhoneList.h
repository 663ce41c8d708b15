#pragma once
// The known phones as their cache folders show them: every folder under
// "Data/Phones/Symbian/" named by a valid IMEI and holding "BasicInfo.dat"
// becomes a phone with the identity stored there (model, firmware, alias).
// It never connects and never changes anything, so saving has nothing to
// do. It stands in for the list of known phones until that list, with its
// phone sessions, is plugged into the main window.

#include "MainIntf.h"
#include "TreePhone.h"

#include <QList>
#include <QString>

#include <memory>

// In the phone tree it is its phone node alone.
class TFolderPhone : public TBasicTreePhone
{
public:
    // Reads `folder`/BasicInfo.dat; missing values stay empty.
    TFolderPhone(const QString &imei, const QString &folder);

    QString GetIMEI() const override { return imei_; }
    QString GetAlias() const override { return alias_; }
    QString GetPhoneModel() const override;
    QString GetModel() const override { return model_; }
    QString GetSW() const override { return sw_; }
    QString GetSWDate() const override { return swDate_; }
    QString GetNetworkText() const override { return QString(); }
    bool IsConnected() const override { return false; }
    bool IsLocked() const override { return false; }
    bool HasPassword() const override { return false; }
    bool IsWinCE() const override { return false; }
    bool HasContacts() const override { return false; }
    bool ContactsModified() const override { return false; }
    bool HasMessages() const override { return false; }
    bool HasCalendar() const override { return false; }
    bool InTransaction() const override { return false; }
    bool IsBusy() const override { return false; }
    void Disconnect() override {}

private:
    QString imei_;
    QString model_;
    QString sw_;
    QString swDate_;
    QString alias_;
};

class TFolderPhoneList : public IKnownPhones
{
public:
    int Count() const override { return int(phones_.size()); }
    IMainPhone *GetPhone(int index) const override;
    void LoadPhones(bool onlyBasic, const TLoadProgress &progress) override;
    bool SaveAll() override { return true; }
    bool IsAnyModified() const override { return false; }
    bool ExternalDir() const override { return false; }

    // 1 to 15 decimal digits: the only folder names taken as an IMEI.
    static bool IsValidIMEI(const QString &name);

private:
    QList<std::shared_ptr<TFolderPhone>> phones_;
};
