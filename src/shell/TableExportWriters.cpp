/*
 * Six writers share one in-memory table: ConnectWriters gives them the same dataset and progress
 * events, and PrepareWriter picks one by file kind. Five kinds go through the single text writer,
 * whose export type is set anew on each call, so finish with a prepared writer before preparing
 * the next.
 */
#include "shell/TableExportWriters.h"

#include "shell/TableExportProgress.h"

using namespace Zandrel;

void TTableExportWriters::ConnectWriters(TTableExportProgress &progress)
{
    for (TVExport *writer :
         std::initializer_list<TVExport *>{&ExcelExp, &ASCIIExp, &HTMLExp, &RTFExp, &XMLExp, &DBFExp}) {
        writer->SetDataset(&MemData);
        progress.Connect(*writer);
    }
}

TVExport &TTableExportWriters::PrepareWriter(TTableFileKind kind)
{
    switch (kind) {
    case TTableFileKind::CSV: ASCIIExp.SetExportType(TASCIIExportType::etCSV); return ASCIIExp;
    case TTableFileKind::Excel: return ExcelExp;
    case TTableFileKind::TextTab:
    case TTableFileKind::TextFixed:
        // The two text kinds differ in their columns: tabs or blanks.
        ASCIIExp.SetExportType(TASCIIExportType::etTxt);
        // Written for both kinds, so that the 1 of a fixed-width export does not carry over into a
        // later tabbed one.
        ASCIIExp.TxtOptions().SetSpacing(kind == TTableFileKind::TextTab ? 0 : 1);
        return ASCIIExp;
    case TTableFileKind::HTML: return HTMLExp;
    case TTableFileKind::SYLK: ASCIIExp.SetExportType(TASCIIExportType::etSYLK); return ASCIIExp;
    case TTableFileKind::RTF: return RTFExp;
    case TTableFileKind::DIF: ASCIIExp.SetExportType(TASCIIExportType::etDIF); return ASCIIExp;
    case TTableFileKind::XML: return XMLExp;
    case TTableFileKind::DBF: break;
    }
    return DBFExp;
}
