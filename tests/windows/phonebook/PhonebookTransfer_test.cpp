// Copying and moving contacts to another known phone, and moving a field by
// dragging it to another cell: first with stored phones, then end to end
// with two simulated phones, one written after the other's contacts were
// copied onto it.

#include "contacts/model/CallerGroups.h"
#include "contacts/ContactsRegistration.h"
#include "contacts/phone/n7650pbk.h"
#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/PhoneNumber.h"
#include "GridTestContacts.h"
#include "OnePhoneWindow.h"
#include "PhonebookSimRig.h"
#include "phonesim/SimBytes.h"
#include "platform/Registry.h"
#include "shell/SectionSwitch.h"
#include "support/widgets/FormControl.h"
#include "windows/phonebook/Phonebook.h"
#include "windows/phonebook/grid/PhonebookColumns.h"
#include "windows/phonebook/grid/PhonebookGrid.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

using namespace GridTest;
namespace Tag = PhonebookColumnTag;
namespace L = FieldLocation;

// The IMEI also picks the data folder that SetUp and TearDown delete, so it must stay different
// from that of the window's phone.
const QString kTargetIMEI = QStringLiteral("352099001761484");

// The window's phone and another stored one, in this order.
class TTwoPhones : public IPhoneList
{
public:
    // Two even while both pointers are still null, so the list is handed to the services only
    // after OpenWith has filled it.
    int Count() const override { return 2; }
    IPhone *GetPhone(int index) const override { return index == 0 ? first : index == 1 ? second : nullptr; }
    // Both pointers are borrowed: the window's phone belongs to phones.phone_, the other one to
    // the fixture's target.
    IPhone *first = nullptr;
    IPhone *second = nullptr;
};

// The target phone exists only as a data folder and a loaded object, with no connection. Tests
// call OpenWith for the window's side, TargetHolds for the other side, then SelectRows and a copy
// or move, and look the result up with TargetContact.
class PhonebookTransferTest : public OnePhoneWindowTest
{
protected:
    void SetUp() override
    {
        OnePhoneWindowTest::SetUp();
        // A folder left behind by a run that broke off would otherwise be loaded below as the
        // target's contacts.
        QDir(PhoneDataFolder::PathOf(kTargetIMEI)).removeRecursively();
        TPhoneBasicInfo info;
        info.IMEI = kTargetIMEI;
        info.Model = QString::fromLatin1(OnePhone::NokiaCode);
        info.Alias = QStringLiteral("Other");
        const QString folder = PhoneDataFolder::PathOf(kTargetIMEI);
        ASSERT_TRUE(CreateFolderPath(folder));
        // Has to be written before LoadFromDisk: the target itself is given just its IMEI, so the
        // model and the alias "Other", which the menu test looks for, come from here.
        ASSERT_TRUE(info.SaveToFile(folder + QStringLiteral("/BasicInfo.dat"), 0, QString()));
        target = std::make_unique<TSymbianPhone>();
        target->SetIMEI(kTargetIMEI);
        target->LoadFromDisk(folder, true);
        target->SetDataLoaded();
        // The book belongs to the target phone, so this pointer is good only until target.reset().
        targetBook = PhoneContacts(*target);
        ASSERT_NE(targetBook, nullptr);
    }

    void TearDown() override
    {
        // The base goes first, while the target still exists: the services may still point to
        // twoPhones, which holds a raw pointer to it.
        OnePhoneWindowTest::TearDown();
        target.reset();
        QDir(PhoneDataFolder::PathOf(kTargetIMEI)).removeRecursively();
    }

    void OpenWith(const std::vector<TContact> &contacts)
    {
        // Must come before the list is filled, because the phone in phones.phone_ and the window
        // are both used right after it.
        Open(contacts);
        // Known from now on: the tree need not show it.
        twoPhones.first = phones.phone_.get();
        twoPhones.second = target.get();
        services.Phones = &twoPhones;
        // The menus list the known phones, so they are built again once the services have the list
        // with the target in it. TargetItem relies on this.
        window->BuildPhoneMenus();
    }

