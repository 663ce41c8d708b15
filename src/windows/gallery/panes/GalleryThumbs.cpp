/*
 * Draws the gallery's thumbnail tiles and runs the icon-mode list that shows them. Each row's
 * record holds a plain and a selected tile rendered ahead, so painting an item copies one of the
 * two and adds the caption; a row still without a tile asks MakeTiles for it at that moment. The
 * mouse handlers tell a click from a drag through PressPoint and dragged_, which a press sets and
 * the later move and release read. While the tag is -1 the items are not painted at all, and only
 * the placeholder text may appear.
 */
#include "windows/gallery/panes/GalleryThumbs.h"

#include "shell/controls/TextDrawing.h"
#include "windows/gallery/GalleryTexts.h"
#include "windows/gallery/panes/GalleryFilesModel.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

// The icon area's base, from which the other side follows by 4:3.
constexpr int ThumbBase = 112;
// The margin between the icon area and the tile bitmap. Bitmap size, painting, caption and the
// press test all use it, so they stay aligned when it changes.
constexpr int TileInset = 6;
// The icon row along a tile's top.
constexpr int IconRowSize = 16;
// Up to this many items fill without the "Loading files..." text.
constexpr int QuietFillItems = 100;

// Shared by paint and sizeHint, so the caption's rectangle fits the room the item reserves. A font
// 15 pixels high gives 34.
int CaptionHeight(const QFontMetrics &metrics)
{
    return 2 * metrics.height() + 4;
}

// The frame of a tile, drawn once per size and colours and then copied:
// filling a tile's whole face costs far more than the copy.
QImage TileBackground(QSize size, bool selected, const QPalette &palette)
{
    // One slot for the plain tile and one for the selected; a new size or palette overwrites the
    // slot. Callers get an implicitly shared copy that detaches when they paint on it, so the
    // cached image stays blank.
    static QImage cached[2];
    static qint64 cachedColours[2] = {-1, -1};
    QImage &blank = cached[selected ? 1 : 0];
    if (blank.size() == size && cachedColours[selected ? 1 : 0] == palette.cacheKey())
        return blank;
    blank = QImage(size, QImage::Format_RGB16);
    blank.fill(palette.color(QPalette::Window));
    const QRect r(QPoint(0, 0), size);
    if (selected) {
        QPainter canvas(&blank);
        canvas.setPen(palette.color(QPalette::Highlight));
        // A rectangle drawn with a one-pixel pen covers one pixel more than its width, hence the
        // extra -1. On a tile 100 wide the frames fill columns 0 to 2 and 97 to 99.
        for (int inset = 0; inset < 3; ++inset)
            canvas.drawRect(r.adjusted(inset, inset, -inset - 1, -inset - 1));
    }
    DrawTileFrame(&blank, r, true);
    cachedColours[selected ? 1 : 0] = palette.cacheKey();
    return blank;
}

} // namespace

// The longer computation only matters off 4:3. A 1920 x 1080 screen gives 448 * 1080 / 5760 = 84
// as the base, and so a height of 4 * 84 / 3 = 112: an area of 112 x 112.
QSize ThumbTileSize(QSize screen)
{
    int width = ThumbBase;
    int base = ThumbBase;
    // An empty screen size keeps the 4:3 area and never reaches the divisions.
    if (screen.width() > 0 && screen.height() > 0) {
        const double ratio = double(screen.width()) / screen.height();
        // 4/3 / ratio * 112, in whole numbers so that 16:9 gives 84 exactly.
        const qint64 scaled = qint64(4) * ThumbBase * screen.height() / (qint64(3) * screen.width());
        // The tolerance absorbs screens that are 4:3 but for rounding. 1366 x 1024 would otherwise
        // truncate to a base of 111 and lose a pixel of height.
        if (std::abs(ratio - 4.0 / 3.0) > 0.01) {
            if (ratio < 4.0 / 3.0)
                width = int(scaled);
            else
                base = int(scaled);
        }
    }
    return {width, 4 * base / 3};
}

// An area of 112 x 149 gives a bitmap of 100 x 137. The floor of 1 keeps the image valid to paint
// on when the area is tiny.
QSize ThumbTileBitmapSize(QSize iconSize)
{
    return {std::max(1, iconSize.width() - 2 * TileInset), std::max(1, iconSize.height() - 2 * TileInset)};
}

QSize ThumbPictureArea(QSize tile)
{
    // The icon row above, one text line and the frame below.
    return {std::max(1, tile.width() - 8), std::max(1, tile.height() - 2 * IconRowSize - 16)};
}

