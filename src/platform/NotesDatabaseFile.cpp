// A Notes data folder's database file: JSON to documents and back.

#include "platform/NotesDatabaseFile.h"

#include "platform/AtomicFile.h"
#include "platform/BoundedRead.h"
#include "platform/DesktopFileReads.h"
#include "platform/NotesJsonText.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>
#include <limits>

namespace Zandrel {

namespace {

// These words are both written to an item's "Type" field and matched when it is read, so changing
// one makes files that are already on disk unreadable.
const QString NotesTextKind = QStringLiteral("text");
const QString NotesIntegerKind = QStringLiteral("integer");
const QString NotesNumberKind = QStringLiteral("number");
const QString NotesDateTimeKind = QStringLiteral("datetime");

// Thrown inside the parser with what is wrong; the caller names the file.
struct NotesDamage
{
    QString what;
};

// Since this does not return, the checks below can go straight on to use the value they have just
// tested. The exception ends in ParseNotesDatabase, which adds the file's label.
[[noreturn]] void NotesDamaged(const QString &what)
{
    throw NotesDamage{what};
}

// The index is the position of the alternative in TNotesValue: 1 is qint32, 2 is double, 3 is
// QDateTime, and the rest is text. NotesValueToJson switches on the same numbers, so reordering
// the alternatives means changing both.
QString NotesKindOf(const TNotesValue &value)
{
    switch (value.index()) {
    case 1:
        return NotesIntegerKind;
    case 2:
        return NotesNumberKind;
    case 3:
        return NotesDateTimeKind;
    default:
        return NotesTextKind;
    }
}

// NotesItemFromJson has already refused unknown kinds, so whatever is left after the first three
// tests is a date-time. A new kind needs its own branch here as well as a place in that check.
TNotesValue NotesValueFromJson(const QJsonValue &json, const QString &kind, const QString &item)
{
    if (kind == NotesTextKind) {
        if (!json.isString())
            NotesDamaged(
                QCoreApplication::translate("NotesDatabase", "a value of the text item \"%1\" is no text").arg(item));
        return json.toString();
    }
    if (kind == NotesIntegerKind) {
        // A value that is no number becomes NaN, which fails the test below too. 3.5 is refused
        // because it differs from its truncation 3, and 2147483648 because it is one above the
        // largest qint32. The range has to be tested before the cast, as converting a double that
        // does not fit is undefined.
        const double number = json.toDouble(std::nan(""));
        if (!json.isDouble() || number != std::trunc(number) || number < std::numeric_limits<qint32>::min()
            || number > std::numeric_limits<qint32>::max())
            NotesDamaged(
                QCoreApplication::translate("NotesDatabase", "a value of the integer item \"%1\" is no 32-bit integer")
                    .arg(item));
        return qint32(number);
    }
    if (kind == NotesNumberKind) {
        if (!json.isDouble())
            NotesDamaged(QCoreApplication::translate("NotesDatabase", "a value of the number item \"%1\" is no number")
                             .arg(item));
        return json.toDouble();
    }
    // Date-times are local times; an empty text is a date-time of no value.
    if (!json.isString())
        NotesDamaged(
            QCoreApplication::translate("NotesDatabase", "a value of the date-time item \"%1\" is no text").arg(item));
    const QString text = json.toString();
    // The invalid QDateTime stands for "no value" and is not damage. NotesValueToJson turns it
    // back into an empty text, so such a value survives reading and writing.
    if (text.isEmpty())
        return QDateTime();
    const QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!at.isValid())
        NotesDamaged(
            QCoreApplication::translate("NotesDatabase", "\"%1\" in the item \"%2\" is no date-time").arg(text, item));
    return at;
}

void NotesValueToJson(TNotesJsonText &json, const TNotesValue &value)
{
    switch (value.index()) {
    case 1:
        json.Integer(std::get<qint32>(value));
        return;
    case 2:
        json.Number(std::get<double>(value));
        return;
    case 3: {
        const QDateTime &at = std::get<QDateTime>(value);
        // Milliseconds are written just when there are some: a time of 09:30:00.250 keeps its
        // fraction, while 09:30:00 is written without one. The reader's format accepts both forms.
        json.Text(at.isValid() ? at.toString(at.time().msec() ? Qt::ISODateWithMs : Qt::ISODate) : QString());
        return;
    }
    default:
        json.Text(std::get<QString>(value));
        return;
    }
}

// Builds one item and checks its name first, because the later messages quote it. A "Type" that is
// missing or no text reads as an empty string and so fails the check for known kinds.
TNotesItemData NotesItemFromJson(const QJsonValue &json)
{
    const QJsonObject object = json.toObject();
    TNotesItemData item;
    item.Name = object.value(QLatin1String("Name")).toString();
    // toObject gives an empty object for anything that is not one, so reading the name before this
    // test does no harm.
    if (!json.isObject() || item.Name.isEmpty())
        NotesDamaged(QCoreApplication::translate("NotesDatabase", "an item has no name"));
    const QString kind = object.value(QLatin1String("Type")).toString();
    if (kind != NotesTextKind && kind != NotesIntegerKind && kind != NotesNumberKind && kind != NotesDateTimeKind)
        NotesDamaged(
            QCoreApplication::translate("NotesDatabase", "the item \"%1\" is of no known type").arg(item.Name));
    const QJsonValue values = object.value(QLatin1String("Values"));
    // Unlike a document's "Items", the value array must be there; an empty array is accepted and
    // gives an item without values.
    if (!values.isArray())
        NotesDamaged(QCoreApplication::translate("NotesDatabase", "the item \"%1\" has no value array").arg(item.Name));
    for (const QJsonValue &value : values.toArray())
        item.Values << NotesValueFromJson(value, kind, item.Name);
    return item;
}

// Missing identity and parent fields become empty strings, and an empty parent means the document
// is no response. A missing "Items" field gives a document without items, but one of another type
// is damage.
std::shared_ptr<TNotesDocumentData> NotesDocumentFromJson(const QJsonValue &json)
{
    if (!json.isObject())
        NotesDamaged(QCoreApplication::translate("NotesDatabase", "a document is no object"));
    const QJsonObject object = json.toObject();
    auto document = std::make_shared<TNotesDocumentData>();
    document->UniversalID = object.value(QLatin1String("UniversalID")).toString();
    document->ParentUNID = object.value(QLatin1String("Parent")).toString();
    const QJsonValue items = object.value(QLatin1String("Items"));
    if (!items.isUndefined() && !items.isArray())
        NotesDamaged(QCoreApplication::translate("NotesDatabase", "the items of document \"%1\" are no array")
                         .arg(document->UniversalID));
    for (const QJsonValue &item : items.toArray())
        document->Items << NotesItemFromJson(item);
    return document;
}

// A stored file name may carry folders ("mail\jdoe.nsf"); Notes reports the
// name alone.
QString NotesBareFileName(const QString &name)
{
    // lastIndexOf gives -1 for a separator that is not there, so a plain name is cut at 0 and
    // stays whole. For "mail\jdoe.nsf" the two results are -1 and 4, and the name starts at 5.
    const qsizetype cut = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    return name.mid(cut + 1);
}

} // namespace

