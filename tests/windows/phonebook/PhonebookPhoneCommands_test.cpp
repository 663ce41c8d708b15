// The contacts window's exchange with a phone that arrives through the
// simulated agent: reading and writing contacts and caller groups, the
// database pack and the picture and sound lists (through a stand-in file
// service, since the phone's own has no lists yet).

#include "windows/phonebook/PhonebookPhoneCommands.h"

#include "contacts/model/CallerGroups.h"
#include "contacts/ContactsRegistration.h"
#include "contacts/phone/n7650pbk.h"
#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/PhoneNumber.h"
#include "link/phone/MediaLists.h"
#include "link/transport/AgentRequests.h"
#include "link/transport/BasicReader.h"
#include "phonesim/SimBytes.h"
#include "platform/Exception.h"
#include "shell/controls/WaitAnim.h"
#include "shell/SectionSwitch.h"
#include "shell/ShellHost.h"
#include "support/shell/CellEditors.h"
#include "support/widgets/FormControl.h"
#include "windows/phonebook/editor/ContactNumberList.h"
#include "windows/phonebook/Phonebook.h"
#include "windows/phonebook/PhonebookActions.h"
#include "windows/phonebook/grid/PhonebookGrid.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"
#include "windows/phonebook/commands/PhonebookTableExport.h"
#include "windows/phonebook/editor/VCardEdit.h"
#include "windows/phonebook/grid/PhonebookGrid.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"
#include "windows/phonebook/commands/PhonebookTableExport.h"
#include "windows/phonebook/editor/VCardEdit.h"
#include "PhonebookSimRig.h"
#include "support/widgets/FormControl.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <optional>

namespace {

// The phone's contact whose company the tests change.
constexpr quint32 kPizzaId = 17;

// A message box is kept as its icon number, a colon and its text, so one string comparison checks
// both. Qt numbers Information 1, Warning 2 and Critical 3, which makes Box(QMessageBox::Warning,
// "x") "2:x". The text goes in with the last arg(), so a percent sign inside it is left alone.
QString Box(QMessageBox::Icon icon, const QString &text)
{
    return QStringLiteral("%1:%2").arg(int(icon)).arg(text);
}

QString Info(const QString &text)
{
    return Box(QMessageBox::Information, text);
}

QString Error(const QString &text)
{
    return Box(QMessageBox::Critical, text);
}

// Compared whole against the recorded box, so it has to match the window's wording letter for
// letter.
const QString kWriteWarning = Box(QMessageBox::Warning,
                                  "You haven't read phonebook from phone yet. Rewriting phonebook now may result in a "
                                  "some contacts loss. Do you want to rewrite the phonebook?");

// A file service that keeps picture and sound lists of the sizes a test
// sets and records each tree read with what the window showed meanwhile.
class TMediaListsStandIn : public TFakePhoneService, public IMediaLists
{
public:
    // ReadMediaTree fills this by position, so the order of the members matters. OwnBusy and
    // Locked start with the opposite of what the tests expect.
    struct TRead
    {
        int KindMask = 0;
        bool OwnBusy = true;
        bool Force = false;
        bool Locked = false;
        QString Shown;
        // What the wait window shows once the read reported a folder.
        QString ShownWithFolder;
    };

    TMediaListsStandIn() : TFakePhoneService(TPhoneServiceRole::Files) {}

    // A kind other than pictures and sounds gives -1, the same answer as a list the test has not
    // set.
    qsizetype MediaFileCount(int kind) const override
    {
        return kind == pmkImages ? Images : kind == pmkSounds ? Sounds : -1;
    }

    // The lock and the wait text are taken before the progress callback runs and the text once
    // more after it, so a test can tell what the window showed at both moments. The outcome is
    // then the test's choice: Throw goes first, and Result counts only while Throw is empty.
    bool ReadMediaTree(int kindMask, bool ownBusy, bool force, const TReadTreeProgress &progress) override
    {
        // The window counts as locked while its busy count is above zero. The trailing braces
        // leave ShownWithFolder empty until a progress callback has run.
        TRead read{kindMask, ownBusy, force, MainForm && MainForm->BusyCount() > 0, LabelText(), {}};
        if (progress) {
            bool cancel = false;
            // One fixed folder is reported whichever kinds were asked for; the tests look for it
            // on the second line of the wait text.
            progress(QStringLiteral("C:\\Data\\Sounds\\"), 1, cancel, pmkSounds, 3);
            read.ShownWithFolder = LabelText();
        }
        // Recorded before the throw below, so that a failing read still counts as one that was
        // asked for.
        Reads.append(read);
        if (!Throw.isEmpty())
            throw Zandrel::Exception(Throw);
        return Result;
    }

    // Gives an empty string while there is no wait window, so it can be called at any moment of a
    // read.
    static QString LabelText()
    {
        return WaitAnimForm ? FormControl<QLabel>(*WaitAnimForm, "WaitLabel")->text() : QString();
    }

    // Zero stands for a list that is still empty and a positive number for one already filled.
    // With -1, the state before a test sets anything, the contacts read asks for no list.
    qsizetype Images = -1;
    qsizetype Sounds = -1;
    bool Result = true;
    QString Throw;
    QList<TRead> Reads;
};

// Builds on the simulated phone and the window from PhonebookSimRig. The tests call the window's
// command handlers directly, then compare four places: the recorded boxes, the requests the
// simulator counted, the phone's own data through WithPhone, and the window's book and grid.
// ExpectNothingHeld closes most of them, since a command that leaves a lock or a cursor behind
// would otherwise go unnoticed.
class PhonebookPhoneCommandsTest : public PhonebookSimRig
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, so the hook assigned below is the one that stays in force.
        PhonebookSimRig::SetUp();
        // The box's kind is kept with its text.
        services.MessageBox = [this](QWidget *, int icon, const QString &text, int) {
            // The same form as Box() builds. Each box of a command gets the same boxAnswer, so a
            // test that meets several boxes in one command has to pick an answer that suits them
            // all.
            boxes << QStringLiteral("%1:%2").arg(icon).arg(text);
            return boxAnswer;
        };
    }

    TMediaListsStandIn *AddMediaLists()
    {
        auto lists = std::make_unique<TMediaListsStandIn>();
        // The pointer is taken before the move, because the unique_ptr is empty afterwards. The
        // phone owns the service from then on; the returned pointer is only for setting it up and
        // reading its records.
        TMediaListsStandIn *kept = lists.get();
        static_cast<TSymbianPhone *>(phone)->AddService(std::move(lists));
        return kept;
    }

    // Looks into the simulated phone itself and not into the window's book, so it shows what a
    // write really delivered. The text is kept there as UCS-2 bytes. An id the phone does not have
    // and a contact without a Company field both give an empty string.
    QString CompanyOnPhone(quint32 id) const
    {
        return sim->WithPhone([id](PhoneDescription &described) {
            const SimContact *contact = described.contacts.Find(id);
            for (const SimContactField &field : contact ? contact->fields : QList<SimContactField>()) {
                if (field.label == QLatin1String("Company"))
                    return SimBytes::GetUCS2(field.value, 0, field.value.size());
            }
            return QString();
        });
    }

    // Walks the direct children of the contacts node in tree order and keeps the captions of
    // caller groups, so a comparison with {"Family", "Work"} checks the order as well.
    QStringList CallerGroupNodes() const
    {
        QStringList captions;
        const TNodeTree &tree = form->PhoneTree->Nodes();
        for (TTreeNode *node = tree.GetFirstChild(phone->Nodes().PhonebookNode); node; node = tree.GetNextSibling(node)) {
            if (node->Data().Kind == nkCallerGroup)
                captions << node->Data().Caption;
        }
        return captions;
    }

    // The grid shows every contact the service holds, in their own rows.
    void ExpectGridShowsTheService() const
    {
        TPhonebookGridModel *model = PhonebookForm->GridModel();
        // A failed ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_EQ(model->TotalRowCount(), book->Count());
        QSet<const TSymbianPhonebookEntry *> shown;
        for (int row = 0; row < model->rowCount(); ++row)
            shown.insert(model->RowAt(row)->Entry);
        // Compares addresses and not contents, so a row still pointing at an entry from before a
        // read is caught. An entry marked Deleted may be missing from the rows, though it counts
        // in the total above.
        for (int i = 0; i < book->Count(); ++i)
            EXPECT_TRUE(shown.contains(book->GetEntry(i)) || book->GetEntry(i)->Deleted) << i;
    }

    // The command gave back everything it took.
    void ExpectNothingHeld() const
    {
        // The lock and the tree events are counters, so one enter without its leave shows up as a
        // number other than zero. The checks hold after commands that failed or were cut off as
        // well, since those have to release the same things.
        EXPECT_EQ(form->BusyCount(), 0);
        EXPECT_EQ(form->TreeEventsCount(), 0);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(form->PhoneTree->isEnabled());
        EXPECT_TRUE(form->PhoneTree->updatesEnabled());
        EXPECT_TRUE(FormControl<TPhonebookGrid>(*PhonebookForm, "PBGrid")->updatesEnabled());
        EXPECT_TRUE(FormControl<QTreeWidget>(*PhonebookForm, "BirthdayGrid")->updatesEnabled());
        EXPECT_FALSE(PhonebookForm->PackRunning);
        // The wait window may never have been made or may be kept hidden for the next use; only a
        // visible one is wrong here.
        EXPECT_TRUE(!WaitAnimForm || !WaitAnimForm->isVisible());
    }
};

