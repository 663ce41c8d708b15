// Read, change one thing, write, read back, over a stand-in device in both
// ways of reaching it: the device keeps every slot the change did not touch
// and the phonebook reads back what it held, the extra number and the order
// of the mobile numbers included; the device's own display text through a
// restart, the slots written fields are bound to, deleted contacts, and the
// labels of a second read.

#include "exchange/devicecontacts/WinCEPhonebookRig.h"

#include "link/media/Bitmap.h"
#include "winmobile/WinCEContacts.h"
#include "winmobile/WinCEPhotoContacts.h"
#include "winmobile/llWMAgent.h"
#include "winmobile/llWMRemote.h"

#include <QImage>
#include <QMap>
#include <gtest/gtest.h>

namespace {

// A device contact's raw texts by the slot that holds them: every property
// of its database record, or every text of the library's strings record and
// its birthday.
using TDeviceSlots = QMap<QString, QString>;

QString DirectSlotKey(std::uint16_t property)
{
    return QStringLiteral("%1").arg(property, 4, 16, QLatin1Char('0')).toUpper();
}

QString LibrarySlotKey(CEContactStrings::Slot slot)
{
    return QString::number(CEContactStrings::Offset(slot));
}

TDeviceSlots DirectDeviceSlots(std::uint32_t oid)
{
    TDeviceSlots slots;
    TRAPIConnection connection;
    EXPECT_TRUE(connection.Connect());
    TWinCEContacts reader;
    if (reader.Open()) {
        const std::int32_t index = reader.FindByOid(oid);
        reader.CurrentIndex = std::uint32_t(index);
        if (index >= 0 && reader.ReadRecord()) {
            for (int i = 0; i < int(reader.PropertyBuffer.PropertyCount()); ++i)
                slots.insert(DirectSlotKey(std::uint16_t(reader.PropertyBuffer.GetPropertyId(i) >> 16)),
                             reader.PropertyBuffer.GetText(i));
        }
    }
    reader.Close();
    connection.Disconnect();
    return slots;
}

TDeviceSlots LibraryDeviceSlots(std::uint32_t oid)
{
    TDeviceSlots slots;
    TRAPIConnection connection;
    EXPECT_TRUE(connection.Connect());
    TWinCEAgent agent;
    agent.Connection = &connection;
    const CEItemRequest request{CEItemRequest::Contacts, 0, oid};
    const CEContactStrings strings = agent.fGetContactStrings(request);
    for (int slot = 0; slot < CEContactStrings::SlotCount; ++slot)
        slots.insert(LibrarySlotKey(CEContactStrings::Slot(slot)), strings[CEContactStrings::Slot(slot)]);
    slots.insert(QStringLiteral("birthday"), QString::number(agent.fGetContactData(request).Birthday));
    connection.Disconnect();
    return slots;
}

// A field as the user sees it: kind, place, label, value and default marks.
// A picture by its size: a write sends it as a JPEG made anew.
QString RoundTripFieldText(const TSymbianPhoneNumber &field)
{
    QString value = field.GetValueText();
    if (field.GetKind() == FieldKind::Picture) {
        const QImage picture = QImage::fromData(field.ValueData());
        value = QStringLiteral("picture %1x%2").arg(picture.width()).arg(picture.height());
    }
    return QStringLiteral("%1/%2 %3=%4%5%6")
        .arg(field.GetKind())
        .arg(field.GetLocation())
        .arg(field.FieldLabel(), value, field.GetDefaultCall() ? S(" call") : QString(),
             field.GetDefaultEmail() ? S(" e-mail") : QString());
}

QStringList RoundTripFieldTexts(const TSymbianPhonebookEntry &entry)
{
    QStringList fields;
    for (int i = 0; i < entry.Fields().Count(); ++i)
        fields << RoundTripFieldText(*entry.Fields().GetField(i));
    return fields;
}

TSymbianPhoneNumber *RoundTripFieldWithValue(TSymbianPhonebookEntry &entry, const QString &value)
{
    for (int i = 0; i < entry.Fields().Count(); ++i) {
        if (entry.Fields().GetField(i)->GetValueText() == value)
            return entry.Fields().GetField(i);
    }
    return nullptr;
}

class WinCEPhonebookRoundTripTest : public WinCEPhonebookTransferTest,
                                    public ::testing::WithParamInterface<TWinCEAccessMode>
{
protected:
    bool Direct() const { return GetParam() == TWinCEAccessMode::Direct; }
    const char *Device() const { return Direct() ? "wm-direct.json" : "wm5-library.json"; }
    // A device contact that fills every slot (through the library, one
    // whose company is the written one: the device's own text is what a
    // contact shows and is written to its namesake).
    QString Full() const { return Direct() ? S("Anna") : S("Boris"); }

    void ReadDevice()
    {
        ASSERT_TRUE(Play(Device(), GetParam()));
        ASSERT_EQ(phonebook->ReadFromPhone(0, false), 0);
    }
    TDeviceSlots DeviceSlots(qint32 oid) const
    {
        return Direct() ? DirectDeviceSlots(std::uint32_t(oid)) : LibraryDeviceSlots(std::uint32_t(oid));
    }
    QString SlotKey(std::uint16_t property, CEContactStrings::Slot text) const
    {
        return Direct() ? DirectSlotKey(property) : LibrarySlotKey(text);
    }
};

TEST_P(WinCEPhonebookRoundTripTest, OneChangedFieldReachesItsSlotAndEveryOtherStaysAsItWas)
{
    namespace P = WinCEProperty;
    using T = CEContactStrings;
    const struct
    {
        const char *title;
        std::uint16_t property; // the slot over the databases
        CEContactStrings::Slot text; // the same slot through the library
    } rows[] = {
        {"job title", P::JobTitle, T::JobTitle},
        {"first mobile", P::Mobile1, T::Mobile1},
        {"second mobile", P::Mobile2, T::Mobile2},
        {"third mobile", P::Mobile3, T::Mobile3},
        {"extra number", P::ExtraPhone, T::ExtraNumber},
        {"second home telephone", P::HomePhone2, T::HomePhone2},
        {"business fax", P::BusinessFax, T::BusinessFax},
        {"second e-mail", P::Email2, T::Email2},
        {"home street", P::HomeStreet, T::HomeStreet},
        {"note", P::Notes, T::Note},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.title);
        SetUp();
        ReadDevice();
        TSymbianPhonebookEntry *contact = Named(Full());
        ASSERT_NE(contact, nullptr);
        const qint32 oid = contact->ID();
        const TDeviceSlots before = DeviceSlots(oid);
        const QString key = SlotKey(row.property, row.text);
        const QString old = before.value(key);
        ASSERT_FALSE(old.isEmpty()) << key.toStdString();
        QStringList expectedFields = RoundTripFieldTexts(*contact);

        TSymbianPhoneNumber *field = RoundTripFieldWithValue(*contact, old);
        ASSERT_NE(field, nullptr);
        const qsizetype changedAt = expectedFields.indexOf(RoundTripFieldText(*field));
        const QString changed = old + S(" (Ä & Ж)");
        field->SetValueText(changed);
        expectedFields[changedAt] = RoundTripFieldText(*field);
        EXPECT_EQ(phonebook->WriteToPhone(true, 0, false), 1);

        TDeviceSlots expectedSlots = before;
        expectedSlots[key] = changed;
        EXPECT_EQ(DeviceSlots(oid), expectedSlots);

        ASSERT_EQ(phonebook->ReadFromPhone(0, false), 0);
        ASSERT_NE(Named(Full()), nullptr);
        EXPECT_EQ(RoundTripFieldTexts(*Named(Full())), expectedFields);
        TearDown();
    }
}

