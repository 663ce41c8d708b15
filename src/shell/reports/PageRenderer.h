#pragma once
// Draws prepared pages: one routine for the screen, the printer, PDF files
// and pictures, so every output shows the same page.

#include "shell/reports/PreparedPages.h"

#include <QImage>
#include <QString>

class QIODevice;
class QPainter;

// Draws `page` with the painter's device resolution; `origin` in device
// pixels is where the page's top left corner goes.
void RenderPreparedPage(QPainter &painter, const TPreparedPage &page, qreal dotsPerMm, QPointF origin = {});
// The page drawn on white at `dotsPerMm`, for the screen and for pictures.
QImage RenderPreparedPageImage(const TPreparedPage &page, qreal dotsPerMm);

struct TPdfDocumentInfo
{
    QString Title;
    QString Subject;
};

// Writes the pages as a PDF document; false, with the reason, when nothing
// or not all of it could be written.
bool WritePreparedPdf(const TPreparedPages &pages, const TPdfDocumentInfo &info, QIODevice &device, QString *error);
// The file is written whole or not at all: a failed write keeps the old one.
bool WritePreparedPdf(const TPreparedPages &pages, const TPdfDocumentInfo &info, const QString &fileName,
                      QString *error);