// Text and kind come from two separate functions and are checked separately. The kind cannot be
// read off the sign alone: -1 is negative, yet it is reported as information because there was
// simply nothing to pack.
TEST(PhonebookPackResult, TurnsEachResultIntoItsTextAndKind)
{
    struct TCase
    {
        int result;
        const char *text;
        bool failure;
    };
    const TCase cases[] = {
        {-255, "Internal error (-255)", true},
        {-10, "Error opening phonebook", true},
        {-2, "Internal error (-2)", true},
        {-1, "Pack is not required for this phonebook", false},
        {0, "Phonebook packed successfully", false},
        {-5, "Phonebook packed successfully", true},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.result);
        EXPECT_EQ(PackResultText(c.result), QString::fromUtf8(c.text));
        EXPECT_EQ(IsPackFailure(c.result), c.failure);
    }
}

// Reads twice with fast reading off and twice with it on. The requests are cleared between the two
// reads of a pair, so the counts cover only a read of contacts the book already holds.
TEST_F(PhonebookPhoneCommandsTest, ReadShowsThePhonesContactsAndTakesTheFastReadingOptionEachTime)
{
    ASSERT_TRUE(OpenPhonebook());
    ASSERT_EQ(book->Count(), 0);
    ASSERT_FALSE(book->WasRead);

    // While the read runs the main window is locked: the tree keeps its
    // focus on the contacts.
    bool tried = false;
    // Starts as true, so the check at the end passes only if the probe ran during a read and
    // FocusNode refused the move.
    bool moved = true;
    QTimer probe;
    // The timer fires from the event loop that turns while the command waits for the phone. It
    // skips the ticks on which the window is not locked and acts once, on the first tick that
    // falls inside a read.
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (tried || form->BusyCount() == 0)
            return;
        tried = true;
        moved = form->PhoneTree->FocusNode(phone->Nodes().PhoneNode);
    });
    probe.start(1);

    // The fields the second read of each pair fetched: the contacts are
    // unchanged on the phone since the first, which the fast read skips.
    qsizetype fieldsRead[2] = {0, 0};
    // The option's value doubles as the index: false fills fieldsRead[0] and true fieldsRead[1].
    for (const bool smart : {false, true}) {
        SCOPED_TRACE(smart);
        OptionsModel().Phonebook.SmartReading = smart;
        PhonebookForm->ReadAllContactsItemClick();
        sim->ClearRequests();
        PhonebookForm->ReadAllContactsItemClick();
        EXPECT_EQ(RequestsOf(AgentRequest::OpenContactsDatabase), 1);
        fieldsRead[smart] = RequestsOf(AgentRequest::ReadContactField);

        EXPECT_TRUE(book->WasRead);
        EXPECT_GE(book->Count(), 8);
        ExpectGridShowsTheService();
        ASSERT_NE(LocalContact(kPizzaId), nullptr);
        EXPECT_EQ(LocalContact(kPizzaId)->GetCompany(), QStringLiteral("Corner Pizza"));
        EXPECT_EQ(CallerGroupNodes(), (QStringList{"Family", "Work"}));
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
        EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
        ExpectNothingHeld();
    }
    // The full read has to fetch fields again for contacts that did not change, and the fast one
    // fewer. The exact numbers are left open, because they depend on the contacts the simulated
    // phone holds.
    EXPECT_GT(fieldsRead[false], 8);
    EXPECT_LT(fieldsRead[true], fieldsRead[false]);
    EXPECT_TRUE(tried);
    EXPECT_FALSE(moved);
    EXPECT_EQ(form->PhoneTree->FocusedNode(), phone->Nodes().PhonebookNode);
}

// A read keeps the user's unwritten changes, so it asks nothing first: a
// question there would warn of a loss that does not happen (and "No" would
// only keep the phone's newer copies out).
TEST_F(PhonebookPhoneCommandsTest, AReadWithUnwrittenChangesAsksNothingAndKeepsThem)
{
    ASSERT_TRUE(OpenPhonebook());
    PhonebookForm->ReadAllContactsItemClick();
    TSymbianPhonebookEntry *pizza = LocalContact(kPizzaId);
    ASSERT_NE(pizza, nullptr);
    // Edits the entry behind the window's back; the book reports itself modified from this alone.
    pizza->SetCompany(QStringLiteral("Corner Pizza & Pasta"));
    ASSERT_TRUE(book->IsModified());
    // Were the read still to ask, this answer would stop it.
    boxAnswer = QMessageBox::No;
    boxes.clear();
    sim->ClearRequests();

    PhonebookForm->ReadAllContactsItemClick();

    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
    EXPECT_EQ(RequestsOf(AgentRequest::OpenContactsDatabase), 1);
    // Looked up again by id, so that the checks do not depend on the read having kept the same
    // entry object.
    pizza = LocalContact(kPizzaId);
    ASSERT_NE(pizza, nullptr);
    EXPECT_EQ(pizza->GetCompany(), QStringLiteral("Corner Pizza & Pasta"));
    EXPECT_TRUE(pizza->Changed);
    EXPECT_TRUE(book->IsModified());
    ExpectGridShowsTheService();
    ExpectNothingHeld();
}

