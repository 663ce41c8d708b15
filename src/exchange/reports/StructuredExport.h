#pragma once
// The report module's own files: a delimited table per section (CSV), a
// simple HTML page with one table per section, and the XML document
// <Sections ver="2.2"> that keeps every code beside its text and lists what
// each code means. They bypass the report layouts and read the same section
// cursors, one row writer per section.
//
// The whole text is collected in memory and written at the end, so the path
// form replaces the file atomically or leaves it as it was.

#include <QDateTime>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TCustomFastExport;
class TFastExportersList;

enum class TStructuredKind : int { Csv = 1, SimpleHtml = 2, Xml = 3 };

// A report as the structured writers see it: its caption, its section tag
// (which row writer) and the sections whose lists are built.
struct TStructuredReport
{
    QString Caption;
    int Tag = 0;
    QList<int> Sections;
};

// The option texts the writers put between cells and between a contact's
// fields.
struct TStructuredDelimiters
{
    QString Csv = QStringLiteral(";");
    QString PhoneNumbers = QStringLiteral(", ");
    QString TextFields = QStringLiteral(": ");
};

// One column of a row: its text, and (contact cells) its lines, which the
// HTML table shows one by one.
struct TStructuredCell
{
    QString Text;
    QStringList Lines;
    bool HasLines = false;
};
using TStructuredCells = QList<TStructuredCell>;

// One XML element: its text (empty for an element without content) and its
// attribute lines ("Name=\"value\"", or a bare name that is written with the
// value 0).
struct TStructuredField
{
    QString Text;
    QStringList Attributes;
};
using TStructuredFields = QList<TStructuredField>;

// Called after every row, so that a caller on the UI thread can let its
// event loop run during a long export (it decides how often it does).
using TStructuredServe = std::function<void()>;

// What a row writer reads besides the item.
struct TStructuredRowContext
{
    const TCustomFastExport *Cursor = nullptr;
    TStructuredDelimiters Delimiters;
    TStructuredServe Serve;
};

// With no item: the column titles and (when `fields` is given) the code
// tables; with an item: its cells and its field elements.
using TStructuredRowWriter = void (*)(const TStructuredRowContext &context, const void *item,
                                      TStructuredCells &values, TStructuredFields *fields);

// The row writer of a report's section tag (1 to 8); null for any other.
TStructuredRowWriter StructuredRowWriter(int tag);

// Appends one element; an attribute line that is blank is left out.
void AddFieldEntry(TStructuredFields &fields, const QString &text, const QStringList &attributes);
// `name="value"` with the value escaped for an attribute.
QString AttributeLine(const QString &name, const QString &value);

// "&", "<", ">", double and single quotes as entities; characters XML 1.0
// forbids (controls other than TAB, LF and CR) are dropped.
QString EscapeXML(const QString &text);
// As EscapeXML, with TAB, LF and CR as character references too, so that a
// parser does not fold them into blanks.
QString EscapeXMLAttribute(const QString &text);

// Date, blank, time in the user's formats; a time of midnight is left out.
QString StructuredDateTimeText(const QDateTime &when);

// The section writers: append the lines of one section to `out`.
void WriteXMLSection(QString &out, TCustomFastExport *cursor, TStructuredRowWriter row,
                     const TStructuredRowContext &context);
void WriteHTMLSection(QString &out, TCustomFastExport *cursor, TStructuredRowWriter row,
                      const TStructuredRowContext &context);
void WriteCSVSection(QString &out, TCustomFastExport *cursor, TStructuredRowWriter row,
                     const TStructuredRowContext &context);

// Builds a cursor's list for one section of a report (the window's filter
// and sort keys); a cursor whose list is not built walks its last list.
using TStructuredListBuilder = std::function<void(const TStructuredReport &report, int section,
                                                  TCustomFastExport &cursor)>;

using TStructuredSectionWriter = void (*)(QString &out, TCustomFastExport *cursor, TStructuredRowWriter row,
                                          const TStructuredRowContext &context);

// Builds the lists of the report's sections and writes its section.
void WriteReportSections(QString &out, const TStructuredReport &report, TStructuredSectionWriter writer,
                         TFastExportersList &cursors, const TStructuredDelimiters &delimiters,
                         const TStructuredListBuilder &buildList, const TStructuredServe &serve = {});

// The whole file as text, CR LF line ends; the cursors must be attached.
QString StructuredExportText(TStructuredKind kind, const QList<TStructuredReport> &reports,
                             TFastExportersList &cursors, const TStructuredDelimiters &delimiters,
                             const TStructuredListBuilder &buildList = {}, const TStructuredServe &serve = {});
// The file's bytes: XML and HTML in UTF-8, as they declare; CSV in
// Windows-1252 when every character fits, else UTF-8 behind a byte-order mark.
QByteArray StructuredExportBytes(TStructuredKind kind, const QString &text);

// Writes the file to `device`; false with the device's reason when it
// refused some bytes.
bool WriteStructuredExport(TStructuredKind kind, const QList<TStructuredReport> &reports,
                           TFastExportersList &cursors, const TStructuredDelimiters &delimiters,
                           QIODevice &device, QString *reason = nullptr, const TStructuredListBuilder &buildList = {},
                           const TStructuredServe &serve = {});
// The same through an atomic save of `fileName`: on failure the old file
// stays whole.
bool SaveStructuredExport(TStructuredKind kind, const QList<TStructuredReport> &reports,
                          TFastExportersList &cursors, const TStructuredDelimiters &delimiters,
                          const QString &fileName, QString *reason = nullptr,
                          const TStructuredListBuilder &buildList = {}, const TStructuredServe &serve = {});