    // Contacts the target phone holds as read from it.
    void TargetHolds(const std::vector<TContact> &contacts, std::initializer_list<qint32> ids)
    {
        // Meant for one call on an empty book: the loop below runs over the whole book and hands
        // out the ids in its order. With {40, borisId}, Anna gets 40 and Carl gets Boris's id.
        AddContacts(*targetBook, contacts);
        auto id = ids.begin();
        for (int i = 0; i < targetBook->Count(); ++i) {
            TSymbianPhonebookEntry *entry = targetBook->GetEntry(i);
            if (id != ids.end())
                entry->SetID(*id++);
            // Adding the contacts may have marked them. Cleared here, so that a mark found later
            // can only come from the copy under test.
            entry->Changed = false;
        }
    }

    TSymbianPhonebookEntry *TargetContact(const char *first) const
    {
        // The search goes on after a match on purpose: a copy that added a second contact instead
        // of merging fails here. Null when nobody has the name.
        TSymbianPhonebookEntry *found = nullptr;
        for (int i = 0; i < targetBook->Count(); ++i) {
            if (targetBook->GetEntry(i)->GetFirstName() == QLatin1String(first)) {
                EXPECT_EQ(found, nullptr) << "twice: " << first;
                found = targetBook->GetEntry(i);
            }
        }
        return found;
    }

