// The device library of an operating-system-5 device, as the stand-in
// plays it: its twelve functions called by name through CeRapiInvoke, each
// taking one record and answering one in a buffer the caller gives back.

#include "PlayedDevice.h"

#include <cstdlib>
#include <cstring>

namespace {

// Answers library calls from the contacts, speed dials and files held in device_. Invoke checks
// the library path, the function name and the input size in that order, has LibraryAnswerLocked do
// the work and build the answer bytes, changes those bytes if ShapeAnswers asked for it, and
// copies them into a buffer the caller must return through FreeBuffer. Buffers handed out and
// freed are counted, so the two can be compared. Pictures and speed dials travel through device
// files, with only a path or a short record in the call itself.
constexpr std::uint32_t LibraryErrorNotFound = 126; // no such library on the device
constexpr std::uint32_t LibraryErrorNoFunction = 127;
constexpr std::uint32_t LibraryErrorBadArgument = 87;
constexpr char16_t LibraryPathOnDevice[] = u"\\Windows\\wceagent.dll";

// Ways to spoil an answer on its way out. With answerBytes_ at 5, Cut keeps the first 5 bytes and
// Lengthened adds 5 more behind the full answer; Empty and Unanswered ignore the number.
enum AnswerShape : std::int32_t { AsMade = 0, Unanswered = 1, Empty = 2, Cut = 3, Lengthened = 4 };

// Each function's input record kind.
int InputKindOf(const QString &function)
{
    // Names must match in exact letter case, and an unknown one gives -1, which Invoke reports as
    // no such function. Functions that share a kind share the input size Invoke insists on. A
    // function added here also needs a branch in LibraryAnswerLocked.
    static const QHash<QString, int> kinds = {
        {QStringLiteral("fGetItemsCount"), CERecordKind::ItemRequest},
        {QStringLiteral("fGetContactData"), CERecordKind::ItemRequest},
        {QStringLiteral("fSetContactData"), CERecordKind::ContactData},
        {QStringLiteral("fGetContactStrings"), CERecordKind::ItemRequest},
        {QStringLiteral("fSetContactStrings"), CERecordKind::ContactStrings},
        {QStringLiteral("fGetContactPicture"), CERecordKind::PictureRequest},
        {QStringLiteral("fSetContactPicture"), CERecordKind::PictureRequest},
        {QStringLiteral("fGetContactIDs"), CERecordKind::ContactIdList},
        {QStringLiteral("fGetSpeedDial"), CERecordKind::PictureRequest},
        {QStringLiteral("fSetSpeedDial"), CERecordKind::SpeedDialRecord},
        {QStringLiteral("fDeleteSpeedDial"), CERecordKind::SpeedDialDeleteList},
        {QStringLiteral("fGetDeviceInfo"), CERecordKind::NoInput},
    };
    return kinds.value(function, -1);
}

QString LibraryText(const char16_t *text)
{
    return text ? QString::fromUtf16(text) : QString();
}

} // namespace

// The setting stays in force for all later Invoke calls until it is set again.
void PlayedDevice::ShapeAnswers(std::int32_t shape, std::int32_t bytes)
{
    QMutexLocker lock(&mutex_);
    answerShape_ = shape;
    answerBytes_ = bytes;
}

// Counts the buffers Invoke allocated, including those of empty and unanswered calls. It equals
// FreedBuffers once the caller has returned them all.
int PlayedDevice::HandedBuffers()
{
    QMutexLocker lock(&mutex_);
    return handedBuffers_;
}

int PlayedDevice::FreedBuffers()
{
    QMutexLocker lock(&mutex_);
    return freedBuffers_;
}

// The buffer must be one that Invoke allocated with malloc. Null is ignored and not counted, so it
// can't upset the comparison with HandedBuffers.
void PlayedDevice::FreeBuffer(void *buffer)
{
    if (!buffer)
        return;
    QMutexLocker lock(&mutex_);
    ++freedBuffers_;
    std::free(buffer);
}