// The helpers report damage at any depth by throwing, and the handler at the end turns it into the
// one error type callers expect. The database is built in a local variable, so a caller gets a
// complete one or an exception, not a part.
TNotesDatabaseData ParseNotesDatabase(const QByteArray &json, const QString &fileLabel)
{
    try {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(json, &error);
        if (error.error != QJsonParseError::NoError)
            NotesDamaged(QStringLiteral("%1 at byte %2").arg(error.errorString()).arg(error.offset));
        if (!document.isObject())
            NotesDamaged(QCoreApplication::translate("NotesDatabase", "it holds no database object"));
        const QJsonObject root = document.object();
        TNotesDatabaseData database;
        database.FileName = NotesBareFileName(root.value(QLatin1String("FileName")).toString());
        database.Title = root.value(QLatin1String("Title")).toString();
        database.Type = root.value(QLatin1String("Type")).toInt();
        const QJsonValue views = root.value(QLatin1String("Views"));
        const QJsonValue documents = root.value(QLatin1String("Documents"));
        // Absent views or documents count as empty lists, since toArray on an undefined value
        // gives an empty array. A field that is present with another type is refused, so that its
        // contents are not silently dropped.
        if ((!views.isUndefined() && !views.isArray()) || (!documents.isUndefined() && !documents.isArray()))
            NotesDamaged(QCoreApplication::translate("NotesDatabase", "its views or documents are no array"));
        for (const QJsonValue &view : views.toArray()) {
            const QJsonObject object = view.toObject();
            database.Views << TNotesViewData{object.value(QLatin1String("Name")).toString(),
                                             object.value(QLatin1String("IsCalendar")).toBool()};
        }
        for (const QJsonValue &document : documents.toArray())
            database.Documents << NotesDocumentFromJson(document);
        return database;
    } catch (const NotesDamage &damage) {
        throw ENotesAutomationError(
            QCoreApplication::translate("NotesDatabase", "The Notes database \"%1\" is damaged: %2")
                .arg(fileLabel, damage.what));
    }
}