// A write that keeps the user's copy beside the phone's (changed on both
// sides) shows both, in rows made from the book as it now stands.
TEST_F(PhonebookPhoneCommandsTest, AWriteThatKeptACopyBesideShowsBothRows)
{
    ASSERT_TRUE(OpenPhonebook());
    PhonebookForm->ReadAllContactsItemClick();
    TSymbianPhonebookEntry *pizza = LocalContact(kPizzaId);
    ASSERT_NE(pizza, nullptr);
    pizza->SetCompany(QStringLiteral("Corner Pizza & Pasta"));
    // Changes the same field on the phone after the read, so both sides now differ from what was
    // last exchanged.
    sim->WithPhone([](PhoneDescription &p) {
        SimContact *contact = p.contacts.Find(kPizzaId);
        for (SimContactField &field : contact->fields) {
            if (field.label == QLatin1String("Company")) {
                field.value.clear();
                SimBytes::PutUCS2(field.value, QStringLiteral("Corner Pizza Bar"));
            }
        }
        // The time stamp moves on by 60 seconds along with the text, as it would after an edit
        // made on the phone.
        contact->modified = contact->modified.addSecs(60);
        return 0;
    });
    const int before = book->Count();
    boxAnswer = QMessageBox::Yes;
    PhonebookForm->WriteChangedItemClick();
    PhonebookForm->CompleteGrid();

    ASSERT_EQ(book->Count(), before + 1) << "the phone's copy came in beside the user's";
    EXPECT_EQ(CompanyOnPhone(kPizzaId), QStringLiteral("Corner Pizza Bar")) << "nothing was written over";
    ExpectGridShowsTheService();
    ExpectNothingHeld();
}

// Fast reading is switched off so that the second read fetches the unchanged contacts again. With
// at least 8 contacts, a cut at the fourth header request falls in the middle of the list, when
// some contacts have come in and others have not.
TEST_F(PhonebookPhoneCommandsTest, AHangUpMidReadUnlocksTheWindowAndShowsWhatTheServiceHolds)
{
    ASSERT_TRUE(OpenPhonebook());
    OptionsModel().Phonebook.SmartReading = false;
    PhonebookForm->ReadAllContactsItemClick();
    const int contacts = book->Count();
    ASSERT_GE(contacts, 8);
    sim->HangUpAt(AgentRequest::ReadContactHeader, 4);

    // The read empties the grid first; it shows the contacts again though
    // the read broke off.
    PhonebookForm->ReadAllContactsItemClick();
    // The command may return before the phone object has noticed the lost line, so its state is
    // waited for and not read at once.
    EXPECT_TRUE(WaitFor([&] { return !phone->IsConnected(); }, 10000));
    EXPECT_EQ(book->Count(), contacts);
    EXPECT_EQ(PhonebookForm->GridModel()->TotalRowCount(), contacts);
    ExpectGridShowsTheService();
    ExpectNothingHeld();

    // A later read finds the phone gone and says so.
    boxes.clear();
    PhonebookForm->ReadAllContactsItemClick();
    EXPECT_EQ(boxes, QStringList{Error("Phone is not connected")});
}

// Goes through the writes in the order a user could meet them: nothing to write, a write before
// the first read, then writes after it. The later cases build on the state the earlier ones left.
TEST_F(PhonebookPhoneCommandsTest, WriteAsksBeforeTheFirstReadAndTellsWhatReachedThePhoneAndTheCache)
{
    ASSERT_TRUE(OpenPhonebook());
    const QString pbFile = phone->GetDataDir() + QStringLiteral("/PB.dat");
    sim->ClearRequests();

    // Nothing changed: the changed-data write does nothing at all.
    PhonebookForm->WriteChangedItemClick();
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(RequestsOf(AgentRequest::OpenContactsDatabase), 0);

    // Before any read the write of all contacts asks first.
    boxAnswer = QMessageBox::No;
    PhonebookForm->WriteAllItemClick();
    EXPECT_EQ(boxes, QStringList{kWriteWarning});
    EXPECT_EQ(RequestsOf(AgentRequest::OpenContactsDatabase), 0);
    ExpectNothingHeld();

    boxAnswer = QMessageBox::Ok;
    PhonebookForm->ReadAllContactsItemClick();
    ASSERT_TRUE(book->WasRead);

    struct TCase
    {
        const char *name;
        bool changedOnly;
        std::function<void()> change;
        QStringList boxes;
        bool written;
    };
    // The order matters, because the edit in the last case would make the first two find a changed
    // contact. Writing all contacts opens the database and saves the cache even when nothing
    // changed, and then reports 0; the changed-only write stops before both and shows no box.
    const TCase cases[] = {
        {"all, none changed", false, [] {}, {Info("0 contact(s) updated successfully")}, true},
        {"changed only, none changed", true, [] {}, {}, false},
        {"changed only, one changed", true,
         [&] { LocalContact(kPizzaId)->SetCompany(QStringLiteral("Corner Pizza & Pasta")); },
         {Info("1 contact(s) updated successfully")}, true},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        boxes.clear();
        sim->ClearRequests();
        // The cache file is removed before each case, so finding it afterwards proves that this
        // very write saved it.
        QFile::remove(pbFile);
        if (c.changedOnly)
            PhonebookForm->WriteChangedItemClick();
        else
            PhonebookForm->WriteAllItemClick();
        EXPECT_EQ(boxes, c.boxes);
        EXPECT_EQ(RequestsOf(AgentRequest::OpenContactsDatabase), c.written ? 1 : 0);
        EXPECT_EQ(QFileInfo::exists(pbFile), c.written);
        EXPECT_FALSE(book->IsModified());
        ExpectNothingHeld();
    }
    EXPECT_EQ(CompanyOnPhone(kPizzaId), QStringLiteral("Corner Pizza & Pasta"));
    // The rows are the same contacts; the cache holds the change.
    ExpectGridShowsTheService();
    // A second book, loaded from the folder alone, shows what the file holds, independent of the
    // entries in memory.
    T7650Phonebook cached;
    cached.LoadFromDisk(phone->GetDataDir());
    ASSERT_EQ(cached.Count(), book->Count());
}

