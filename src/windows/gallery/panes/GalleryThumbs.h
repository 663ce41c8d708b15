#pragma once
// The gallery's thumbnail list: an icon-mode list over the window's row
// model whose items are drawn from two tiles rendered ahead (plain and
// selected) and a wrapped caption, the tiles' size by the screen's shape,
// the rendering of a tile, and the texts painted over a list that is
// loading or empty.

#include <QIcon>
#include <QImage>
#include <QListView>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStringList>
#include <QStyledItemDelegate>

#include <functional>

class QLineEdit;
class TGalleryFilesModel;

// The size of a thumbnail item's icon area for a screen of `screen`
// pixels: 112 x 149 on a 4:3 screen; a narrower screen narrows it, a wider
// one lowers it, so the tiles keep the screen's shape.
QSize ThumbTileSize(QSize screen);

// The tile bitmap of an item whose icon area is `iconSize`: 6 pixels in on
// each side.
QSize ThumbTileBitmapSize(QSize iconSize);
// The room a picture has on a tile of `tile` pixels, below the icon row
// and above the size line. Pictures are loaded at most this large.
QSize ThumbPictureArea(QSize tile);

// What a tile shows besides its frame.
struct TThumbTileContent
{
    // Stacked upward from the tile's bottom ("%d KB").
    QStringList SubItems;
    // Centred in the picture area; none draws only frame, icons and texts.
    QImage Picture;
    // The icon row, right to left: storage, file type, read-only.
    QIcon Storage;
    QIcon FileType;
    QIcon ReadOnly;
};

// Renders one tile of `bitmapSize` into `bitmap` (16-bit colour): the
// selected tile gets three highlight frames inside its edge; both get the
// tile frame, the sub-item lines, the picture and the icon row.
void RenderThumbTile(QImage &bitmap, QSize bitmapSize, bool selected, const TThumbTileContent &content,
                     const QFont &font, const QPalette &palette);

// Draws an item: the tile that matches its selection, and the caption
// wrapped and centred below it, highlighted on the focused item.
class TGalleryThumbDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    TGalleryFilesModel *Rows = nullptr;
    QSize IconSize = {112, 149};
    // Makes the tiles of a row the fill left without them (a fill makes
    // those of the first screenful only), when the row is first painted.
    std::function<void(int row)> MakeTiles;
};

class TGalleryThumbsList : public QListView
{
    Q_OBJECT
public:
    explicit TGalleryThumbsList(QWidget *parent = nullptr);

    void SetRows(TGalleryFilesModel *rows);
    TGalleryThumbDelegate *Items() const { return items_; }
    // The icon area of every item; the grid of the list follows it.
    void SetIconArea(QSize size);
    QSize IconArea() const { return items_->IconSize; }
    // Every item, by the one column the list shows.
    void selectAll() override;
    // A caption editor is open.
    bool Editing() const { return state() == EditingState || !captionEditor_.isNull(); }
    // The caption editor: F2 or a click on a selected item opens it over
    // an item MayEditCaption allows; Return or leaving it hands the typed
    // text to CaptionEdited, Esc drops it. A click on the items meanwhile
    // keeps the editor open, on its item.
    std::function<bool(const QModelIndex &item)> MayEditCaption;
    std::function<void(const QModelIndex &item, const QString &caption)> CaptionEdited;
    QLineEdit *CaptionEditor() const;
    // Hands a caption being typed to CaptionEdited, as leaving it would.
    void EndEdit() { EndCaptionEdit(true); }

    // -1 while the list fills or a command works on it: the loader waits
    // and only the placeholder is painted.
    int Tag() const { return tag_; }
    void SetTag(int tag);
    // The text painted now over the list, if any: "Loading files..." while
    // a large list fills, "There are no files in this view" when empty. Also
    // the list's accessible description, so a screen reader says it.
    QString PlaceholderText() const;
    // The rows of the first and the last item at least partly visible;
    // -1 for both when none is.
    std::pair<int, int> VisibleRows() const;
    // Where the mouse went down on an item, for a drag to start from; x is
    // -1 once a drag has started.
    QPoint PressPoint = {-1, -1};
    // A drag from the press point: the buttons held once the mouse moved
    // more than DragThreshold pixels both ways.
    std::function<void(Qt::MouseButtons buttons)> DragStart;
    static constexpr int DragThreshold = 7;
    // The list's pop-up menu at a global point: on the right button's
    // release when that press dragged nothing (a right drag carries the
    // local copies out), and on the keyboard's menu key at the current item.
    std::function<void(const QPoint &globalPos)> PopupMenu;

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The list's drags are the window's own (DragStart), with their own
    // threshold; the icon view's built-in one never starts.
    void startDrag(Qt::DropActions) override {}
    void paintEvent(QPaintEvent *event) override;
    // Over an item the list's hint is the item's phone path.
    void mouseMoveEvent(QMouseEvent *event) override;
    // The 6 pixels at an item's left and right edges are the gap between
    // tiles: a press there focuses nothing.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void DescribePlaceholder();
    void EndCaptionEdit(bool store);
    // True when a caption editor is open: the click is the editor's.
    bool KeepCaptionEditing(QMouseEvent *event);

    // The press now held started a drag.
    bool dragged_ = false;
    QPointer<QLineEdit> captionEditor_;
    QPersistentModelIndex captionItem_;

    TGalleryThumbDelegate *items_;
    int tag_ = 0;
};