    // Replaces the selection; an empty list leaves no row selected. A failing ASSERT ends only
    // this helper, not the test that called it.
    void SelectRows(std::initializer_list<const char *> firsts)
    {
        QItemSelectionModel *selection = Grid()->selectionModel();
        selection->clearSelection();
        for (const char *name : firsts) {
            // Asked anew for each name, since rows shift when contacts are moved away. A negative
            // row means the contact is not shown in the grid.
            const int row = window->GridModel()->VisibleRowOfEntry(Contact(name));
            ASSERT_GE(row, 0) << name;
            const QModelIndex index = window->GridModel()->index(row, ColumnIndexOfTag(Tag::Name));
            selection->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        QApplication::processEvents();
        ASSERT_EQ(Grid()->SelectedRowCount(), int(firsts.size()));
    }

    // The other phone's item of the menu.
    QAction *TargetItem(QMenu *menu) const
    {
        // Two phones are known but one item is expected, because the window's own phone is not
        // offered as a target.
        const QList<QAction *> items = menu->actions();
        EXPECT_EQ(items.size(), 1);
        return items.isEmpty() ? nullptr : items.first();
    }

    TTwoPhones twoPhones;
    // Owns the other phone; targetBook and twoPhones.second point into it or at it.
    std::unique_ptr<TSymbianPhone> target;
    T7650Phonebook *targetBook = nullptr;
};

// Three outcomes in one copy: Anna is found on the target by who she is and merged, Carl must not
// be taken for Boris although their ids agree, and Boris is added as new.
TEST_F(PhonebookTransferTest, ACopyMergesIntoTheSamePersonUnderItsOwnIdAndComesNewOtherwise)
{
    OpenWith({{.First = "Anna", .Fields = {{FieldKind::Mobile, L::General, "+111"}}},
              {.First = "Boris", .Fields = {{FieldKind::Mobile, L::General, "+222"}}}});
    const qint32 borisId = Contact("Boris")->ID();
    // The target knows Anna under another id, and another person under
    // the id Boris has here.
    TargetHolds({{.First = "Anna", .Fields = {{FieldKind::Mobile, L::General, "+111"}}},
                 {.First = "Carl", .Fields = {{FieldKind::Mobile, L::General, "+333"}}}},
                {40, borisId});
    TSymbianPhonebookEntry *targetAnna = TargetContact("Anna");
    SelectRows({"Anna", "Boris"});

    // An empty node object stands for a copy without a caller group. The result counts the merged
    // Anna as well as the new Boris.
    EXPECT_EQ(window->CopySelectedToPhone(target.get(), TNodeObject()), 2);

    // Anna and Carl were there, and Boris came. A fourth contact would mean that Anna was doubled,
    // and only two that Boris was written over Carl.
    ASSERT_EQ(targetBook->Count(), 3);
    // The very same object, not an equal one: the merge keeps the target's entry and its id 40.
    EXPECT_EQ(TargetContact("Anna"), targetAnna);
    EXPECT_EQ(targetAnna->ID(), 40);
    EXPECT_EQ(targetAnna->PhoneStorage(), 0);
    // Nothing new for the phone in Anna: the next write leaves her alone.
    EXPECT_FALSE(targetAnna->Changed);
    const TSymbianPhonebookEntry *carl = TargetContact("Carl");
    EXPECT_EQ(carl->ID(), borisId);
    EXPECT_EQ(carl->PhoneStorage(), 0);
    EXPECT_FALSE(carl->Changed);
    const TSymbianPhonebookEntry *boris = TargetContact("Boris");
    ASSERT_NE(boris, nullptr);
    // Boris must not bring his id along, as it is Carl's on the target. What else ties him to the
    // first phone, the string uid and the time of change, is emptied too.
    EXPECT_EQ(boris->ID(), 0);
    EXPECT_TRUE(boris->StringUid.isEmpty());
    EXPECT_EQ(boris->LastModified, 0);
    EXPECT_EQ(boris->PreviousStorage, 3);
    EXPECT_TRUE(boris->Changed);
    EXPECT_EQ(boris->Fields().FindKind(FieldKind::Mobile, L::Any)->ValueText(), QStringLiteral("+222"));
    // The window's own contacts stay as they were.
    EXPECT_EQ(book->Count(), 2);
    EXPECT_FALSE(Contact("Anna")->Changed);
    EXPECT_EQ(Contact("Boris")->ID(), borisId);
    // The copy itself shows no message; the boxes come with the menu items, tested further down.
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(PhonebookTransferTest, ACopyDroppedOnACallerGroupJoinsThatGroup)
{
    OpenWith({{.First = "Anna"}, {.First = "Boris"}});
    // The group has to exist before the copy, because the drop node is made from a pointer to it.
    targetBook->CallerGroupList().NewGroup(7, QStringLiteral("Friends"), true);
    const TSymbianCallerGroup *friends = targetBook->CallerGroupList().GetGroup(0);
    TargetHolds({{.First = "Anna"}}, {40});
    SelectRows({"Anna", "Boris"});

    EXPECT_EQ(window->CopySelectedToPhone(target.get(), TNodeObject::Of(friends)), 2);
    EXPECT_TRUE(TargetContact("Anna")->Groups.IndexOf(7) >= 0);
    // The same merge left Anna unchanged in the test above. Joining the group is what makes her
    // differ from the phone here.
    EXPECT_TRUE(TargetContact("Anna")->Changed);
    EXPECT_TRUE(TargetContact("Boris")->Groups.IndexOf(7) >= 0);
    // Another node of the phone: no group.
    SelectRows({"Boris"});
    // Boris is on the target by now and still counts as one copied. The phone's node is a valid
    // place to drop, it just names no group.
    EXPECT_EQ(window->CopySelectedToPhone(target.get(), TNodeObject::Of(target.get())), 1);
    // Without a target phone nothing is copied, although Boris is still selected.
    EXPECT_EQ(window->CopySelectedToPhone(nullptr, TNodeObject()), 0);
}

TEST_F(PhonebookTransferTest, TheMenusTellHowManyWereCopiedOrMovedAndAMoveTakesOutOnlyWhatItCopied)
{
    OpenWith({{.First = "Anna"}, {.First = "Boris"}, {.First = "Clara"}});
    // Both items are fetched once and triggered again in the cases below, so the menus must not be
    // rebuilt in between.
    QAction *copy = TargetItem(window->CopyToPhoneMenu);
    QAction *move = TargetItem(window->MoveToPhoneMenu);
    ASSERT_TRUE(copy && move);
    EXPECT_EQ(copy->text(), QStringLiteral("Other [%1]").arg(target->GetPhoneModel()));

    // The cases build on each other and cannot be reordered. Copying Boris puts one contact on the
    // target; copying Anna and Boris adds only Anna, which makes two; moving Clara makes three.
    // The last move finds both contacts there already, so the target stays at three while the
    // window goes from two to none.
    const struct
    {
        const char *name;
        std::initializer_list<const char *> selected;
        QAction *item;
        const char *box;
        int left;
        int onTarget;
    } cases[] = {
        {"move, none selected", {}, move, "0 entries were moved", 3, 0},
        {"copy one", {"Boris"}, copy, "One entry was copied", 3, 1},
        {"copy two", {"Anna", "Boris"}, copy, "2 entries were copied", 3, 2},
        {"move one", {"Clara"}, move, "One entry was moved", 2, 3},
        {"move two", {"Anna", "Boris"}, move, "2 entries were moved", 0, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SelectRows(c.selected);
        // Emptied for each case, so that the box compared below was shown by this very trigger.
        boxes.clear();
        c.item->trigger();
        QApplication::processEvents();
        ASSERT_FALSE(boxes.isEmpty());
        // Only the last box is compared, so others may come before it.
        EXPECT_EQ(boxes.last(), S(c.box));
        EXPECT_EQ(window->GridModel()->rowCount(), c.left);
        EXPECT_EQ(targetBook->Count(), c.onTarget);
    }
    // A moved phone contact waits for the next write to leave the phone.
    EXPECT_EQ(book->DeletedEntries().size(), 3u);
}

// ---- dragging a field --------------------------------------------------------------------

class PhonebookFieldDragTest : public OnePhoneWindowTest
{
protected:
    // Boris has just a telephone, so the fax, mobile and web cells that the drags aim at are empty
    // and whatever appears there was dropped.
    void OpenContacts()
    {
        Open({{.First = "Anna", .Fields = {{FieldKind::Mobile, L::General, "+111"},
                                           {FieldKind::Email, L::General, "anna@example.org"}}},
              {.First = "Boris", .Fields = {{FieldKind::Telephone, L::General, "+222"}}}});
    }

    // The drag handlers get a source and a point but no field, so what is dragged follows from the
    // grid's focus. Each drag therefore starts here.
    void Focus(const char *first, TFieldKind kind)
    {
        TSymbianPhonebookEntry *contact = Contact(first);
        TSymbianPhoneNumber *field = contact->Fields().FindKind(kind, L::Any);
        ASSERT_NE(field, nullptr);
        window->LocateContact(contact, field);
        QApplication::processEvents();
        ASSERT_EQ(Grid()->FocusedField(), field);
    }

    // The middle of the contact's cell in the column, in the viewport.
    QPoint Cell(const char *first, int tag) const
    {
        const int row = window->GridModel()->VisibleRowOfEntry(Contact(first));
        const QModelIndex index = window->GridModel()->index(row, ColumnIndexOfTag(tag));
        // Scrolling comes before measuring, since the rectangle depends on the scroll position.
        // For the same reason the point is good only until the grid scrolls again.
        Grid()->scrollTo(index);
        return Grid()->visualRect(index).center();
    }

    QStringList Values(const char *first, TFieldKind kind) const
    {
        QStringList values;
        for (const TSymbianPhoneNumber *field : Contact(first)->Fields().ListKind(kind, L::Any))
            values << field->ValueText();
        return values;
    }
};

// The drag is only held over the cells and not dropped, so the cases share the same contacts
// without affecting each other.
TEST_F(PhonebookFieldDragTest, AFieldGoesOnlyWhereItsValuesFit)
{
    OpenContacts();
    const QObject *grid = Grid();
    const struct
    {
        const char *name;
        TFieldKind from;
        // A plain object pointer, so that the grid, another widget and no source at all can stand
        // in one table.
        const QObject *source;
        const char *onto;
        int tag;
        // Whether a cell accepts depends on the column and on the owner: a mobile may go to
        // Boris's mobile cell, but not to Anna's, where it already is.
        bool accepted;
    } cases[] = {
        {"mobile onto another's fax", FieldKind::Mobile, grid, "Boris", Tag::Fax, true},
        {"mobile onto another's mobile", FieldKind::Mobile, grid, "Boris", Tag::Mobile, true},
        {"mobile onto its own e-mail", FieldKind::Mobile, grid, "Anna", Tag::Email, true},
        {"mobile onto its own cell", FieldKind::Mobile, grid, "Anna", Tag::Mobile, false},
        {"mobile onto a birthday", FieldKind::Mobile, grid, "Boris", Tag::Birthday, false},
        {"mobile onto a name", FieldKind::Mobile, grid, "Boris", Tag::Name, false},
        {"from another widget", FieldKind::Mobile, window, "Boris", Tag::Fax, false},
        {"from nowhere", FieldKind::Mobile, nullptr, "Boris", Tag::Fax, false},
        {"e-mail onto an address", FieldKind::Email, grid, "Boris", Tag::Address, false},
        {"e-mail onto a web address", FieldKind::Email, grid, "Boris", Tag::Web, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Focus("Anna", c.from);
        // The cell is worked out after Focus has returned, because locating the field may scroll
        // the grid.
        EXPECT_EQ(window->PBGridDragOver(c.source, Cell(c.onto, c.tag)), c.accepted);
    }

    // Two selected rows: no field is dragged.
    Focus("Anna", FieldKind::Mobile);
    QItemSelectionModel *selection = Grid()->selectionModel();
    // Adds Boris's row to Anna's instead of replacing it. The drag held over his fax cell below is
    // the one accepted in the first case, so only the second row can cause the refusal.
    selection->select(window->GridModel()->index(window->GridModel()->VisibleRowOfEntry(Contact("Boris")), 0),
                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_EQ(Grid()->SelectedRowCount(), 2);
    EXPECT_FALSE(window->PBGridDragOver(grid, Cell("Boris", Tag::Fax)));
}

TEST_F(PhonebookFieldDragTest, ADroppedMobileBecomesTheOtherContactsFaxAndARefusedDropChangesNothing)
{
    OpenContacts();
    Focus("Anna", FieldKind::Email);
    // The refused drop has to come first: the accepted one below marks both contacts as changed,
    // after which these checks would say nothing.
    EXPECT_FALSE(window->PBGridDragDrop(Grid(), Cell("Boris", Tag::Address)));
    EXPECT_EQ(Values("Anna", FieldKind::Email), QStringList{QStringLiteral("anna@example.org")});
    EXPECT_FALSE(Contact("Anna")->Changed);
    EXPECT_FALSE(Contact("Boris")->Changed);

    Focus("Anna", FieldKind::Mobile);
    EXPECT_TRUE(window->PBGridDragDrop(Grid(), Cell("Boris", Tag::Fax)));
    EXPECT_TRUE(Values("Anna", FieldKind::Mobile).isEmpty());
    EXPECT_EQ(Values("Boris", FieldKind::Fax), QStringList{QStringLiteral("+111")});
    // The dropped number gets a field of its own and leaves the telephone Boris had untouched.
    EXPECT_EQ(Values("Boris", FieldKind::Telephone), QStringList{QStringLiteral("+222")});
    EXPECT_TRUE(Contact("Anna")->Changed);
    EXPECT_TRUE(Contact("Boris")->Changed);
    EXPECT_EQ(Grid()->FocusedLine(), 1);
    // Both rows show the move.
    const auto lines = [this](const char *first, int tag) {
        // Asks the grid's model instead of the contacts, and looks up the row on each call in case
        // the change has moved it.
        const int row = window->GridModel()->VisibleRowOfEntry(Contact(first));
        return window->GridModel()->index(row, ColumnIndexOfTag(tag)).data(TPhonebookGridModel::LinesRole).toStringList();
    };
    EXPECT_EQ(lines("Boris", Tag::Fax), QStringList{QStringLiteral("+111")});
    EXPECT_TRUE(lines("Anna", Tag::Mobile).isEmpty());

    // Within one contact the field only changes its kind.
    Focus("Anna", FieldKind::Email);
    // The same text must turn up under the new kind and be gone under the old one, so the field is
    // neither doubled nor lost.
    EXPECT_TRUE(window->PBGridDragDrop(Grid(), Cell("Anna", Tag::Web)));
    EXPECT_TRUE(Values("Anna", FieldKind::Email).isEmpty());
    EXPECT_EQ(Values("Anna", FieldKind::WebAddress), QStringList{QStringLiteral("anna@example.org")});
}

// ---- two simulated phones --------------------------------------------------------------

const QString &kSimA = kPhonebookSimIMEI;
// Must differ from the first phone's IMEI, because the test finds both phones in the list by
// theirs.
const QString kSimB = QStringLiteral("356789012345682");
constexpr int kComB = 8;

// Adds a second simulated phone on its own port to the rig. ShowAndRead brings a phone's contacts
// into the window, while Contents and HoldingValue look at what the simulated phone itself holds,
// past the program's own copy.
class PhonebookTransferSimTest : public PhonebookSimRig
{
protected:
    void SetUp() override
    {
        PhonebookSimRig::SetUp();
        // Both phones stay connected only while the finder keeps probing
        // after the first one answers; it reads that option as it starts.
        {
            Zandrel::Registry registry(Zandrel::HKEY_CURRENT_USER);
            ASSERT_TRUE(registry.OpenKey(
                QStringLiteral("Software\\Kestar\\Zandrel II for Symbian phones\\Options\\Common\\"), true));
            registry.WriteString(QStringLiteral("MultipleConnect"), QStringLiteral("1"));
        }
        TFinderSetup setup;
        setup.Listers = TPortListers();
        setup.SleepPercent = 10;
        finder = std::make_unique<TPhoneFinder>(setup);
        // The services hold a plain pointer, so it is set again for the finder just made.
        services.Finder = finder.get();
    }

    void TearDown() override
    {
        PhonebookSimRig::TearDown();
        // Still null when a failed ASSERT ended the test before phone B was made.
        if (simB)
            simB->Stop();
    }

    // The contacts window on the phone, its contacts read.
    bool ShowAndRead(IPhone *phone)
    {
        if (!form->PhoneTree->FocusNode(phone->Nodes().PhonebookNode))
            return false;
        form->SectionSwitcher->ChangeNodeTimerTimer();
        // The form may not exist yet, or may still be on the phone shown before, so all three
        // conditions are needed before reading.
        if (!WaitFor([phone] { return PhonebookForm && PhonebookForm->isVisible() && PhonebookForm->Phone == phone; },
                     5000))
            return false;
        PhonebookForm->ReadAllContactsItemClick();
        // Looked at right after the click without waiting, so the reading has to be over when the
        // click returns.
        return phone->Service<T7650Phonebook>()->WasRead;
    }

    // Each contact on the simulated phone by its values, one text per
    // contact: what a write changed shows as a difference.
    static QStringList Contents(PhoneSim &phone)
    {
        // Gives texts such as "13:value|value". They are sorted, so two snapshots are equal
        // whatever order the phone keeps its contacts in, while the order of the fields within a
        // contact still counts.
        return phone.WithPhone([](PhoneDescription &described) {
            QStringList contacts;
            for (const SimContact &contact : described.contacts.entries) {
                QStringList values;
                for (const SimContactField &field : contact.fields)
                    values << SimBytes::GetUCS2(field.value, 0, field.value.size());
                contacts << QString::number(contact.id) + u':' + values.join(u'|');
            }
            contacts.sort();
            return contacts;
        });
    }

    // How many contacts hold the value.
    static int HoldingValue(PhoneSim &phone, const QString &value)
    {
        // The part after the first colon drops the id, and splitting at the bars compares whole
        // values: "Tom" does not match a longer name. A contact counts once even if it holds the
        // value twice.
        int count = 0;
        for (const QString &contact : Contents(phone))
            count += contact.section(u':', 1).split(u'|').contains(value) ? 1 : 0;
        return count;
    }

    std::unique_ptr<PhoneSim> simB;
};

TEST_F(PhonebookTransferSimTest, ContactsCopiedFromOnePhoneReachTheOtherOnceAndLeaveTheFirstAsItWas)
{
    // Phone B knows Tom under A's id for him and Nora under the id that Leo
    // has on A; Leo is new to it.
    PhoneDescription described = PhoneDescription::Load(QStringLiteral(PHONESIM_PHONES_DIR "/phonebook.json"));
    // Both phones come from the same description, so without its own IMEI phone B would pass for
    // phone A.
    described.identity.imei = kSimB;
    QList<SimContact> kept;
    for (SimContact contact : described.contacts.entries) {
        if (contact.id == 18)
            kept << contact;
        // Contact 11 is Nora, moved to the id 13 that Leo has on A. A copy that went by id would
        // put Leo in her place.
        if (contact.id == 11) {
            contact.id = 13;
            kept << contact;
        }
    }
    described.contacts.entries = kept;
    // Contacts that the speed dials may refer to have just been left out.
    described.contacts.speedDials.clear();

    form = std::make_unique<TMainForm>(services);
    OptionsModel().SetHost(form.get());
    OptionsModel().SetFinder(finder.get());
    options.LoadOptions();
    // Set after LoadOptions, which could otherwise overwrite it, as with the ports below.
    OptionsModel().Common.LoadAllDataAtStartup = false;
    EnableComPort(OptionsModel(), kComB);
    EnableComPort(OptionsModel(), kCom);
    // Leaves just the two simulated ports on, so the finder does not go looking on others of the
    // machine.
    for (TPortRow &row : OptionsModel().Common.Ports)
        row.Enabled = row.Code == kCom || row.Code == kComB;
    form->show();
    ASSERT_TRUE(WaitFor([&] { return form->isVisible(); }, 5000));

    sim = std::make_unique<PhoneSim>(PhoneDescription::Load(QStringLiteral(PHONESIM_PHONES_DIR "/phonebook.json")));
    StartSim();
    simB = std::make_unique<PhoneSim>(described);
    ASSERT_TRUE(simB->Start(kComB)) << simB->LastError().toStdString();
    // Both must be connected before the lookups below. They go by IMEI, as either phone may arrive
    // first.
    ASSERT_TRUE(WaitFor([&] { return Connected(kSimA) && Connected(kSimB); }, kArrivalMs));
    IPhone *phoneA = phones.GetPhone(phones.IndexOfIMEI(kSimA));
    IPhone *phoneB = phones.GetPhone(phones.IndexOfIMEI(kSimB));
    phoneB->Service<T7650Phonebook>()->WritePauses = {0, 0, 5000};

    // Phone B is read first so that the copy can find Tom and Nora there; phone A comes last
    // because the window has to stay on it for the selection.
    ASSERT_TRUE(ShowAndRead(phoneB));
    ASSERT_TRUE(ShowAndRead(phoneA));
    // Taken before the copy, to be compared with A's contents at the very end.
    const QStringList onA = Contents(*sim);
    TPhonebookForm *window = PhonebookForm;
    QItemSelectionModel *selection = FormControl<TPhonebookGrid>(*window, "PBGrid")->selectionModel();
    selection->clearSelection();
    for (const char *first : {"Tom", "Leo"}) {
        const T7650Phonebook *bookA = phoneA->Service<T7650Phonebook>();
        for (int i = 0; i < bookA->Count(); ++i) {
            if (bookA->GetEntry(i)->GetFirstName() == QLatin1String(first)) {
                const int row = window->GridModel()->VisibleRowOfEntry(bookA->GetEntry(i));
                selection->select(window->GridModel()->index(row, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
            }
        }
    }
    // Also catches a name that was not found, since the loop above passes over it silently.
    ASSERT_EQ(FormControl<TPhonebookGrid>(*window, "PBGrid")->SelectedRowCount(), 2);
    window->BuildPhoneMenus();
    ASSERT_EQ(window->CopyToPhoneMenu->actions().size(), 1);
    boxes.clear();
    window->CopyToPhoneMenu->actions().first()->trigger();
    EXPECT_EQ(boxes, QStringList{QStringLiteral("2 entries were copied")});

    ASSERT_TRUE(form->PhoneTree->FocusNode(phoneB->Nodes().PhonebookNode));
    form->SectionSwitcher->ChangeNodeTimerTimer();
    ASSERT_TRUE(WaitFor([phoneB] { return PhonebookForm && PhonebookForm->Phone == phoneB; }, 5000));
    boxes.clear();
    PhonebookForm->WriteChangedItemClick();
    // Two were copied but one is written: Tom was merged with nothing new in him, so only Leo is
    // left to send.
    EXPECT_EQ(boxes, QStringList{QStringLiteral("1 contact(s) updated successfully")});

    EXPECT_EQ(HoldingValue(*simB, QStringLiteral("Tom")), 1);
    EXPECT_EQ(HoldingValue(*simB, QStringLiteral("Leo")), 1);
    EXPECT_EQ(HoldingValue(*simB, QStringLiteral("Nora")), 1);
    // Tom, Nora and Leo. Together with the counts above, nobody was doubled or replaced.
    EXPECT_EQ(Contents(*simB).size(), 3);
    // Nora keeps her id.
    EXPECT_EQ(Contents(*simB).filter(QStringLiteral("Nora")).value(0).section(u':', 0, 0), QStringLiteral("13"));
    EXPECT_EQ(Contents(*sim), onA);
}

} // namespace
