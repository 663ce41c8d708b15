#pragma once
// What every table exporter shares: the file or device it writes, the
// table it reads (IExportDataset), the column captions and their overrides,
// the text of a cell through the default or per-field formats, the choice
// of exported fields, the export events and the stop.
//
// A window fills its table, sets the file name (and the format's options),
// and calls Execute. The path form writes through an atomic save: a failed
// export raises TExportError and leaves the old file whole; a stopped one
// commits the file as far as it was written, closed as its format closes a
// stopped file, and returns true.

#include "exchange/tables/ExportDataset.h"
#include "link/core/TextEncoding.h"
#include "platform/Exception.h"

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <utility>
#include <vector>

namespace Zandrel {

class IDesktopApplications;

// Raised by Execute: the checks before a file is made ("Invalid file name!",
// "Dataset not assigned!", "Dataset not active!") and the device's reason
// when the file cannot be made or written.
class TExportError : public Exception
{
public:
    using Exception::Exception;
};

// The values of the "name=value" lines of a per-column option (column
// widths, alignments) whose name is one of `names` (case-insensitive),
// trimmed and in line order; lines without "=" are passed over.
QStringList NamedValues(const QStringList &lines, const QStringList &names);

// The default formats of the cells, by field type. Numbers take the
// pictures of FormatNumberPicture, dates and times Qt's date-time pictures.
class TVFormats
{
public:
    TVFormats();

    QString IntegerFormat() const { return integer_; }
    QString FloatFormat() const { return float_; }
    QString CurrencyFormat() const { return currency_; }
    QString DateTimeFormat() const { return dateTime_; }
    QString DateFormat() const { return date_; }
    QString TimeFormat() const { return time_; }
    QString BooleanTrue() const { return true_; }
    QString BooleanFalse() const { return false_; }

    // An empty text sets the format's fallback (the Booleans stay empty).
    void SetIntegerFormat(const QString &format);
    void SetFloatFormat(const QString &format);
    void SetCurrencyFormat(const QString &format);
    void SetDateTimeFormat(const QString &format);
    void SetDateFormat(const QString &format);
    void SetTimeFormat(const QString &format);
    void SetBooleanTrue(const QString &text) { true_ = text; }
    void SetBooleanFalse(const QString &text) { false_ = text; }

    void Assign(const TVFormats &other);

private:
    QString integer_;
    QString float_;
    QString currency_;
    QString dateTime_;
    QString date_;
    QString time_;
    QString true_;
    QString false_;
};

class TVExport
{
public:
    using TExportEvent = std::function<void(TVExport &sender)>;
    using TRecordEvent = std::function<void(TVExport &sender, int recordNumber)>;
    // The last word on a cell's text. The text formats ask once a cell: the
    // pass that decides the file's encoding (or measures the fixed-width
    // columns) keeps what it was told for the writing pass. The sheet asks
    // again for the cells it writes as numbers, so the handler should give
    // the same answer each time.
    using TExportTextEvent = std::function<void(TVExport &sender, const IExportField &field, QString &text)>;

    TVExport();
    TVExport(const TVExport &) = delete;
    TVExport &operator=(const TVExport &) = delete;
    virtual ~TVExport();

    TVFormats &Formats() { return formats_; }
    const TVFormats &Formats() const { return formats_; }
    QString FileName() const { return fileName_; }
    void SetFileName(const QString &fileName) { fileName_ = fileName; }
    // Not owned; it must outlive the exports that read it.
    IExportDataset *Dataset() const { return dataset_; }
    virtual void SetDataset(IExportDataset *dataset) { dataset_ = dataset; }

    // "field=format" lines; the field is named by its label or its name.
    QStringList UserFormats() const { return userFormats_; }
    void SetUserFormats(const QStringList &lines);
    QStringList Header() const { return header_; }
    void SetHeader(const QStringList &lines) { header_ = lines; }
    QStringList Footer() const { return footer_; }
    void SetFooter(const QStringList &lines) { footer_ = lines; }
    QString Title() const { return title_; }
    void SetTitle(const QString &title) { title_ = title; }
    // "caption=new caption" lines, applied in order to each column's caption.
    QStringList Captions() const { return captions_; }
    void SetCaptions(const QStringList &lines) { captions_ = lines; }
    // Field names or labels; empty: every visible field that is no blob.
    QStringList ExportedFields() const { return exportedFields_; }
    void SetExportedFields(const QStringList &fields) { exportedFields_ = fields; }

    bool ShowFile() const { return showFile_; }
    void SetShowFile(bool show) { showFile_ = show; }
    bool PrintFile() const { return printFile_; }
    void SetPrintFile(bool print) { printFile_ = print; }
    bool GoToFirstRecord() const { return goToFirstRecord_; }
    void SetGoToFirstRecord(bool first) { goToFirstRecord_ = first; }
    bool ColHeaders() const { return colHeaders_; }
    void SetColHeaders(bool headers) { colHeaders_ = headers; }
    QString About() const { return about_; }
    void SetAbout(const QString &about) { about_ = about; }

    // Where ShowFile opens the file; the desktop's own registry unless set.
    void SetDesktopApplications(IDesktopApplications *desktop) { desktop_ = desktop; }