// A contact changed here that the phone lost meanwhile is made again only
// when the user says so; when not, the write says which it left.
TEST_F(PhonebookPhoneCommandsTest, AWriteAsksBeforeMakingAgainAChangedContactThePhoneLost)
{
    ASSERT_TRUE(OpenPhonebook());
    PhonebookForm->ReadAllContactsItemClick();
    // Taken once, before the contact is removed, and used as the base for the counts in both
    // rounds.
    const qsizetype onPhone = sim->WithPhone([](PhoneDescription &p) { return p.contacts.entries.size(); });
    for (const bool makeAgain : {false, true}) {
        SCOPED_TRACE(makeAgain ? "made again" : "not made again");
        // The second round may no longer find the entry under its old id, since its contact is
        // gone from the phone. It is then found by the start of its company name, which the first
        // round's edit left in place.
        TSymbianPhonebookEntry *pizza = LocalContact(kPizzaId);
        if (!pizza) {
            for (int i = 0; i < book->Count() && !pizza; ++i)
                if (book->GetEntry(i)->GetCompany().startsWith(QStringLiteral("Corner Pizza")))
                    pizza = book->GetEntry(i);
        }
        ASSERT_NE(pizza, nullptr);
        pizza->SetCompany(QStringLiteral("Corner Pizza & Pasta"));
        const QString name = pizza->GetDisplayName();
        // Takes the contact away in the first round. In the second it is already gone, and
        // removeIf finds nothing.
        sim->WithPhone([](PhoneDescription &p) {
            p.contacts.entries.removeIf([](const SimContact &c) { return c.id == kPizzaId; });
        });
        boxes.clear();
        boxAnswer = makeAgain ? QMessageBox::Yes : QMessageBox::No;
        PhonebookForm->WriteChangedItemClick();

        // With Yes there are two boxes, the question and the result. With No a warning naming the
        // contact that was left comes between them, which makes three.
        ASSERT_EQ(boxes.size(), makeAgain ? 2 : 3) << boxes.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(boxes.at(0).startsWith(QStringLiteral("%1:").arg(int(QMessageBox::Warning))));
        EXPECT_TRUE(boxes.at(0).contains(name));
        if (!makeAgain) {
            EXPECT_TRUE(boxes.at(1).startsWith(QStringLiteral("%1:").arg(int(QMessageBox::Warning))));
            EXPECT_TRUE(boxes.at(1).contains(name));
        }
        EXPECT_EQ(boxes.constLast(), Info(QStringLiteral("%1 contact(s) updated successfully").arg(makeAgain ? 1 : 0)));
        // Searched by text and not by id, because a contact made again need not come back under id
        // 17.
        const bool held = sim->WithPhone([](PhoneDescription &p) {
            for (const SimContact &c : p.contacts.entries)
                for (const SimContactField &f : c.fields)
                    if (SimBytes::GetUCS2(f.value, 0, f.value.size()) == QStringLiteral("Corner Pizza & Pasta"))
                        return true;
            return false;
        });
        EXPECT_EQ(held, makeAgain);
        // With N contacts at the start, the first round leaves N - 1, as the lost contact is not
        // made again. The second round brings it back, and the phone holds N once more.
        EXPECT_EQ(sim->WithPhone([](PhoneDescription &p) { return p.contacts.entries.size(); }),
                  onPhone - (makeAgain ? 0 : 1));
        // A contact that was left out keeps its change, so the book stays modified and the next
        // write asks about it again. The second round relies on this.
        EXPECT_EQ(book->IsModified(), !makeAgain);
        ExpectNothingHeld();
    }
}

// The questions before a write default to their safe answer, and Cancel in
// one stops the write before anything is sent.
TEST_F(PhonebookPhoneCommandsTest, AQuestionBeforeAWriteDefaultsToNoAndItsCancelStopsTheWrite)
{
    QList<int> buttons;
    // Replaces the fixture's hook to keep the button flags too. Texts and buttons are added
    // together, so the same index in both lists belongs to one box.
    services.MessageBox = [this, &buttons](QWidget *, int icon, const QString &text, int shown) {
        boxes << Box(QMessageBox::Icon(icon), text);
        buttons << shown;
        return boxAnswer;
    };
    ASSERT_TRUE(OpenPhonebook());
    boxAnswer = QMessageBox::Cancel;
    PhonebookForm->WriteAllItemClick();
    EXPECT_EQ(boxes, QStringList{kWriteWarning});
    ASSERT_EQ(buttons.size(), 1);
    // The buttons come as one set of flags, so each is tested by its bit.
    EXPECT_TRUE(buttons.at(0) & SafeDefaultButton);
    EXPECT_TRUE(buttons.at(0) & QMessageBox::Cancel);

    boxAnswer = QMessageBox::Ok;
    PhonebookForm->ReadAllContactsItemClick();
    TSymbianPhonebookEntry *pizza = LocalContact(kPizzaId);
    ASSERT_NE(pizza, nullptr);
    TSymbianPhonebookEntry *other = nullptr;
    // Takes an entry with a positive id, so that it can be looked up on the phone afterwards. It
    // must not be the lost contact, because it has to be one the write could have sent without any
    // question.
    for (int i = 0; i < book->Count() && !other; ++i) {
        if (book->GetEntry(i)->ID() > 0 && book->GetEntry(i) != pizza)
            other = book->GetEntry(i);
    }
    ASSERT_NE(other, nullptr);
    const qint32 otherId = other->ID();
    pizza->SetCompany(QStringLiteral("Corner Pizza & Pasta"));
    other->SetCompany(QStringLiteral("Written only when asked"));
    sim->WithPhone([](PhoneDescription &p) {
        p.contacts.entries.removeIf([](const SimContact &c) { return c.id == kPizzaId; });
    });
    boxes.clear();
    buttons.clear();
    boxAnswer = QMessageBox::Cancel;
    PhonebookForm->WriteChangedItemClick();

    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_TRUE(boxes.at(0).contains(QStringLiteral("Write them to the phone as new contacts?")));
    EXPECT_TRUE(buttons.at(0) & SafeDefaultButton);
    // Cancel is no write at all, unlike No, which goes on with the other contacts and ends with a
    // count. Not even "0 contact(s)" may appear.
    for (const QString &box : std::as_const(boxes))
        EXPECT_FALSE(box.contains(QStringLiteral("updated successfully"))) << box.toStdString();
    // The question concerned only the lost contact, yet Cancel holds back the other changed one as
    // well, and both changes stay for a later write.
    EXPECT_NE(CompanyOnPhone(quint32(otherId)), QStringLiteral("Written only when asked"));
    EXPECT_TRUE(other->Changed);
    EXPECT_TRUE(book->IsModified());
    ExpectNothingHeld();
}

// Checks that the cache is saved with the ids the phone gave out during the write. A file holding
// the id the group had before would leave the contact in a group that the next start could not
// find.
TEST_F(PhonebookPhoneCommandsTest, AWriteLeavesTheCacheAsTheNextStartLoadsIt)
{
    ASSERT_TRUE(OpenPhonebook());
    PhonebookForm->ReadAllContactsItemClick();
    // A group made here gets its id from the phone with the write, and the
    // contact put in it takes that id.
    TSymbianCallerGroupList &groups = book->CallerGroupList();
    // Gives the new group's index in the list, not its id, and a negative number when none could
    // be made.
    const int made = groups.NewGroup(0, QStringLiteral("Friends"), true);
    ASSERT_GE(made, 0);
    groups.GetGroup(made)->SetChanged(true);
    TSymbianPhonebookEntry *pizza = LocalContact(kPizzaId);
    ASSERT_NE(pizza, nullptr);
    // The contact takes the id the group has now, before the phone has given one. Its membership
    // is added to the list directly and the contact marked by hand, so that the changed-only write
    // picks it up.
    pizza->Groups.AddUnique(groups.GetGroup(made)->ID());
    pizza->Changed = true;

    PhonebookForm->WriteChangedItemClick();
    EXPECT_EQ(boxes, QStringList{Info("1 contact(s) updated successfully")});
    // Found by name again, since the write gives the group another id and its index need not be
    // the same.
    const int written = groups.IndexOfName(QStringLiteral("Friends"));
    ASSERT_GE(written, 0);
    const qint32 phoneId = groups.GetGroup(written)->ID();
    ASSERT_GT(phoneId, 0);
    EXPECT_TRUE(sim->WithPhone([phoneId](PhoneDescription &described) {
        const SimContact *contact = described.contacts.Find(kPizzaId);
        return contact && contact->groups.contains(quint32(phoneId));
    }));

    // Loaded again before the phone's own save, as after a crash: the
    // contact still is in the group the phone has.
    T7650Phonebook cached;
    cached.LoadFromDisk(phone->GetDataDir());
    const int kept = cached.CallerGroupList().IndexOfID(phoneId);
    ASSERT_GE(kept, 0);
    EXPECT_EQ(cached.CallerGroupList().GetGroup(kept)->Name(), QStringLiteral("Friends"));
    // The contact's list of groups has to name the phone's id as well; the group being there under
    // that id is not enough.
    const int at = cached.IndexOfID(kPizzaId);
    ASSERT_GE(at, 0);
    EXPECT_GE(cached.GetEntry(at)->Groups.IndexOf(phoneId), 0);
    // Nothing is left to send, so a start from this file must not offer a write.
    EXPECT_FALSE(cached.IsModified());
    ExpectNothingHeld();
}

