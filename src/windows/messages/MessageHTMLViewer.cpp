/*
 * Shows HTML through a document that passes its resource requests back to the viewer, where each
 * is counted and answered with an empty variant.
 */
#include "windows/messages/MessageHTMLViewer.h"

#include <QTextDocument>

class TMessageHTMLDocument final : public QTextDocument
{
public:
    TMessageHTMLDocument(TMessageHTMLViewer &viewer) : QTextDocument(&viewer), viewer_(viewer) {}

protected:
    QVariant loadResource(int type, const QUrl &name) override { return viewer_.loadResource(type, name); }

private:
    TMessageHTMLViewer &viewer_;
};

TMessageHTMLViewer::TMessageHTMLViewer(QWidget *parent) : QTextBrowser(parent)
{
    setDocument(new TMessageHTMLDocument(*this));
    // A click on a link now only emits anchorClicked.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setUndoRedoEnabled(false);
}

QVariant TMessageHTMLViewer::loadResource(int, const QUrl &)
{
    ++refused_;
    return QVariant();
}
