#pragma once
// The contacts window against the simulated phone, for the phonebook's
// tests: the contacts service and the window registered (the window's
// factory taken back after each test), the offer to read a new phone
// declined (the tests do the reading), and every box's text kept in `boxes`
// and answered with `boxAnswer`.

#include "contacts/ContactsRegistration.h"
#include "contacts/phone/n7650pbk.h"
#include "shell/SectionSwitch.h"
#include "support/shell/PhoneSimRig.h"
#include "windows/phonebook/Phonebook.h"

#include <QMessageBox>

// The phone phonebook.json describes.
inline const QString kPhonebookSimIMEI = QStringLiteral("356789012345674");

class PhonebookSimRig : public PhoneSimRig
{
protected:
    void SetUp() override
    {
        PhoneSimRig::SetUp();
        RegisterContactsService();
        RegisterPhonebookWindow();
        services.AskConfirmation = [](QWidget *, const QString &) { return false; };
        services.MessageBox = [this](QWidget *, int, const QString &text, int) {
            boxes << text;
            return boxAnswer;
        };
    }

    void TearDown() override
    {
        PhoneSimRig::TearDown();
        RegisterSectionWindow(nkPhonebook, {});
    }

    // The contacts window of `shown`'s "Phonebook" node made and shown.
    void ShowPhonebookOf(IPhone *shown)
    {
        ASSERT_TRUE(form->PhoneTree->FocusNode(shown->Nodes().PhonebookNode));
        form->SectionSwitcher->ChangeNodeTimerTimer();
        ASSERT_TRUE(WaitFor([] { return PhonebookForm != nullptr && PhonebookForm->isVisible(); }, 5000));
    }

    // The phone of phonebook.json connected (`phone`, its contacts `book`,
    // written without pauses) and its contacts window shown; false when
    // either failed.
    bool OpenPhonebook()
    {
        ShowMainWindow(true, false);
        if (HasFatalFailure())
            return false;
        sim = std::make_unique<PhoneSim>(
            PhoneDescription::Load(QStringLiteral(PHONESIM_PHONES_DIR "/phonebook.json")));
        StartSim();
        if (HasFatalFailure() || !WaitFor([&] { return Connected(kPhonebookSimIMEI); }, kArrivalMs))
            return false;
        phone = phones.GetPhone(phones.IndexOfIMEI(kPhonebookSimIMEI));
        book = phone->Service<T7650Phonebook>();
        book->WritePauses = {0, 0, 5000};
        if (!form->PhoneTree->FocusNode(phone->Nodes().PhonebookNode))
            return false;
        form->SectionSwitcher->ChangeNodeTimerTimer();
        return WaitFor([] { return PhonebookForm != nullptr && PhonebookForm->isVisible(); }, 5000)
               && PhonebookForm->Phonebook == book;
    }

    // The contact of `id` this side holds; null when none.
    TSymbianPhonebookEntry *LocalContact(qint32 id) const
    {
        for (int i = 0; i < book->Count(); ++i) {
            if (book->GetEntry(i)->ID() == id)
                return book->GetEntry(i);
        }
        return nullptr;
    }

    IPhone *phone = nullptr;
    T7650Phonebook *book = nullptr;
    QStringList boxes;
    int boxAnswer = QMessageBox::Ok;
};
