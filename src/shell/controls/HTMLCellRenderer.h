#pragma once
// The small HTML of the grid cells, the status bar, hints and captions: its
// plain text, its layout into lines with word wrap, drawing and link
// hit-testing, the escape for outside text, and a label that draws with it.
//
// Markup is wide text with tags in angle brackets. Line breaks in the text
// are ignored; only <BR>, <HR>, </P> and list items break lines. Tags are
// known by their first letter (and a few by a longer start): <A href="...">,
// <B>, <BR>, <BLINK>, <BODY background="file://..." bgcolor="...">,
// <FONT face="..." color="..." bgcolor="..." size="...">, <HR>, <I>,
// <IND x="...">, <IMG src="..." width="..." height="..." align="...">, <LI>,
// <P align="..." bgcolor="...">, <R a="...">, <S>, <SUB>, <SUP>, <SHAD>,
// <U>, <UL>, <Z> and their closing forms. Attribute values are always in
// double quotes. Colours are "cl" names ("clRed", "clBtnFace" ...) or
// "#RRGGBB". Text entities: &lt; &gt; &amp; &quot;.
//
// Pictures: "idx:n" (the image list of the call), "ssys:x" / "lsys:x"
// (small or large icon of a file or folder x), "res://name" (a picture
// built into the program) and "file://path" (a picture file, only inside
// the program's own folders: ProgramDir and the installed program's folder).
//
// Nothing is kept between calls; only the UI thread calls these.

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QLine>
#include <QList>
#include <QPixmap>
#include <QRect>
#include <QString>

class QPaintDevice;
class QPainter;

// The plain text of markup, for sorting, widths and exports: "<BR>" and
// "<HR>" (any case) become one carriage return, every other tag from "<" to
// the next ">" goes. A "<" with no ">" after it stays, with the rest of the
// text. Entities are left as they are.
QString HTMLStripW(const QString &markup);

// Makes outside text (phone data, file contents, user input) safe to place
// between tags: "&", "<" and ">" become entities, so the text shows as
// itself and can neither open a tag nor name a picture file.
QString HTMLEscapeW(const QString &text);

// The colour of a "color" or "bgcolor" value: "#RRGGBB" when the value holds
// a "#", else a "cl" name looked up without regard to case (system colours
// from the application's palette). Anything else is black.
QColor HTMLColorW(const QString &value);

// Markup as Qt's own rich text takes it (a label's document, the text a
// screen reader is given): the program's colour names in "color" and
// "bgcolor" values become "#RRGGBB", which this renderer reads alike and Qt
// knows. Everything else stays as it is.
QString HTMLQtColorsW(const QString &markup);

// One step of the drawing, in the order it is painted.
struct THTMLDrawItem
{
    enum TKind {
        hdFill,  // Rect filled with Color (body, paragraph band)
        hdTile,  // Picture repeated over Rect, clipped to it (body background)
        hdText,  // Text drawn bottom-aligned in its box Rect
        hdImage, // Picture stretched to Rect
        hdLine,  // Line in Color (the rule)
    };
    TKind Kind = hdFill;
    QRect Rect;
    QLine Line;
    QString Text;
    QFont Font;
    QColor Color;
    QColor Background;  // text: behind the box; invalid for a clear background
    QColor ShadowColor; // text: drawn first in this colour when valid
    int ShadowOffset = 0;
    int Rotation = 0;   // text: degrees counter-clockwise about the box's bottom left
    QPixmap Picture;
    int Link = 0;       // text and images: number of their link (from 1), 0 outside links
};

// What a call does besides laying out.
struct THTMLDrawSettings
{
    const QList<QPixmap> *Images = nullptr; // for "idx:" pictures; may be none
    int MouseX = 0;                          // canvas coordinates tested for a link
    int MouseY = 0;
    bool CheckLinks = false;  // lay out and test links, draw nothing
    bool MeasureOnly = false; // only the sizes
    bool Print = false;       // pictures scaled by ResFactor
    bool Selected = false;    // a selected cell: the caller's text colour stays
    bool BlinkVisible = false;
    double ResFactor = 1.0;
    QColor LinkColor = QColor(0, 0, 255);
    int ShadowOffset = 1;
    QColor ShadowColor = QColor(128, 128, 128);
};

