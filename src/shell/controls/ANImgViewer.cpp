// The picture viewer: view size, scroll bars, rendering, painting and the
// mouse.

#include "shell/controls/ANImgViewer.h"

#include "shell/controls/ANScrollBar.h"

#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QStyle>

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

namespace {

// Nearest integer, halves to the even one, whatever the FPU's mode.
int RoundHalfEven(double value)
{
    // Only an exact half looks at parity: 2.5 has the even floor 2 and stays there, while 3.5 has
    // the odd floor 3 and goes up to 4.
    const double down = std::floor(value);
    const double rest = value - down;
    double result = down;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(down, 2.0) != 0.0))
        result = down + 1.0;
    // Limited before the cast, because converting a double outside int's range is undefined.
    return int(std::clamp(result, double(INT_MIN), double(INT_MAX)));
}

// The largest size of the picture's proportions that fits the client area.
QSize FitProportionally(int pw, int ph, int cw, int ch)
{
    if (pw <= 0 || ph <= 0 || cw <= 0 || ch <= 0)
        return QSize(1, 1);
    int w, h;
    // The longer side is matched first, and if the other then spills over, both are scaled back. A
    // 400x200 picture in 100x30 becomes 100x50, which is too high, and then 60x30.
    if (pw >= ph) {
        w = cw;
        h = RoundHalfEven(double(ph) * cw / pw);
        if (h > ch) {
            w = RoundHalfEven(double(ch) * cw / h);
            h = ch;
        }
    } else {
        // The same for upright pictures: 200x400 in 30x100 becomes 50x100, which is too wide, and
        // then 30x60.
        h = ch;
        w = RoundHalfEven(double(pw) * ch / ph);
        if (w > cw) {
            h = RoundHalfEven(double(cw) * ch / w);
            w = cw;
        }
    }
    // A very thin picture can round to nothing: 1000x1 in 100x100 gives a height of 0.1, hence 0,
    // raised to 1.
    return QSize(std::max(w, 1), std::max(h, 1));
}

int Extent(const QWidget *bar)
{
    // Asks the style rather than the bar's geometry, so the answer holds before the bar has been
    // laid out or shown.
    return bar->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar);
}

void ShowOutOfResources(QWidget *parent)
{
    // Not modal in the nested sense: rendering runs inside resize and paint
    // handling, which must not wait for the user.
    auto *box = new QMessageBox(QMessageBox::Critical, parent->window()->windowTitle(),
                                TANImgViewer::tr("Out of resources."), QMessageBox::Ok, parent);
    // Without this, each closed box would stay alive as a child of the viewer until the viewer
    // itself is destroyed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

} // namespace

QSize ComputeView(TStretchMode mode, QSize picture, QSize client)
{
    const int pw = picture.width();
    const int ph = picture.height();
    // The default QSize returned here is invalid (-1 x -1), not 0 x 0, so a caller has to test for
    // an empty picture first.
    if (pw <= 0 || ph <= 0)
        return {};
    const int cw = client.width();
    const int ch = client.height();
    QSize view;
    switch (mode) {
    case smNone:
        view = picture;
        break;
    case smOnlyUp:
        view = pw < cw || ph < ch ? FitProportionally(pw, ph, cw, ch) : picture;
        break;
    case smOnlyDown:
        // One side over the client area is enough to shrink both: 400x50 in 100x100 becomes
        // 100x12, as 12.5 rounds to the even 12.
        view = pw > cw || ph > ch ? FitProportionally(pw, ph, cw, ch) : picture;
        break;
    case smUpAndDown:
        view = FitProportionally(pw, ph, cw, ch);
        break;
    case smFitWidth:
        // The height may exceed the client area here, and the width in smFitHeight; the rest is
        // reached by scrolling.
        view = QSize(cw, RoundHalfEven(double(ph) * cw / pw));
        break;
    case smFitHeight:
        view = QSize(RoundHalfEven(double(pw) * ch / ph), ch);
        break;
    case smAsIs:
        // Takes the client area as it is, without keeping the picture's proportions.
        view = client;
        break;
    }
    // A client area squeezed to nothing still gets a picture to copy from.
    return view.expandedTo(QSize(1, 1));
}

