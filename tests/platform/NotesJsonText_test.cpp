// A Notes database file's text written as it is made: the same bytes
// QJsonDocument's indented form gives for the same database, for every kind
// of value and every text that needs escaping, and read back unchanged.

#include "platform/NotesDatabaseFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

using namespace Zandrel;

namespace {

// The database as QJsonDocument writes it: the independent form the written
// text must equal.
QByteArray NotesJsonByQt(const TNotesDatabaseData &database)
{
    // An item has one Type for all its values, taken from the first. The order of this table must
    // be that of the alternatives in TNotesValue: 0.1 is alternative 2 and gives "number". An item
    // without values has no first one to ask, so it counts as "text".
    const auto kindOf = [](const TNotesValues &values) {
        static const char *const kinds[] = {"text", "integer", "number", "datetime"};
        return QString::fromLatin1(values.isEmpty() ? "text" : kinds[values.first().index()]);
    };
    QJsonArray documents;
    for (const auto &document : database.Documents) {
        QJsonArray items;
        for (const TNotesItemData &item : document->Items) {
            QJsonArray values;
            // The date is left for last, when no other kind is possible and std::get cannot throw.
            // Milliseconds are written only where there are some: 09:00:01.250 keeps its ".250",
            // while 09:00 ends at "09:00:00". An invalid date becomes an empty string, so it still
            // keeps its place in the list.
            for (const TNotesValue &value : item.Values) {
                if (const auto *text = std::get_if<QString>(&value))
                    values.append(*text);
                else if (const auto *integer = std::get_if<qint32>(&value))
                    values.append(*integer);
                else if (const auto *number = std::get_if<double>(&value))
                    values.append(*number);
                else if (const auto &at = std::get<QDateTime>(value); at.isValid())
                    values.append(at.toString(at.time().msec() ? Qt::ISODateWithMs : Qt::ISODate));
                else
                    values.append(QString());
            }
            items.append(QJsonObject{{"Name", item.Name}, {"Type", kindOf(item.Values)}, {"Values", values}});
        }
        QJsonObject object{{"UniversalID", document->UniversalID}, {"Items", items}};
        // A document without a parent gets no Parent key at all, not an empty one. QJsonObject
        // keeps its keys sorted, so Parent lands between Items and UniversalID however late it is
        // inserted, and the text under test must have it there.
        if (!document->ParentUNID.isEmpty())
            object.insert("Parent", document->ParentUNID);
        documents.append(object);
    }
    QJsonArray views;
    for (const TNotesViewData &view : database.Views)
        views.append(QJsonObject{{"Name", view.Name}, {"IsCalendar", view.IsCalendar}});
    // The keys come out sorted and not as listed here: Documents, FileName, Title, Type, Views.
    return QJsonDocument(QJsonObject{{"FileName", database.FileName},
                                     {"Title", database.Title},
                                     {"Type", database.Type},
                                     {"Views", views},
                                     {"Documents", documents}})
        .toJson(QJsonDocument::Indented);
}

std::shared_ptr<TNotesDocumentData> NotesJsonDocument(const QString &unid, const QString &parent,
                                                      QList<TNotesItemData> items)
{
    auto document = std::make_shared<TNotesDocumentData>();
    document->UniversalID = unid;
    document->ParentUNID = parent;
    document->Items = std::move(items);
    return document;
}

// Appends single UTF-16 units without looking at pairs, which allows a text with lone surrogates.
// Decoding from UTF-8 could not make one, as it puts replacement characters in their place.
QString NotesJsonUnits(std::initializer_list<char16_t> units)
{
    QString text;
    for (const char16_t unit : units)
        text += QChar(unit);
    return text;
}

TEST(NotesJsonText, WritesWhatQJsonDocumentWrites)
{
    // JSON demands escapes for the quote, the backslash and everything below 0x20. The slash and
    // 0x7f may stand as they are, so they show whether the writer escapes too much.
    const QString escapes = QString::fromUtf8("quote \" backslash \\ slash / \b\f\n\r\t \x01\x1f\x7f");
    const QString wide = QString::fromUtf8("Встреча é € \xF0\x9F\x98\x80 末");
    // A high half before a letter, a low half after one, and a high half as the very last unit,
    // where looking for its partner would run past the end.
    const QString halves = NotesJsonUnits({u'a', 0xD800, u'b', 0xDC00, 0xDBFF}); // pairs cut apart
    const QDateTime at(QDate(2030, 3, 4), QTime(9, 0));
    const QDateTime withMs(QDate(2030, 3, 4), QTime(9, 0, 1, 250));

    struct Case
    {
        const char *what;
        TNotesDatabaseData database;
    };
    std::vector<Case> cases;
    // A default database, so that the layout of empty arrays and empty texts is compared as well.
    cases.push_back({"empty", {}});
    {
        TNotesDatabaseData database;
        database.FileName = QStringLiteral("jdoe.nsf");
        database.Title = escapes;
        database.Type = 10;
        database.Views = {{QStringLiteral("($Calendar)"), true}, {wide, false}};
        cases.push_back({"views only", database});
    }
    {
        TNotesDatabaseData database;
        database.FileName = wide;
        database.Title = halves;
        database.Documents << NotesJsonDocument(QStringLiteral("A1"), QString(), {});
        // The doubles sit at the edges of number formatting: 4.9e-324 is the smallest above zero,
        // 3.0 is whole, and -0x1p63 just fits a 64-bit integer while 0x1p63 is one too large.
        // Infinity and NaN have no JSON number, so QJsonDocument writes null.
        database.Documents << NotesJsonDocument(
            QStringLiteral("B2"), QStringLiteral("A1"),
            {{QStringLiteral("Subject"), {escapes, wide, halves, QString()}},
             {QStringLiteral("Empty"), {}},
             {QStringLiteral("Count"),
              {qint32(0), qint32(-15), std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()}},
             {QStringLiteral("Amount"),
              {0.1, -0.0, 3.0, 1e300, -2.5e-7, 4.9e-324, 0x1p63, -0x1p63, 0x1p53 + 2,
               std::numeric_limits<double>::infinity(), std::nan("")}},
             {QStringLiteral("StartDateTime"), {at, withMs, QDateTime()}}});
        cases.push_back({"every kind of value", database});
    }
    for (const Case &c : cases)
        EXPECT_EQ(NotesDatabaseJson(c.database).toStdString(), NotesJsonByQt(c.database).toStdString()) << c.what;
}

TEST(NotesJsonText, ReadsBackWhatItWrote)
{
    TNotesDatabaseData database;
    database.FileName = QStringLiteral("jdoe.nsf");
    database.Title = QString::fromUtf8("Jö \"Doe\"\n\xF0\x9F\x98\x80");
    database.Views = {{QStringLiteral("($Calendar)"), true}};
    // NaN stays out of these values because it is not equal to itself, so the comparison below
    // would fail even on a perfect copy. The parent A1 is no document of this database, and its ID
    // must be read back all the same.
    database.Documents << NotesJsonDocument(
        QStringLiteral("C3"), QStringLiteral("A1"),
        {{QStringLiteral("Body"), {QString::fromUtf8("tab\there\\ \x02 end")}},
         {QStringLiteral("$AlarmOffset"), {qint32(-15)}},
         {QStringLiteral("Ratio"), {0.1, 1e300}},
         {QStringLiteral("RepeatDates"), {QDateTime(QDate(2030, 1, 2), QTime(8, 30, 0, 5))}}});

    const TNotesDatabaseData read = ParseNotesDatabase(NotesDatabaseJson(database), QStringLiteral("written"));
    EXPECT_EQ(read.FileName, database.FileName);
    EXPECT_EQ(read.Title, database.Title);
    ASSERT_EQ(read.Views.size(), 1);
    EXPECT_TRUE(read.Views.first().IsCalendar);
    ASSERT_EQ(read.Documents.size(), 1);
    const TNotesDocumentData &document = *read.Documents.first();
    EXPECT_EQ(document.UniversalID, QStringLiteral("C3"));
    EXPECT_EQ(document.ParentUNID, QStringLiteral("A1"));
    ASSERT_EQ(document.Items.size(), 4);
    // Equality covers the kind as well as the value, so -15 must return as an integer and 0.1 as
    // the very same double. The date must keep its 5 milliseconds.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(document.Items[i].Name, database.Documents.first()->Items[i].Name);
        EXPECT_EQ(document.Items[i].Values, database.Documents.first()->Items[i].Values)
            << document.Items[i].Name.toStdString();
    }
}

} // namespace
