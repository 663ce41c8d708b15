// The main window's operations on a phone as a whole, against the simulated
// agent: the read of every section, the offer made to a new phone, the
// clock, the antivirus check and the backup.

#include "contacts/ContactsReadStep.h"
#include "contacts/ContactsRegistration.h"
#include "contacts/phone/n7650pbk.h"
#include "contacts/model/PhonebookEntry.h"
#include "link/phone/ReadAllSteps.h"
#include "link/transport/AgentRequests.h"
#include "link/transport/BasicReader.h"
#include "phonesim/SimFiles.h"
#include "shell/TipDialog.h"
#include "shell/controls/Wait2.h"
#include "support/FileSizeLimit.h"
#include "support/TestFiles.h"
#include "support/shell/PhoneSimRig.h"
#include "support/widgets/FormControl.h"

#include <QAction>
#include <QDir>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressBar>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>

#include <optional>
#include <stdexcept>

namespace {

constexpr int kContacts = 120;

class WholePhoneTest : public PhoneSimRig
{
protected:
    // The base rig is set up first. Both questions are then replaced by handlers that note the
    // text and return the test's chosen answer, so no dialog waits for a user.
    void SetUp() override
    {
        PhoneSimRig::SetUp();
        RegisterContactsService();
        // Only the contacts' step: the other sections' steps are the tests'.
        RegisterContactsReadSteps();
        services.AskConfirmation = [this](QWidget *, const QString &text) {
            confirmations << text;
            return confirm;
        };
        services.MessageBox = [this](QWidget *, int icon, const QString &text, int) {
            // The icon's number goes before the text, so a test also checks the kind of box, such
            // as a question or an information.
            boxes << QStringLiteral("%1:%2").arg(icon).arg(text);
            return boxAnswer;
        };
    }

    void TearDown() override
    {
        // The tests' steps capture local variables by reference. Registering each section again
        // with only its number leaves no such step behind for the next test.
        for (int step = rasCalendar; step <= rasMessages; ++step)
            RegisterReadAllStep({.Step = step});
        PhoneSimRig::TearDown();
    }

    // A new phone with `contacts` contacts on it, connected; the offer to
    // read it was declined.
    IPhone *ConnectNewPhone(int contacts = kContacts)
    {
        sim = std::make_unique<PhoneSim>();
        sim->WithPhone([contacts](PhoneDescription &phone) {
            SimContactsGeneration generation;
            generation.count = contacts;
            phone.contacts.Generate(generation);
        });
        // The phone's contents are described before the simulation starts, so the program finds
        // them on the first connection.
        StartSim();
        // A phone that does not arrive in time gives null, which each caller asserts on before
        // using it.
        if (!WaitFor([&] { return Connected(kIMEI); }, kArrivalMs))
            return nullptr;
        // The offer comes once the phone is announced.
        WaitFor([&] { return !confirmations.isEmpty(); }, 5000);
        return phones.GetPhone(phones.IndexOfIMEI(kIMEI));
    }

    // The phone's node opens its page and makes it the current phone.
    bool MakeCurrent(IPhone *phone)
    {
        // Focusing the node is not enough: the form takes the phone over later, so the wait runs
        // until it is the current one.
        return form->PhoneTree->FocusNode(form->PhoneNode(phone))
               && WaitFor([&] { return form->Phone() == phone; }, 5000);
    }

    static int ContactsIn(IPhone *phone) { return phone->Service<T7650Phonebook>()->Count(); }
    // A fresh phonebook is loaded from the phone's folder, so the count shows what was saved and
    // nothing that is only in memory. Before a first save it is 0.
    static int ContactsOnDisk()
    {
        T7650Phonebook book;
        book.LoadFromDisk(PhoneDataFolder::PathOf(kIMEI));
        return book.Count();
    }

    // Everything the read takes is given back.
    void ExpectNothingHeld() const
    {
        EXPECT_FALSE(form->WholePhoneRunning);
        EXPECT_FALSE(form->KeepProgress);
        EXPECT_FALSE(ReadingAllPhoneData);
        EXPECT_EQ(form->BusyCount(), 0);
        EXPECT_EQ(form->TreeEventsCount(), 0);
        // The wait form may never have been made, which is as good as one that is not locked.
        EXPECT_TRUE(!WaitForm2 || !WaitForm2->Locked);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_FALSE(form->PhoneTree->Nodes().Updating());
        EXPECT_TRUE(form->PhoneTree->isEnabled());
    }