    TExportEvent OnBeginExport;
    TRecordEvent OnRecordExported;
    TExportEvent OnEndExport;
    TExportEvent OnStopExport;
    TExportTextEvent OnGetExportText;

    // Writes FileName whole. True when the file was written or the export
    // was stopped; raises TExportError otherwise (the old file stays).
    bool Execute();
    // Writes to an open device instead; OpenResultFile does not run.
    bool Execute(QIODevice &device);
    // Ends the running export after its current row; for the event handlers.
    void StopExport() { stopRequested_ = true; }

    // One caption per dataset field, in field order, as the last Execute
    // made them.
    const QStringList &ColumnCaptions() const { return columnCaptions_; }
    // The current row's value of `field` as the formats make it; empty for
    // a null value.
    QString GetFieldText(const IExportField &field) const;
    bool IsFieldExported(const IExportField &field) const;
    // The format's escaping of a cell's text; unchanged in the base.
    virtual QString EncodeText(const QString &text) const { return text; }
    // The texts (cells, captions, titles) the last export wrote with "?"
    // for characters its format has no place for: only the formats fixed
    // to Windows-1252 (dBASE, DIF, SYLK) lose any; their callers say so.
    int UnkeptTexts() const { return unkeptTexts_; }

protected:
    // Writes the format to `device`, from the preamble to the closing part;
    // false when a stop ended it (after DoStopExport). The dataset is
    // checked and the captions built; the dataset stands at its first row
    // when GoToFirstRecord. Raises TExportError when the device fails.
    virtual bool WriteExport(QIODevice &device) = 0;
    // The path form's files; false when a stop ended the export. One atomic
    // save of FileName holding what WriteExport writes; a format that writes
    // several files (pages, a style sheet) saves each itself, after BeginRun.
    virtual bool WriteFiles();
    // What precedes every format's writing: the captions built, the dataset
    // at its first row when GoToFirstRecord, OnBeginExport fired.
    void BeginRun();
    // One atomic save of `fileName` holding what `write` writes; raises
    // TExportError with the reason when the file cannot be made or written.
    // An error `write` raises passes through. Either way the old file stays.
    static void SaveExportFile(const QString &fileName, const std::function<void(QIODevice &)> &write);

    // Fires OnStopExport; a format closes its stopped file first.
    virtual void DoStopExport();
    virtual void OpenResultFile();
    // The file OpenResultFile opens: FileName, unless the format wrote
    // others instead.
    virtual QString ResultFileName() const { return fileName_; }

    void DoBeginExport();
    void DoEndExport();
    void DoRecordExported(int recordNumber);
    void DoGetExportText(const IExportField &field, QString &text);

    // Counts texts the format could not keep whole (see UnkeptTexts).
    void AddUnkeptTexts(int count) { unkeptTexts_ += count; }
    // Runs `row` on each row from the current one to the end, as long as it
    // answers true, and leaves the dataset where it was; the rows visited.
    int VisitRows(const std::function<bool()> &row);

    // Tested after each row: when a stop was asked for, clears it, runs
    // DoStopExport and returns true.
    bool StopAfterRow();
    // Whether a stop was asked for, clearing the request: for a pass that
    // must end its file later.
    bool TakeStopRequest();

    // The encoding of a text file that holds `texts` and the current text of
    // every exported cell as `cellText` makes it: the first pass over the
    // rows, from the first row; the dataset is left at its first row.
    // The texts it made are kept for the writing pass (FirstPassText), so
    // each cell is made once an export.
    TTextEncoding ChooseTextEncoding(const QStringList &texts,
                                     const std::function<QString(const IExportField &field)> &cellText);
    // The text ChooseTextEncoding's `cellText` made of the current row's
    // exported cell `column` (counted among the exported fields, in field
    // order); false when the first pass did not reach the row, and the
    // caller makes the text itself.
    bool FirstPassText(int column, QStringView &text) const;

private:
    void CheckDataset() const;
    bool Run(QIODevice &device);
    void ForgetFirstPass();
    void BuildColumnCaptions();
    // The per-field format for `field`, if a UserFormats line names it.
    const QString *UserFormatFor(const IExportField &field) const;

    TVFormats formats_;
    QString fileName_;
    IExportDataset *dataset_ = nullptr;
    QStringList userFormats_;
    QList<std::pair<QString, QString>> parsedUserFormats_;
    QStringList header_;
    QStringList footer_;
    QString title_;
    QStringList captions_;
    QStringList columnCaptions_;
    QStringList exportedFields_;
    QString about_;
    bool showFile_ = false;
    bool printFile_ = false;
    bool goToFirstRecord_ = true;
    bool colHeaders_ = true;
    bool stopRequested_ = false;
    int unkeptTexts_ = 0;
    IDesktopApplications *desktop_ = nullptr;
    // The first pass's texts, one after the other in one text (a text of
    // its own for each of many thousand cells costs more than making them),
    // row after row from the row numbered firstPassRow_, firstPassColumns_
    // to a row; firstPassEnds_ holds where each ends.
    QString firstPassTexts_;
    std::vector<qsizetype> firstPassEnds_;
    int firstPassRow_ = 0;
    int firstPassColumns_ = 0;
};

} // namespace Zandrel
