#pragma once
// The known phones as their cache folders show them: every folder under
// "Data/Phones/Symbian/" named by a valid IMEI and holding "BasicInfo.dat"
// becomes a phone with the identity stored there (model, firmware, alias).
// A phone the finder reaches gets a plain agent session (the system service
// on its link: identification and keep-alive) and writes its basic
// information into its folder. It stands in for the list of known phones
// until that list, with its full phone sessions, is plugged into the main
// window (temporary).

#include "MainIntf.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

class T7650System;

class TFolderPhone : public IMainPhone
{
public:
    // Reads `folder`/BasicInfo.dat; missing values stay empty.
    TFolderPhone(const QString &imei, const QString &folder);
    // A phone not stored yet.
    explicit TFolderPhone(const QString &imei);
    ~TFolderPhone() override;

    QString GetIMEI() const override { return imei_; }
    QString GetAlias() const override { return alias_; }
    QString GetPhoneModel() const override;
    QString GetModel() const override { return model_; }
    QString GetSW() const override { return sw_; }
    QString GetSWDate() const override { return swDate_; }
    QString GetNetworkText() const override { return QString(); }
    bool IsConnected() const override;
    bool IsLocked() const override { return false; }
    bool HasPassword() const override { return false; }
    bool IsWinCE() const override { return false; }
    bool HasContacts() const override { return false; }
    bool ContactsModified() const override { return false; }
    bool HasMessages() const override { return false; }
    bool HasCalendar() const override { return false; }
    bool InTransaction() const override;
    bool IsBusy() const override;
    void UpdateNodeCaption() override {}
    void UpdatePhoneTree() override {}
    void Disconnect() override;

    void Attach(std::unique_ptr<TBasicReader> reader) override;
    void SetAlias(const QString &alias) override { alias_ = alias; }
    QString GetDataDir() const override;
    bool SaveToDisk() override;
    int PortNumber() const override;
    TBasicReader *Transport() const override { return reader_.get(); }

private:
    void LinkClosed();

    QString imei_;
    QString model_;
    QString sw_;
    QString swDate_;
    QString alias_;
    std::unique_ptr<TBasicReader> reader_;
    std::unique_ptr<T7650System> system_;
};

class TFolderPhoneList : public IKnownPhones
{
public:
    int Count() const override { return int(phones_.size()); }
    IMainPhone *GetPhone(int index) const override;
    void LoadPhones(bool onlyBasic, const TLoadProgress &progress) override;
    bool SaveAll() override;
    bool IsAnyModified() const override { return false; }
    bool ExternalDir() const override { return false; }

    // 1 to 15 decimal digits: the only folder names taken as an IMEI.
    static bool IsValidIMEI(const QString &name);

    std::unique_ptr<IMainPhone> CreatePhone(const QString &imei, bool winCE) override;
    void Add(std::unique_ptr<IMainPhone> phone) override;
    std::unique_ptr<IMainPhone> Delete(int index) override;

private:
    std::vector<std::unique_ptr<IMainPhone>> phones_;
};