    // The heading ends in a carriage return and the reasons follow it. The tests build the
    // expected message here so that the heading is written once.
    static QString Failed(const QString &errors)
    {
        return QStringLiteral("The following errors are occured while reading phone data: \r") + errors;
    }

    QStringList confirmations;
    // Whether the tip of the day showed as each question was asked.
    QList<bool> tipShownWithQuestion;
    bool confirm = false;
    QStringList boxes;
    int boxAnswer = QMessageBox::Ok;
};

// Matches the form in which the message handler records a box: the icon's number, a colon, then
// the text.
const QString kInfo = QString::number(QMessageBox::Information) + QLatin1Char(':');

TEST_F(WholePhoneTest, ReadsAndSavesTheContactsAndTellsOnlyWhenNotSilent)
{
    ShowMainWindow();
    IPhone *phone = ConnectNewPhone();
    ASSERT_NE(phone, nullptr);
    ASSERT_EQ(ContactsIn(phone), 0);
    ASSERT_EQ(ContactsOnDisk(), 0);
    // A read asked for while one runs (a second phone's arrival) is refused
    // and leaves the running one as it was.
    int nested = -1;
    RegisterReadAllStep({.Step = rasCalendar, .Read = [&](IReadAllProgress &, IPhone *read) {
                             // Only the step's first run asks for the nested read; -1 means not
                             // tried yet. Afterwards 0 stands for a refusal, and a -1 left over
                             // would show that the step never ran.
                             if (nested == -1)
                                 nested = form->ReadAllPhoneData(read, false, true);
                             // Checked right after the refusal, since a refused read that tidied
                             // up after itself would clear the flags the outer read still needs.
                             EXPECT_TRUE(form->WholePhoneRunning && form->KeepProgress && ReadingAllPhoneData);
                         }});
    // The second pass reads a phone that has already been read, so the unchanged count of 120 also
    // shows that contacts are replaced or matched and not added twice.
    for (const bool silent : {true, false}) {
        SCOPED_TRACE(silent);
        boxes.clear();
        nested = -1;
        EXPECT_TRUE(form->ReadAllPhoneData(phone, false, silent));
        EXPECT_EQ(nested, 0);
        EXPECT_EQ(ContactsIn(phone), kContacts);
        EXPECT_EQ(ContactsOnDisk(), kContacts);
        // Silent drops the closing message only; the outcome and the saved files are the same.
        EXPECT_EQ(boxes, silent ? QStringList() : QStringList{kInfo + "All phone data is read successfully"});
        EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
        ExpectNothingHeld();
    }
}

TEST_F(WholePhoneTest, ALinkLostBetweenSectionsEndsTheReadAndKeepsTheFinishedSections)
{
    ShowMainWindow();
    IPhone *phone = ConnectNewPhone();
    ASSERT_NE(phone, nullptr);
    // The link dies right after the contacts database is closed again.
    sim->HangUpAt(AgentRequest::CloseContactsDatabase, 1, true);
    // The loss may be seen before the next section starts or while it runs;
    // either way that section is the last.
    bool stepRan = false;
    bool sawDisconnected = false;
    bool nextRan = false;
    RegisterReadAllStep({.Step = rasCalendar, .ErrorPrefix = nullptr, .Read = [&](IReadAllProgress &, IPhone *read) {
                             stepRan = true;
                             // The step stays until the loss is noticed, so the read cannot move
                             // on to the next section with a link that still looks alive.
                             sawDisconnected = WaitFor([&] { return !read->IsConnected(); }, 10000);
                         }});
    RegisterReadAllStep({.Step = rasToDo, .Read = [&](IReadAllProgress &, IPhone *) { nextRan = true; }});

    EXPECT_FALSE(form->ReadAllPhoneData(phone, false, true));
    // If the step ran at all, it must have seen the disconnection; if the loss was noticed
    // earlier, it never started.
    EXPECT_TRUE(!stepRan || sawDisconnected);
    EXPECT_FALSE(nextRan);
    EXPECT_EQ(ContactsIn(phone), kContacts);
    // The contacts were read whole before the link went: their cache stays.
    EXPECT_EQ(ContactsOnDisk(), kContacts);
    // A single message for the whole read, with the lost connection as its only reason, although
    // the read was silent: silence does not cover errors.
    EXPECT_EQ(errors, QStringList{Failed("The phone was disconnected.")});
    EXPECT_TRUE(boxes.isEmpty());
    ExpectNothingHeld();
}

TEST_F(WholePhoneTest, AContactsCacheThatCannotBeWrittenIsReportedAndTheOldOneStays)
{
    ShowMainWindow();
    IPhone *phone = ConnectNewPhone();
    ASSERT_NE(phone, nullptr);
    // This first read, on a disk with room, makes the cache that must survive the failed save.
    ASSERT_TRUE(form->ReadAllPhoneData(phone, false, true));
    const QString cache = PhoneDataFolder::PathOf(kIMEI) + QStringLiteral("/PB.dat");
    const QByteArray old = ReadFile(cache);
    ASSERT_FALSE(old.isEmpty());

    // The disk takes half of the contacts' file, which the save worker
    // writes; every other file of the phone fits.
    const qint64 cap = old.size() / 2;
    // Every other file must be smaller than the limit; otherwise its own failure would add a
    // reason and the test would no longer be about the contacts' file alone.
    for (const QFileInfo &file : QDir(PhoneDataFolder::PathOf(kIMEI)).entryInfoList(QDir::Files)) {
        if (file.fileName() != QStringLiteral("PB.dat")) {
            ASSERT_LT(file.size(), cap) << file.fileName().toStdString();
        }
    }
    {
        // The limit lasts only for this block, so the files are compared below with writing back
        // to normal.
        const FileSizeLimit full{rlim_t(cap)};
        ASSERT_TRUE(full.Active());
        errors.clear();
        EXPECT_FALSE(form->ReadAllPhoneData(phone, false, true));
    }
    ASSERT_EQ(errors.size(), 1);
    // Only the start is compared, as the rest carries the reason for the failed write.
    EXPECT_TRUE(errors.first().startsWith(Failed(QStringLiteral("Error reading phonebook: "))))
        << errors.first().toStdString();
    // The old file must be unchanged byte for byte, and not a file cut off at the limit. Loading
    // it again below still gives all 120 contacts.
    EXPECT_EQ(ReadFile(cache), old);
    EXPECT_EQ(ContactsOnDisk(), kContacts);
    ExpectNothingHeld();
}

TEST_F(WholePhoneTest, AFullDiskTellsEachReasonOnALineOfItsOwn)
{
    ShowMainWindow();
    IPhone *phone = ConnectNewPhone();
    ASSERT_NE(phone, nullptr);
    {
        // No file of the phone fits: each file of the contacts (groups,
        // contacts, speed dials, labels, each tried on its own) and the
        // phone's own save fail, each for its own reason.
        const FileSizeLimit full{1};
        ASSERT_TRUE(full.Active());
        errors.clear();
        EXPECT_FALSE(form->ReadAllPhoneData(phone, false, true));
    }
    ASSERT_EQ(errors.size(), 1);
    ASSERT_TRUE(errors.first().startsWith(Failed(QString())));
    // The heading is removed first, so each remaining line is one reason.
    const QStringList lines = errors.first().mid(Failed(QString()).size()).split(QLatin1Char('\n'));
    // Four files of the contacts and the phone's own save make 5. Fewer lines would mean that the
    // first failure stopped the others from being tried or that reasons were run together.
    EXPECT_EQ(lines.size(), 5) << errors.first().toStdString();
    for (const QString &line : lines) {
        EXPECT_FALSE(line.trimmed().isEmpty());
        // The carriage return belongs to the heading; one inside a reason would break its line in
        // two.
        EXPECT_FALSE(line.contains(QLatin1Char('\r'))) << line.toStdString();
    }
    ExpectNothingHeld();
}

TEST_F(WholePhoneTest, RefusesADisconnectedOrBusyPhoneAndDeclinedChangesWithoutTouchingIt)
{
    ShowMainWindow();
    IPhone *phone = ConnectNewPhone();
    ASSERT_NE(phone, nullptr);
    T7650Phonebook *book = phone->Service<T7650Phonebook>();
    struct TCase
    {
        const char *name;
        std::function<void()> arrange;
        QStringList errors;
        QStringList boxes;
    };
    // Kept outside the cases, because the link has to stay busy after the second case's arrange
    // has returned; the third case releases it.
    std::optional<TBusyGuard> busy;
    // The cases build on each other and must stay in this order: the entry added by the first
    // remains unsaved, so the phonebook counts 1 in all three. The later two expect no box
    // although changes are still pending, so a busy or missing connection is refused before the
    // question is asked.
    const TCase cases[] = {
        {"unsaved changes, No", [&] {
             boxAnswer = QMessageBox::No;
             auto entry = std::make_unique<TSymbianPhonebookEntry>();
             entry->SetFirstName(QStringLiteral("Local"));
             // The entry has to be announced as changed for the phone to count as modified, which
             // is what brings up the question.
             book->AddEntry(std::move(entry), true)->NotifyChanged();
             ASSERT_TRUE(phone->IsModified());
         },
         {},
         {QString::number(QMessageBox::Question)
          + ":A read keeps the changes you have not written to the phone yet; where the phone changed the same entry "
            "too, yours is kept beside the phone's. Do you want to read all data from the phone?"}},
        {"busy", [&] { busy.emplace(static_cast<TSymbianPhone *>(phone)->Transport()); },
         {"The program is checking connection. Please repeat later."},
         {}},
        {"not connected", [&] {
             busy.reset();
             sim->HangUpNow();
             ASSERT_TRUE(WaitFor([&] { return !phone->IsConnected(); }));
         },
         {"Phone is not connected"},
         {}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        errors.clear();
        boxes.clear();
        // Cleared after the arranging, so only requests made by the read itself are counted.
        sim->ClearRequests();
        EXPECT_FALSE(form->ReadAllPhoneData(phone, false, false));
        EXPECT_EQ(RequestsOf(AgentRequest::OpenContactsDatabase), 0);
        EXPECT_EQ(book->Count(), 1);
        EXPECT_EQ(errors, c.errors);
        EXPECT_EQ(boxes, c.boxes);
        ExpectNothingHeld();
    }
}

TEST_F(WholePhoneTest, StopDuringTheContactsEndsTheReadAndSaysSo)
{
    ShowMainWindow();
    // With 600 contacts instead of 120 the read lasts long enough for the timer to stop it
    // halfway.
    IPhone *phone = ConnectNewPhone(600);
    ASSERT_NE(phone, nullptr);
    bool laterRan = false;
    RegisterReadAllStep({.Step = rasCalendar, .Read = [&](IReadAllProgress &, IPhone *) { laterRan = true; }});
    // The user presses Esc once the contacts are coming in.
    QTimer escape;
    escape.setInterval(5);
    // The timer fires because the read processes events while it waits for the phone. The progress
    // must be above 10 first, so that the stop falls within the contacts and not before they
    // start.
    QObject::connect(&escape, &QTimer::timeout, [&] {
        if (WaitForm2 && FormControl<QProgressBar>(*WaitForm2, "pbFull")->value() > 10)
            WaitForm2->SetCancelled(true);
    });
    escape.start();
    const bool read = form->ReadAllPhoneData(phone, false, true);
    // Stopped before the checks, so that no later tick sets the cancel flag again.
    escape.stop();

    EXPECT_FALSE(read);
    EXPECT_FALSE(laterRan);
    EXPECT_LT(ContactsIn(phone), 600);
    ASSERT_FALSE(errors.isEmpty());
    // Only the last message is compared; earlier ones are allowed.
    EXPECT_EQ(errors.last(), Failed("Process was interrupted by user"));
    // The contacts that did arrive stay in memory, fewer than 600, but an interrupted section is
    // not saved.
    EXPECT_EQ(ContactsOnDisk(), 0);
    ExpectNothingHeld();
    if (WaitForm2)
        WaitForm2->SetCancelled(false);
}

TEST_F(WholePhoneTest, ANewPhoneIsOfferedTheReadAndGetsThePCTime)
{
    // Set before the phone connects, because the handler reads it at the moment the question is
    // asked.
    confirm = true;
    ShowMainWindow();
    OptionsModel().Common.SyncPhoneTime = true;
    sim = std::make_unique<PhoneSim>();
    sim->WithPhone([](PhoneDescription &phone) {
        SimContactsGeneration generation;
        generation.count = 30;
        phone.contacts.Generate(generation);
    });
    StartSim();
    // The clock request is the event to wait for. The checks below find the 30 contacts already
    // read and saved, so the clock is set only after the accepted read is done.
    ASSERT_TRUE(WaitFor([&] { return RequestsOf(AgentRequest::SetPhoneClock) == 1; }));
    EXPECT_EQ(confirmations,
              QStringList{"You have just connected a new phone. Do you want to read all the data?"});
    IPhone *phone = phones.GetPhone(phones.IndexOfIMEI(kIMEI));
    EXPECT_EQ(ContactsIn(phone), 30);
    EXPECT_EQ(ContactsOnDisk(), 30);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    ExpectNothingHeld();
    // The option is not part of this fixture, so it is switched off again here.
    OptionsModel().Common.SyncPhoneTime = false;
}

TEST_F(WholePhoneTest, TheStartupTipGivesWayToTheNewPhonesQuestion)
{
    services.AskConfirmation = [this](QWidget *, const QString &text) {
        confirmations << text;
        // The visibility is noted while the question is being asked; looked up afterwards, it
        // could not tell whether the two windows were open together.
        tipShownWithQuestion << (form && form->TipDialog()->isVisible());
        return false;
    };
    ShowMainWindow();
    TTipDialog *tip = form->TipDialog();
    tip->SetTips({QStringLiteral("One"), QStringLiteral("Two")});
    tip->SetShowAtStartup(true);
    form->ShowStartupTip();
    // Without a tip on screen at this point, the check below would pass for the wrong reason.
    ASSERT_TRUE(tip->isVisible());
    ASSERT_NE(ConnectNewPhone(), nullptr);
    ASSERT_EQ(confirmations,
              QStringList{"You have just connected a new phone. Do you want to read all the data?"});
    EXPECT_EQ(tipShownWithQuestion, QList<bool>{false}) << "the two windows lay over each other";
    // Closing the tip for the question must not be taken as the user's wish to see no more tips.
    EXPECT_TRUE(tip->ShowAtStartup()) << "closed by the question, not by the user";
}

TEST_F(WholePhoneTest, TheClockGoesToTheNearestMinuteWithTheSecondsKept)
{
    ShowMainWindow();
    // No contacts are needed here, only a connected phone.
    IPhone *phone = ConnectNewPhone(0);
    ASSERT_NE(phone, nullptr);
    TBasicReader *link = static_cast<TSymbianPhone *>(phone)->Transport();
    struct TCase
    {
        QDateTime pc;
        QByteArray sent;
    };
    // From 30 seconds on the minute goes up and the seconds are kept: 10:59:45 is sent as
    // 11:00:45, and 23:59:30 on 31 December 2024 as 00:00:30 on 1 January 2025. 12:00:10 stays as
    // it is. The year takes two bytes, high byte first, and the other parts one each; the 900
    // milliseconds are dropped.
    const TCase cases[] = {
        {QDateTime(QDate(2025, 3, 10), QTime(10, 59, 45, 900)), QByteArray::fromHex("07E9030A0B002D")},
        {QDateTime(QDate(2024, 12, 31), QTime(23, 59, 30)), QByteArray::fromHex("07E9010100001E")},
        {QDateTime(QDate(2025, 3, 10), QTime(12, 0, 10)), QByteArray::fromHex("07E9030A0C000A")},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.pc.toString(Qt::ISODate).toStdString());
        services.CurrentTime = [&] { return c.pc; };
        sim->ClearRequests();
        EXPECT_TRUE(form->SyncPhoneTime(phone));
        EXPECT_FALSE(link->Busy);
        QList<QByteArray> sent;
        // Other requests may pass over the link as well, so only those that set the clock are
        // collected, and there must be exactly one.
        for (const SimFrame &frame : sim->Requests()) {
            if (frame.Request() == AgentRequest::SetPhoneClock)
                sent << frame.payload;
        }
        EXPECT_EQ(sent, QList<QByteArray>{c.sent});
    }
    // A link held by another operation is left alone.
    sim->ClearRequests();
    {
        // The guard holds the link for this block only. The call must give up at once, and the
        // request count below shows that nothing was sent.
        const TBusyGuard busy(link);
        EXPECT_FALSE(form->SyncPhoneTime(phone));
    }
    EXPECT_EQ(RequestsOf(AgentRequest::SetPhoneClock), 0);
    EXPECT_FALSE(form->SyncPhoneTime(nullptr));

    // A phone that refuses the time is not reported as set, and the link is
    // free again.
    sim->On(AgentRequest::SetPhoneClock, [](const SimRequest &, SimReply &rp) { rp.BE16(quint16(SimErrArgument)); });
    EXPECT_FALSE(form->SyncPhoneTime(phone));
    EXPECT_FALSE(link->Busy);
}

TEST_F(WholePhoneTest, TheAntivirusGetsTheCacheFolderAfterTheQuestion)
{
    StorePhone(kIMEI);
    ShowMainWindow(false);
    ASSERT_EQ(phones.Count(), 1);
    ASSERT_TRUE(MakeCurrent(phones.GetPhone(0)));
    // The scanner's path is global to the program. The scope guard puts it back even when an
    // assertion leaves the test early.
    const QString kept = ::AntivirusPath;
    const auto restore = qScopeGuard([&] {
        ::AntivirusPath = kept;
        OptionsModel().Common.AntivirusParams.clear();
    });
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A stand-in scanner notes its working folder and its arguments in a
    // record beside itself.
    const auto recordOf = [](const QString &scanner) { return scanner + QStringLiteral(".argv"); };
    const auto makeScanner = [&](const QString &name) {
        const QString scanner = dir.filePath(name);
        QFile script(scanner);
        // The record is written under a temporary name and then renamed, so once the test sees the
        // file it is complete.
        const bool made = script.open(QIODevice::WriteOnly)
                          && script.write("#!/bin/sh\n"
                                          "{ pwd; for a in \"$@\"; do echo \"$a\"; done; } > \"$0.tmp\"\n"
                                          "mv \"$0.tmp\" \"$0.argv\"\n")
                                 > 0;
        script.close();
        return made && script.setPermissions(script.permissions() | QFileDevice::ExeOwner) ? scanner : QString();
    };
    // Two scanners with different names leave two different records, so a start in the cancelled
    // case can be told from the proper one.
    const QString scanner = makeScanner(QStringLiteral("scan"));
    const QString refused = makeScanner(QStringLiteral("scan-refused"));
    ASSERT_FALSE(scanner.isEmpty());
    ASSERT_FALSE(refused.isEmpty());
    const QString missing = dir.filePath(QStringLiteral("gone"));
    struct TCase
    {
        const char *name;
        QString program;
        int answer;
        QStringList errors;
        bool asked;
        bool started;
    };
    const TCase cases[] = {
        {"missing file", missing, QMessageBox::Ok, {"File not found: " + missing}, false, false},
        {"cancelled", refused, QMessageBox::Cancel, {}, true, false},
        // Last: a scanner started by the cases above would have been
        // started before this one.
        {"started", scanner, QMessageBox::Ok, {}, true, true},
    };
    // Parameters made of blanks must add no argument; the record compared at the end would show an
    // empty or blank one as a difference in the command line.
    OptionsModel().Common.AntivirusParams = QStringLiteral("   ");
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        ::AntivirusPath = c.program;
        errors.clear();
        boxes.clear();
        boxAnswer = c.answer;
        // The missing file is reported without a question. For a file that exists the question
        // comes first, and only Ok starts the scanner.
        form->PhoneCheckAntivirusItemClick();
        EXPECT_EQ(errors, c.errors);
        EXPECT_EQ(boxes, c.asked ? QStringList{QString::number(QMessageBox::Question)
                                               + ":Check downloaded phone data with Antivirus (" + c.program
                                               + ")?"}
                                 : QStringList());
        if (!c.started)
            continue;
        const QString record = recordOf(c.program);
        // The scanner runs as a separate process, so its record appears some time after the click
        // returns.
        ASSERT_TRUE(WaitFor([&] { return QFile::exists(record); }, 10000));
        // By now a scanner started in an earlier case has had time to leave its record, so its
        // absence means something.
        for (const TCase &earlier : cases) {
            if (!earlier.started) {
                EXPECT_FALSE(QFile::exists(recordOf(earlier.program))) << earlier.name;
            }
        }
        QFile file(record);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The first line is the working folder, which is the scanner's own, in canonical form
        // because the temporary folder may be reached through a link. The second is the only
        // argument, the phone's data folder.
        EXPECT_EQ(QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts),
                  (QStringList{QFileInfo(dir.path()).canonicalFilePath(), phones.GetPhone(0)->GetDataDir()}));
    }
}