// The contact reaches the phone, but its cache cannot be written. Both outcomes have to be told,
// the success first, because neither one cancels the other.
TEST_F(PhonebookPhoneCommandsTest, AWriteWhoseCacheCannotBeSavedSaysSoBesideItsSuccess)
{
    ASSERT_TRUE(OpenPhonebook());
    PhonebookForm->ReadAllContactsItemClick();
    LocalContact(kPizzaId)->SetCompany(QStringLiteral("Corner Pizza & Pasta"));
    // A file where the phone's folder belongs fails for root as well.
    const QString folder = phone->GetDataDir();
    // The folder is replaced by an empty file of the same name, so nothing can be created below
    // that path.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    boxes.clear();

    PhonebookForm->WriteChangedItemClick();
    EXPECT_EQ(CompanyOnPhone(kPizzaId), QStringLiteral("Corner Pizza & Pasta"));
    ASSERT_EQ(boxes.size(), 2) << boxes.join('|').toStdString();
    EXPECT_EQ(boxes[0], Info("1 contact(s) updated successfully"));
    const QString failed = Error("Contacts could not be saved to the phone's folder: ");
    // The box must be longer than its fixed beginning, so that a reason follows the colon.
    EXPECT_TRUE(boxes[1].startsWith(failed) && boxes[1].size() > failed.size()) << boxes[1].toStdString();
    EXPECT_TRUE(QFileInfo(folder).isFile());
    ExpectNothingHeld();
    QFile::remove(folder);
}

// Runs the same command against phones that answer differently. A size of -1 means the size is not
// known yet, and then no request is sent at all.
TEST_F(PhonebookPhoneCommandsTest, PackTellsItsResultOrDoesNothingWhileTheSizeIsUnknown)
{
    ASSERT_TRUE(OpenPhonebook());
    struct TCase
    {
        const char *name;
        qint32 size;
        qint16 status;
        QStringList boxes;
    };
    const TCase cases[] = {
        {"size unknown", -1, 0, {}},
        {"not required", 49152, 1, {Info("Pack is not required for this phonebook")}},
        {"cannot open", 49152, 10, {Error("Error opening phonebook")}},
        {"packed", 49152, 0, {Info("Phonebook packed successfully")}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Copied because the handler stays with the simulator after the loop: it captures the
        // number itself and not a reference to the case.
        const qint16 status = c.status;
        // The phone answers with a positive status while PackResultText takes negative results.
        // Status 1 leads to the text of result -1, 10 to that of -10, and 0 means packed.
        sim->On(AgentRequest::CompactContactsDatabase,
                [status](const SimRequest &, SimReply &reply) { reply.BE16(quint16(status)); });
        book->DatabaseSize = c.size;
        boxes.clear();
        sim->ClearRequests();
        PhonebookForm->PackContactsDatabaseItemClick();
        EXPECT_EQ(RequestsOf(AgentRequest::CompactContactsDatabase), c.size == -1 ? 0 : 1);
        EXPECT_EQ(boxes, c.boxes);
        ExpectNothingHeld();
    }
}

// Both commands stay silent on success. The tree nodes follow the read, and a write sends only
// what changed.
TEST_F(PhonebookPhoneCommandsTest, CallerGroupsAreReadAndWrittenWithoutAWord)
{
    ASSERT_TRUE(OpenPhonebook());
    ASSERT_EQ(book->CallerGroupList().Count(), 0);

    PhonebookForm->ReadCallerGroupsItemClick();
    EXPECT_EQ(RequestsOf(AgentRequest::ReadCallerGroupIDs), 1);
    ASSERT_EQ(book->CallerGroupList().Count(), 2);
    EXPECT_EQ(CallerGroupNodes(), (QStringList{"Family", "Work"}));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
    ExpectNothingHeld();

    TSymbianCallerGroup *family = book->CallerGroupList().GetGroup(0);
    ASSERT_EQ(family->Name(), QStringLiteral("Family"));
    family->SetName(QStringLiteral("Relatives"));
    PhonebookForm->WriteCallerGroupsItemClick();
    // The phone has two groups but only one was renamed, so exactly one rename request goes out.
    EXPECT_EQ(RequestsOf(AgentRequest::RenameCallerGroup), 1);
    // Asks the simulated phone for the group by its own id, not by its index in the book.
    EXPECT_EQ(sim->WithPhone([](PhoneDescription &described) { return described.contacts.Group(101)->name; }),
              QStringLiteral("Relatives"));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
    ExpectNothingHeld();
}

TEST_F(PhonebookPhoneCommandsTest, AContactsReadFillsOnlyTheMediaListsStillEmpty)
{
    ASSERT_TRUE(OpenPhonebook());
    TMediaListsStandIn *lists = AddMediaLists();
    const int images = MediaKindBit(pmkImages);
    const int sounds = MediaKindBit(pmkSounds);
    // A mask without a value means that no list read may happen at all, and then the text is not
    // looked at.
    struct TCase
    {
        qsizetype images;
        qsizetype sounds;
        const char *fail;
        std::optional<int> mask;
        const char *text;
    };
    // A count of 0 asks for its list and 3 leaves it alone, so {0, 3} reads pictures only. A -1
    // for one kind holds back the other too: {-1, 0} reads nothing although the sounds are empty.
    const TCase cases[] = {
        {0, 0, "", images | sounds, "Reading images and ringtones list..."},
        {0, 3, "", images, "Reading images list..."},
        {3, 0, "", sounds, "Reading melodies list..."},
        {3, 3, "", std::nullopt, ""},
        {-1, 0, "", std::nullopt, ""},
        // A failing list read leaves the contacts read as it was.
        {0, 0, "card removed", images | sounds, "Reading images and ringtones list..."},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.images << "/" << c.sounds << " " << c.fail);
        lists->Images = c.images;
        lists->Sounds = c.sounds;
        lists->Throw = QString::fromUtf8(c.fail);
        lists->Reads.clear();
        boxes.clear();
        PhonebookForm->ReadAllContactsItemClick();
        ASSERT_EQ(lists->Reads.size(), c.mask ? 1 : 0);
        if (c.mask) {
            const TMediaListsStandIn::TRead &read = lists->Reads.first();
            EXPECT_EQ(read.KindMask, *c.mask);
            // The contacts read already holds the window's lock, so the list read is told not to
            // take one of its own. Force is false because only the gaps are to be filled, while
            // the list commands pass true.
            EXPECT_FALSE(read.OwnBusy);
            EXPECT_FALSE(read.Force);
            EXPECT_TRUE(read.Locked);
            EXPECT_EQ(read.Shown, QString::fromUtf8(c.text));
            // The folder goes on a second line below the text, which itself stays as it was.
            EXPECT_EQ(read.ShownWithFolder, QString::fromUtf8(c.text) + QStringLiteral("\nC:\\Data\\Sounds\\"));
        }
        // Holds for the case that throws too: the error of a list read is not shown, and the
        // contacts count as read.
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
        ExpectGridShowsTheService();
        ExpectNothingHeld();
    }
}

