/*
 * Sets up the cursors that present a phone's data as rows and numbered fields, and implements
 * those for messages, applications, files, the event log and profiles. Attaching a phone gives a
 * cursor its data object and field names; a null phone leaves it without data and with a count of
 * 0. GetCount bounds the indexes for GetItem, whose untyped pointer GetFieldValue casts back to
 * the section's record. The position of a field name is the number its case answers to, so both
 * lists change together. Files come from a tree and are first flattened in Prepare.
 */
#include "exchange/reports/FastExportSections.h"

#include "exchange/reports/FastExportFunctions.h"
#include "link/core/ModelTables.h"
#include "link/phone/Phone.h"
#include "services/applications/ApplicationsPhoneService.h"
#include "services/files/FilesPhoneService.h"
#include "services/log/LogPhoneService.h"
#include "services/messages/MessagesPhoneService.h"
#include "services/profiles/ProfilesPhoneService.h"

namespace {

// Asks one of the model tables about the attached phone. Without a phone no section counts as
// supported, and the predicate is not called.
bool ModelSupports(IPhone *phone, bool (*predicate)(int model))
{
    return phone && predicate(phone->GetModelNumber());
}

} // namespace

// Keeps the order of the names, since a name's position in the list is its field number.
QStringList FastExportFieldNames(std::initializer_list<const char *> names)
{
    QStringList list;
    list.reserve(qsizetype(names.size()));
    for (const char *name : names)
        list.append(QString::fromLatin1(name));
    return list;
}

void RegisterFastExporters(TFastExportersList &list)
{
    // The class registered under a kind decides which record type its items have. TFunctions casts
    // by kind when it looks up identities, so a different class here needs the matching cast
    // there.
    list.RegisterFastExporter<TEvLogExporter>(TSectionDataKind::EventLog);
    list.RegisterFastExporter<TFilesExporter>(TSectionDataKind::FileManager);
    list.RegisterFastExporter<TAppManExporter>(TSectionDataKind::Applications);
    list.RegisterFastExporter<TMessageExporter>(TSectionDataKind::Messages);
    list.RegisterFastExporter<TCalendarExporter>(TSectionDataKind::Calendar);
    list.RegisterFastExporter<TToDoExporter>(TSectionDataKind::ToDoList);
    list.RegisterFastExporter<TProfileExporter>(TSectionDataKind::Profiles);
    list.RegisterFastExporter<TPhoneBookExporter>(TSectionDataKind::Phonebook);
    // The details follow the current contact through its identity (field 0
    // of each); numbers and addresses also the current location (field 1).
    list.RegisterFastExporter<TPhoneBookNotesExporter>(TSectionDataKind::ContactNotes)
        .AddMasterDetail(TSectionDataKind::Phonebook, 0, 0);
    list.RegisterFastExporter<TPhoneBookExporterEnum>(TSectionDataKind::ContactLocations)
        .AddMasterDetail(TSectionDataKind::Phonebook, 0, 0);
    // The reference is kept because this cursor needs two links: a number belongs to the current
    // contact and also to the current location.
    TCustomFastExport &numbers =
        list.RegisterFastExporter<TPhoneBookNumbersExporter>(TSectionDataKind::ContactNumbers);
    numbers.AddMasterDetail(TSectionDataKind::Phonebook, 0, 0);
    numbers.AddMasterDetail(TSectionDataKind::ContactLocations, 1, 1);
    TCustomFastExport &addresses =
        list.RegisterFastExporter<TPhoneBookAddressesExporter>(TSectionDataKind::ContactAddresses);
    addresses.AddMasterDetail(TSectionDataKind::Phonebook, 0, 0);
    addresses.AddMasterDetail(TSectionDataKind::ContactLocations, 1, 1);
}

// ---- TIdentityCursor ------------------------------------------------------------------

void TIdentityCursor::IndexIdentities()
{
    // Emptied first, so that pointers into data attached earlier cannot be found any more. The
    // index only borrows the items and has to be built again whenever the data changes.
    byIdentity_.clear();
    const int count = GetCount();
    byIdentity_.reserve(count);
    for (int i = 0; i < count; ++i) {
        // Takes every item GetItem gives and does not ask Accept, so an item left out of the rows
        // can still be found by its identity.
        if (const void *item = GetItem(DataObject(), i))
            byIdentity_.insert(Identity(item), item);
    }
}

// ---- TMessageExporter -----------------------------------------------------------------

namespace {

// Valid only for pointers that came from TMessageExporter::GetItem, as the cast checks nothing.
const TMessageData &MessageItem(const void *item)
{
    return *static_cast<const TMessageData *>(item);
}

} // namespace

const void *TMessageExporter::GetItem(const void *dataObject, int index) const
{
    return static_cast<const T7650Messages *>(dataObject)->GetEntry(index);
}

bool TMessageExporter::Accept(const void *, const void *item) const
{
    // Every kind of message the window lists (short, multimedia, e-mail,
    // smart messages ...); a part joined to another message is in that one's
    // text.
    const TMessageData &entry = MessageItem(item);
    // Entries of other kinds are no rows of their own, and neither is a part with a nonzero
    // LinkedTo: listing it would show its text twice. A message in three entries, two of them
    // linked to the first, gives one row.
    return entry.Message.GetEntryKind() == mekMessage && entry.LinkedTo == 0;
}