// Paints back to front: texts, then the picture, then the icons, so a later layer covers an
// earlier one where they meet.
void RenderThumbTile(QImage &bitmap, QSize bitmapSize, bool selected, const TThumbTileContent &content,
                     const QFont &font, const QPalette &palette)
{
    bitmap = TileBackground(bitmapSize, selected, palette);
    const QRect r(QPoint(0, 0), bitmapSize);
    QPainter canvas(&bitmap);
    canvas.setFont(font);
    canvas.setPen(palette.color(QPalette::WindowText));
    // The offset starts 6 pixels up from the bottom edge and moves further up by what each drawn
    // line returns, which stacks the lines.
    int offset = -TileInset;
    for (const QString &line : content.SubItems)
        offset -= DrawTextInRect(canvas, r, line, offset);
    if (!content.Picture.isNull()) {
        const QImage &picture = content.Picture;
        // The subtracted icon row shifts the picture up by half that row. The largest picture for
        // a 100 x 137 tile, 92 x 89, lands at (4, 16), just under the icons.
        canvas.drawImage(QPoint((r.width() - picture.width()) / 2, (r.height() - picture.height() - IconRowSize) / 2),
                         picture);
    }
    // On a tile 100 wide the icons start at 81, 63 and 45; the first ends at column 96, clear of
    // the selection frames.
    int x = r.width() - IconRowSize - 2 - 1;
    for (const QIcon *icon : {&content.Storage, &content.FileType, &content.ReadOnly}) {
        if (!icon->isNull())
            icon->paint(&canvas, QRect(x, 2, IconRowSize, IconRowSize));
        // A missing icon still takes its place, so each kind of icon keeps the same position on
        // every tile.
        x -= IconRowSize + 2;
    }
}

// ---- the list ----

void TGalleryThumbDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    const TFileRec *rec = Rows ? Rows->Row(index.row()) : nullptr;
    if (!rec)
        return;
    // The record is read again after this call, so MakeTiles may fill its tiles but must not add,
    // remove or move rows.
    if (rec->Tile.isNull() && MakeTiles)
        MakeTiles(index.row());
    const QRect icon(option.rect.topLeft(), IconSize);
    const bool selected = option.state & QStyle::State_Selected;
    const QImage &tile = selected ? rec->SelectedTile : rec->Tile;
    if (!tile.isNull())
        painter->drawImage(icon.topLeft() + QPoint(TileInset, TileInset), tile);

    const QModelIndex name = index.siblingAtColumn(gcName);
    // The label is as wide as the tile bitmap and starts two pixels above the icon area's lower
    // edge, which still leaves a gap below the tile.
    const QRect label(icon.left() + TileInset, icon.bottom() + 1 - 2, icon.width() - 2 * TileInset,
                      CaptionHeight(option.fontMetrics));
    painter->save();
    QColor text = option.palette.color(QPalette::WindowText);
    // Focus outranks the unread colour: the focused caption takes its text colour from the
    // highlight, or from the window text when the window is inactive. Selection alone shows only
    // in the tile.
    if (option.state & QStyle::State_HasFocus) {
        const bool active = option.state & QStyle::State_Active;
        painter->setPen(Qt::black);
        painter->setBrush(option.palette.color(active ? QPalette::Highlight : QPalette::Dark));
        painter->drawRect(label.adjusted(0, 0, -1, -1));
        text = option.palette.color(active ? QPalette::HighlightedText : QPalette::WindowText);
    } else if (const QVariant unread = name.data(Qt::ForegroundRole); unread.isValid()) {
        text = unread.value<QBrush>().color();
    }
    painter->setFont(option.font);
    painter->setPen(text);
    // One line under the tile: a long name is cut to the label's width
    // rather than wrapped over the tile below.
    const QRect textRect = label.adjusted(1, 1, -1, -1);
    DrawTextInRect(*painter, textRect,
                   FitCaptionToWidth(textRect, name.data(TGalleryFilesModel::CaptionRole).toString(), option.fontMetrics),
                   1);
    painter->restore();
}

// The index is ignored: setUniformItemSizes relies on one size for all items.
QSize TGalleryThumbDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return {IconSize.width(), IconSize.height() + CaptionHeight(option.fontMetrics)};
}

TGalleryThumbsList::TGalleryThumbsList(QWidget *parent) : QListView(parent), items_(new TGalleryThumbDelegate(this))
{
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // edit() tests these triggers, so no key or click opens the caption editor until some are set.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSpacing(2);
    setItemDelegate(items_);
    // Moves must arrive with no button held too, as they keep the path hint current.
    setMouseTracking(true);
}

void TGalleryThumbsList::mousePressEvent(QMouseEvent *event)
{
    if (KeepCaptionEditing(event))
        return;
    const QPoint at = event->position().toPoint();
    const QModelIndex item = indexAt(at);
    dragged_ = false;
    if (item.isValid()) {
        // Set before the gap test, so a press in the gap can still begin a drag although it
        // selects nothing.
        PressPoint = at;
        const QRect bounds = visualRect(item).adjusted(TileInset, 0, -TileInset, 0);
        if (!bounds.contains(at)) {
            event->accept();
            return;
        }
    }
    QListView::mousePressEvent(event);
}

