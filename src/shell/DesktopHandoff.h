#pragma once
// What the program hands to the desktop: addresses and media files to open,
// text for the clipboard. Nothing that comes from outside is ever run: only
// web addresses and local pictures, sounds and videos are opened.

#include <QString>
#include <QUrl>

#include <functional>

// Opens `text` with the desktop's default application when it is
//  - an http or https address (a bare "www." address is taken as http), or
//  - an absolute path or "file:" address of an existing regular file whose
//    content is a picture, sound or video, and whose name does not say it is
//    something else (links are followed to the file itself).
// Anything else is refused: false, with the reason in `refusal` and in the
// trace. Also false when the desktop could not open it.
bool OpenURL(const QString &text, QString *refusal = nullptr);

// Opens a report or export file the program has just written: an absolute
// path of an existing regular file whose extension is one of the report
// outputs' own (pdf, xls, rtf, jpg, txt, html, htm, csv, xml). The one
// case beside the media files above: the user chose the name and the
// program wrote the content, so the desktop's viewer of that type shows
// nothing from outside. Refused otherwise, as OpenURL refuses.
bool OpenWrittenExport(const QString &path, QString *refusal = nullptr);

// What actually opens an accepted address; by default the desktop's own
// opener (which needs a GUI application). Tests put a recorder here; an
// empty function restores the default.
using TURLOpener = std::function<bool(const QUrl &url)>;
void SetURLOpener(TURLOpener opener);

// Puts the text on the clipboard as Unicode text. False without a GUI
// application.
bool CopyWideTextToClipboard(const QString &text);
