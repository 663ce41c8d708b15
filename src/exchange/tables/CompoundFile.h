#pragma once
// The container of the Excel 97 workbook: a compound document (version 3,
// sectors of 512 bytes) holding one stream. The stream is written straight
// through to the file after a place kept for the header; Finish then adds
// the sector allocation table, its extension sectors when the table needs
// more than the header's 109 places, and the directory, and writes the
// header over the place kept for it.
//
// A stream shorter than the documents' small-stream limit (4096 bytes)
// would belong in the small-sector stream; the stream is padded to that
// length instead, as spreadsheet programs pad their own workbooks, so one
// allocation table serves every file.

#include "exchange/tables/ExportStream.h"

#include <QString>

namespace Zandrel {

class TCompoundFileWriter
{
public:
    // Keeps the header's place at the start of `out`.
    explicit TCompoundFileWriter(TVExportStream &out);
    TCompoundFileWriter(const TCompoundFileWriter &) = delete;
    TCompoundFileWriter &operator=(const TCompoundFileWriter &) = delete;

    // Bytes of the stream written so far: what follows the header's place.
    qint64 StreamPosition() const;
    // Ends the stream written since the constructor, naming it `name` (at
    // most 31 characters); raises TExportError when the stream exceeds what
    // a version 3 document holds.
    void Finish(const QString &name);

private:
    TVExportStream &out_;
    qint64 start_;
};

} // namespace Zandrel