void TMessageExporter::AttachPhone(IPhone *phone, int)
{
    SetDataObject(phone ? PhoneMessages(*phone) : nullptr);
    // "MSG" has to stay at position 6, the number FiltMsgContCount reads the identity by.
    SetFieldNames(FastExportFieldNames({"From", "To", "Message", "Date", "State", "Folder", "MSG"}));
}

int TMessageExporter::GetCount() const
{
    return Messages() ? Messages()->GetCount() : 0;
}

// An unknown field number leaves `value` as the caller passed it, so a value from an earlier read
// would remain. The other exporters here behave the same way.
void TMessageExporter::GetFieldValue(const void *item, int field, QVariant &value) const
{
    const TMessageData &entry = MessageItem(item);
    const TBasicMessage &message = entry.Message;
    switch (field) {
    case 0:
        value = MessageFromText(message);
        break;
    case 1:
        value = MessageToText(message);
        break;
    case 2:
        value = MessageBodyText(Messages(), entry);
        break;
    case 3:
        value = DecodeDateTime(message.Date);
        break;
    case 4:
        // Passed as a number, which the layout can turn into a word with GetMS_State.
        value = int(message.SendingState);
        break;
    case 5: {
        // A message whose folder is not in the tree is in no folder the
        // report could name.
        const TMessageData *folder = Messages() ? Messages()->FindEntry(entry.ParentId) : nullptr;
        // Folders are kept as entries among the messages, and a folder's Details hold the name
        // shown here.
        value = folder ? folder->Message.Details : QString();
        break;
    }
    case 6:
        // The number a layout passes back to functions such as Get_SMS_FromText to reach this same
        // record.
        value = int(Identity(item));
        break;
    default:
        break;
    }
}

// ---- TAppManExporter ------------------------------------------------------------------

const void *TAppManExporter::GetItem(const void *dataObject, int index) const
{
    return static_cast<const T7650AppMan *>(dataObject)->Applications().GetItem(index);
}

void TAppManExporter::AttachPhone(IPhone *phone, int)
{
    SetDataObject(phone ? PhoneApplications(*phone) : nullptr);
    SetFieldNames(FastExportFieldNames({"_Storage", "_Kind", "_Title", "_Size", "_MainFIle"}));
}

int TAppManExporter::GetCount() const
{
    return AppMan() ? AppMan()->Applications().Count() : 0;
}

void TAppManExporter::GetFieldValue(const void *item, int field, QVariant &value) const
{
    const auto &application = *static_cast<const TOneApplication *>(item);
    switch (field) {
    case 0:
        value = int(application.Storage);
        break;
    case 1:
        value = int(application.Kind);
        break;
    case 2:
        value = application.Title;
        break;
    case 3:
        // AppMan() needs no check here, since an item can only come from an attached data object.
        // The size may be negative, when a file of the application is missing from the file tree;
        // the sign is kept because getsizePostfix marks such a size with "(+)".
        value = qlonglong(ApplicationSize(*AppMan(), application));
        break;
    case 4:
        // The field stays in the list, so its number is taken, but it gives empty text for each
        // application.
        value = QString();
        break;
    default:
        break;
    }
}

bool TAppManExporter::IsSupported(IPhone *phone) const
{
    return ModelSupports(phone, SupportsApplications);
}

// ---- TFilesExporter -------------------------------------------------------------------

const void *TFilesExporter::GetItem(const void *, int index) const
{
    // Reads the flattened list and not the data object, so the index is only meaningful after
    // Prepare. An index outside the list throws.
    return nodes_.at(size_t(index));
}

void TFilesExporter::AttachPhone(IPhone *phone, int)
{
    // Kept with its type next to the untyped data object, for the tree root in Prepare and the
    // drive kinds in GetFieldValue.
    files_ = phone ? PhoneFiles(*phone) : nullptr;
    SetDataObject(files_);
    SetFieldNames(
        FastExportFieldNames({"Storage", "Path", "File name", "Mime type", "Size", "Time", "Attributes"}));
}

void TFilesExporter::Prepare()
{
    // Cleared even when there are no files, so no node of an earlier tree stays in the list.
    // Attaching a phone does not touch the list; Prepare has to run after it and before rows are
    // read.
    nodes_.clear();
    if (files_ && files_->Root())
        Walk(files_->Root());
}

// Appends everything below the node, each folder directly before its own contents; the starting
// node itself is left out. A root holding folder A with file B, and then file C, gives A, B, C.
// The recursion goes as deep as the folders are nested.
void TFilesExporter::Walk(const TFileTreeItem *node)
{
    for (int i = 0; i < node->GetChildCount(); ++i) {
        const TFileTreeItem *child = node->GetChild(i);
        nodes_.push_back(child);
        if (child->GetChildCount() > 0)
            Walk(child);
    }
}

