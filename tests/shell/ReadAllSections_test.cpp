// "Read all data" end to end against the simulated agent, with every
// section's service and step registered as the program registers them: each
// section's cache holds what the phone holds, a stop or a lost link keeps
// what was read whole before it, and a phone without a service skips its
// step.

#include "contacts/ContactsReadStep.h"
#include "contacts/ContactsRegistration.h"
#include "contacts/phone/n7650pbk.h"
#include "exchange/reports/FastExportSections.h"
#include "link/core/ModelTables.h"
#include "link/phone/ReadAllSteps.h"
#include "link/transport/AgentRequests.h"
#include "phonesim/SimApplications.h"
#include "platform/TermSignals.h"
#include "services/applications/ApplicationsPhoneService.h"
#include "services/applications/ApplicationsReadStep.h"
#include "services/calendar/model/Calendar.h"
#include "services/calendar/model/CalendarEntry.h"
#include "services/calendar/CalendarPhoneService.h"
#include "services/calendar/CalendarReadSteps.h"
#include "services/files/FilesPhoneService.h"
#include "services/files/FilesReadStep.h"
#include "services/log/LogPhoneService.h"
#include "services/log/LogReadStep.h"
#include "services/messages/MessagesPhoneService.h"
#include "services/messages/MessagesReadStep.h"
#include "services/profiles/ProfilesPhoneService.h"
#include "services/profiles/ProfilesReadStep.h"
#include "shell/ProgramMain.h"
#include "shell/controls/Wait2.h"
#include "support/ProgramServices.h"
#include "support/shell/PhoneSimRig.h"
#include "support/TestText.h"
#include "support/widgets/FormControl.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <map>
#include <vector>

namespace {


// Notes the text of the progress window's current line each time the line
// comes into view, under the step running then.
class CurrentLineWatch : public QObject
{
public:
    struct Shown
    {
        int Step;
        QString Text;
    };

    explicit CurrentLineWatch(const int &running) : running_(running) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && WaitForm2 && watched == FormControl<QWidget>(*WaitForm2, "PanelCurrent"))
            Seen.push_back({running_, FormControl<QLabel>(*WaitForm2, "lblCurrentText")->text()});
        return false;
    }

    std::vector<Shown> Seen;

private:
    const int &running_;
};

// phones/everysection.json: something in every section, of a model that has
// them all; the fixture adds the test applications.
constexpr int kSectionContacts = 12;
const QStringList kSimProfiles{"Home", "Quiet", "Office", "Loud", "Beeper"};
// The test applications' titles as the program reads them (the blank title
// reads as the application's file name).
const QStringList kSimApplications{"Blank", "Chess", "Game", "Notes", "Solo", "Tetris"};

QStringList Sorted(QStringList list)
{
    list.sort();
    return list;
}

class ReadAllSectionsTest : public PhoneSimRig
{
protected:
    void SetUp() override
    {
        PhoneSimRig::SetUp();
        RegisterContactsService();
        RegisterContactsReadSteps();
        RegisterCalendarReadSteps();
        RegisterLogReadSteps();
        RegisterApplicationsReadSteps();
        RegisterFilesReadSteps();
        RegisterProfilesReadSteps();
        RegisterMessagesReadSteps();
        services.ShowError = [this](QWidget *, const QString &text) { errors << text; };
    }

    void TearDown() override
    {
        PhoneSimRig::TearDown();
        // Later tests meet phones with the services they register themselves.
        programServices.Release();
        for (int step = rasCalendar; step <= rasMessages; ++step)
            RegisterReadAllStep({.Step = step});
    }

    // The phone of everysection.json (of another model when `product` is
    // given), connected; the offer to read it was declined.
    IPhone *ConnectEverySectionPhone(bool withMessages = true, const char *product = nullptr, quint32 uid = 0)
    {
        programServices.Register(withMessages ? TProgramServices::WithMessages : TProgramServices::WithoutMessages);
        PhoneDescription description =
            PhoneDescription::Load(QStringLiteral(PHONESIM_PHONES_DIR "/everysection.json"));
        if (product) {
            description.identity.productCode = QString::fromLatin1(product);
            description.identity.machineUid = uid;
        }
        AddTestApplications(description);
        sim = std::make_unique<PhoneSim>(description);
        StartSim();
        if (!WaitFor([&] { return Connected(kIMEI); }, kArrivalMs))
            return nullptr;
        return phones.GetPhone(phones.IndexOfIMEI(kIMEI));
    }

