#pragma once
// TANImgViewer: the scrollable picture viewer of the gallery, the preview
// and the messages windows. The picture is rendered once at the view size
// of its stretch mode (optionally with the high-quality resampler) and then
// only copied; the user scrolls with the bars or by dragging, and in
// selection mode moves a frame over the view. UI thread only.

#include "shell/controls/ANCustomDrawControl.h"
#include "shell/controls/Resample.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

class TANScrollBar;

enum TStretchMode { smNone, smOnlyUp, smOnlyDown, smUpAndDown, smFitWidth, smFitHeight, smAsIs };
enum TANScrollBars { ssAuto, ssBoth, ssVert, ssHorz, ssNone };
enum TANViewMode { vmView, vmSelection };

// The size a picture of `picture` is shown at in a client area of `client`
// under `mode`. Proportional fits round halves to even and never give less
// than 1 x 1. Invalid (empty) for a picture without a positive size.
QSize ComputeView(TStretchMode mode, QSize picture, QSize client);

class TANImgViewer : public TANCustomDrawControl
{
    Q_OBJECT

public:
    explicit TANImgViewer(QWidget *parent = nullptr);
    ~TANImgViewer() override;

    const QImage &Picture() const { return picture_; }
    void SetPicture(const QImage &picture);
    TStretchMode StretchMode() const { return stretchMode_; }
    void SetStretchMode(TStretchMode value);
    // Resized with the resampler rather than plain pixel stretching.
    bool SmoothStretch() const { return smoothStretch_; }
    void SetSmoothStretch(bool value);
    TANStretchFilter SmoothStretchFilter() const { return smoothStretchFilter_; }
    void SetSmoothStretchFilter(TANStretchFilter value);
    TANScrollBars ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TANScrollBars value);
    // A view smaller than the client area is centred in it.
    bool Center() const { return center_; }
    void SetCenter(bool value);
    // 1 copies the view pixel for pixel; any other value stretches the whole
    // view into the client area.
    int Axis() const { return axis_; }
    void SetAxis(int value);
    QColor Color() const { return color_; }
    void SetColor(const QColor &value);
    // Dragging with the left button scrolls the view.
    bool SpaceScroll() const { return spaceScroll_; }
    void SetSpaceScroll(bool value) { spaceScroll_ = value; }
    TANViewMode Mode() const { return mode_; }
    void SetMode(TANViewMode value);

    // Run-time state.
    QSize ViewSize() const { return QSize(viewWidth_, viewHeight_); }
    const QImage &ViewBitmap() const { return viewBitmap_; }
    // The view pixel shown at the client area's top-left corner.
    QPoint ScrollPos() const { return QPoint(scrollX_, scrollY_); }
    // The selection frame, in client coordinates.
    QRect SelectionFrame() const { return QRect(selLeft_, selTop_, selWidth_, selHeight_); }
    // The control less the scroll bars that take room.
    QSize ClientSize() const;
    TANScrollBar *HorzScrollBar() const { return horzBar_; }
    TANScrollBar *VertScrollBar() const { return vertBar_; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void OnDblClick(QObject *sender);
    // In selection mode: the frame, in view coordinates.
    void OnSelectionMove(QObject *sender, QRect selection);

protected:
    void DrawContent(QPainter &canvas) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    bool HasPicture() const;
    void ComputeView();
    void UpdateScrollBars();
    void RenderView();
    void Rebuild();
    void PictureChanged();
    void ReportSelection();

    QImage picture_;
    TStretchMode stretchMode_ = smNone;
    bool smoothStretch_ = false;
    TANStretchFilter smoothStretchFilter_ = sfMitchell;
    TANScrollBars scrollBars_ = ssAuto;
    bool center_ = true;
    int axis_ = 1;
    QColor color_;
    bool spaceScroll_ = true;
    TANViewMode mode_ = vmView;

    QImage viewBitmap_;
    int viewWidth_ = 0;
    int viewHeight_ = 0;
    int scrollX_ = 0;
    int scrollY_ = 0;
    bool ready_ = false;
    TANScrollBar *horzBar_ = nullptr;
    TANScrollBar *vertBar_ = nullptr;

    int selLeft_ = 1;
    int selTop_ = 1;
    int selWidth_ = 128;
    int selHeight_ = 128;
    bool dragging_ = false;
    bool draggingFrame_ = false;
    QPoint grabOffset_;
    QPoint dragOrigin_;
};