TANImgViewer::TANImgViewer(QWidget *parent)
    : TANCustomDrawControl(parent)
    , color_(palette().color(QPalette::Button))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Both bars are children of the viewer, which deletes them.
    horzBar_ = new TANScrollBar(Qt::Horizontal, this);
    vertBar_ = new TANScrollBar(Qt::Vertical, this);
    horzBar_->hide();
    vertBar_->hide();
    // Every change of the bar's value arrives here, including one made by setRange when the old
    // value no longer fits, so scrollX_ follows the bar.
    connect(horzBar_, &QScrollBar::valueChanged, this, [this](int value) {
        scrollX_ = value;
        update();
    });
    connect(vertBar_, &QScrollBar::valueChanged, this, [this](int value) {
        scrollY_ = value;
        update();
    });
    resize(125, 125);
}

TANImgViewer::~TANImgViewer() = default;

QSize TANImgViewer::sizeHint() const
{
    return QSize(125, 125);
}

bool TANImgViewer::HasPicture() const
{
    return !picture_.isNull() && picture_.width() > 0 && picture_.height() > 0;
}

QSize TANImgViewer::ClientSize() const
{
    bool horz = false;
    bool vert = false;
    switch (scrollBars_) {
    case ssAuto:
        // isHidden tells what was last asked of the bar; isVisible would also be false whenever
        // the viewer itself is not on screen. In ssAuto the result therefore reflects the last
        // UpdateScrollBars.
        horz = !horzBar_->isHidden();
        vert = !vertBar_->isHidden();
        break;
    case ssBoth:
        horz = vert = true;
        break;
    case ssVert:
        vert = true;
        break;
    case ssHorz:
        horz = true;
        break;
    case ssNone:
        break;
    }
    const int w = width() - (vert ? Extent(vertBar_) : 0);
    const int h = height() - (horz ? Extent(horzBar_) : 0);
    return QSize(std::max(w, 0), std::max(h, 0));
}

void TANImgViewer::ComputeView()
{
    if (!HasPicture()) {
        // No picture, nothing to scroll.
        viewWidth_ = viewHeight_ = 0;
        return;
    }
    // The leading :: picks the free function; without it the name would find this member.
    const QSize view = ::ComputeView(stretchMode_, picture_.size(), ClientSize());
    viewWidth_ = view.width();
    viewHeight_ = view.height();
}

void TANImgViewer::UpdateScrollBars()
{
    bool horz = false;
    bool vert = false;
    switch (scrollBars_) {
    case ssAuto:
        // The control's own size decides, not the client area's.
        horz = width() < viewWidth_;
        vert = height() < viewHeight_;
        break;
    case ssBoth:
        horz = vert = true;
        break;
    case ssVert:
        vert = true;
        break;
    case ssHorz:
        horz = true;
        break;
    case ssNone:
        break;
    }
    const int horzExtent = Extent(horzBar_);
    const int vertExtent = Extent(vertBar_);
    // Each bar stops short of the corner when the other one is shown, so they never overlap.
    horzBar_->setGeometry(0, height() - horzExtent, width() - (vert ? vertExtent : 0), horzExtent);
    vertBar_->setGeometry(width() - vertExtent, 0, vertExtent, height() - (horz ? horzExtent : 0));
    // Has to come before ClientSize below, which in ssAuto subtracts only the bars that are not
    // hidden.
    horzBar_->setVisible(horz);
    vertBar_->setVisible(vert);

    const QSize client = ClientSize();
    // The range is the part of the view that does not fit: a view of 300 in a client width of 109
    // scrolls 0..191, and one that fits gets 0..0.
    horzBar_->setRange(0, std::max(0, viewWidth_ - client.width()));
    vertBar_->setRange(0, std::max(0, viewHeight_ - client.height()));
    horzBar_->setPageStep(std::max(1, client.width()));
    vertBar_->setPageStep(std::max(1, client.height()));
}