    // The phone of a description of the simulator's, known by the rig's
    // IMEI, connected; the offer to read it was declined.
    IPhone *ConnectPhoneOf(const char *description)
    {
        programServices.Register();
        PhoneDescription phone =
            PhoneDescription::Load(QStringLiteral(PHONESIM_PHONES_DIR "/") + QLatin1String(description));
        phone.identity.imei = kIMEI;
        sim = std::make_unique<PhoneSim>(phone);
        StartSim();
        if (!WaitFor([&] { return Connected(kIMEI); }, kArrivalMs))
            return nullptr;
        return phones.GetPhone(phones.IndexOfIMEI(kIMEI));
    }

    static QString Folder() { return PhoneDataFolder::PathOf(kIMEI); }

    // "Read all data" with the user pressing Esc once, as soon as the wait
    // window's text starts with `step` (the text stays until the next step
    // shows its own).
    bool ReadAllPressingEscAt(IPhone *phone, const QString &step)
    {
        QTimer escape;
        escape.setInterval(0);
        QObject::connect(&escape, &QTimer::timeout, [&] {
            if (WaitForm2 && WaitForm2->GetFullText().startsWith(step)) {
                WaitForm2->SetCancelled(true);
                escape.stop();
            }
        });
        escape.start();
        const bool read = form->ReadAllPhoneData(phone, false, true);
        escape.stop();
        if (WaitForm2)
            WaitForm2->SetCancelled(false);
        return read;
    }

    // ---- what the caches hold, read back by the services' own readers ----
    static QStringList ContactsCache()
    {
        T7650Phonebook book;
        book.LoadFromDisk(Folder());
        return QStringList(book.Count(), QStringLiteral("contact"));
    }
    static QStringList CalendarCache(TCalendarSet types)
    {
        TSymbianCalendar calendar;
        calendar.LoadFromDisk(Folder(), types, true);
        QStringList texts;
        for (int i = 0; i < calendar.GetCount(); ++i)
            texts << calendar.GetEntry(i)->GetText();
        return Sorted(texts);
    }
    static QStringList LogCache()
    {
        T7650Log log;
        log.LoadFromFile(QDir(Folder()).filePath(T7650Log::CacheFileName));
        QStringList numbers;
        for (int i = 0; i < log.GetCount(); ++i)
            numbers << log.GetEvent(i)->Number;
        return Sorted(numbers);
    }
    static QStringList ApplicationsCache()
    {
        T7650AppMan apps(nullptr);
        apps.LoadFromDisk(Folder());
        QStringList titles;
        for (int i = 0; i < apps.Applications().Count(); ++i)
            titles << apps.Applications().GetItem(i)->Title;
        return Sorted(titles);
    }
    static QStringList MediaCache()
    {
        TFileManager files;
        files.LoadListing(QDir(Folder()).filePath(QString::fromLatin1(TFilesPhoneService::ListingFileName)), false);
        QStringList found;
        for (const char *path : {"C:\\Nokia\\Images\\beach.jpg", "C:\\Nokia\\Images\\snow.jpg",
                                 "C:\\Nokia\\Sounds\\Digital\\ring.mp3"}) {
            if (files.FindItem(QString::fromLatin1(path)))
                found << QString::fromLatin1(path);
        }
        return found;
    }
    static QStringList ProfilesCache()
    {
        TNokiaProfiles profiles;
        profiles.LoadFromDisk(TProfilesPhoneService::CacheFolder(Folder()), true);
        QStringList names;
        for (const auto &profile : profiles.Profiles)
            names << profile->Name;
        return names;
    }
    static QStringList MessagesCache()
    {
        T7650Messages messages;
        messages.LoadFromDisk(TMessagesPhoneService::CacheFileName(Folder()));
        QStringList descriptions;
        for (int i = 0; i < messages.GetCount(); ++i) {
            if (messages.GetEntry(i)->Message.GetEntryKind() == mekMessage)
                descriptions << messages.GetEntry(i)->Message.Description;
        }
        return Sorted(descriptions);
    }