TEST_F(WholePhoneTest, BackupOffersTheReadThenRunsTheWizardAndAlwaysGivesTheTreeBack)
{
    StorePhone(kIMEI);
    ShowMainWindow(false);
    ASSERT_EQ(phones.Count(), 1);
    IPhone *phone = phones.GetPhone(0);
    ASSERT_TRUE(MakeCurrent(phone));
    form->UpdateStatusBar();
    // The item stays disabled while no backup wizard is set in the services, even with a phone
    // current.
    EXPECT_FALSE(form->MenuItem("PhoneBackupItem")->isEnabled());

    QStringList wizard;
    // Stands in for the wizard and notes three things as 1 or 0: the right phone was passed, the
    // form is marked as running a whole-phone operation, and the tree's events are held.
    services.ExecuteBackupWizard = [&](TMainForm &owner, IPhone *backedUp) {
        wizard << QStringLiteral("%1 %2 %3")
                      .arg(backedUp == phone)
                      .arg(owner.WholePhoneRunning)
                      .arg(owner.TreeEventsCount() > 0);
    };
    // The item's state is worked out again here, so it becomes enabled only after this call.
    form->UpdateStatusBar();
    EXPECT_TRUE(form->MenuItem("PhoneBackupItem")->isEnabled());

    // The stored phone is not connected: a read that was tried says so.
    struct TCase
    {
        int answer;
        bool readTried;
        bool wizardRan;
    };
    // Yes tries a read and still runs the wizard although that read fails, No runs the wizard on
    // the stored data, and Cancel does neither.
    for (const TCase &c : {TCase{QMessageBox::Yes, true, true}, TCase{QMessageBox::No, false, true},
                           TCase{QMessageBox::Cancel, false, false}}) {
        SCOPED_TRACE(c.answer);
        boxAnswer = c.answer;
        errors.clear();
        boxes.clear();
        wizard.clear();
        form->MenuItem("PhoneBackupItem")->trigger();
        // One question and nothing more: the read that follows a Yes does not ask again.
        EXPECT_EQ(boxes.size(), 1);
        EXPECT_EQ(errors, c.readTried ? QStringList{"Phone is not connected"} : QStringList());
        EXPECT_EQ(wizard, c.wizardRan ? QStringList{"1 1 1"} : QStringList());
        EXPECT_FALSE(form->WholePhoneRunning);
        EXPECT_EQ(form->TreeEventsCount(), 0);
    }

    // The wizard now fails by throwing, to show that the running mark and the hold on the tree are
    // given back on that path too.
    services.ExecuteBackupWizard = [](TMainForm &, IPhone *) { throw std::runtime_error("no backup medium"); };
    // `boxAnswer` is still Cancel from the last case, yet the wizard is reached, so with true that
    // answer does not stop the backup. Called directly, the method lets the exception through.
    EXPECT_THROW(form->BackupPhone(phone, true), std::runtime_error);
    EXPECT_FALSE(form->WholePhoneRunning);
    EXPECT_EQ(form->TreeEventsCount(), 0);
    errors.clear();
    // No skips the read, so the wizard's own text is the only error expected.
    boxAnswer = QMessageBox::No;
    form->MenuItem("PhoneBackupItem")->trigger();
    // Through the menu the same exception ends as an error message and does not escape from the
    // click.
    EXPECT_EQ(errors, QStringList{"no backup medium"});
    EXPECT_EQ(form->TreeEventsCount(), 0);
}

} // namespace
