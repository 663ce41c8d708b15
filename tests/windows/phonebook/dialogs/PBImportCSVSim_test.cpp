// The CSV import end to end against the simulated phone: its contacts are
// read, exported to a CSV file, two of them deleted, and the file imported
// brings them back with their numbers, company and birthday.

#include "contacts/model/PhonebookEntry.h"
#include "contacts/phone/n7650pbk.h"
#include "contacts/ContactsRegistration.h"
#include "link/core/DateTimeValue.h"
#include "shell/SectionSwitch.h"
#include "support/TestFiles.h"
#include "support/TestText.h"
#include "support/shell/ModalDialogs.h"
#include "support/widgets/FormControl.h"
#include "windows/phonebook/dialogs/PBImportCSV.h"
#include "windows/phonebook/Phonebook.h"
#include "windows/phonebook/PhonebookActions.h"
#include "PhonebookSimRig.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

class PBImportCSVSimTest : public PhonebookSimRig
{
protected:
    void SetUp() override
    {
        PhonebookSimRig::SetUp();
        services.FileDialog = [this](QWidget *, const TFileDialogSetup &) { return QStringList{csv}; };
    }

    TSymbianPhonebookEntry *Named(const QString &first) const
    {
        for (int i = 0; i < book->Count(); ++i) {
            if (book->GetEntry(i)->GetFirstName() == first)
                return book->GetEntry(i);
        }
        return nullptr;
    }

    QTemporaryDir dir;
    QString csv;
};

} // namespace

TEST_F(PBImportCSVSimTest, ExportedContactsThatWereDeletedComeBackFromTheFile)
{
    ShowMainWindow(true, false);
    ASSERT_FALSE(HasFatalFailure());
    sim = std::make_unique<PhoneSim>(PhoneDescription::Load(QStringLiteral(PHONESIM_PHONES_DIR "/phonebook.json")));
    StartSim();
    ASSERT_TRUE(WaitFor([&] { return Connected(kPhonebookSimIMEI); }, kArrivalMs));
    phone = phones.GetPhone(phones.IndexOfIMEI(kPhonebookSimIMEI));
    book = phone->Service<T7650Phonebook>();
    ASSERT_TRUE(form->PhoneTree->FocusNode(phone->Nodes().PhonebookNode));
    form->SectionSwitcher->ChangeNodeTimerTimer();
    ASSERT_TRUE(WaitFor([] { return PhonebookForm != nullptr && PhonebookForm->isVisible(); }, 5000));
    PhonebookForm->ReadAllContactsItemClick();
    const int count = book->Count();
    ASSERT_GE(count, 9);
    ASSERT_NE(Named(S("Leo")), nullptr);
    ASSERT_NE(Named(S("Мария")), nullptr);

    csv = dir.filePath(QStringLiteral("phone.csv"));
    PhonebookForm->Actions().Action("ExportCSVItem")->trigger();
    ASSERT_FALSE(ReadFile(csv).isEmpty());
    book->RemoveEntry(Named(S("Leo")));
    book->RemoveEntry(Named(S("Мария")));
    PhonebookForm->RebuildGrid();
    ASSERT_EQ(book->Count(), count - 2);
    boxes.clear();

    OnModal([](QDialog &dialog) {
        auto &import = static_cast<TPBImportCSVForm &>(dialog);
        import.findChild<QToolButton *>(QStringLiteral("FilenameBrowseButton"))->click();
        FormControl<QPushButton>(import, "ImportButton")->click();
    });
    PhonebookForm->Actions().Action("ImportCSVItem")->trigger();

    EXPECT_EQ(boxes, QStringList{QStringLiteral("%1 entries were imported successfully").arg(count)});
    // The others were already there: each row merged into its contact.
    EXPECT_EQ(book->Count(), count);
    const TSymbianPhonebookEntry *leo = Named(S("Leo"));
    ASSERT_NE(leo, nullptr);
    EXPECT_EQ(leo->GetLastName(), S("Marsh"));
    QStringList mobiles;
    GetFieldValuesOfKind(leo, FieldKind::Mobile, &mobiles);
    EXPECT_EQ(mobiles, QStringList{S("+447700900555")});
    EXPECT_EQ(DatePart(leo->GetBirthday()), QDate(1984, 2, 29));
    const TSymbianPhonebookEntry *maria = Named(S("Мария"));
    ASSERT_NE(maria, nullptr);
    EXPECT_EQ(maria->GetLastName(), S("Иванова"));
    EXPECT_EQ(maria->GetCompany(), S("ЗАО Север"));
    GetFieldValuesOfKind(maria, FieldKind::Mobile, &mobiles);
    EXPECT_EQ(mobiles, QStringList{S("+74957654321")});
}