    // Files a save left half-made (QSaveFile's and the stores' temporaries).
    static QStringList Leftovers()
    {
        QStringList left;
        QDirIterator it(Folder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString name = QFileInfo(it.next()).fileName();
            if (!name.endsWith(QStringLiteral(".dat")) && !name.endsWith(QStringLiteral(".DAT"))
                && !name.endsWith(QStringLiteral(".ini")))
                left << name;
        }
        return left;
    }

    static QString Failed(const QString &errors)
    {
        return QStringLiteral("The following errors are occured while reading phone data: \r") + errors;
    }

    TProgramServices programServices;
};

TEST_F(ReadAllSectionsTest, EverySectionsCacheHoldsWhatThePhoneHolds)
{
    ShowMainWindow();
    IPhone *phone = ConnectEverySectionPhone();
    ASSERT_NE(phone, nullptr);
    ASSERT_TRUE(form->ReadAllPhoneData(phone, false, true));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();

    const struct
    {
        const char *section;
        std::function<QStringList()> cache;
        QStringList phone;
    } sections[] = {
        {"contacts", [] { return ContactsCache(); }, QStringList(kSectionContacts, QStringLiteral("contact"))},
        {"calendar", [] { return CalendarCache({1, 3, 4}); }, {"Dentist", "Holiday", "Wedding day"}},
        {"to-do", [] { return CalendarCache({2}); }, {"Buy milk", "Call Ann"}},
        {"log", [] { return LogCache(); }, {"+358401111111", "+358402222222", "+358403333333"}},
        {"applications", [] { return ApplicationsCache(); }, kSimApplications},
        {"media folders", [] { return MediaCache(); },
         {"C:\\Nokia\\Images\\beach.jpg", "C:\\Nokia\\Images\\snow.jpg", "C:\\Nokia\\Sounds\\Digital\\ring.mp3"}},
        {"profiles", [] { return ProfilesCache(); }, kSimProfiles},
        {"messages", [] { return MessagesCache(); }, {"On my way", "See you at 8"}},
    };
    for (const auto &s : sections) {
        SCOPED_TRACE(s.section);
        EXPECT_EQ(s.cache().join(u'|'), s.phone.join(u'|'));
    }
    EXPECT_EQ(Leftovers(), QStringList());
}

// What the reports read of that phone, section by section, through the
// cursors the program registers.
TEST_F(ReadAllSectionsTest, EverySectionIsReadableThroughItsCursor)
{
    ShowMainWindow();
    IPhone *phone = ConnectEverySectionPhone();
    ASSERT_NE(phone, nullptr);
    ASSERT_TRUE(form->ReadAllPhoneData(phone, false, true));
    TFastExportersList cursors;
    RegisterFastExporters(cursors);
    cursors.SetMobileAll(phone);
    const auto column = [&cursors](int section, const char *field) {
        TCustomFastExport *cursor = cursors.FindBySection(section);
        QStringList values;
        if (!cursor)
            return values;
        cursor->BuildList({});
        for (cursor->First(); !cursor->IsEof(); cursor->Next()) {
            QVariant value;
            cursor->GetValueByName(QString::fromLatin1(field), value);
            values.append(value.toString());
        }
        values.sort();
        return values;
    };
    EXPECT_EQ(column(1, "Number"), (QStringList{"+358401111111", "+358402222222", "+358403333333"}));
    EXPECT_EQ(column(2, "_Title"), kSimApplications);
    EXPECT_EQ(column(3, "Contact").size(), kSectionContacts);
    EXPECT_EQ(column(4, "Subject"), (QStringList{"Dentist", "Holiday", "Wedding day"}));
    EXPECT_EQ(column(5, "Text"), (QStringList{"Buy milk", "Call Ann"}));
    const QStringList files = column(6, "File name");
    for (const char *name : {"beach.jpg", "snow.jpg", "ring.mp3"})
        EXPECT_TRUE(files.contains(QString::fromLatin1(name))) << name;
    // The whole text as read, not the phone's short description.
    EXPECT_EQ(column(7, "Message"), (QStringList{"On my way.", "See you at 8."}));
    EXPECT_EQ(column(8, "Name"), Sorted(kSimProfiles));
    for (int section = 1; section <= 12; ++section)
        EXPECT_TRUE(cursors.FindBySection(section)->IsSupported(phone)) << section;
    cursors.SetMobileAll(nullptr);
}