// A list command reads its own kind even when the list is already filled, and ends in exactly one
// box for a success, a failure, an error with its reason or a busy connection.
TEST_F(PhonebookPhoneCommandsTest, TheListCommandsReadTheirKindAndTellHowItWent)
{
    ASSERT_TRUE(OpenPhonebook());
    // Without lists on the phone the commands do nothing.
    PhonebookForm->ReadImagesListItemClick();
    PhonebookForm->ReadRingtonesListItemClick();
    EXPECT_TRUE(boxes.isEmpty());

    TMediaListsStandIn *lists = AddMediaLists();
    // Filled by the last case and held until the test ends, so no case that needs the connection
    // may follow it.
    std::optional<TBusyGuard> busy;
    struct TCase
    {
        const char *name;
        bool ringtones;
        std::function<void()> arrange;
        std::optional<int> mask;
        QString box;
    };
    const TCase cases[] = {
        {"images", false, [] {}, MediaKindBit(pmkImages), Info("Images list read successfully")},
        {"ringtones fail", true, [&] { lists->Result = false; }, MediaKindBit(pmkSounds),
         Error("Error reading ringtones")},
        {"images throw", false, [&] { lists->Throw = QStringLiteral("card removed"); }, MediaKindBit(pmkImages),
         Error("Error reading images: card removed")},
        {"busy", false,
         [&] {
             lists->Throw.clear();
             busy.emplace(static_cast<TSymbianPhone *>(phone)->Transport());
         },
         std::nullopt, Error("The program is checking connection. Please repeat later.")},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        lists->Reads.clear();
        boxes.clear();
        if (c.ringtones)
            PhonebookForm->ReadRingtonesListItemClick();
        else
            PhonebookForm->ReadImagesListItemClick();
        ASSERT_EQ(lists->Reads.size(), c.mask ? 1 : 0);
        if (c.mask) {
            const TMediaListsStandIn::TRead &read = lists->Reads.first();
            EXPECT_EQ(read.KindMask, *c.mask);
            EXPECT_FALSE(read.OwnBusy);
            // The user asked for this list, so it is read anew whatever it holds.
            EXPECT_TRUE(read.Force);
            EXPECT_TRUE(read.Locked);
            EXPECT_TRUE(read.ShownWithFolder.isEmpty());
        }
        EXPECT_EQ(boxes, QStringList{c.box});
        // In the busy case the guard sits on the phone's transport, not on the window, so the
        // window's own counters have to be zero here as well.
        ExpectNothingHeld();
    }
}

} // namespace

// Follows the two commands through a whole round: read but unchanged, changed, written, and the
// phone gone. The toolbar and the main menu are both looked at, since both have to show the same
// state.
TEST_F(PhonebookPhoneCommandsTest, TheToolbarFollowsThePhoneAndCtrlWWritesTheChanges)
{
    ASSERT_TRUE(OpenPhonebook());
    PhonebookForm->ReadAllContactsItemClick();
    ASSERT_TRUE(book->WasRead);
    const TActionTable &actions = PhonebookForm->Actions();
    QAction *read = actions.Action("ReadButton");
    QAction *write = actions.Action("WriteButton");
    EXPECT_TRUE(read->isEnabled());
    EXPECT_FALSE(write->isEnabled()) << "nothing changed yet";
    EXPECT_TRUE(form->MenuItem("PhonebookReadItem")->isEnabled());
    EXPECT_FALSE(form->MenuItem("PhonebookWriteItem")->isEnabled());

    // An edit ends with the commands brought up to date.
    LocalContact(kPizzaId)->SetCompany(QStringLiteral("Pizza Nova"));
    // The edit went straight into the entry, past the window, so the refresh that would end an
    // edit in the window is called by hand.
    PhonebookForm->UpdateActions();
    EXPECT_TRUE(write->isEnabled());
    EXPECT_TRUE(form->MenuItem("PhonebookWriteItem")->isEnabled());

    boxes.clear();
    // Ctrl+W carries the control character 0x17, which is 23, the place of W in the alphabet.
    QKeyEvent ctrlW(QEvent::KeyPress, Qt::Key_W, Qt::ControlModifier, QStringLiteral("\x17"));
    // sendEvent returns only after the key has been handled, so the write is over when the next
    // line runs.
    QCoreApplication::sendEvent(FormControl<TPhonebookGrid>(*PhonebookForm, "PBGrid"), &ctrlW);
    EXPECT_TRUE(ctrlW.isAccepted());
    EXPECT_EQ(boxes, QStringList{Info("1 contact(s) updated successfully")});
    EXPECT_EQ(CompanyOnPhone(kPizzaId), QStringLiteral("Pizza Nova"));
    EXPECT_FALSE(write->isEnabled());
    ExpectNothingHeld();

    // A phone that went away can be neither read nor written.
    sim->Stop();
    ASSERT_TRUE(WaitFor([&] { return !phone->IsConnected(); }));
    // Waited for separately, because the buttons may follow the lost connection a little later.
    ASSERT_TRUE(WaitFor([&] { return !read->isEnabled(); }, 5000));
    EXPECT_FALSE(form->MenuItem("PhonebookReadItem")->isEnabled());
}

TEST_F(PhonebookPhoneCommandsTest, WriteIsOfferedAsSoonAsAFieldCommandChangedSomething)
{
    constexpr qint32 kDanielId = 12;
    ASSERT_TRUE(OpenPhonebook());
    PhonebookForm->ReadAllContactsItemClick();
    TSymbianPhonebookEntry *daniel = LocalContact(kDanielId);
    ASSERT_NE(daniel, nullptr);
    // This number must not be the default yet; otherwise the third command would have nothing to
    // change.
    TSymbianPhoneNumber *telephone = daniel->Fields().FindKind(FieldKind::Telephone, FieldLocation::Business);
    ASSERT_NE(telephone, nullptr);
    ASSERT_FALSE(telephone->GetDefaultCall());
    QAction *write = PhonebookForm->Actions().Action("WriteButton");

    // Each command straight from the context menu, with nothing else
    // happening in the window afterwards.
    for (const char *item : {"MarkChangedAllItem", "MarkChangedCurrentItem", "SetDefaultCallItem"}) {
        SCOPED_TRACE(item);
        // Clears the marks the previous command left, so each command starts from an unmodified
        // book and a disabled write button.
        for (int i = 0; i < book->Count(); ++i)
            book->GetEntry(i)->Changed = false;
        PhonebookForm->LocateContact(daniel, telephone);
        QApplication::processEvents();
        PhonebookForm->UpdateActions();
        ASSERT_FALSE(write->isEnabled());

        // Prepares the context menu as opening it would. The command has to be enabled after that,
        // because triggering a disabled QAction does nothing.
        PhonebookForm->PBPopupMenuPopup();
        QAction *command = PhonebookForm->Actions().Action(item);
        ASSERT_TRUE(command->isEnabled());
        command->trigger();
        ASSERT_TRUE(book->IsModified());
        // Checked with no UpdateActions or event processing since the trigger, so the command has
        // to refresh the button itself.
        EXPECT_TRUE(write->isEnabled());
        EXPECT_TRUE(form->MenuItem("PhonebookWriteItem")->isEnabled());
    }
}