int TFilesExporter::GetCount() const
{
    // Once the phone is detached the list may still hold nodes, so the data object decides whether
    // they count.
    return DataObject() ? int(nodes_.size()) : 0;
}

void TFilesExporter::GetFieldValue(const void *item, int field, QVariant &value) const
{
    const auto &node = *static_cast<const TFileTreeItem *>(item);
    const TMobileFile *file = node.Entry();
    const QString path = node.GetPath();
    // A folder's path ends in "\": its name is the part before that one.
    const QString trimmed = ExcludeTrailingBackslashW(path);
    // For "C:\Data\Images\" the trimmed path is "C:\Data\Images" and the last backslash is at 7:
    // the path field gets the first 8 characters, "C:\Data\", and the name field "Images".
    const qsizetype cut = trimmed.lastIndexOf(QLatin1Char('\\'));
    switch (field) {
    case 0:
        value = files_ ? files_->GetDriveKind(path) : 0;
        break;
    case 1:
        // A drive root has no backslash left after trimming, so `cut` is -1: "C:\" is shown whole
        // as the path and its name is empty.
        value = cut < 0 ? path : trimmed.left(cut + 1);
        break;
    case 2:
        value = cut < 0 ? QString() : trimmed.mid(cut + 1);
        break;
    case 3:
        value = QString();
        break;
    case 4:
        // A node without a file record shows size 0, while its time below is not set at all.
        value = qlonglong(file ? file->Size : 0);
        break;
    case 5:
        if (file)
            value = DecodeDateTime(file->Date);
        break;
    case 6:
        value = FileAttributeBits(node);
        break;
    default:
        break;
    }
}

// ---- TEvLogExporter -------------------------------------------------------------------

const void *TEvLogExporter::GetItem(const void *dataObject, int index) const
{
    return static_cast<const T7650Log *>(dataObject)->GetEvent(index);
}

void TEvLogExporter::AttachPhone(IPhone *phone, int)
{
    SetDataObject(phone ? PhoneLog(*phone) : nullptr);
    // "Entry" at position 7 carries the identity that DrawEvents4Contact takes as its event.
    SetFieldNames(FastExportFieldNames(
        {"Type", "Direction", "Number", "Party", "Description", "Date/Time", "Duration", "Entry"}));
}

int TEvLogExporter::GetCount() const
{
    return Log() ? Log()->GetCount() : 0;
}

void TEvLogExporter::GetFieldValue(const void *item, int field, QVariant &value) const
{
    const auto &event = *static_cast<const TLogEventRecord *>(item);
    switch (field) {
    case 0:
        // Type and direction are given as codes; GetCL_Type and GetCL_Direction supply the words
        // in the layout.
        value = int(event.EventType);
        break;
    case 1:
        value = event.GetDirection();
        break;
    case 2:
        value = event.Number;
        break;
    case 3:
        value = event.Party;
        break;
    case 4:
        value = LogEventDetailText(event);
        break;
    case 5:
        value = DecodeDateTime(event.Time);
        break;
    case 6:
        value = int(event.Duration);
        break;
    case 7:
        value = int(Identity(item));
        break;
    default:
        break;
    }
}

bool TEvLogExporter::IsSupported(IPhone *phone) const
{
    return ModelSupports(phone, SupportsCallLog);
}

// ---- TProfileExporter -----------------------------------------------------------------

const void *TProfileExporter::GetItem(const void *dataObject, int index) const
{
    // The profile list keeps ownership and only a borrowed pointer is handed out, so the items
    // must not outlive the attached profiles. An index outside the list throws.
    return static_cast<const TNokiaProfiles *>(dataObject)->Profiles.at(size_t(index)).get();
}

void TProfileExporter::AttachPhone(IPhone *phone, int)
{
    SetDataObject(phone ? PhoneProfiles(*phone) : nullptr);
    SetFieldNames(FastExportFieldNames(
        {"Name", "RingType", "Volume", "RingTone", "MsgTone", "ChatTone", "Vibro", "Keypad", "Warning"}));
}

int TProfileExporter::GetCount() const
{
    const auto *profiles = static_cast<const TNokiaProfiles *>(DataObject());
    return profiles ? int(profiles->Profiles.size()) : 0;
}

void TProfileExporter::GetFieldValue(const void *item, int field, QVariant &value) const
{
    const auto &profile = *static_cast<const TProfile *>(item);
    switch (field) {
    case 0:
        value = profile.ShownName();
        break;
    case 1:
        // A code again, for GET_Pr_RT to put into words.
        value = int(profile.RingType);
        break;
    case 2:
        value = int(profile.Volume);
        break;
    case 3:
        value = profile.RingTone;
        break;
    case 4:
        value = profile.MsgTone;
        break;
    case 5:
        value = profile.ChatTone;
        break;
    case 6:
        value = profile.Vibro;
        break;
    case 7:
        value = int(profile.Keypad);
        break;
    case 8:
        value = profile.Warning;
        break;
    default:
        break;
    }
}

bool TProfileExporter::IsSupported(IPhone *phone) const
{
    return ModelSupports(phone, SupportsProfiles);
}
