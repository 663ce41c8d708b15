/*
 * Sets up a phone and its contacts service against a simulated device and records what a transfer
 * reports, so that tests can compare it with the phonebook. A test picks a device and access mode
 * with Play, starts a transfer with the shared callbacks, then checks the recorded lists. The
 * handlers look at the fixture's fields when they are called, so a test may adjust them after
 * SetUp. FreshRead looks at the device through a second phone, independent of the phonebook under
 * test.
 */
#pragma once
// A mobile-device phone with its contacts service over the stand-in device,
// and the callbacks a transfer reports through, as the transfer tests use
// them.

#include "exchange/devicecontacts/WinCEPhonebook.h"

#include "contacts/ContactsOperations.h"
#include "contacts/model/PhonebookEntry.h"
#include "link/store/PhoneDataFolder.h"
#include "winmobile/DeviceSimRig.h"
#include "winmobile/WinCEBasicInfo.h"
#include "winmobile/WinCEPhone.h"

#include "support/TestText.h"

#include <QDir>
#include <gtest/gtest.h>

class WinCEPhonebookTransferTest : public ::testing::Test
{
protected:
    // Tests that loop over devices call this and TearDown once more per round. expectedKind and
    // errorChoice are not reset here, so a changed value carries over.
    void SetUp() override
    {
        progress.clear();
        errors.clear();
        finished.clear();
        cancelAt = -1;
        RegisterWinCEPhonebook();
        DeviceSimRig::UseLibrary(true);
        // Removes what an earlier round saved, so the new phone does not start from it.
        QDir(PhonesFolder()).removeRecursively();
        phone = std::make_unique<TWinCEPhone>();
        phonebook = dynamic_cast<TWinCEPhonebook *>(phone->GetPhonebook());
        ASSERT_NE(phonebook, nullptr);
        callbacks.OnProgress = [this](IPhone *, int, int kind, qint32 total, qint32 index, qint32, bool &cancel) {
            EXPECT_EQ(kind, expectedKind);
            EXPECT_TRUE(phone->BasicInfo().Busy);
            progress.append({index, total});
            // The default of -1 matches no reported index, so nothing is cancelled.
            cancel = index == cancelAt;
        };
        callbacks.OnError = [this](IPhone *, int, int kind, qint32 index, qint32 &choice) {
            EXPECT_EQ(kind, int(pbOpRead)); // as the window's handler has always been told
            EXPECT_EQ(choice, qint32(pbActionRetry));
            errors.append(index);
            choice = errorChoice;
        };
        callbacks.OnFinish = [this](IPhone *, int, int kind, qint32 &result) {
            EXPECT_EQ(kind, expectedKind);
            finished.append(result);
        };
    }
    void TearDown() override
    {
        // The phone owns the phonebook, so the plain pointer is cleared before its owner goes. A
        // second call finds both already empty.
        phonebook = nullptr;
        phone.reset();
        SetWinCEPhonebookFactory(nullptr);
        DeviceSimRig::Load(QString());
    }

    bool Play(const char *device, TWinCEAccessMode mode)
    {
        phonebook->SetAccessMode(mode);
        return DeviceSimRig::Load(DeviceSimRig::DevicePath(device));
    }

    TSymbianPhonebookEntry *Named(const QString &first) const { return NamedIn(*phonebook, first); }
    // Returns the first match in list order or null. Contacts marked deleted that are still listed
    // are found too.
    static TSymbianPhonebookEntry *NamedIn(const TWinCEPhonebook &book, const QString &first)
    {
        for (int i = 0; i < book.Count(); ++i) {
            if (book.GetEntry(i)->GetFirstName() == first)
                return book.GetEntry(i);
        }
        return nullptr;
    }

    // A contact kept on the computer, added as the window adds one.
    TSymbianPhonebookEntry *AddLocal(const QString &first, const QString &last)
    {
        auto entry = std::make_unique<TSymbianPhonebookEntry>();
        entry->SetFirstName(first);
        entry->SetLastName(last);
        // The phonebook takes ownership; the returned pointer is only borrowed.
        return phonebook->AddEntry(std::move(entry), false);
    }

    // What another phone reads from the device now: the device's phonebook.
    struct TFreshRead
    {
        // Keeps the phonebook below alive, so the whole struct must be held while entries from it
        // are in use.
        std::unique_ptr<TWinCEPhone> Phone;
        TWinCEPhonebook *Phonebook = nullptr;
    };
    TFreshRead FreshRead() const
    {
        TFreshRead fresh;
        fresh.Phone = std::make_unique<TWinCEPhone>();
        fresh.Phonebook = dynamic_cast<TWinCEPhonebook *>(fresh.Phone->GetPhonebook());
        if (fresh.Phonebook) {
            // Uses the mode of the phonebook under test, so both reach the device the same way.
            fresh.Phonebook->SetAccessMode(phonebook->AccessMode());
            EXPECT_EQ(fresh.Phonebook->ReadFromPhone(0, false), 0);
        }
        return fresh;
    }

    void ExpectReadWhole(int contacts)
    {
        EXPECT_EQ(phonebook->Count(), contacts);
        for (int i = 0; i < phonebook->Count(); ++i) {
            SCOPED_TRACE(phonebook->GetEntry(i)->GetDisplayName().toStdString());
            EXPECT_EQ(phonebook->GetEntry(i)->PhoneStorage(), 0);
            EXPECT_FALSE(phonebook->GetEntry(i)->Changed);
            EXPECT_GT(phonebook->GetEntry(i)->ID(), 0);
        }
        EXPECT_EQ(phonebook->DeletedCount(), 0);
        EXPECT_TRUE(phonebook->WasReadFromPhone());
        EXPECT_TRUE(phonebook->ReadInThisRun());
        EXPECT_FALSE(phonebook->Saved());
        // Expects exactly one finished transfer, so the read must have been given the callbacks
        // and be the only one since SetUp.
        EXPECT_EQ(finished, QList<qint32>{contacts});
        EXPECT_FALSE(phone->BasicInfo().Busy);
        EXPECT_EQ(DeviceSimRig::OpenConnections(), 0);
    }

    std::unique_ptr<TWinCEPhone> phone;
    TWinCEPhonebook *phonebook = nullptr;
    TPhoneCallbacks callbacks;
    QList<std::pair<qint32, qint32>> progress;
    QList<qint32> finished;
    qint32 cancelAt = -1;
    QList<qint32> errors;
    qint32 errorChoice = pbActionIgnore;
    int expectedKind = pbOpRead;
};