TEST_F(ReadAllSectionsTest, StopDuringTheThirdStepKeepsTheFirstTwoWholeAndNothingHalfWritten)
{
    ShowMainWindow();
    IPhone *phone = ConnectEverySectionPhone();
    ASSERT_NE(phone, nullptr);
    // The user presses Esc once the to-do list is being read.
    EXPECT_FALSE(ReadAllPressingEscAt(phone, QStringLiteral("Reading to-do list")));
    ASSERT_FALSE(errors.isEmpty());
    EXPECT_EQ(errors.last(), Failed("Process was interrupted by user"));
    EXPECT_EQ(ContactsCache().size(), kSectionContacts);
    EXPECT_EQ(CalendarCache({1, 3, 4}), (QStringList{"Dentist", "Holiday", "Wedding day"}));
    EXPECT_EQ(CalendarCache({2}), QStringList());
    // The steps after the stop did not run.
    EXPECT_EQ(LogCache(), QStringList());
    EXPECT_NE(ProfilesCache(), kSimProfiles);
    EXPECT_EQ(Leftovers(), QStringList());
}

TEST_F(ReadAllSectionsTest, ALinkLostDuringTheCalendarEndsTheReadAndKeepsTheContacts)
{
    ShowMainWindow();
    IPhone *phone = ConnectEverySectionPhone();
    ASSERT_NE(phone, nullptr);
    // The link dies while the second calendar entry is read.
    sim->HangUpAt(AgentRequest::ReadEntryCommon, 2);

    EXPECT_FALSE(form->ReadAllPhoneData(phone, false, true));
    ASSERT_FALSE(errors.isEmpty());
    EXPECT_EQ(errors.last(), Failed("The phone was disconnected."));
    // The calendar's own end told the same, not a lack of memory.
    EXPECT_EQ(errors.first(), QStringLiteral("The phone was disconnected.")) << errors.join('|').toStdString();
    EXPECT_EQ(ContactsCache().size(), kSectionContacts);
    EXPECT_EQ(CalendarCache({1, 3, 4}), QStringList());
    EXPECT_EQ(LogCache(), QStringList());
    EXPECT_NE(ProfilesCache(), kSimProfiles);
    EXPECT_EQ(Leftovers(), QStringList());
}

// The agent's requests of a group since the last ClearRequests.
qsizetype RequestsOfGroup(const PhoneSim &sim, quint16 group)
{
    const QList<SimFrame> requests = sim.Requests();
    return std::count_if(requests.begin(), requests.end(), [&](const SimFrame &f) { return f.group == group; });
}

TEST_F(ReadAllSectionsTest, APhoneWithoutMessagesSkipsThatStep)
{
    ShowMainWindow();
    IPhone *phone = ConnectEverySectionPhone(false);
    ASSERT_NE(phone, nullptr);
    sim->ClearRequests();

    EXPECT_TRUE(form->ReadAllPhoneData(phone, false, true));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    EXPECT_EQ(RequestsOfGroup(*sim, AgentRequest::ReadMessageEntryHeader.Group), 0);
    EXPECT_FALSE(QFileInfo::exists(TMessagesPhoneService::CacheFileName(Folder())));
    // The steps before it were read as ever.
    EXPECT_EQ(ProfilesCache(), kSimProfiles);
}