RapiResult PlayedDevice::Invoke(const char16_t *library, const char16_t *function, std::uint32_t inputSize,
                                const std::uint8_t *input, std::uint32_t *outputSize, std::uint8_t **output)
{
    QMutexLocker lock(&mutex_);
    // Both outputs are cleared before any check, so a caller sees a null buffer and size 0 on each
    // early failure.
    if (outputSize)
        *outputSize = 0;
    if (output)
        *output = nullptr;
    if (!LiveLocked())
        return 0;
    // An absent library and a wrong path give the same error. The full device path is needed, in
    // any letter case.
    if (!device_->Library.Installed
        || LibraryText(library).compare(QStringView(LibraryPathOnDevice), Qt::CaseInsensitive) != 0) {
        Fail(LibraryErrorNotFound);
        return 0;
    }
    const QString name = LibraryText(function);
    const int inputKind = InputKindOf(name);
    if (inputKind < 0) {
        Fail(LibraryErrorNoFunction);
        return 0;
    }
    // The input must have exactly the size of its record kind, neither shorter nor longer. A null
    // input passes only when that size is 0.
    if (!outputSize || !output || inputSize != std::uint32_t(CERecordSize(inputKind)) || (inputSize > 0 && !input)) {
        Fail(LibraryErrorBadArgument);
        return 0;
    }
    std::optional<QByteArray> answer =
        LibraryAnswerLocked(name, QByteArray(reinterpret_cast<const char *>(input), qsizetype(inputSize)));
    if (!answer)
        return 0;
    // Shaping comes after the function has run, so a set or delete has already changed the device
    // even if its answer arrives cut or not at all.
    switch (answerShape_) {
    case Cut:
        answer->truncate(answerBytes_);
        break;
    case Lengthened:
        answer->append(answerBytes_, char(0xEE));
        break;
    case Empty:
        answer->clear();
        break;
    default:
        break;
    }
    // Every answer comes in a buffer of its own, also an empty one.
    *output = static_cast<std::uint8_t *>(std::malloc(std::max<qsizetype>(answer->size(), 1)));
    if (!*output)
        return 0;
    ++handedBuffers_;
    std::memcpy(*output, answer->constData(), answer->size());
    *outputSize = std::uint32_t(answer->size());
    // An unanswered call returns 0 like a failure, yet the buffer and its size are already set and
    // counted, so the caller still has to free it.
    return answerShape_ == Unanswered ? 0 : 1;
}

DeviceLibraryContact *PlayedDevice::LibraryContactLocked(std::uint32_t oid, std::uint32_t itemNumber)
{
    QList<DeviceLibraryContact> &contacts = device_->Library.Contacts;
    // A non-zero id decides alone, and an unknown one gives null without falling back to the item
    // number. With id 0 the item number counts from 1: of 5 contacts, 3 gives contacts[2], while 0
    // and 6 give null. The pointer leads into the list and must not be kept across an append.
    if (oid != 0) {
        for (DeviceLibraryContact &contact : contacts) {
            if (contact.Oid == oid)
                return &contact;
        }
        return nullptr;
    }
    return itemNumber >= 1 && itemNumber <= std::uint32_t(contacts.size()) ? &contacts[itemNumber - 1] : nullptr;
}

