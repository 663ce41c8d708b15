// A backup of a phone read from the simulated agent: every section the
// phone has lands in the cabinet, with and without a password.

#include "contacts/ContactsOperations.h"
#include "contacts/ContactsRegistration.h"
#include "contacts/phone/n7650pbk.h"
#include "exchange/backup/BackupFile.h"
#include "link/phone/n7650Phone.h"
#include "link/store/cabfiles.h"
#include "link/transport/ComReader.h"
#include "phonesim/PhoneSim.h"
#include "services/calendar/CalendarPhoneService.h"
#include "services/messages/files/MessageBackup.h"
#include "services/messages/MessagesPhoneService.h"
#include "services/profiles/ProfilesPhoneService.h"

#include "support/ProgramServices.h"
#include "support/TestFiles.h"
#include "support/TestText.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace Zandrel;

namespace {

// Runs the backup end to end against a simulated phone. Each test starts with a simulator of its
// own, a link opened to it and a phone object made for the IMEI the link reports. The tests read
// sections over that link into the phone object, point a job at the phone and at a section list
// built from it, and check the file CreateBackupFile leaves. The reads must come first, since the
// backup is made of what they stored in the phone object.
class BackupSimPhone : public ::testing::Test
{
protected:
    // First, so that it goes last.
    TProgramServices services;

    // A failed ASSERT here skips the test body but still runs TearDown, so sim is assigned before
    // the first of them and phone stays null until the last line.
    void SetUp() override
    {
        services.RegisterBackupSections();
        sim = std::make_unique<PhoneSim>(PhoneDescription::Load(S(PHONESIM_PHONES_DIR "/everysection.json")));
        ASSERT_TRUE(sim->Start()) << sim->LastError().toStdString();
        auto link = std::make_unique<TComReader>();
        ASSERT_TRUE(link->OpenDevice(sim->SlavePath(), false));
        // The phone object is made for the IMEI read over the link, so an empty answer has to stop
        // the set-up before CreatePhone.
        const QString imei = link->GetIMEI();
        ASSERT_FALSE(imei.isEmpty());
        std::unique_ptr<IPhone> made = phones.CreatePhone(imei, false);
        // release() gives the link up to the phone; the fixture holds no pointer to it afterwards
        // and must not delete it.
        made->Attach(link.release());
        ASSERT_TRUE(made->IsConnected());
        made->SetDataLoaded();
        // The list takes the phone over and the fixture keeps a borrowed pointer, good for as long
        // as phones lives.
        phone = phones.GetPhone(phones.Add(std::move(made)));
    }

    // The phone disconnects while the simulator still runs, so its link is closed before the other
    // end goes away. The null check covers a set-up that stopped early.
    void TearDown() override
    {
        if (phone)
            phone->Disconnect();
        sim->Stop();
    }

    std::unique_ptr<PhoneSim> sim;
    TSymbianPhoneList phones;
    IPhone *phone = nullptr;
};

TEST_F(BackupSimPhone, EveryReadSectionIsInTheBackup)
{
    // Success has a different value in each service: 0 for contacts and profiles, clDone for
    // calendar and to-do, true for messages.
    ASSERT_EQ(PhoneContacts(*phone)->ReadFromPhone(pbPhoneMemory, false), 0);
    ASSERT_EQ(PhoneCalendar(*phone)->ReadAll(0, clAllTypes, true), clDone);
    ASSERT_EQ(PhoneToDo(*phone)->ReadAll(0, clToDoTypes, true), clDone);
    ASSERT_TRUE(PhoneMessages(*phone)->ReadAll([](const QString &, qint32, qint32, quint8, bool &) {}));
    ASSERT_EQ(PhoneProfiles(*phone)->ReadFromPhone(0, true), 0);
    // With nothing read, the comparison of the messages below would hold for two empty backups as
    // well.
    ASSERT_GT(PhoneContacts(*phone)->Count(), 0);
    ASSERT_GT(PhoneMessages(*phone)->GetCount(), 0);

    TSections sections(phone);
    QTemporaryDir out;
    for (const bool password : {false, true}) {
        TBackupJob job;
        job.Phone = phone;
        job.Sections = &sections;
        job.FileName = QDir(out.path()).filePath(password ? S("secret.sbk") : S("plain.sbk"));
        if (password)
            job.Password = S("secret");
        QString error;
        ASSERT_TRUE(CreateBackupFile(job, &error)) << error.toStdString();
        const QByteArray file = ReadFile(job.FileName);
        // The last six bytes tell the two kinds of file apart: QXJV2P with a password, QXJV2N
        // without.
        EXPECT_TRUE(file.endsWith(password ? "QXJV2P" : "QXJV2N"));
        if (password)
            continue;
        const QString cabinet = QDir(out.path()).filePath(S("plain.cab"));
        // Without its six-byte trailer the plain backup is an ordinary cabinet, which the cabinet
        // reader can list and extract.
        WriteFile(cabinet, file.chopped(6));
        TCABFile cab;
        cab.SetCABFile(cabinet);
        cab.SetTargetPath(out.path());
        QList<TCABFileInfo> files;
        ASSERT_TRUE(cab.List(files));
        QStringList names;
        for (const TCABFileInfo &f : files)
            names << f.Name;
        for (const char *name : {"Backup.ini", "PB.dat", "CallerGroups.dat", "DefLabels.dat", "Calendar1.dat",
                                 "Calendar0.dat", "Messages.qsb"})
            EXPECT_TRUE(names.contains(QString::fromLatin1(name))) << name;
        ASSERT_TRUE(cab.Extract()) << cab.LastError().toStdString();
        QByteArray messages;
        {
            // The same messages are saved straight from the phone object, and the extracted
            // section must match them byte for byte.
            QBuffer buffer(&messages);
            buffer.open(QIODevice::WriteOnly);
            ASSERT_TRUE(SaveMessagesBackup(*PhoneMessages(*phone), buffer));
        }
        EXPECT_EQ(ReadFile(QDir(out.path()).filePath(S("Messages.qsb"))), messages);
    }
}

TEST_F(BackupSimPhone, ASectionTheReadDidNotReachFailsTheBackup)
{
    // The link goes after the contacts: the rest of the read fails, and a
    // phone met for the first time has nothing older to give.
    ASSERT_EQ(PhoneContacts(*phone)->ReadFromPhone(pbPhoneMemory, false), 0);
    // The calendar read has to fail after this, which leaves contacts as the one section that was
    // read.
    sim->HangUpNow();
    EXPECT_NE(PhoneCalendar(*phone)->ReadAll(0, clAllTypes, true), clDone);

    TSections sections(phone);
    QTemporaryDir out;
    TBackupJob job;
    job.Phone = phone;
    job.Sections = &sections;
    job.FileName = QDir(out.path()).filePath(S("phone.sbk"));
    QString error;
    EXPECT_FALSE(CreateBackupFile(job, &error));
    EXPECT_TRUE(error.startsWith(S("Calendar could not be backed up: it was never read from the phone")))
        << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(job.FileName));

    // What was read is backed up, and said to be the phone's as it is now.
    sections.ClearAll();
    // The job holds a pointer to sections, so narrowing the list here changes what the second run
    // backs up without a new job.
    sections.SetFlag(TBackupSection::Phonebook, true);
    int earlier = 0;
    // The callback counts sections taken from an earlier read; the contacts came from this one, so
    // it must stay at zero although the link is gone.
    job.FromEarlierRead = [&](TBackupSection, const QDateTime &) { ++earlier; };
    ASSERT_TRUE(CreateBackupFile(job, &error)) << error.toStdString();
    EXPECT_EQ(earlier, 0);
}

} // namespace