TEST_F(ReadAllSectionsTest, AModelWithoutProfilesSkipsThatStep)
{
    ShowMainWindow();
    // A later model: its profiles are not the agent's to read.
    IPhone *phone = ConnectEverySectionPhone(true, "NHL-12", 0x101F3EE3);
    ASSERT_NE(phone, nullptr);
    ASSERT_EQ(phone->GetModelNumber(), 6620);
    sim->ClearRequests();

    EXPECT_TRUE(form->ReadAllPhoneData(phone, false, true));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    EXPECT_EQ(RequestsOfGroup(*sim, AgentRequest::OpenProfiles.Group), 0);
    EXPECT_NE(ProfilesCache(), kSimProfiles);
    // The step after it was read as ever.
    EXPECT_EQ(MessagesCache(), (QStringList{"On my way", "See you at 8"}));
}

TEST_F(ReadAllSectionsTest, ANewerPhoneKeepsItsToDosWithTheCalendar)
{
    ShowMainWindow();
    // The to-dos of a Symbian 9 phone are the calendar's entries of type 2,
    // read with the newer commands only.
    IPhone *phone = ConnectEverySectionPhone(true, "RM-133", 0x200005FB);
    ASSERT_NE(phone, nullptr);
    ASSERT_EQ(phone->GetModelNumber(), 73);
    sim->ClearRequests();

    EXPECT_TRUE(form->ReadAllPhoneData(phone, false, true));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    EXPECT_EQ(RequestsOf(AgentRequest::OpenAgenda), 0);
    EXPECT_EQ(CalendarCache({1, 3, 4}), (QStringList{"Dentist", "Holiday", "Wedding day"}));
    EXPECT_EQ(CalendarCache({2}), (QStringList{"Buy milk", "Call Ann"}));
}

// Every entry a UIQ 3 phone lists is kept, reminders and to-dos among
// them, as the calendar window's own Read keeps them.
TEST_F(ReadAllSectionsTest, AUIQ3PhoneKeepsEveryEntryOfItsCalendar)
{
    ShowMainWindow();
    IPhone *phone = ConnectPhoneOf("calendar-uiq3.json");
    ASSERT_NE(phone, nullptr);
    ASSERT_TRUE(UsesNewCalendarCommands(phone->GetModelNumber()));

    EXPECT_TRUE(form->ReadAllPhoneData(phone, false, true));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    EXPECT_EQ(CalendarCache({5}), (QStringList{"Parking ticket", "Take the pills"}));
    EXPECT_EQ(CalendarCache({2}), (QStringList{"Buy milk", "Renew passport"}));
    EXPECT_EQ(CalendarCache(kAllEntryTypes).size(), 12);
}

// A refused application count or first log event is a failed read of that
// section: the read says so and the caches keep what the last read found,
// while the other sections are read as ever.
TEST_F(ReadAllSectionsTest, ARefusedCountOrFirstEventIsToldAndKeepsTheSectionsCache)
{
    ShowMainWindow();
    IPhone *phone = ConnectEverySectionPhone();
    ASSERT_NE(phone, nullptr);
    ASSERT_TRUE(form->ReadAllPhoneData(phone, false, true));
    const QStringList log = LogCache();
    ASSERT_FALSE(log.isEmpty());
    ASSERT_EQ(ApplicationsCache(), kSimApplications);

    sim->RefuseRequest(AgentRequest::GetApplicationCount, QByteArray::fromHex("FFEC"));
    sim->RefuseRequest(AgentRequest::ReadFirstLogEvent, QByteArray::fromHex("00"));
    EXPECT_FALSE(form->ReadAllPhoneData(phone, false, true));
    ASSERT_FALSE(errors.isEmpty());
    EXPECT_EQ(errors.last(), Failed("Error reading call log: The call log could not be read from the phone.\n"
                                    "Error reading applications: The applications could not be read from the "
                                    "phone."));
    EXPECT_EQ(LogCache(), log);
    EXPECT_EQ(ApplicationsCache(), kSimApplications);
    EXPECT_EQ(ProfilesCache(), kSimProfiles);
}