struct THTMLDrawResult
{
    bool LinkHit = false; // the mouse position lies on a link
    QString Anchor;       // that link's href
    int XSize = 0;        // the widest line
    int YSize = 0;        // the sum of the line heights
    QList<THTMLDrawItem> Items; // the drawing (empty when measuring or checking links)
};

// The canvas a call starts from: its font, its text colour, its brush colour
// (the cell's background, which blinking text takes) and the device whose
// font metrics apply (nullptr: the screen).
struct THTMLCanvas
{
    QFont Font;
    QColor FontColor;
    QColor BrushColor;
    QPaintDevice *Device = nullptr;
};

// The layout engine: lays `markup` out in `rect` from the canvas state and
// fills `result` (the drawing as items unless measuring or checking links).
// Widget-free; HTMLDrawExW paints what it lays out.
void HTMLLayoutW(const THTMLCanvas &canvas, const QString &markup, const QRect &rect,
                 const THTMLDrawSettings &settings, THTMLDrawResult &result);

// Paints items made by HTMLLayoutW. The painter's state is kept.
void PaintHTMLItems(QPainter &canvas, const QList<THTMLDrawItem> &items);

// Lays out and, unless measuring or checking links, draws. The painter's
// font, pen colour and brush colour are the starting state (see
// THTMLCanvas); they are as before when the call returns. Returns
// result.LinkHit.
bool HTMLDrawExW(QPainter &canvas, const QString &markup, const QRect &rect,
                 const THTMLDrawSettings &settings, THTMLDrawResult &result);

// The form the grids call: shadow 1 pixel in grey. `xSize` is the widest
// line, `ySize` the total height, `anchor` the link under (x, y). Grids pass
// their tree images or none, 0, 0, every flag off but `selected`, 1.0 and
// blue, and read only the sizes.
bool HTMLDrawW(QPainter &canvas, const QString &markup, const QRect &rect, const QList<QPixmap> *images,
               int x, int y, bool checkLinks, bool measureOnly, bool print, bool selected, bool blinkVisible,
               double resFactor, const QColor &linkColor, QString &anchor, int &xSize, int &ySize);

// A label whose text is markup of this renderer (status-bar panels,
// captions). It draws with the palette's text colour on its background,
// top-aligned, vertically centred or bottom-aligned as its alignment says;
// its size hint is the measured text. Its text format is rich text, so code
// that sizes labels treats it as HTML.
class THTMLLabel : public QLabel
{
    Q_OBJECT

public:
    explicit THTMLLabel(QWidget *parent = nullptr);
    explicit THTMLLabel(const QString &markup, QWidget *parent = nullptr);

    // Hides QLabel::setText: the label keeps `markup` as given and hands
    // Qt's rich text (its own document, its accessible text) the colours
    // Qt knows (HTMLQtColorsW).
    void setText(const QString &markup);
    // The markup as given to setText.
    QString Markup() const;

    // Pictures for "idx:" sources; the list must outlive the label.
    void SetImages(const QList<QPixmap> *images);
    void SetSelected(bool selected);

    // With active links the pointer turns into a hand over a link and a
    // left click on one raises LinkClicked.
    void SetLinksActive(bool active);
    // The address of the link at `pos` (widget coordinates) as the label
    // draws it; empty when there is none.
    QString AnchorAt(const QPoint &pos) const;
    // The height the markup needs when it wraps to `width`, margins included.
    int HeightForWidth(int width) const;
    // Makes the label at least as high as its markup wrapped to its width.
    void FitHeightToWidth();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void LinkClicked(const QString &anchor);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    THTMLCanvas Canvas() const;
    // Where the markup goes inside the contents: the label's vertical
    // alignment places it.
    QRect MarkupPlace(const THTMLCanvas &canvas) const;

    QString markup_;
    const QList<QPixmap> *images_ = nullptr;
    bool selected_ = false;
    bool linksActive_ = false;
};
