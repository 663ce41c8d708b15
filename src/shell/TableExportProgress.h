#pragma once
// A section window's table export as the user follows it: the exporter's
// events drive the shared progress window (the operation above, "entry n of
// m" below it, the bar), serve the waiting events between rows so that the
// user's Stop arrives, and end a stopped export in the window's box. Each
// window names its texts in its own translation context, so a language
// file keeps them per window.

#include <QElapsedTimer>
#include <QString>

#include <functional>

class IShellHost;
namespace Zandrel {
class TMemoryData;
class TVExport;
} // namespace Zandrel

// The window's texts of an export's progress, untranslated: they are
// translated in `Context` when shown, in the language of that moment.
struct TTableExportTexts
{
    const char *Context;
    // "Exporting entry %1 of %2": the record, then the table's rows.
    const char *EntryOfCount;
    // The warning box after the user stopped the export.
    const char *Interrupted;
};

class TTableExportProgress
{
public:
    // `table` is what the exporters write; `shell` shows the box.
    TTableExportProgress(IShellHost &shell, const Zandrel::TMemoryData &table, const TTableExportTexts &texts);
    TTableExportProgress(const TTableExportProgress &) = delete;
    TTableExportProgress &operator=(const TTableExportProgress &) = delete;

    // The exporter's begin, record, end and stop events drive the progress.
    void Connect(Zandrel::TVExport &exporter);
    // After an export that could not keep every character (the 8-bit
    // formats): a warning naming the file kind (`fileKind`, translated),
    // how many values lost some, and the formats that keep them. Nothing
    // when every value was kept.
    void WarnOfUnkeptTexts(const Zandrel::TVExport &exporter, const QString &fileKind);
    // The heading of the export about to run, on the progress window (made
    // when there is none yet).
    static void ShowOperation(const QString &operation);

    // Told every record the exporter reports, before its progress shows.
    std::function<void(int recordNumber)> RecordExported;
    // Runs the waiting events after a record's progress shows.
    std::function<void()> ProcessMessages;
    // How often, at most, the progress is drawn and the events served (the
    // last record always is); 0: after every record.
    qint64 ProgressIntervalMs = 0;

private:
    void ShowRecord(int recordNumber);
    QString Tr(const char *text) const;

    IShellHost &shell_;
    const Zandrel::TMemoryData &table_;
    TTableExportTexts texts_;
    QElapsedTimer progressClock_;
};