// A link cut while the messages are read (the second folder of the tree) is
// named in the summary, and is no whole read.
TEST_F(ReadAllSectionsTest, ALinkLostDuringTheMessagesIsNamedInTheSummary)
{
    ShowMainWindow();
    IPhone *phone = ConnectEverySectionPhone();
    ASSERT_NE(phone, nullptr);
    sim->HangUpAt(AgentRequest::ReadMessageEntryInfo, 2);

    EXPECT_FALSE(form->ReadAllPhoneData(phone, false, true));
    ASSERT_FALSE(errors.isEmpty());
    EXPECT_EQ(errors.last(), Failed("Error reading messages: The phone was disconnected."));
    EXPECT_EQ(ProfilesCache(), kSimProfiles);
    EXPECT_EQ(MessagesCache(), QStringList());
}

TEST_F(ReadAllSectionsTest, StopDuringTheLogEndsOnlyThatStep)
{
    ShowMainWindow();
    IPhone *phone = ConnectEverySectionPhone();
    ASSERT_NE(phone, nullptr);
    // The user presses Esc while the log records come in.
    EXPECT_TRUE(ReadAllPressingEscAt(phone, QStringLiteral("Reading log records")));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    EXPECT_EQ(LogCache(), QStringList());
    // The steps after it ran as ever.
    EXPECT_EQ(ApplicationsCache(), kSimApplications);
    EXPECT_EQ(ProfilesCache(), kSimProfiles);
    EXPECT_EQ(MessagesCache(), (QStringList{"On my way", "See you at 8"}));
}

// Each step's current line starts with its own item or none: the messages
// once began under the path of the last application read.
TEST_F(ReadAllSectionsTest, EachStepsCurrentLineShowsNoItemOfTheStepBefore)
{
    const auto wasActive = ProgramIsActive;
    ProgramIsActive = [] { return true; };
    const auto restoreActive = qScopeGuard([&] { ProgramIsActive = wasActive; });
    ShowMainWindow();
    IPhone *phone = ConnectEverySectionPhone();
    ASSERT_NE(phone, nullptr);

    // Every step notes that it runs and the item its line holds at its end.
    const std::map<int, TReadAllStep> registered = ReadAllSteps();
    const auto restoreSteps = qScopeGuard([&] {
        for (const auto &entry : registered)
            RegisterReadAllStep(entry.second);
    });
    int running = 0;
    std::map<int, QString> leftOver;
    for (const auto &entry : registered) {
        TReadAllStep watched = entry.second;
        const int number = entry.first;
        watched.Read = [&running, &leftOver, number, read = entry.second.Read](IReadAllProgress &progress,
                                                                                  IPhone *reading) {
            running = number;
            read(progress, reading);
            if (WaitForm2)
                leftOver[number] = FormControl<QLabel>(*WaitForm2, "lblCurrentText")->text();
        };
        RegisterReadAllStep(watched);
    }
    CreateWaitForm();
    ASSERT_NE(WaitForm2, nullptr);
    CurrentLineWatch watch(running);
    FormControl<QWidget>(*WaitForm2, "PanelCurrent")->installEventFilter(&watch);

    ASSERT_TRUE(form->ReadAllPhoneData(phone, false, true));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    if (WaitForm2)
        FormControl<QWidget>(*WaitForm2, "PanelCurrent")->removeEventFilter(&watch);

    // The applications leave their last file in the line, and the messages
    // show the line after them: the case this is about.
    ASSERT_FALSE(leftOver[rasApplications].isEmpty());
    ASSERT_TRUE(std::any_of(watch.Seen.begin(), watch.Seen.end(),
                            [](const CurrentLineWatch::Shown &shown) { return shown.Step == rasMessages; }));
    for (const CurrentLineWatch::Shown &shown : watch.Seen) {
        SCOPED_TRACE(testing::Message() << "step " << shown.Step << " shows \"" << shown.Text.toStdString() << '"');
        if (shown.Text.isEmpty())
            continue;
        for (const auto &[step, text] : leftOver) {
            if (step < shown.Step) {
                EXPECT_NE(shown.Text, text) << "the last item of step " << step;
            }
        }
    }
}