TEST_P(WinCEPhonebookRoundTripTest, TheExtraNumberIsReadAsTheKindThatWritesIt)
{
    ReadDevice();
    TSymbianPhonebookEntry *contact = Named(Full());
    ASSERT_NE(contact, nullptr);
    const QString extra =
        DeviceSlots(contact->ID()).value(SlotKey(WinCEProperty::ExtraPhone, CEContactStrings::ExtraNumber));
    const TSymbianPhoneNumber *field = RoundTripFieldWithValue(*contact, extra);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetKind(), FieldKind::Unlabelled34);
    EXPECT_EQ(field->GetLocation(), FieldLocation::General);

    // The cache keeps it so.
    auto copy = std::make_unique<TSymbianPhonebookEntry>();
    copy->LoadFromString(contact->SaveToString());
    const TSymbianPhoneNumber *kept = copy->Fields().FindKind(FieldKind::Unlabelled34, FieldLocation::General);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetValueText(), extra);
}

TEST_P(WinCEPhonebookRoundTripTest, NewMobileNumbersTakeTheFreeSlotsInOrderAndKeepThemAtTheNextWrite)
{
    ReadDevice();
    TSymbianPhonebookEntry *added = AddLocal(S("Юрий"), S("Новиков"));
    added->SetStorage(0);
    for (const char *number : {"+7901", "+7902", "+7903"})
        added->Fields().AddNewField(0, QString(), S(number), TSymbianPhoneNumber::TextValue, FieldKind::Mobile,
                                    FieldLocation::General, false, TSymbianPhoneNumberList::Append);
    ASSERT_EQ(phonebook->WriteToPhone(true, 0, false), 1);
    const qint32 oid = added->ID();
    const TDeviceSlots first = DeviceSlots(oid);
    const std::pair<std::uint16_t, CEContactStrings::Slot> slots[] = {
        {WinCEProperty::Mobile1, CEContactStrings::Mobile1},
        {WinCEProperty::Mobile2, CEContactStrings::Mobile2},
        {WinCEProperty::Mobile3, CEContactStrings::Mobile3}};
    const char *numbers[] = {"+7901", "+7902", "+7903"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(first.value(SlotKey(slots[i].first, slots[i].second)), S(numbers[i])) << i;

    // Read back, every contact written again: nothing moves.
    ASSERT_EQ(phonebook->ReadFromPhone(0, false), 0);
    EXPECT_EQ(phonebook->WriteToPhone(false, 0, false), phonebook->Count());
    EXPECT_EQ(DeviceSlots(oid), first);
}

TEST_P(WinCEPhonebookRoundTripTest, ASecondReadShowsTheLabelsOfTheFirst)
{
    ReadDevice();
    QMap<QString, QStringList> first;
    for (int i = 0; i < phonebook->Count(); ++i)
        first.insert(phonebook->GetEntry(i)->GetDisplayName(), RoundTripFieldTexts(*phonebook->GetEntry(i)));
    ASSERT_NE(Named(Full()), nullptr);
    EXPECT_EQ(Named(Full())->Fields().FindKind(FieldKind::Mobile, FieldLocation::General)->FieldLabel(),
              S("Mobile"));

    ASSERT_EQ(phonebook->ReadFromPhone(0, false), 0);
    QMap<QString, QStringList> second;
    for (int i = 0; i < phonebook->Count(); ++i)
        second.insert(phonebook->GetEntry(i)->GetDisplayName(), RoundTripFieldTexts(*phonebook->GetEntry(i)));
    EXPECT_EQ(second, first);
}

TEST_P(WinCEPhonebookRoundTripTest, ANonLatinDisplayTextOutlivesARestartAndTheNextWrite)
{
    ReadDevice();
    // A contact the device shows under a text of its own, in Cyrillic.
    const QString first = Direct() ? S("Иван") : S("Boris");
    ASSERT_NE(Named(first), nullptr);
    const qint32 oid = Named(first)->ID();
    const QString key = SlotKey(WinCEProperty::DisplayText, CEContactStrings::DisplayText);
    const QString shown = DeviceSlots(oid).value(key);
    ASSERT_EQ(shown, Direct() ? S("Петров, Иван") : S("Boris Смирнов"));

    // The next start finds the contacts in the cache, the device's text
    // whole; a change written from there leaves that text on the device.
    const QString imei = S("358123456789555");
    phone->SetIMEI(imei);
    ASSERT_TRUE(phone->SaveToDisk(true)) << phone->LastSaveError().toStdString();
    TWinCEPhone restarted;
    restarted.SetIMEI(imei);
    restarted.LoadFromDisk(WindowsMobilePhonesFolder() + QLatin1Char('/') + imei, false);
    auto *book = dynamic_cast<TWinCEPhonebook *>(restarted.GetPhonebook());
    ASSERT_NE(book, nullptr);
    book->SetAccessMode(GetParam());
    TSymbianPhonebookEntry *contact = NamedIn(*book, first);
    ASSERT_NE(contact, nullptr);
    EXPECT_EQ(contact->DeviceDisplayName, shown);
    contact->SetJobTitles(S("Диспетчер"));
    EXPECT_EQ(book->WriteToPhone(true, 0, false), 1);
    EXPECT_EQ(DeviceSlots(oid).value(key), shown);
}

// What a read of the device gives each field, by kind and value (pictures
// aside: they have no slot).
QMap<QString, qint32> FieldSlots(const TSymbianPhonebookEntry &entry)
{
    QMap<QString, qint32> slots;
    for (int i = 0; i < entry.Fields().Count(); ++i) {
        const TSymbianPhoneNumber &field = *entry.Fields().GetField(i);
        if (field.GetKind() != FieldKind::Picture)
            slots.insert(QStringLiteral("%1 %2").arg(field.GetKind()).arg(field.GetValueText()), field.ID());
    }
    return slots;
}

TEST_P(WinCEPhonebookRoundTripTest, AWriteLeavesEveryFieldBoundToTheSlotTheDeviceKeepsItIn)
{
    ReadDevice();
    // An edited job title is a field made anew, as the contact's dialog
    // makes it.
    TSymbianPhonebookEntry *edited = Named(Full());
    ASSERT_NE(edited, nullptr);
    edited->SetJobTitles(S("Главный инженер"));
    ASSERT_EQ(edited->Fields().FindKind(FieldKind::JobTitle, FieldLocation::Any)->ID(), -1);
    // A contact added here, its fields as the window adds them.
    TSymbianPhonebookEntry *added = AddLocal(S("Юрий"), S("Новиков"));
    added->SetStorage(0);
    const struct
    {
        TFieldKind kind;
        int location;
        const char *value;
    } fields[] = {
        {FieldKind::Mobile, FieldLocation::General, "+7901"},
        {FieldKind::Mobile, FieldLocation::Home, "+7902"},
        {FieldKind::Telephone, FieldLocation::Home, "+7495"},
        {FieldKind::Email, FieldLocation::General, "yuri@example.ru"},
        {FieldKind::JobTitle, FieldLocation::General, "Механик"},
        {FieldKind::Street, FieldLocation::Business, "Тверская 1"},
        {FieldKind::Note, FieldLocation::General, "Заметка"},
    };
    for (const auto &f : fields)
        added->Fields().AddNewField(-1, QString(), S(f.value), TSymbianPhoneNumber::TextValue, f.kind, f.location,
                                    false, TSymbianPhoneNumberList::Append);

    ASSERT_EQ(phonebook->WriteToPhone(true, 0, false), 2);
    TFreshRead fresh = FreshRead();
    ASSERT_NE(fresh.Phonebook, nullptr);
    for (const TSymbianPhonebookEntry *contact : {edited, added}) {
        SCOPED_TRACE(contact->GetFirstName().toStdString());
        const TSymbianPhonebookEntry *read = NamedIn(*fresh.Phonebook, contact->GetFirstName());
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(FieldSlots(*contact), FieldSlots(*read));
    }
}

INSTANTIATE_TEST_SUITE_P(BothModes, WinCEPhonebookRoundTripTest,
                         ::testing::Values(TWinCEAccessMode::Direct, TWinCEAccessMode::Library));

// ---- deleted contacts ----

using WinCEPhonebookDeleteTest = WinCEPhonebookTransferTest;

TEST_F(WinCEPhonebookDeleteTest, OverTheDatabasesDeletedContactsAreDeletedOnTheDevice)
{
    ASSERT_TRUE(Play("wm-direct.json", TWinCEAccessMode::Direct));
    ASSERT_EQ(phonebook->ReadFromPhone(0, false), 0);
    EXPECT_TRUE(phonebook->DeletesContactsOnPhone());
    const int before = phonebook->Count();
    TSymbianPhonebookEntry *marked = Named(S("Anna"));
    ASSERT_NE(marked, nullptr);
    const qint32 markedOid = marked->ID();
    ASSERT_NE(phonebook->GetSpeedDial(2), nullptr);
    ASSERT_EQ(phonebook->GetSpeedDial(2)->Entry(), marked);
    phonebook->MarkDeleted(marked);
    ASSERT_NE(Named(S("Иван")), nullptr);
    phonebook->RemoveEntry(Named(S("Иван")));
    ASSERT_EQ(phonebook->DeletedCount(), 1);

    // Both deletions count among what the device took.
    EXPECT_EQ(phonebook->WriteToPhone(true, 0, false), 2);

    TFreshRead fresh = FreshRead();
    ASSERT_NE(fresh.Phonebook, nullptr);
    EXPECT_EQ(fresh.Phonebook->Count(), before - 2);
    EXPECT_EQ(NamedIn(*fresh.Phonebook, S("Anna")), nullptr);
    EXPECT_EQ(NamedIn(*fresh.Phonebook, S("Иван")), nullptr);
    // Their speed dials and the caller photo went with them.
    for (const int key : {2, 3, 5})
        EXPECT_EQ(fresh.Phonebook->GetSpeedDial(key), nullptr) << key;
    {
        TRAPIConnection connection;
        ASSERT_TRUE(connection.Connect());
        TWinCEPhotoContacts photos;
        ASSERT_TRUE(photos.Open());
        photos.LoadIndex();
        TBitmap picture;
        EXPECT_FALSE(photos.ReadPhoto(picture, std::uint32_t(markedOid), true));
        photos.Close();
        connection.Disconnect();
    }

    // Here the marked one stays among the deleted items, now a contact of
    // this computer; the removed one is done with.
    EXPECT_TRUE(marked->Deleted);
    EXPECT_LE(marked->ID(), 0);
    EXPECT_EQ(marked->PhoneStorage(), 1);
    EXPECT_EQ(phonebook->DeletedCount(), 0);
    EXPECT_FALSE(phonebook->IsModified());

    ASSERT_EQ(phonebook->ReadFromPhone(0, false), 0);
    EXPECT_EQ(phonebook->Count(), before - 1);
    EXPECT_TRUE(Named(S("Anna"))->Deleted);
    EXPECT_EQ(Named(S("Иван")), nullptr);
}

TEST_F(WinCEPhonebookDeleteTest, TheDeviceLibraryDeletesNoneAndKeepsThemOutOfEveryRead)
{
    ASSERT_TRUE(Play("wm5-library.json", TWinCEAccessMode::Library));
    ASSERT_EQ(phonebook->ReadFromPhone(0, false), 0);
    EXPECT_FALSE(phonebook->DeletesContactsOnPhone());
    const int before = phonebook->Count();
    TSymbianPhonebookEntry *marked = Named(S("Anna"));
    ASSERT_NE(marked, nullptr);
    phonebook->MarkDeleted(marked);
    ASSERT_NE(Named(S("Boris")), nullptr);
    phonebook->RemoveEntry(Named(S("Boris")));

    EXPECT_EQ(phonebook->WriteToPhone(true, 0, false), 0);
    EXPECT_EQ(FreshRead().Phonebook->Count(), before);
    // Listed as not yet deleted on the device, met by this write.
    ASSERT_EQ(phonebook->DeletedCount(), 1);
    EXPECT_FALSE(phonebook->GetDeletedEntry(0)->Changed);
    EXPECT_TRUE(marked->Deleted);

    for (int read = 0; read < 2; ++read) {
        SCOPED_TRACE(read);
        ASSERT_EQ(phonebook->ReadFromPhone(0, false), 0);
        EXPECT_EQ(phonebook->Count(), before - 1);
        EXPECT_EQ(Named(S("Boris")), nullptr);
        EXPECT_EQ(phonebook->DeletedCount(), 1);
        ASSERT_NE(Named(S("Anna")), nullptr);
        EXPECT_TRUE(Named(S("Anna"))->Deleted);
        EXPECT_GT(Named(S("Anna"))->ID(), 0);
    }
}

} // namespace

