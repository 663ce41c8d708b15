#pragma once
// What a section window's table export writes with: the table its rows are
// copied into and the six writers that make the files from it.

#include "exchange/tables/MemoryData.h"
#include "exchange/tables/VASCIIExport.h"
#include "exchange/tables/VDBFExport.h"
#include "exchange/tables/VExcelExport.h"
#include "exchange/tables/VHTMLExport.h"
#include "exchange/tables/VRTFExport.h"
#include "exchange/tables/VXMLExport.h"

class TTableExportProgress;

// The files of the section windows' table exports, in the order of the
// messages' and the to-dos' export menus.
enum class TTableFileKind { CSV, Excel, TextTab, TextFixed, HTML, SYLK, RTF, DIF, XML, DBF };

// One command of a window's export menu: its item (captioned in the
// window's action table), the names the dialog's title and the progress
// text use and the dialog's filter (untranslated, in the window's own
// translation context), the dialog's default extension, and the extensions
// whose desktop icon the item shows (none for no icon).
struct TTableExportMenuCommand
{
    TTableFileKind Kind;
    const char *ItemName;
    const char *TitleName;
    const char *ProgressName;
    const char *DefaultExt;
    const char *Filter;
    const char *IconTypes = nullptr;
};

struct TTableExportWriters
{
    // Every writer reads MemData, its events driving `progress`.
    void ConnectWriters(TTableExportProgress &progress);
    // The writer of `kind`; the one text writer set to the kind's form.
    Zandrel::TVExport &PrepareWriter(TTableFileKind kind);

    Zandrel::TMemoryData MemData;
    Zandrel::TVExcelExport ExcelExp;
    Zandrel::TVASCIIExport ASCIIExp;
    Zandrel::TVHTMLExport HTMLExp;
    Zandrel::TVRTFExport RTFExp;
    Zandrel::TVXMLExport XMLExp;
    Zandrel::TVDBFExport DBFExp;
};