// A read of the whole phone keeps the user's unwritten changes, and where
// the phone changed the same entry meanwhile it keeps both copies and names
// them once the read is over, for the calendar and the profiles alike.
TEST_F(ReadAllSectionsTest, ChangesMadeHereAndOnThePhoneAreKeptAndNamedAtTheEnd)
{
    ShowMainWindow();
    IPhone *phone = ConnectEverySectionPhone();
    ASSERT_NE(phone, nullptr);
    ASSERT_TRUE(form->ReadAllPhoneData(phone, false, true));

    auto *calendar = dynamic_cast<TCalendarPhoneService *>(phone->Service(TPhoneServiceRole::Calendar));
    auto *profiles = dynamic_cast<TProfilesPhoneService *>(phone->Service(TPhoneServiceRole::Profiles));
    ASSERT_TRUE(calendar && profiles);
    T7650CalendarBasicEntry *dentist = nullptr;
    for (int i = 0; i < calendar->GetCount(); ++i) {
        if (calendar->GetEntry(i)->GetText() == QLatin1String("Dentist"))
            dentist = calendar->GetEntry(i);
    }
    ASSERT_NE(dentist, nullptr);
    dentist->SetText(QStringLiteral("Dentist at 8"));
    dentist->SetChanged(true);
    profiles->Profiles().Profiles[2]->SetVolume(3);
    sim->WithPhone([](PhoneDescription &p) {
        for (SimCalendarEntry &entry : p.calendar.entries) {
            if (entry.id == 11)
                entry.text = QStringLiteral("Dentist moved");
        }
        p.profiles.profiles[2].volume = 9;
    });

    QStringList boxes;
    services.MessageBox = [&boxes](QWidget *, int, const QString &text, int) {
        boxes << text;
        return int(QMessageBox::Ok);
    };
    EXPECT_TRUE(form->ReadAllPhoneData(phone, false, true));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    ASSERT_EQ(boxes.size(), 1) << boxes.join('|').toStdString();
    EXPECT_TRUE(boxes[0].contains(QLatin1String("Dentist at 8"))) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].contains(QLatin1String("Office"))) << boxes[0].toStdString();
    EXPECT_EQ(CalendarCache({1, 3, 4}), (QStringList{"Dentist at 8", "Dentist moved", "Holiday", "Wedding day"}));
    EXPECT_TRUE(profiles->Profiles().Profiles[2]->Changed);
    EXPECT_EQ(profiles->Profiles().Profiles[2]->Volume, 3);

    // A read with nothing new to tell tells nothing.
    boxes.clear();
    dentist = nullptr;
    EXPECT_TRUE(form->ReadAllPhoneData(phone, false, true));
    EXPECT_EQ(boxes, QStringList());
}

} // namespace

