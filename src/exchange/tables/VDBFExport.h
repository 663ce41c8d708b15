#pragma once
// The dBASE III table (.dbf without a memo file): a 32-byte header, one
// 32-byte descriptor per field, the header's end byte, fixed-length records
// and the end-of-file byte. Values are the table's own texts of its values,
// not the exporter's formats; texts are Windows-1252, numbers use "."
// whatever the locale.
//
// Every record keeps its length: a value that does not convert (a date that
// is none, a number wider than its field) leaves its field blank. A date
// with a time of day (a date-time field) has no dBASE III type: its date
// goes into a D column of the field's name, its time "HH:MM:SS" into a C
// column of 8 beside it, named by the field's first eight letters and
// "_T". Blob
// fields have no place in a table without a memo file and get no
// descriptor. The record count is written into the header once the rows
// are written, so the device must allow seeking back (files do).

#include "exchange/tables/ExportStream.h"
#include "exchange/tables/VBaseExport.h"

#include <QByteArray>
#include <QDate>
#include <QList>

#include <memory>

namespace Zandrel {

// The table's header and field descriptors, and its records.
class TDBF : public TVExportStream
{
public:
    struct TField
    {
        QByteArray name; // upper case, at most 10 bytes
        char type;       // 'C', 'N', 'L' or 'D'
        int offset;      // within the record, after the deletion flag
        int length;
        int decimals;
    };

    explicit TDBF(QIODevice &device) : TVExportStream(device, TTextEncoding::Windows1252) {}

    void AddField(const QString &name, char type, int length, int decimals);
    const QList<TField> &Fields() const { return fields_; }
    int RecordLength() const;
    // The header dated `date`, the descriptors and the header's end byte.
    void WriteHeader(const QDate &date);
    // The "not deleted" flag of a new record; counts it.
    void BeginRecord();
    // The field's bytes, exactly its length.
    void WriteField(const QByteArray &bytes) { WriteBytes(bytes); }
    // Puts the record count into the header; with `complete` the
    // end-of-file byte follows the last record.
    void Finish(bool complete);

private:
    QList<TField> fields_;
    quint32 records_ = 0;
};

class TVDBFExport : public TVExport
{
public:
    TVDBFExport();
    ~TVDBFExport() override;

    // The date the header carries; today's unless set.
    void SetExportDate(const QDate &date) { exportDate_ = date; }

protected:
    bool WriteExport(QIODevice &device) override;

private:
    // One column of the table: a field's value, or a date-time field's
    // time of day.
    struct TColumn
    {
        int field;
        bool timeOfDay;
    };

    QByteArray FieldBytes(const IExportField &field, const TDBF::TField &column, bool timeOfDay, TDBF &dbf) const;

    QDate exportDate_;
};

} // namespace Zandrel