TNotesDatabaseData ReadNotesDatabaseFile(const QString &path)
{
    const QString label = QFileInfo(path).fileName();
    QFile file(path);
    if (QString why; !OpenOutsideFileForReading(file, &why))
        throw ENotesAutomationError(
            QCoreApplication::translate("NotesDatabase", "The Notes database \"%1\" cannot be opened: %2")
                .arg(label, why));
    // The size is checked before anything is read, and the read itself is
    // bounded in case the file grows meanwhile.
    if (file.size() > NotesDatabaseSizeLimit)
        throw ENotesAutomationError(
            QCoreApplication::translate("NotesDatabase",
                                        "The Notes database \"%1\" is refused: at %2 MB it is larger "
                                        "than the %3 MB a database of this folder may be")
                .arg(label)
                .arg(file.size() / (1024 * 1024))
                .arg(NotesDatabaseSizeLimit / (1024 * 1024)));
    // Asking for one byte more than the limit tells the two cases apart: a file of exactly
    // 67108864 bytes passes, while a result of 67108865 shows that the file has grown past the
    // limit since the size check.
    const QByteArray bytes = ReadAtMost(file, NotesDatabaseSizeLimit + 1);
    if (bytes.size() > NotesDatabaseSizeLimit)
        throw ENotesAutomationError(
            QCoreApplication::translate("NotesDatabase", "The Notes database \"%1\" grew while it was read")
                .arg(label));
    return ParseNotesDatabase(bytes, label);
}

// Writes the fields ParseNotesDatabase reads, with the keys in alphabetical order at each level. A
// field added to the data structures has to be added in both functions, or it is lost at the next
// save.
QByteArray NotesDatabaseJson(const TNotesDatabaseData &database)
{
    TNotesJsonText json;
    json.OpenObject();
    json.Key("Documents");
    json.OpenArray();
    for (const auto &document : database.Documents) {
        json.OpenObject();
        json.Key("Items");
        json.OpenArray();
        for (const TNotesItemData &item : document->Items) {
            json.OpenObject();
            json.Key("Name");
            json.Text(item.Name);
            json.Key("Type");
            // One type is stored for the whole item, taken from its first value. The values must
            // therefore share one kind, which AppendItemValue in NotesFolder.cpp enforces; a text
            // among integers would make the file count as damaged when read. Without values there
            // is no kind to take, and "text" is written.
            json.Text(item.Values.isEmpty() ? NotesTextKind : NotesKindOf(item.Values.first()));
            json.Key("Values");
            json.OpenArray();
            for (const TNotesValue &value : item.Values)
                NotesValueToJson(json, value);
            json.CloseArray();
            json.CloseObject();
        }
        json.CloseArray();
        // Left out for a document that is no response; the reader turns the missing field back
        // into an empty parent.
        if (!document->ParentUNID.isEmpty()) {
            json.Key("Parent");
            json.Text(document->ParentUNID);
        }
        json.Key("UniversalID");
        json.Text(document->UniversalID);
        json.CloseObject();
    }
    json.CloseArray();
    json.Key("FileName");
    json.Text(database.FileName);
    json.Key("Title");
    json.Text(database.Title);
    json.Key("Type");
    json.Integer(database.Type);
    json.Key("Views");
    json.OpenArray();
    for (const TNotesViewData &view : database.Views) {
        json.OpenObject();
        json.Key("IsCalendar");
        json.Boolean(view.IsCalendar);
        json.Key("Name");
        json.Text(view.Name);
        json.CloseObject();
    }
    json.CloseArray();
    json.CloseObject();
    return json.Take();
}

// The whole JSON text is built in memory before the first byte goes to the device.
bool WriteNotesDatabase(QIODevice &device, const TNotesDatabaseData &database, QString *reason)
{
    return WriteAllTo(device, NotesDatabaseJson(database), reason);
}

} // namespace Zandrel