// Runs one function with mutex_ held by the caller and input already checked for size. A contact
// that isn't found still gives an answer, a blank record or one of zeros, so the call itself
// succeeds and the caller must look at the contents.
std::optional<QByteArray> PlayedDevice::LibraryAnswerLocked(const QString &function, const QByteArray &input)
{
    DeviceLibrary &library = device_->Library;
    QMap<QString, QByteArray> &files = device_->Files;
    if (function == u"fGetDeviceInfo") {
        // The text goes out as UTF-16 with a two-byte terminator, so "AB" makes 6 bytes. The
        // length thus varies with the text, unlike a fixed record.
        QByteArray text(reinterpret_cast<const char *>(library.GeneralInfo.utf16()), library.GeneralInfo.size() * 2);
        return text.append(2, '\0');
    }
    if (function == u"fGetItemsCount") {
        CEItemRequest request = CEItemRequest::FromBytes(input);
        // The request record is sent back with the count in ItemNumber. Kinds other than contacts
        // count as 0.
        request.ItemNumber = request.ItemKind == CEItemRequest::Contacts ? std::uint32_t(library.Contacts.size()) : 0;
        return request.ToBytes();
    }
    if (function == u"fGetContactData") {
        const CEItemRequest request = CEItemRequest::FromBytes(input);
        const DeviceLibraryContact *contact = LibraryContactLocked(request.ObjectId, request.ItemNumber);
        return contact ? CEContactData{contact->Birthday, std::int32_t(contact->Oid)}.ToBytes()
                       : CEContactData().ToBytes();
    }
    if (function == u"fSetContactData") {
        const CEContactData data = CEContactData::FromBytes(input);
        DeviceLibraryContact *contact = nullptr;
        // Zero or a negative id asks for a new contact. Its id is also put into its strings
        // record, so both answers name the same contact, and the pointer is taken after the append
        // because that may move the list.
        if (data.Contact <= 0) {
            DeviceLibraryContact added;
            added.Oid = device_->NextOid++;
            added.Strings.ObjectId = added.Oid;
            library.Contacts.append(added);
            contact = &library.Contacts.last();
        } else {
            contact = LibraryContactLocked(std::uint32_t(data.Contact), 0);
        }
        if (contact)
            contact->Birthday = data.Birthday;
        // The set functions for contacts and pictures answer alike: 1 and the contact's id when it
        // worked, 0 and 0 when not.
        return CEItemRequest{0, contact ? 1u : 0u, contact ? contact->Oid : 0}.ToBytes();
    }
    if (function == u"fGetContactStrings") {
        const CEItemRequest request = CEItemRequest::FromBytes(input);
        const DeviceLibraryContact *contact = LibraryContactLocked(request.ObjectId, request.ItemNumber);
        return contact ? contact->Strings.ToBytes() : CEContactStrings().ToBytes();
    }
    if (function == u"fSetContactStrings") {
        const CEContactStrings strings = CEContactStrings::FromBytes(input);
        // Strings can only be set on a contact that exists; id 0 creates nothing here, so a new
        // contact has to be made with fSetContactData first.
        DeviceLibraryContact *contact = strings.ObjectId != 0 ? LibraryContactLocked(strings.ObjectId, 0) : nullptr;
        if (contact) {
            // The device keeps its own read-only slots.
            for (int slot = 0; slot < CEContactStrings::ReadCompany; ++slot)
                contact->Strings.Texts[slot] = strings.Texts[slot];
        }
        return CEItemRequest{0, contact ? 1u : 0u, contact ? contact->Oid : 0}.ToBytes();
    }
    if (function == u"fGetContactPicture") {
        const CEPictureRequest request = CEPictureRequest::FromBytes(input);
        const DeviceLibraryContact *contact = LibraryContactLocked(request.ObjectId, 0);
        // Needs a contact, a picture whose file is present and a target path. The picture is then
        // copied to that path, where the caller fetches it with the file calls.
        const bool has = contact && files.contains(contact->Picture.toUpper()) && !request.Path.isEmpty();
        if (has) {
            files.insert(request.Path.toUpper(), files.value(contact->Picture.toUpper()));
            device_->FileNames.insert(request.Path.toUpper(), request.Path);
        }
        return CEItemRequest{0, has ? 1u : 0u, has ? contact->Oid : 0}.ToBytes();
    }
    if (function == u"fSetContactPicture") {
        const CEPictureRequest request = CEPictureRequest::FromBytes(input);
        DeviceLibraryContact *contact = LibraryContactLocked(request.ObjectId, 0);
        bool done = false;
        // Removing only clears the contact's reference; the picture file itself stays on the
        // device.
        if (contact && request.Remove) {
            contact->Picture.clear();
            done = true;
        } else if (contact && files.contains(request.Path.toUpper())) {
            // The picture is copied under a name made from the contact's id, such as
            // \Temp\contact7.jpg for id 7, so a later picture replaces the earlier one and the
            // caller's own file can be deleted.
            contact->Picture = QStringLiteral("\\Temp\\contact%1.jpg").arg(contact->Oid);
            files.insert(contact->Picture.toUpper(), files.value(request.Path.toUpper()));
            device_->FileNames.insert(contact->Picture.toUpper(), contact->Picture);
            done = true;
        }
        return CEItemRequest{0, done ? 1u : 0u, done ? contact->Oid : 0}.ToBytes();
    }
    if (function == u"fGetContactIDs") {
        CEContactIdList list = CEContactIdList::FromBytes(input);
        // Slots that are not filled stay 0, which marks where the ids end.
        list.Ids.fill(0);
        // Item numbers count from 1 and a First of 0 is taken as 1. With 5 contacts, First 3 and
        // Last 10 put the ids of items 3, 4 and 5 into slots 0 to 2. The walk also stops when
        // MaxIds slots are full, and a First beyond the list gives no ids.
        for (std::uint32_t item = std::max(list.First, 1u), i = 0;
             item <= list.Last && item <= std::uint32_t(library.Contacts.size()) && i < CEContactIdList::MaxIds;
             ++item, ++i)
            list.Ids[i] = library.Contacts[item - 1].Oid;
        return list.ToBytes();
    }
    if (function == u"fGetSpeedDial") {
        const CEPictureRequest request = CEPictureRequest::FromBytes(input);
        // The file at the request's path gets all speed dials, one record after another, and is
        // written even when there are none. The answer carries only the first record, or a blank
        // one.
        QByteArray file;
        for (const CESpeedDialRecord &dial : std::as_const(library.SpeedDials))
            file.append(dial.ToBytes());
        files.insert(request.Path.toUpper(), file);
        device_->FileNames.insert(request.Path.toUpper(), request.Path);
        return library.SpeedDials.isEmpty() ? CESpeedDialRecord().ToBytes() : library.SpeedDials.first().ToBytes();
    }
    if (function == u"fSetSpeedDial") {
        const CESpeedDialRecord record = CESpeedDialRecord::FromBytes(input);
        // A position holds one speed dial, so the old one goes before the new one is added. The
        // new one joins the end, so the list follows the order of setting, not of position.
        library.SpeedDials.removeIf([&](const CESpeedDialRecord &d) { return d.Position == record.Position; });
        library.SpeedDials.append(record);
        return record.ToBytes();
    }
    if (function == u"fDeleteSpeedDial") {
        const CESpeedDialDeleteList list = CESpeedDialDeleteList::FromBytes(input);
        library.SpeedDials.removeIf([&](const CESpeedDialRecord &d) {
            // Delete is indexed by position, and the size check comes first so that a dial whose
            // position lies outside the list is kept and not looked up.
            return d.Position < list.Delete.size() && list.Delete[d.Position];
        });
        return list.ToBytes();
    }
    // Reached only by a name that has an input kind but no branch above; Invoke then returns 0
    // without a buffer.
    return std::nullopt;
}