// The line breaks while the contact is being stored. The user has to learn that the change was not
// lost, and the mark on the entry has to bear that out.
TEST_F(PhonebookPhoneCommandsTest, AWriteCutOffByAPulledCableSaysTheChangesAreKept)
{
    ASSERT_TRUE(OpenPhonebook());
    PhonebookForm->ReadAllContactsItemClick();
    TSymbianPhonebookEntry *pizza = LocalContact(kPizzaId);
    ASSERT_NE(pizza, nullptr);
    pizza->SetCompany(QStringLiteral("Pizza Nova"));
    sim->HangUpAt(AgentRequest::CommitContact, 1);

    boxes.clear();
    errors.clear();
    // Answers any question the broken write may ask with a choice that does not try again.
    boxAnswer = QMessageBox::Abort;
    PhonebookForm->WriteChangedItemClick();
    ASSERT_TRUE(WaitFor([&] { return !phone->IsConnected(); }, 10000));
    const QString lost = QStringLiteral("The connection to the phone was lost. The changes that were not written are "
                                        "kept for the next write.");
    ASSERT_FALSE(errors.isEmpty()) << boxes.join('|').toStdString();
    // Only the end of the message is compared, which leaves room for a description of the error
    // before it.
    EXPECT_TRUE(errors.last().endsWith(lost)) << errors.join('|').toStdString();
    // And so they are.
    EXPECT_TRUE(pizza->Changed);
    EXPECT_TRUE(book->IsModified());
    ExpectNothingHeld();
}

// Covers the gap in which the phone has stored a new contact but its answer never arrives. The
// book then holds a contact without knowing its id, and the next read has to match the phone's
// copy to it and not add a second one.
TEST_F(PhonebookPhoneCommandsTest, AReadAfterAWriteCutAtANewContactsCommitShowsItOnceAndNoEmptyRow)
{
    ASSERT_TRUE(OpenPhonebook());
    PhonebookForm->ReadAllContactsItemClick();
    const int before = book->Count();
    // The book takes ownership of the new entry; the returned pointer is used to fill it.
    TSymbianPhonebookEntry *added = book->AddEntry(std::make_unique<TSymbianPhonebookEntry>(), false);
    added->SetFirstName(QStringLiteral("Nina"));
    added->SetLastName(QStringLiteral("Newman"));
    added->Changed = true;
    PhonebookForm->UpdateActions();
    // The phone stores the contact; the line goes before its answer.
    sim->DropReplyAt(AgentRequest::CommitContact, 1);
    boxAnswer = QMessageBox::Abort;
    PhonebookForm->WriteChangedItemClick();
    ASSERT_TRUE(WaitFor([&] { return !phone->IsConnected(); }, 10000));

    // The phone comes back, and the user reads.
    sim->Stop();
    StartSim();
    ASSERT_TRUE(WaitFor([&] { return phone->IsConnected(); }, kArrivalMs));
    boxes.clear();
    PhonebookForm->ReadAllContactsItemClick();
    // Only the phone knows the id it gave, so the contact is found by its first name. A result of
    // 0 means it was never stored.
    const qint32 onPhone = sim->WithPhone([](PhoneDescription &described) {
        qint32 id = 0;
        for (const SimContact &contact : described.contacts.entries) {
            for (const SimContactField &field : contact.fields) {
                if (SimBytes::GetUCS2(field.value, 0, field.value.size()) == QLatin1String("Nina"))
                    id = qint32(contact.id);
            }
        }
        return id;
    });
    ASSERT_GT(onPhone, 0);
    // One more than before the contact was added. A count of before + 2 would mean that the local
    // entry and the phone's copy stand side by side.
    EXPECT_EQ(book->Count(), before + 1);
    const TSymbianPhonebookEntry *nina = LocalContact(onPhone);
    ASSERT_NE(nina, nullptr);
    EXPECT_EQ(nina->GetFirstName(), QStringLiteral("Nina"));
    // No empty contact came in.
    for (int i = 0; i < book->Count(); ++i)
        EXPECT_GT(book->GetEntry(i)->Fields().Count(), 0) << book->GetEntry(i)->ID();
    ExpectGridShowsTheService();
    ExpectNothingHeld();
}

// Takes both changes through the grid's own cell editor and delete command, so the path from the
// cell to the phone is tested and not only the entry's setters.
TEST_F(PhonebookPhoneCommandsTest, ANumberEditedInPlaceAndAFieldDeletedReachThePhone)
{
    constexpr qint32 kDanielId = 12;
    ASSERT_TRUE(OpenPhonebook());
    PhonebookForm->ReadAllContactsItemClick();
    TSymbianPhonebookEntry *daniel = LocalContact(kDanielId);
    ASSERT_NE(daniel, nullptr);
    // Lists the contact's fields on the phone as "label=text", or nothing when the phone does not
    // have it. Called before and after the write to compare the two states.
    const auto onPhone = [&] {
        return sim->WithPhone([](PhoneDescription &described) {
            QStringList fields;
            if (const SimContact *contact = described.contacts.Find(kDanielId)) {
                for (const SimContactField &field : contact->fields)
                    fields << field.label + QLatin1Char('=') + SimBytes::GetUCS2(field.value, 0, field.value.size());
            }
            return fields;
        });
    };
    ASSERT_TRUE(onPhone().contains(QStringLiteral("E-mail=d.okafor@example.com")));

    // The business telephone, edited in its cell.
    TSymbianPhoneNumber *telephone = daniel->Fields().FindKind(FieldKind::Telephone, FieldLocation::Business);
    ASSERT_NE(telephone, nullptr);
    // Editing works on the focused cell, so the number is located first and pending events are
    // handled before the editor opens.
    PhonebookForm->LocateContact(daniel, telephone);
    QApplication::processEvents();
    PhonebookForm->EditFocusedCell();
    QLineEdit *editor = OpenCellEditor<QLineEdit>(*FormControl<TPhonebookGrid>(*PhonebookForm, "PBGrid"));
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("+442079460999"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &enter);
    QApplication::processEvents();
    ASSERT_FALSE(FormControl<TPhonebookGrid>(*PhonebookForm, "PBGrid")->IsEditing());
    ASSERT_EQ(telephone->GetValueText(), QStringLiteral("+442079460999"));

    // The e-mail address, deleted from its cell.
    PhonebookForm->LocateContact(daniel, daniel->Fields().FindKind(FieldKind::Email, FieldLocation::General));
    QApplication::processEvents();
    // Agrees to the question a deletion may ask; another answer could keep the field.
    boxAnswer = QMessageBox::Yes;
    PhonebookForm->Deletes().DeleteItemButtonClick();
    ASSERT_EQ(daniel->Fields().FindKind(FieldKind::Email, FieldLocation::General), nullptr);

    boxes.clear();
    PhonebookForm->WriteChangedItemClick();
    EXPECT_EQ(boxes, QStringList{Info("1 contact(s) updated successfully")});
    const QStringList fields = onPhone();
    EXPECT_TRUE(fields.contains(QStringLiteral("Telephone (business)=+442079460999"))) << fields.join(u'|').toStdString();
    // The old number has to be gone: the edit replaces the field and does not add a second one.
    EXPECT_FALSE(fields.contains(QStringLiteral("Telephone (business)=+442079460321")));
    EXPECT_FALSE(std::any_of(fields.begin(), fields.end(),
                             [](const QString &field) { return field.startsWith(QLatin1String("E-mail=")); }))
        << fields.join(u'|').toStdString();
    ExpectNothingHeld();
}