namespace {

TEST_F(WinCEPhonebookDeleteTest, AContactMarkedDeletedThatTheLibraryKeepsIsListedOnce)
{
    ASSERT_TRUE(Play("wm5-library.json", TWinCEAccessMode::Library));
    ASSERT_EQ(phonebook->ReadFromPhone(0, false), 0);
    const int before = phonebook->Count();
    // Renamed, then deleted: the write sends neither, and the device keeps
    // the contact under its old name.
    TSymbianPhonebookEntry *marked = Named(S("Anna"));
    ASSERT_NE(marked, nullptr);
    const qint32 oid = marked->ID();
    marked->SetLastName(S("Bergman"));
    phonebook->MarkDeleted(marked);
    EXPECT_EQ(phonebook->WriteToPhone(true, 0, false), 0);
    ASSERT_NE(NamedIn(*FreshRead().Phonebook, S("Anna")), nullptr);

    // Every read lists it once, among the deleted items, with the user's
    // unwritten rename: the device still holds the copy it was made on.
    for (int read = 0; read < 2; ++read) {
        SCOPED_TRACE(read);
        ASSERT_EQ(phonebook->ReadFromPhone(0, false), 0);
        EXPECT_EQ(phonebook->Count(), before);
        TSymbianPhonebookEntry *listed = Named(S("Anna"));
        ASSERT_NE(listed, nullptr);
        EXPECT_TRUE(listed->Deleted);
        EXPECT_EQ(listed->ID(), oid);
        EXPECT_EQ(listed->PhoneStorage(), 0);
        EXPECT_EQ(listed->GetLastName(), S("Bergman"));
    }
}

} // namespace
