#pragma once
// What the gallery's transfers show and decide without a widget: the overall
// and part texts of reading, writing and deleting by media kind, the name a
// rename really gives, the rename errors, and the scope every transfer runs
// in (busy phase, hourglass, progress window), undone on every exit.

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QWidget>

class IShellHost;

// Operations of the part texts.
enum TGalleryTransferOperation : int { gtoRead = 0, gtoWrite = 1, gtoDelete = 2 };

// "Reading images (%d of %d)" and its kin for file-model kind 1 to 3.
QString GalleryOverallText(int operation, int fileModelKind, int index, int count);
// The current-part text of one transfer: the name shortened to 50
// characters, the part and the parts.
QString GalleryPartText(int operation, int fileModelKind, const QString &name, int part, int parts);

// The name a rename gives: the old extension is kept when the new name has
// none, and added when it has another one (compared with case).
QString AdjustRenameTarget(const QString &newName, const QString &oldName);
// The error box of a rename status; empty for a success (0 or 1). The
// phone's own reason where it gave one ("in use", a read-only drive of
// `path`).
QString RenameErrorText(int status, const QString &oldName, const QString &path = QString());

// The main window's busy phase, the hourglass and (with an overall text)
// the progress window for the length of one transfer. The host is the
// program's shell, which outlives every section window; the guard reaches
// nothing else.
class TGalleryTransferScope
{
public:
    explicit TGalleryTransferScope(IShellHost &host);
    // The progress window shows `overallText` for `count` steps from its
    // first frame on.
    TGalleryTransferScope(IShellHost &host, const QString &overallText, int count);
    ~TGalleryTransferScope();
    TGalleryTransferScope(const TGalleryTransferScope &) = delete;
    TGalleryTransferScope &operator=(const TGalleryTransferScope &) = delete;

private:
    IShellHost &host_;
    bool progressWindow_ = false;
};

// Paints a view at most every `intervalMs` while a transfer changes its rows
// file after file: painting a grid of pictures after every small file would
// cost more than the file itself. The view paints whole again at the end.
class TTransferPaintPacer
{
public:
    TTransferPaintPacer(QWidget *view, int intervalMs);
    ~TTransferPaintPacer();
    TTransferPaintPacer(const TTransferPaintPacer &) = delete;
    TTransferPaintPacer &operator=(const TTransferPaintPacer &) = delete;

    // After a row changed: paints now when the interval has passed.
    void Step();

private:
    QPointer<QWidget> view_;
    bool wasEnabled_ = true;
    int intervalMs_;
    QElapsedTimer sincePaint_;
};