// A desktop log-out while the phone has stopped answering in the middle of
// "Read all data", inside a request the link may wait for most of a minute:
// the read stops as the user's Abort stops it, the request is given up after
// a short wait instead of its whole time-out, and the program saves and
// closes without asking anything. The caches keep what an earlier read put
// there; no later section is asked for.
TEST_F(ReadAllSectionsTest, ALogOutWhileThePhoneStoppedAnsweringStopsTheReadSavesAndCloses)
{
    ShowMainWindow();
    IPhone *phone = ConnectEverySectionPhone();
    ASSERT_NE(phone, nullptr);
    ASSERT_TRUE(form->ReadAllPhoneData(phone, false, true));
    // The phone read is the one the window shows.
    form->SetPhone(phone);
    bool terminated = false;
    Zandrel::TTermSignals signals;
    CloseOnTermination(signals, terminated);
    bool closed = false;
    QElapsedTimer sinceSignal;
    qint64 closedAfterMs = -1;
    QObject::connect(form.get(), &TMainForm::FormClosed, [&] {
        closed = true;
        closedAfterMs = sinceSignal.elapsed();
    });

    // The agent goes silent on the contact list's first page.
    std::atomic<bool> silent{false};
    sim->OnEveryRequest([&](const SimFrame &frame) {
        if (frame.group == AgentRequest::ReadContactIDs.Group && frame.command == AgentRequest::ReadContactIDs.Command
            && !silent.exchange(true))
            sim->SetSilent(true);
    });
    sim->ClearRequests();
    // What the fixed program needs: the link's wait after the stop and the
    // save; the bound keeps ten times that.
    constexpr int kClosedWithinMs = 10 * (TMainForm::StopWaitForLinkMs + 1000);
    QTimer logOut;
    logOut.setInterval(0);
    // Past the bound the line goes, so that a read that did not stop ends
    // and the test can tell it.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] { sim->HangUpNow(); });
    QObject::connect(&logOut, &QTimer::timeout, [&] {
        if (!silent)
            return;
        logOut.stop();
        sinceSignal.start();
        watchdog.start(kClosedWithinMs);
        ::raise(SIGTERM);
    });
    logOut.start();

    EXPECT_FALSE(form->ReadAllPhoneData(phone, false, true));
    sim->OnEveryRequest({});
    ASSERT_TRUE(sinceSignal.isValid());
    EXPECT_TRUE(WaitFor([&] { return closed; }, kClosedWithinMs));
    watchdog.stop();
    EXPECT_TRUE(terminated);
    EXPECT_GE(closedAfterMs, 0);
    EXPECT_LT(closedAfterMs, kClosedWithinMs);
    EXPECT_EQ(questions, 0);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString(); // traced, not shown
    // Nothing but the contacts was asked for.
    for (const SimFrame &request : sim->Requests())
        EXPECT_TRUE(request.group == AgentRequest::ReadContactIDs.Group || request.group == 1) << request.group;
    EXPECT_EQ(ContactsCache().size(), kSectionContacts);
    EXPECT_EQ(CalendarCache({1, 3, 4}), (QStringList{"Dentist", "Holiday", "Wedding day"}));
    EXPECT_EQ(ProfilesCache(), kSimProfiles);
    EXPECT_EQ(Leftovers(), QStringList());
}

// A reply lost on the line while the profiles or the phone's folders are
// read leaves that section read in part: the summary names it, whatever the
// user answered about the entry, and the section's cache keeps what the last
// whole read found.
TEST_F(ReadAllSectionsTest, ALostReplyOfTheProfilesOrTheFoldersIsNamedInTheSummary)
{
    const struct
    {
        const char *label;
        TAgentRequest lost;
        int occurrence;
        QMessageBox::StandardButton answer;
        QString named;
    } cases[] = {
        {"a profile, passed over", AgentRequest::GetProfileVolume, 2, QMessageBox::Ignore,
         QStringLiteral("Error reading profiles: ")},
        {"a profile, read ended", AgentRequest::GetProfileVolume, 2, QMessageBox::Abort,
         QStringLiteral("Error reading profiles: ")},
        {"the profiles' opening", AgentRequest::OpenProfiles, 1, QMessageBox::Ignore,
         QStringLiteral("Error reading profiles: ")},
        {"a folder's listing", AgentRequest::GetDirEntry, 2, QMessageBox::Ignore,
         QStringLiteral("Error reading file information: ")},
    };
    ShowMainWindow();
    IPhone *phone = ConnectEverySectionPhone();
    ASSERT_NE(phone, nullptr);
    ASSERT_TRUE(form->ReadAllPhoneData(phone, false, true));
    const QStringList media = MediaCache();
    ASSERT_FALSE(media.isEmpty());
    ASSERT_EQ(ProfilesCache(), kSimProfiles);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        errors.clear();
        QMessageBox::StandardButton answer = c.answer;
        services.MessageBox = [&answer](QWidget *, int, const QString &, int buttons) {
            return (buttons & answer) ? int(answer) : int(QMessageBox::Ok);
        };
        sim->LoseReplyAt(c.lost, c.occurrence);
        EXPECT_FALSE(form->ReadAllPhoneData(phone, false, true));
        const QString summary = errors.isEmpty() ? QString() : errors.last();
        EXPECT_TRUE(summary.startsWith(Failed(QString())) && summary.contains(c.named)) << summary.toStdString();
        EXPECT_EQ(ProfilesCache(), kSimProfiles);
        EXPECT_EQ(MediaCache(), media);
        services.MessageBox = {};
    }
}