void TANImgViewer::RenderView()
{
    scrollX_ = scrollY_ = 0;
    // The bars show where the view is.
    horzBar_->setValue(0);
    vertBar_->setValue(0);
    // Computed again although the callers have just done so: UpdateScrollBars may have shown or
    // hidden a bar since, and that changes the client area the view is fitted to.
    ComputeView();
    viewBitmap_ = QImage();
    if (!HasPicture())
        return;
    const QSize view(viewWidth_, viewHeight_);
    try {
        if (stretchMode_ == smNone) {
            // QImage shares its data, so this makes no second copy of the pixels.
            viewBitmap_ = picture_;
            return;
        }
        if (smoothStretch_) {
            try {
                const TStretchFilterEntry &filter = StretchFilter(smoothStretchFilter_);
                // RGB888 has no alpha channel; only the plain stretching below keeps transparent
                // parts.
                QImage out(view, QImage::Format_RGB888);
                Resample(picture_, out, filter.Filter, filter.Support);
                // An image that could not be allocated is null and its size differs from the
                // view's, so that case also goes on to plain stretching.
                if (out.size() == view) {
                    viewBitmap_ = out;
                    return;
                }
            } catch (...) {
                // Any failure of the resampler falls back to plain stretching.
            }
        }
        QImage out(view, QImage::Format_ARGB32_Premultiplied);
        // QImage reports a failed allocation by being null, not by throwing; the throw brings it
        // to the same handler as other memory failures.
        if (out.isNull())
            throw std::bad_alloc();
        // A new QImage holds undefined pixels, and the picture is blended over them; starting
        // transparent lets the viewer's colour show through.
        out.fill(Qt::transparent);
        QPainter painter(&out);
        painter.drawImage(out.rect(), picture_);
        // Ended before the assignment, since copying an image that is still being painted on
        // duplicates its pixels instead of sharing them.
        painter.end();
        viewBitmap_ = out;
    } catch (const std::bad_alloc &) {
        // With no view image DrawContent paints just the background, and the viewer stays usable
        // after the message.
        viewBitmap_ = QImage();
        ShowOutOfResources(this);
    }
}

void TANImgViewer::Rebuild()
{
    // The order matters: the view size decides which bars show, the bars decide the client area,
    // and rendering uses that final area. RenderView also returns the scroll position to the top
    // left.
    ComputeView();
    UpdateScrollBars();
    RenderView();
    update();
}

void TANImgViewer::PictureChanged()
{
    try {
        scrollX_ = scrollY_ = 0;
        ComputeView();
        UpdateScrollBars();
        RenderView();
        // Set only once rendering has returned, so an exception before this leaves ready_ false,
        // as SetPicture made it. A render that ran out of memory still gets here, which is why
        // DrawContent tests viewBitmap_ too.
        ready_ = true;
        update();
        ReportSelection();
    } catch (...) {
        // A picture that cannot be shown leaves the viewer empty.
    }
}

void TANImgViewer::SetPicture(const QImage &picture)
{
    ready_ = false;
    viewBitmap_ = QImage();
    picture_ = picture;
    PictureChanged();
}

void TANImgViewer::SetStretchMode(TStretchMode value)
{
    if (stretchMode_ == value)
        return;
    stretchMode_ = value;
    // Without a picture the mode is just remembered; PictureChanged applies it when one arrives.
    if (HasPicture())
        Rebuild();
}

void TANImgViewer::SetSmoothStretch(bool value)
{
    if (smoothStretch_ == value)
        return;
    smoothStretch_ = value;
    Rebuild();
}

void TANImgViewer::SetSmoothStretchFilter(TANStretchFilter value)
{
    if (smoothStretchFilter_ == value)
        return;
    smoothStretchFilter_ = value;
    Rebuild();
}

void TANImgViewer::SetScrollBars(TANScrollBars value)
{
    if (scrollBars_ == value)
        return;
    // Kept for the next picture; without one there is nothing to lay out.
    scrollBars_ = value;
    if (HasPicture())
        Rebuild();
}

void TANImgViewer::SetCenter(bool value)
{
    if (center_ == value)
        return;
    center_ = value;
    update();
}

void TANImgViewer::SetAxis(int value)
{
    if (axis_ == value)
        return;
    axis_ = value;
    update();
}

void TANImgViewer::SetColor(const QColor &value)
{
    if (color_ == value)
        return;
    color_ = value;
    update();
}

void TANImgViewer::SetMode(TANViewMode value)
{
    const bool changed = mode_ != value;
    mode_ = value;
    // Runs even when the mode was already vmSelection, so setting it again brings the frame back
    // to (1, 1) and reports it.
    if (value == vmSelection) {
        selLeft_ = 1;
        selTop_ = 1;
        ReportSelection();
        update();
    } else if (changed) {
        update(); // the frame goes
    }
}

void TANImgViewer::ReportSelection()
{
    // The rectangle is in pixels of the scaled view, not of the picture: a frame at 1 in a view
    // scrolled by 40 is reported at 41.
    if (mode_ == vmSelection)
        Q_EMIT OnSelectionMove(this, QRect(scrollX_ + selLeft_, scrollY_ + selTop_, selWidth_, selHeight_));
}

