#pragma once
// The picture viewer's high-quality resizing: a two-pass (rows, then
// columns) resampler of 24-bit pictures with the seven classic
// reconstruction filters. UI thread or any thread: it touches no widget.

#include "platform/Exception.h"

#include <QImage>
#include <QSize>
#include <QString>

enum TANStretchFilter { sfBox, sfTriangle, sfHermite, sfBell, sfSpline, sfLanczos3, sfMitchell };

// A reconstruction filter: the weight of a source sample at distance x.
using TFilterFunction = float (*)(float x);

struct TStretchFilterEntry
{
    const char *Name;
    TFilterFunction Filter;
    float Support; // the filter is zero beyond this distance
};

// The filter table, indexed by TANStretchFilter.
const TStretchFilterEntry &StretchFilter(TANStretchFilter filter);
QString StretchFilterName(TANStretchFilter filter);

// A source with no pixels to sample.
class EResampleError : public Zandrel::Exception
{
public:
    using Zandrel::Exception::Exception;
};

// Resizes `source` into `destination`'s current size; both end up in
// QImage::Format_RGB888. The weights are used as the filter gives them, not
// normalised, so a reduction may shift a flat colour slightly; channels are
// rounded and clamped to 0..255 after each pass. Edges mirror the picture.
// Throws EResampleError for an empty source.
void Resample(const QImage &source, QImage &destination, TFilterFunction filter, float support);
// The same into a new picture of `size`.
QImage Resample(const QImage &source, QSize size, TFilterFunction filter, float support);