// Types a new contact into the real editor and then reads it back from the phone. The expected
// values differ from the typed ones where the write changes them, as with the label and the lines
// of the street.
TEST_F(PhonebookPhoneCommandsTest, AContactAddedInTheEditorReachesThePhoneWithItsLabelAndDefault)
{
    ASSERT_TRUE(OpenPhonebook());
    PhonebookForm->ReadAllContactsItemClick();
    ASSERT_TRUE(book->WasRead);
    const int before = book->Count();

    // The user types into the editor that the add command shows modally.
    bool typed = false;
    // AddButtonClick does not return until the modal editor closes, so the typing is queued
    // beforehand and runs in the editor's own event loop.
    QTimer::singleShot(0, [&] {
        TVCardEditForm *editor = VCardEditForm;
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor->findChild<QLineEdit *>("FirstNameEdit"), QStringLiteral("Grace"));
        QTest::keyClicks(editor->findChild<QLineEdit *>("LastNameEdit"), QStringLiteral("Hopper"));
        auto *street = editor->findChild<QPlainTextEdit *>("GenStreetMemo");
        QTest::keyClicks(street, QStringLiteral("1 Main St"));
        // Return starts a second line in the street. It reaches the phone as a space, which gives
        // "1 Main St Apt 5".
        QTest::keyClick(street, Qt::Key_Return);
        QTest::keyClicks(street, QStringLiteral("Apt 5"));

        auto *mobiles = editor->findChild<TContactNumberList *>("GenMobilePhonesTree");
        // The list shows its editor as the widget of the current cell, so the result is null while
        // no cell is being edited.
        const auto cellEditor = [mobiles] {
            return qobject_cast<QLineEdit *>(mobiles->indexWidget(mobiles->currentIndex()));
        };
        // The list may close its editor only after the key event is over, so the end of the
        // editing is waited for before the next key goes to the list.
        const auto submit = [&](QLineEdit *edit) {
            QTest::keyClick(edit, Qt::Key_Return);
            ASSERT_TRUE(WaitFor([&] { return !mobiles->IsEditing(); }, 2000));
        };
        for (const QString &number : {QStringLiteral("+15550100"), QStringLiteral("+15550199")}) {
            // Insert adds a row and opens the editor on its number, so the text can be typed at
            // once.
            QTest::keyClick(mobiles, Qt::Key_Insert);
            QLineEdit *edit = cellEditor();
            ASSERT_NE(edit, nullptr);
            QTest::keyClicks(edit, number);
            submit(edit);
        }
        ASSERT_EQ(mobiles->RowCount(), 2);
        // Row 1 is the second number, +15550199. Space then opens the editor on its label.
        mobiles->setCurrentIndex(mobiles->IndexOf(1, TContactNumberList::LabelColumn));
        QTest::keyClick(mobiles, Qt::Key_Space);
        QLineEdit *label = cellEditor();
        ASSERT_NE(label, nullptr);
        label->selectAll();
        // The colon and the dot are there to be dropped: the phone gets "Work cell".
        QTest::keyClicks(label, QStringLiteral("Work: cell."));
        submit(label);

        // The menu works on the focused row and has to be prepared before its command is
        // triggered.
        mobiles->SetFocusedRow(1);
        ASSERT_TRUE(editor->NumberPopupMenuPopup(mobiles));
        editor->DefaultCallItem->trigger();
        // Set just before OK closes the editor. A failed ASSERT leaves only the lambda, so the
        // flag tells the test that the typing got this far.
        typed = true;
        QTest::mouseClick(editor->findChild<QPushButton *>("OkButton"), Qt::LeftButton);
    });
    PhonebookForm->AddButtonClick();
    ASSERT_TRUE(typed);
    EXPECT_EQ(VCardEditForm, nullptr);
    ASSERT_EQ(book->Count(), before + 1);

    boxes.clear();
    PhonebookForm->WriteChangedItemClick();
    // Builds "label=text" for each field and adds " (default)" when the field carries the mark.
    // The contact is recognised by "=Grace", a first name with an empty label, because its id is
    // not known here.
    const QStringList fields = sim->WithPhone([](PhoneDescription &described) {
        QStringList found;
        for (const SimContact &contact : described.contacts.entries) {
            QStringList fields;
            for (const SimContactField &field : contact.fields) {
                QString text = field.label + QLatin1Char('=') + SimBytes::GetUCS2(field.value, 0, field.value.size());
                if (field.uids.contains(quint32(FieldUid::GeneralAddressOrDefault)))
                    text += QStringLiteral(" (default)");
                fields << text;
            }
            if (fields.contains(QStringLiteral("=Grace")))
                found = fields;
        }
        return found;
    });
    const QString all = fields.join(u'|');
    // Labels equal to the phone's own travel empty; the street's field type
    // doubles as the general-address mark, so only its text is compared.
    EXPECT_TRUE(fields.contains(QStringLiteral("=Hopper"))) << all.toStdString();
    // Compared by its beginning, since the mark shared with the default number puts " (default)"
    // behind the street.
    EXPECT_TRUE(std::any_of(fields.begin(), fields.end(),
                            [](const QString &field) { return field.startsWith(QLatin1String("=1 Main St Apt 5")); }))
        << all.toStdString();
    // contains() compares whole entries, so this also proves that the first number has no "
    // (default)" behind it.
    EXPECT_TRUE(fields.contains(QStringLiteral("=+15550100"))) << "not the default: " << all.toStdString();
    EXPECT_TRUE(fields.contains(QStringLiteral("Work cell=+15550199 (default)"))) << all.toStdString();
    ExpectNothingHeld();
}

// The simulated phone's contacts, read with the window's command, go to a
// file of every table kind: each file holds them all.
TEST_F(PhonebookPhoneCommandsTest, ReadContactsExportToEveryTableKind)
{
    ASSERT_TRUE(OpenPhonebook());
    PhonebookForm->ReadAllContactsItemClick();
    ASSERT_GE(book->Count(), 8);
    // The success message counts the rows the grid shows, so the expected number is taken from
    // there and not from the book.
    const int shown = PhonebookForm->GridModel()->rowCount();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString done =
        QStringLiteral("%1:%2 entries were exported successfully").arg(int(QMessageBox::Information)).arg(shown);
    // Goes through the menu's own table, so a kind added there is tested without a change here.
    for (const TTableExportMenuCommand &command : TableFileMenu()) {
        SCOPED_TRACE(command.ItemName);
        boxes.clear();
        const QString path =
            dir.filePath(QLatin1String(command.ItemName) + QLatin1Char('.') + QLatin1String(command.DefaultExt));
        PhonebookForm->Exports().TableExport().ExportToFile(command.Kind, path);
        // The simulated phone's contacts hold characters the 8-bit formats
        // have no place for: those say so before the success.
        const bool eightBit = command.Kind == TTableFileKind::DBF || command.Kind == TTableFileKind::SYLK
                              || command.Kind == TTableFileKind::DIF;
        if (eightBit) {
            ASSERT_EQ(boxes.size(), 2);
            // The 5 depends on the simulated phone's contacts: adding or removing a value the
            // 8-bit formats cannot hold changes it.
            EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("%1:5 value(s) could not be kept whole in the ")
                                                .arg(int(QMessageBox::Warning))))
                << boxes[0].toStdString();
            EXPECT_EQ(boxes[1], done);
        } else {
            EXPECT_EQ(boxes, QStringList{done});
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Read as raw bytes, so the search below works alike for the kinds that keep the company's
        // name as plain text.
        const QByteArray bytes = file.readAll();
        // The sheet and the RTF document hold their texts in records and
        // escapes; the readers' tests look into those.
        if (command.Kind != TTableFileKind::RTF && command.Kind != TTableFileKind::Excel) {
            EXPECT_TRUE(bytes.contains("Corner Pizza")) << bytes.left(200).toStdString();
        }
    }
}