void TANImgViewer::DrawContent(QPainter &canvas)
{
    canvas.fillRect(rect(), color_);
    if (ready_ && !viewBitmap_.isNull()) {
        const QSize client = ClientSize();
        // Only a view smaller than the client area is centred: 60 pixels in 125 start at (125 -
        // 60) / 2 = 32. A larger one starts at 0 and is moved by scrolling.
        const int x = center_ && viewWidth_ < client.width() ? (client.width() - viewWidth_) / 2 : 0;
        const int y = center_ && viewHeight_ < client.height() ? (client.height() - viewHeight_) / 2 : 0;
        if (axis_ == 1) {
            // Copies pixel for pixel. When the view is smaller than the client area, the source
            // reaches past the image and Qt cuts it to what exists.
            canvas.drawImage(QPoint(x, y), viewBitmap_, QRect(QPoint(scrollX_, scrollY_), client));
        } else {
            // Maps a source of the whole view's size onto a client-sized target, so the image is
            // scaled whenever the two differ: a view 200 wide in a client of 100 is drawn at half
            // width.
            canvas.drawImage(QRect(QPoint(x, y), client), viewBitmap_,
                             QRect(QPoint(scrollX_, scrollY_), viewBitmap_.size()));
        }
    }
    if (mode_ == vmSelection) {
        // A stroked QRect covers one pixel more than its size each way.
        const QRect frame(selLeft_, selTop_, selWidth_ - 1, selHeight_ - 1);
        canvas.setBrush(Qt::NoBrush);
        // A pen of width 0 is always one device pixel wide. White dots over a solid black line
        // keep the frame visible on light and dark pictures alike.
        canvas.setPen(QPen(Qt::black, 0, Qt::SolidLine));
        canvas.drawRect(frame);
        canvas.setPen(QPen(Qt::white, 0, Qt::DotLine));
        canvas.drawRect(frame);
    }
}

void TANImgViewer::resizeEvent(QResizeEvent *event)
{
    TANCustomDrawControl::resizeEvent(event);
    Rebuild();
    // Rebuild has scrolled back to the origin, so an unmoved frame may now cover another part of
    // the view.
    ReportSelection();
}

void TANImgViewer::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (mode_ == vmSelection && SelectionFrame().contains(at)) {
        draggingFrame_ = true;
        // Remembers where in the frame it was grabbed, so it does not jump to the pointer: a frame
        // at 10 pressed at 25 keeps 15, and a move to 40 puts it at 25.
        grabOffset_ = at - QPoint(selLeft_, selTop_);
        setCursor(Qt::SizeAllCursor);
        ReportSelection();
    } else if (event->buttons() == Qt::LeftButton && event->modifiers() == Qt::NoModifier && spaceScroll_) {
        dragging_ = true;
        // The view point under the pointer, which the move keeps there: pressed at 50 with a
        // scroll of 20 gives 70, and moving to 30 scrolls to 40.
        dragOrigin_ = at + QPoint(scrollX_, scrollY_);
    }
    TANCustomDrawControl::mousePressEvent(event);
}

void TANImgViewer::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (draggingFrame_) {
        selLeft_ = at.x() - grabOffset_.x();
        selTop_ = at.y() - grabOffset_.y();
        update();
        ReportSelection();
    } else if (dragging_) {
        const QSize client = ClientSize();
        // Also guards the clamp, whose upper limit must not fall below 0.
        if (client.width() < viewWidth_) {
            scrollX_ = std::clamp(dragOrigin_.x() - at.x(), 0, viewWidth_ - client.width());
            horzBar_->setValue(scrollX_);
        }
        if (client.height() < viewHeight_) {
            scrollY_ = std::clamp(dragOrigin_.y() - at.y(), 0, viewHeight_ - client.height());
            vertBar_->setValue(scrollY_);
        }
        update();
        ReportSelection();
    }
    TANCustomDrawControl::mouseMoveEvent(event);
}

void TANImgViewer::mouseReleaseEvent(QMouseEvent *event)
{
    unsetCursor();
    // The release of any button ends both kinds of drag.
    dragging_ = false;
    draggingFrame_ = false;
    TANCustomDrawControl::mouseReleaseEvent(event);
}

void TANImgViewer::mouseDoubleClickEvent(QMouseEvent *event)
{
    // QWidget's version calls mousePressEvent, so the second press can start a drag like the first
    // before OnDblClick goes out.
    TANCustomDrawControl::mouseDoubleClickEvent(event);
    Q_EMIT OnDblClick(this);
}