void TGalleryThumbsList::mouseMoveEvent(QMouseEvent *event)
{
    const QModelIndex item = indexAt(event->position().toPoint());
    const QString path = item.isValid() ? item.siblingAtColumn(gcPath).data().toString() : QString();
    if (toolTip() != path)
        setToolTip(path);
    // Other buttons neither start a drag nor reach DragStart.
    const Qt::MouseButtons buttons = event->buttons() & (Qt::LeftButton | Qt::RightButton);
    if (PressPoint.x() >= 0 && buttons && DragStart) {
        const QPoint moved = event->position().toPoint() - PressPoint;
        // Both axes must pass the threshold: a move by (8, 8) starts a drag, one by (30, 5) does
        // not.
        if (std::abs(moved.x()) > DragThreshold && std::abs(moved.y()) > DragThreshold) {
            // One drag per press.
            PressPoint.setX(-1);
            // Set before the callback, so that a right button released while it runs opens no
            // menu.
            dragged_ = true;
            DragStart(buttons);
            return;
        }
    }
    QListView::mouseMoveEvent(event);
}

void TGalleryThumbsList::mouseReleaseEvent(QMouseEvent *event)
{
    // The list settles its own state first; the menu opens after that.
    QListView::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton && !dragged_ && PopupMenu)
        PopupMenu(event->globalPosition().toPoint());
}

void TGalleryThumbsList::contextMenuEvent(QContextMenuEvent *event)
{
    // A mouse's menu waits for the release: the press may begin a drag.
    if (event->reason() == QContextMenuEvent::Mouse || !PopupMenu) {
        event->accept();
        return;
    }
    // With no current item the menu opens at the viewport's top left corner.
    const QRect current = visualRect(currentIndex());
    PopupMenu(viewport()->mapToGlobal(current.isValid() ? current.center() : QPoint()));
    event->accept();
}

void TGalleryThumbsList::SetRows(TGalleryFilesModel *rows)
{
    // The delegate gets the rows before the view does, so the first paint finds them. setModel
    // brings a new selection model: connect to it only after this call.
    items_->Rows = rows;
    setModel(rows);
    connect(rows, &QAbstractItemModel::modelReset, this, &TGalleryThumbsList::DescribePlaceholder);
    connect(rows, &QAbstractItemModel::rowsInserted, this, &TGalleryThumbsList::DescribePlaceholder);
    connect(rows, &QAbstractItemModel::rowsRemoved, this, &TGalleryThumbsList::DescribePlaceholder);
    DescribePlaceholder();
    // The name column is the one a screen reader reads for each item.
    setModelColumn(gcName);
}

void TGalleryThumbsList::selectAll()
{
    const int count = model() ? model()->rowCount() : 0;
    if (count == 0)
        return;
    // A range in the shown column alone, so each row counts once among the selected indexes.
    const QItemSelection all(model()->index(0, modelColumn()), model()->index(count - 1, modelColumn()));
    selectionModel()->select(all, QItemSelectionModel::Select);
}

void TGalleryThumbsList::SetIconArea(QSize size)
{
    // The size hint reads this value, so it must change before the items are laid out again.
    items_->IconSize = size;
    setIconSize(size);
    doItemsLayout();
}

void TGalleryThumbsList::SetTag(int tag)
{
    tag_ = tag;
    DescribePlaceholder();
    viewport()->update();
}

void TGalleryThumbsList::DescribePlaceholder()
{
    setAccessibleDescription(PlaceholderText());
}

QString TGalleryThumbsList::PlaceholderText() const
{
    const int count = model() ? model()->rowCount() : 0;
    if (tag_ == -1)
        return count > QuietFillItems ? tr("Loading files...") : QString();
    return count == 0 ? EmptyGridText() : QString();
}

// Walks from row 0 in viewport coordinates. Items run in row order down the view, so the first one
// below the bottom edge after a visible one ends the search.
std::pair<int, int> TGalleryThumbsList::VisibleRows() const
{
    const int count = model() ? model()->rowCount() : 0;
    const QRect client = viewport()->rect();
    int first = -1;
    int last = -1;
    for (int row = 0; row < count; ++row) {
        const QRect item = visualRect(model()->index(row, modelColumn()));
        if (item.intersects(client)) {
            if (first < 0)
                first = row;
            last = row;
        } else if (first >= 0 && item.top() > client.bottom()) {
            break;
        }
    }
    return {first, last};
}

void TGalleryThumbsList::paintEvent(QPaintEvent *event)
{
    const QString placeholder = PlaceholderText();
    // Skipping the items also keeps the delegate from asking for tiles while the rows are being
    // changed.
    if (tag_ != -1)
        QListView::paintEvent(event);
    if (placeholder.isEmpty())
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Text));
    DrawTextInRect(painter, viewport()->rect().adjusted(25, 25, -25, -25), placeholder, 0);
}
