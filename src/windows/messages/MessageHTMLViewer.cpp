#include "windows/messages/MessageHTMLViewer.h"

TMessageHTMLViewer::TMessageHTMLViewer(QWidget *parent) : QTextBrowser(parent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setUndoRedoEnabled(false);
}

QVariant TMessageHTMLViewer::loadResource(int, const QUrl &)
{
    ++refused_;
    return QVariant();
}
