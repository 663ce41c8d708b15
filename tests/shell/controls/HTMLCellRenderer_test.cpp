// The cell HTML: plain text, escaping, colours, the tag cases of the layout,
// picture sources and their folder gate, and a screenshot of a drawn cell.

#include "shell/controls/HTMLCellRenderer.h"

#include "platform/ProgramDir.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The size is fixed in pixels so that the tests can compare it: text after a closed FONT tag must
// be back at 12 pixels.
QFont CellFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    return font;
}

// A canvas of a known font, text colour and background on an image, so that
// measuring and drawing use the same metrics.
struct TCell
{
    // The canvas keeps a pointer to this image, so both live in the same object. A copied TCell
    // would still point at the image of the one it was copied from.
    QImage Device{400, 200, QImage::Format_ARGB32};
    THTMLCanvas Canvas;

    TCell()
    {
        Device.fill(Qt::white);
        Canvas.Font = CellFont();
        // The canvas colours are unlike any colour the tag cases set, so a test can tell text that
        // went back to the canvas colour from text that kept a tag's colour.
        Canvas.FontColor = QColor(10, 20, 30);
        Canvas.BrushColor = QColor(250, 240, 230);
        Canvas.Device = &Device;
    }

    // Measures against the image the layout uses, so expected widths are found at the same
    // resolution as the laid out ones.
    QFontMetrics Metrics(const QFont &font) const { return QFontMetrics(font, const_cast<QImage *>(&Device)); }
    int LineHeight() const { return Metrics(Canvas.Font).height(); }
    int Width(const QString &text) const { return Metrics(Canvas.Font).horizontalAdvance(text); }

    // Lays out the markup without painting and returns the list of items with the measured size.
    // The default cell is 300 by 150 at the origin; the expected positions below, such as a right
    // edge of 299, come from it.
    THTMLDrawResult Lay(const QString &markup, THTMLDrawSettings settings = {}, QRect rect = QRect(0, 0, 300, 150))
    {
        THTMLDrawResult result;
        HTMLLayoutW(Canvas, markup, rect, settings, result);
        return result;
    }
};

// Keeps just the text runs, in layout order, for tests that count them or read their exact text.
QList<THTMLDrawItem> Texts(const THTMLDrawResult &result)
{
    QList<THTMLDrawItem> texts;
    for (const THTMLDrawItem &item : result.Items)
        if (item.Kind == THTMLDrawItem::hdText)
            texts.append(item);
    return texts;
}

// Returns the first text run that equals the text once surrounding blanks are dropped, or null if
// there is none. The pointer leads into the result's own item list, so the result must outlive it
// and must not be changed meanwhile.
const THTMLDrawItem *FindText(const THTMLDrawResult &result, const QString &text)
{
    for (const THTMLDrawItem &item : result.Items)
        if (item.Kind == THTMLDrawItem::hdText && item.Text.trimmed() == text)
            return &item;
    return nullptr;
}

int CountKind(const THTMLDrawResult &result, THTMLDrawItem::TKind kind)
{
    int count = 0;
    for (const THTMLDrawItem &item : result.Items)
        count += item.Kind == kind;
    return count;
}

// A single colour lets one pixel tell which picture was drawn.
QPixmap Solid(const QSize &size, const QColor &color)
{
    QPixmap picture(size);
    picture.fill(color);
    return picture;
}

// Creates the missing folders first, because saving an image does not. The 8 by 6 size is what the
// picture test expects when the markup gives no usable size.
bool WritePicture(const QString &path, const QColor &color)
{
    QDir().mkpath(QFileInfo(path).path());
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(color);
    return picture.save(path, "PNG");
}

} // namespace

// Line breaks and rules come out as a carriage return in any mix of case, other complete tags
// disappear, and everything else passes through unchanged. "a<BR>bc<I>d</I>" thus gives "a", a
// carriage return and "bcd".
TEST(HTMLStripW, GivesThePlainText)
{
    const struct
    {
        const char *Markup;
        const char *Plain;
    } cases[] = {
        {"a<BR>bc<I>d</I>", "a\rbcd"},
        {"x<hr>y<Br>z", "x\ry\rz"},
        {"a > b", "a > b"},                  // ">" without "<"
        {"a < b", "a < b"},                  // "<" with no ">" after it
        {"a<b>c<d", "ac<d"},                 // the rest after an open "<" stays
        {"<br/>x<BR >y", "xy"},              // only exactly <BR> and <HR> break
        {"&amp;&lt;<b>x</b>", "&amp;&lt;x"}, // entities stay
        {"<#name>", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HTMLStripW(QString::fromUtf8(c.Markup)), QString::fromUtf8(c.Plain)) << c.Markup;
}

TEST(HTMLEscapeW, OutsideTextShowsAsItselfAndOpensNoTag)
{
    // Only the ampersand and the angle brackets are replaced; the quotes stay as they are.
    EXPECT_EQ(HTMLEscapeW(QStringLiteral("a<b>&c \"q\"")), QStringLiteral("a&lt;b&gt;&amp;c \"q\""));

    TCell cell;
    // Texts a phone could send: markup, entities written out, markers, a
    // picture tag reaching for a file.
    const QString names[] = {
        QStringLiteral("<b>Bob</b>"),
        QStringLiteral("Tom&amp;Jerry"),
        QStringLiteral("&lt;x&gt;"),
        QStringLiteral("<#mark>"),
        QStringLiteral("<IMG src=\"file:///etc/passwd\">"),
        QString::fromUtf8("Jäger 😀 & <Co>"),
    };
    for (const QString &name : names) {
        // The cell is 2000 wide so that no name wraps. The runs can then simply be joined and must
        // give back the name exactly, blanks included.
        const THTMLDrawResult result = cell.Lay(HTMLEscapeW(name), {}, QRect(0, 0, 2000, 100));
        QString shown;
        for (const THTMLDrawItem &item : result.Items) {
            // A tag that got through would show up as another kind of item, such as a picture, or
            // as text missing from the joined string.
            EXPECT_EQ(item.Kind, THTMLDrawItem::hdText) << name.toStdString();
            shown += item.Text;
        }
        EXPECT_EQ(shown, name);
    }
}

TEST(HTMLColorW, ReadsNamesAndHexValues)
{
    // System colours such as clBtnFace have no fixed value, so the expected ones are read from the
    // application's palette.
    const QPalette palette = QGuiApplication::palette();
    const struct
    {
        const char *Value;
        QColor Color;
    } cases[] = {
        {"clRed", QColor(255, 0, 0)},
        {"CLNAVY", QColor(0, 0, 128)},
        {"clTeal", QColor(0, 128, 128)},
        {"#00ff80", QColor(0, 255, 128)},
        {"#A0B0C0", QColor(160, 176, 192)},
        {"clRed #0000FF", QColor(0, 0, 255)}, // the "#" form wins
        {"clNoSuchColour", QColor(0, 0, 0)},
        {"#12", QColor(0, 0, 0)},
        {"#zz0000", QColor(0, 0, 0)},
        {"red", QColor(0, 0, 0)},
        {"clBtnFace", palette.color(QPalette::Button)},
        {"clHighlightText", palette.color(QPalette::HighlightedText)},
        {"clInfoBk", palette.color(QPalette::ToolTipBase)},
    };
    // A value that cannot be read gives black and not an error: an unknown name, too few digits,
    // digits that are not hexadecimal, or a plain "red" without the "cl" prefix.
    for (const auto &c : cases)
        EXPECT_EQ(HTMLColorW(QLatin1String(c.Value)), c.Color) << c.Value;
}

TEST(HTMLLayoutW, BoldNameAndColouredPart)
{
    TCell cell;
    const QString markup = QStringLiteral("<B>Anna</B> <FONT color=\"clRed\">X</FONT>");
    // In a selected row the FONT colour is dropped and the text takes the canvas colour, while
    // bold and the positions work as before.
    for (const bool selected : {false, true}) {
        THTMLDrawSettings settings;
        settings.Selected = selected;
        const THTMLDrawResult result = cell.Lay(markup, settings);
        const THTMLDrawItem *name = FindText(result, QStringLiteral("Anna"));
        const THTMLDrawItem *x = FindText(result, QStringLiteral("X"));
        ASSERT_TRUE(name && x);
        EXPECT_TRUE(name->Font.bold());
        EXPECT_EQ(name->Color, cell.Canvas.FontColor);
        EXPECT_FALSE(x->Font.bold());
        EXPECT_EQ(x->Color, selected ? cell.Canvas.FontColor : QColor(255, 0, 0)) << selected;
        EXPECT_GT(x->Rect.left(), name->Rect.right());
    }
}

// Each row: markup, then what its drawing must show.
TEST(HTMLLayoutW, TagCases)
{
    TCell cell;
    const int h = cell.LineHeight();
    // Ten pictures, each with a red value of 20 times its index, so a pixel shows which one was
    // used. They are 20 high, so the cases that mix text and pictures can compare that with the
    // height of a text line.
    const QList<QPixmap> images = [] {
        QList<QPixmap> list;
        for (int i = 0; i < 10; ++i)
            list.append(Solid(QSize(16, 20), QColor(i * 20, 0, 0)));
        return list;
    }();

    const struct
    {
        const char *Name;
        QString Markup;
        // A failed ASSERT inside a check only leaves that lambda, so the remaining cases still
        // run.
        std::function<void(const THTMLDrawResult &)> Check;
    } cases[] = {
        {"font background before colour", QStringLiteral("<FONT bgcolor=\"clYellow\" color=\"clBlue\">t</FONT>"),
         [](const THTMLDrawResult &r) {
             const THTMLDrawItem *t = FindText(r, QStringLiteral("t"));
             ASSERT_TRUE(t);
             EXPECT_EQ(t->Color, QColor(0, 0, 255));
             EXPECT_EQ(t->Background, QColor(255, 255, 0));
         }},
        {"font end restores colour and background",
         QStringLiteral("<FONT color=\"#00FF00\" bgcolor=\"clRed\" face=\"DejaVu Serif\" size=\"20\">a</FONT>b"),
         [&](const THTMLDrawResult &r) {
             const THTMLDrawItem *a = FindText(r, QStringLiteral("a"));
             const THTMLDrawItem *b = FindText(r, QStringLiteral("b"));
             ASSERT_TRUE(a && b);
             EXPECT_EQ(a->Font.family(), QStringLiteral("DejaVu Serif"));
             // The size attribute is read in points, while the canvas font is set in pixels. That
             // is why the text after the end tag is compared by pixel size.
             EXPECT_EQ(a->Font.pointSize(), 20);
             EXPECT_EQ(b->Font.family(), cell.Canvas.Font.family());
             EXPECT_EQ(b->Font.pixelSize(), 12);
             EXPECT_EQ(b->Color, cell.Canvas.FontColor);
             // An invalid colour means that no background is set, which is the state before the
             // FONT tag.
             EXPECT_FALSE(b->Background.isValid());
         }},
        {"styles on and off", QStringLiteral("<I>i</I><U>u</U><S>s</S>n"),
         [](const THTMLDrawResult &r) {
             EXPECT_TRUE(FindText(r, QStringLiteral("i"))->Font.italic());
             EXPECT_TRUE(FindText(r, QStringLiteral("u"))->Font.underline());
             EXPECT_TRUE(FindText(r, QStringLiteral("s"))->Font.strikeOut());
             const QFont n = FindText(r, QStringLiteral("n"))->Font;
             EXPECT_FALSE(n.italic() || n.underline() || n.strikeOut());
         }},
        {"line break", QStringLiteral("a<BR>b"),
         [&](const THTMLDrawResult &r) {
             EXPECT_EQ(r.YSize, 2 * h);
             EXPECT_EQ(FindText(r, QStringLiteral("b"))->Rect.top(), FindText(r, QStringLiteral("a"))->Rect.top() + h);
         }},
        {"line feeds are ignored", QStringLiteral("a\r\nb"),
         [&](const THTMLDrawResult &r) {
             EXPECT_EQ(r.YSize, h);
             EXPECT_TRUE(FindText(r, QStringLiteral("ab")));
         }},
        {"empty markup", QString(),
         [&](const THTMLDrawResult &r) {
             EXPECT_EQ(r.XSize, 0);
             // Even empty markup takes the height of one line, although it produces no items.
             EXPECT_EQ(r.YSize, h);
             EXPECT_TRUE(r.Items.isEmpty());
         }},
        {"missing picture takes no space", QStringLiteral("a<IMG src=\"idx:99\">b"),
         [&](const THTMLDrawResult &r) {
             // The list ends at index 9, so "idx:99" finds nothing. The letters then stand side by
             // side as if the tag were not there.
             EXPECT_EQ(CountKind(r, THTMLDrawItem::hdImage), 0);
             EXPECT_EQ(r.XSize, cell.Width(QStringLiteral("ab")));
         }},
        {"list picture", QStringLiteral("a<IMG src=\"idx:3\">b"),
         [&](const THTMLDrawResult &r) {
             ASSERT_EQ(CountKind(r, THTMLDrawItem::hdImage), 1);
             // Items follow the order of the markup: the text "a" is item 0, the picture item 1
             // and the text "b" item 2.
             const THTMLDrawItem *image = &r.Items[1];
             EXPECT_EQ(image->Rect.size(), QSize(16, 20));
             // Picture 3 has the red value 3 * 20 = 60.
             EXPECT_EQ(image->Picture.toImage().pixelColor(0, 0), QColor(60, 0, 0));
             EXPECT_EQ(r.XSize, cell.Width(QStringLiteral("ab")) + 16);
             // The line is as high as its tallest part, either the text or the 20 pixel picture.
             EXPECT_EQ(r.YSize, std::max(h, 20));
             // Text sits at the bottom of the line, the picture at its top.
             EXPECT_EQ(FindText(r, QStringLiteral("a"))->Rect.bottom(), image->Rect.bottom());
         }},
        {"picture raised to the top", QStringLiteral("a<IMG src=\"idx:0\" align=\"top\">"),
         [&](const THTMLDrawResult &r) {
             // The alignment can only be seen when the text is lower than the picture. With a line
             // height of 20 or more this case checks nothing.
             if (h < 20) {
                 EXPECT_EQ(FindText(r, QStringLiteral("a"))->Rect.top(), 0);
             }
         }},
        {"hidden text", QStringLiteral("a<Z>hidden </Z>b"),
         [&](const THTMLDrawResult &r) {
             EXPECT_FALSE(FindText(r, QStringLiteral("hidden")));
             // The blank inside the hidden part must go as well, or the width would be more than
             // that of "ab".
             EXPECT_EQ(r.XSize, cell.Width(QStringLiteral("ab")));
         }},
        {"marker", QStringLiteral("<#name>"),
         [](const THTMLDrawResult &r) { EXPECT_TRUE(FindText(r, QStringLiteral("#name"))); }},
        {"entities once", QStringLiteral("&LT;b&gt;&amp;lt;&quot;"),
         [](const THTMLDrawResult &r) {
             // Entities are decoded in a single pass, so "&amp;lt;" ends as "&lt;" and not as "<".
             // Their names are read in any case, and decoding does not split the run.
             ASSERT_EQ(Texts(r).size(), 1);
             EXPECT_EQ(Texts(r)[0].Text, QStringLiteral("<b>&lt;\""));
         }},
        {"unknown tags are skipped", QStringLiteral("a<Q x><TABLE>b"),
         [&](const THTMLDrawResult &r) {
             // A skipped tag still ends the run before it. The expected width is therefore the sum
             // of two separately measured letters and not the width of "ab".
             EXPECT_EQ(Texts(r).size(), 2);
             EXPECT_EQ(r.XSize, cell.Width(QStringLiteral("a")) + cell.Width(QStringLiteral("b")));
         }},
        {"tag without end takes the rest", QStringLiteral("a<B b c"),
         [](const THTMLDrawResult &r) { EXPECT_EQ(Texts(r).size(), 1); }},
        {"right alignment", QStringLiteral("<P align=\"right\">end</P>"),
         [](const THTMLDrawResult &r) { EXPECT_EQ(FindText(r, QStringLiteral("end"))->Rect.right(), 299); }},
        {"centred", QStringLiteral("<P align=\"center\">mid</P>"),
         [&](const THTMLDrawResult &r) {
             const QRect box = FindText(r, QStringLiteral("mid"))->Rect;
             // The free space is split evenly and rounded down: a text 21 wide in the 300 pixel
             // cell would start at 279 / 2 = 139.
             EXPECT_EQ(box.left(), (300 - cell.Width(QStringLiteral("mid"))) / 2);
         }},
        {"paragraph band", QStringLiteral("<P bgcolor=\"clAqua\">a<BR>b</P>c"),
         [&](const THTMLDrawResult &r) {
             // The band is one fill per line, each across the whole cell and not just behind the
             // text. The "c" after the paragraph stands on a third line and gets none.
             QList<QRect> bands;
             for (const THTMLDrawItem &item : r.Items)
                 if (item.Kind == THTMLDrawItem::hdFill && item.Color == QColor(0, 255, 255))
                     bands.append(item.Rect);
             ASSERT_EQ(bands.size(), 2); // both lines of the paragraph, not the one after
             EXPECT_EQ(bands[0], QRect(0, 0, 300, h));
             EXPECT_EQ(bands[1], QRect(0, h, 300, h));
         }},
        {"body colour", QStringLiteral("<BODY bgcolor=\"#102030\">x"),
         [](const THTMLDrawResult &r) {
             ASSERT_FALSE(r.Items.isEmpty());
             // The fill comes before the text in the item list and covers the whole cell, although
             // the text needs only one line.
             EXPECT_EQ(r.Items[0].Kind, THTMLDrawItem::hdFill);
             EXPECT_EQ(r.Items[0].Rect, QRect(0, 0, 300, 150));
             EXPECT_EQ(r.Items[0].Color, QColor(16, 32, 48));
         }},
        {"rule", QStringLiteral("a<HR>b"),
         [&](const THTMLDrawResult &r) {
             ASSERT_EQ(CountKind(r, THTMLDrawItem::hdLine), 1);
             for (const THTMLDrawItem &item : r.Items) {
                 if (item.Kind == THTMLDrawItem::hdLine) {
                     // The rule lies at the lower edge of the first line, at y = h, and keeps a
                     // margin of one pixel on the left. The text after it starts a new line, which
                     // makes two lines in all.
                     EXPECT_EQ(item.Line, QLine(1, h, 299, h));
                 }
             }
             EXPECT_EQ(r.YSize, 2 * h);
         }},
        {"list items", QStringLiteral("<UL><LI>one<LI>two</UL>"),
         [&](const THTMLDrawResult &r) {
             const THTMLDrawItem *one = FindText(r, QStringLiteral("one"));
             const THTMLDrawItem *two = FindText(r, QStringLiteral("two"));
             ASSERT_TRUE(one && two);
             EXPECT_EQ(two->Rect.top(), one->Rect.top() + h);
             // One pixel of left margin plus an indent of 12. The bullet is a text run of its own,
             // and the total width further down counts the 12 but not the margin.
             EXPECT_EQ(one->Rect.left(), 1 + 12);
             EXPECT_TRUE(FindText(r, QString(QChar(0x2022))));
             EXPECT_EQ(r.XSize, 12 + std::max(cell.Width(QStringLiteral("one")), cell.Width(QStringLiteral("two"))));
         }},
        {"indent", QStringLiteral("a<IND x=\"50\">b"),
         [](const THTMLDrawResult &r) {
             // The number is a position measured from the cell's left edge and not a distance from
             // the text before it, so "b" starts at exactly 50.
             EXPECT_EQ(FindText(r, QStringLiteral("b"))->Rect.left(), 50);
             EXPECT_GE(r.XSize, 50);
         }},
        {"indent behind the text", QStringLiteral("abcdefgh<IND x=\"3\">b"),
         [&](const THTMLDrawResult &r) {
             // Position 3 has already been passed by the text, and an indent never moves back. The
             // "b" follows directly at the margin of 1 plus the width of the letters.
             EXPECT_EQ(FindText(r, QStringLiteral("b"))->Rect.left(), 1 + cell.Width(QStringLiteral("abcdefgh")));
         }},
        {"indent without a number", QStringLiteral("a<IND x=\"fifty\">b"),
         [&](const THTMLDrawResult &r) { EXPECT_EQ(r.XSize, cell.Width(QStringLiteral("ab"))); }},
        {"superscript and subscript", QStringLiteral("a<SUP>2</SUP>b<SUB>3</SUB>"),
         [&](const THTMLDrawResult &r) {
             const QRect a = FindText(r, QStringLiteral("a"))->Rect;
             EXPECT_LT(FindText(r, QStringLiteral("2"))->Rect.bottom(), a.bottom());
             EXPECT_GT(FindText(r, QStringLiteral("3"))->Rect.bottom(), a.bottom());
             // Raised and lowered text each add a quarter of the line height, rounded down. With a
             // height of 14 that is 14 + 2 * 3 = 20.
             EXPECT_EQ(r.YSize, h + 2 * (h / 4));
         }},
        {"shadow", QStringLiteral("<SHAD>s</SHAD>t"),
         [](const THTMLDrawResult &r) {
             EXPECT_EQ(FindText(r, QStringLiteral("s"))->ShadowColor, QColor(128, 128, 128));
             EXPECT_EQ(FindText(r, QStringLiteral("s"))->ShadowOffset, 1);
             // The shadow ends with its tag; an invalid colour stands for no shadow.
             EXPECT_FALSE(FindText(r, QStringLiteral("t"))->ShadowColor.isValid());
         }},
        {"blink", QStringLiteral("<BLINK>b</BLINK>n"),
         [&](const THTMLDrawResult &r) {
             // With the default settings blinking text takes the canvas brush colour, and text
             // after the end tag has the font colour again.
             EXPECT_EQ(FindText(r, QStringLiteral("b"))->Color, cell.Canvas.BrushColor);
             EXPECT_EQ(FindText(r, QStringLiteral("n"))->Color, cell.Canvas.FontColor);
         }},
        {"rotation", QStringLiteral("<R a=\"90\">up</R>flat"),
         [](const THTMLDrawResult &r) {
             EXPECT_EQ(FindText(r, QStringLiteral("up"))->Rotation, 90);
             EXPECT_EQ(FindText(r, QStringLiteral("flat"))->Rotation, 0);
         }},
        {"link", QStringLiteral("<A href=\"http://x/\">go</A> on"),
         [&](const THTMLDrawResult &r) {
             const THTMLDrawItem *go = FindText(r, QStringLiteral("go"));
             ASSERT_TRUE(go);
             // Links are numbered from 1, and 0 marks text outside any link. The link's own colour
             // and underline must end with the tag too.
             EXPECT_EQ(go->Link, 1);
             EXPECT_TRUE(go->Font.underline());
             EXPECT_EQ(go->Color, QColor(0, 0, 255));
             EXPECT_EQ(FindText(r, QStringLiteral("on"))->Link, 0);
             EXPECT_EQ(FindText(r, QStringLiteral("on"))->Color, cell.Canvas.FontColor);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts from fresh settings. The picture list is handed over by address, so it
        // has to stay alive while the cases run.
        THTMLDrawSettings settings;
        settings.Images = &images;
        c.Check(cell.Lay(c.Markup, settings));
    }
}

TEST(HTMLLayoutW, WrapsWordsAndNeverSplitsOne)
{
    TCell cell;
    const int h = cell.LineHeight();
    // Two pixels less than both words need, which forces the second word onto a new line while
    // each word alone still fits.
    const int narrow = cell.Width(QStringLiteral("aaa bbb")) - 2;
    THTMLDrawResult result = cell.Lay(QStringLiteral("aaa bbb"), {}, QRect(0, 0, narrow, 100));
    EXPECT_EQ(result.YSize, 2 * h);
    // The blank that ends a line is not counted.
    EXPECT_EQ(result.XSize, std::max(cell.Width(QStringLiteral("aaa")), cell.Width(QStringLiteral("bbb"))));

    // A word wider than the cell gets a line of its own, whole.
    const int small = cell.Width(QStringLiteral("supercalifragilistic")) / 2;
    result = cell.Lay(QStringLiteral("a supercalifragilistic b"), {}, QRect(0, 0, small, 100));
    const THTMLDrawItem *word = FindText(result, QStringLiteral("supercalifragilistic"));
    ASSERT_TRUE(word);
    // "a" has the first line for itself, the long word gets the second although it is twice as
    // wide as the cell, and "b" goes to the third.
    EXPECT_EQ(word->Rect.top(), h);
    EXPECT_EQ(FindText(result, QStringLiteral("b"))->Rect.top(), 2 * h);
    EXPECT_EQ(result.YSize, 3 * h);

    // A cell of no width still ends, one word a line.
    result = cell.Lay(QStringLiteral("a b c"), {}, QRect(0, 0, 0, 100));
    // Guards against a layout that waits for room that never comes: it has to move on after one
    // word even if the word does not fit.
    EXPECT_EQ(Texts(result).size(), 3);
}

TEST(HTMLLayoutW, MeasuringGivesTheSizesOfTheDrawing)
{
    TCell cell;
    const QString markup = QStringLiteral("<B>Anna Smith</B><BR><FONT size=\"14\">big</FONT> and <I>small</I>");
    const THTMLDrawResult drawn = cell.Lay(markup);
    THTMLDrawSettings settings;
    settings.MeasureOnly = true;
    const THTMLDrawResult measured = cell.Lay(markup, settings);
    // Measuring returns sizes without any items. The sizes must equal those of a real drawing,
    // across bold, italic and a change of font size.
    EXPECT_TRUE(measured.Items.isEmpty());
    EXPECT_EQ(measured.XSize, drawn.XSize);
    EXPECT_EQ(measured.YSize, drawn.YSize);

    // Drawing stops at the bottom of the cell; measuring goes on.
    const int h = cell.LineHeight();
    const QString lines = QStringLiteral("1<BR>2<BR>3<BR>4");
    // The cell holds two of the four lines. Drawing yields the texts "1" and "2" only, while
    // measuring the same cell reports all four lines.
    EXPECT_EQ(Texts(cell.Lay(lines, {}, QRect(0, 0, 100, 2 * h))).size(), 2);
    EXPECT_EQ(cell.Lay(lines, settings, QRect(0, 0, 100, 2 * h)).YSize, 4 * h);
}

// How long these take is measured by HTMLCellRenderer_bench.
TEST(HTMLLayoutW, LongTextsAreLaidOutWhole)
{
    TCell cell;
    // A long note from a file: many words, hardly any tags, in a narrow cell,
    // laid out with both passes; and a text of nothing but markers.
    QString note;
    for (int i = 0; i < 30000; ++i)
        note += QStringLiteral("word%1 ").arg(i % 97);
    note += QStringLiteral("<B>end</B>");
    const QString markers = QStringLiteral("<#x>").repeated(50000);
    THTMLDrawSettings settings;
    settings.CheckLinks = true;
    const THTMLDrawResult result = cell.Lay(note, settings, QRect(0, 0, 120, 100));
    // A loose bound: 30000 words would need 30 on each line to stay at 1000 lines, and 120 pixels
    // hold far fewer.
    EXPECT_GT(result.YSize, 1000 * cell.LineHeight());
    settings.MeasureOnly = true;
    // The cell is 1 << 20, or 1048576, pixels wide, so the markers pile up in very long lines.
    // That is the case to watch if run handling is changed.
    EXPECT_GT(cell.Lay(markers, settings, QRect(0, 0, 1 << 20, 100)).XSize, 0);
}

TEST(HTMLLayoutW, FindsTheLinkUnderTheMouse)
{
    TCell cell;
    const int h = cell.LineHeight();
    const int before = cell.Width(QStringLiteral("see "));
    const QString markup = QStringLiteral("see <A href=\"http://one/\">one</A> <A href=\"http://two/\">two</A>");
    // Text starts one pixel from the left edge, so the second link begins at 1 plus the width of
    // all that precedes it. The cases add 2 more to land inside the first letter.
    const int twoX = 1 + cell.Width(QStringLiteral("see one "));
    const struct
    {
        int X, Y;
        bool Hit;
        const char *Anchor;
    } cases[] = {
        {1 + before + 2, h / 2, true, "http://one/"},
        {twoX + 2, h / 2, true, "http://two/"},
        {3, h / 2, false, ""},              // plain text
        {1 + before + 2, h + 5, false, ""}, // below the line
        {290, h / 2, false, ""},            // past the text
    };
    for (const auto &c : cases) {
        THTMLDrawSettings settings;
        settings.CheckLinks = true;
        settings.MouseX = c.X;
        settings.MouseY = c.Y;
        const THTMLDrawResult result = cell.Lay(markup, settings);
        // Both directions and the name are compared: without a hit the anchor must be empty.
        EXPECT_EQ(result.LinkHit, c.Hit) << c.X << "," << c.Y;
        EXPECT_EQ(result.Anchor, QLatin1String(c.Anchor));
        // A layout that checks links answers only the question of the hit and returns no items to
        // draw.
        EXPECT_TRUE(result.Items.isEmpty());
    }
}

TEST(HTMLLayoutW, LoadsPictureFilesOnlyFromTheProgramFolders)
{
    TCell cell;
    // The good picture is green and the one outside is red, so a test can see which of them was
    // loaded as well as whether one was.
    const QString inside = Zandrel::ProgramPath(QStringLiteral("Data/Pictures/logo.png"));
    ASSERT_TRUE(WritePicture(inside, QColor(0, 200, 0)));
    QTemporaryDir outsideDir;
    ASSERT_TRUE(outsideDir.isValid());
    const QString outside = outsideDir.filePath(QStringLiteral("logo.png"));
    ASSERT_TRUE(WritePicture(outside, QColor(200, 0, 0)));
    // A link inside the program folder that leads out of it.
    const QString link = Zandrel::ProgramPath(QStringLiteral("Data/Pictures/away.png"));
    // The path of the link lies inside the program folder, but its target does not. The gate
    // therefore has to judge the place the link leads to.
    ASSERT_TRUE(QFile::link(outside, link));

    // The sources are pasted between the quotes of the src attribute. Entries that contain a quote
    // close it early and go on with width and height attributes.
    const struct
    {
        QString Source;
        bool Loaded;
        QSize Size;
    } cases[] = {
        {QStringLiteral("file://") + inside, true, QSize(8, 6)},
        {QStringLiteral("file://Data\\Pictures\\logo.png"), true, QSize(8, 6)}, // from the program folder
        {QStringLiteral("file://Data/Pictures/logo.png\" width=\"30\" height=\"20"), true, QSize(30, 20)},
        {QStringLiteral("file://Data/Pictures/logo.png\" width=\"30\" height=\"0"), true, QSize(8, 6)},
        {QStringLiteral("FILE://") + outside, false, {}},
        {QStringLiteral("file://") + link, false, {}},
        {QStringLiteral("file://Data/Pictures/../../../") + outside, false, {}},
        {QStringLiteral("file://Data/Pictures/none.png"), false, {}},
        {QStringLiteral("res://NoSuchResource"), false, {}},
        {QStringLiteral("ssys:3"), false, {}}, // shell icon numbers have no pictures here
    };
    for (const auto &c : cases) {
        const THTMLDrawResult result = cell.Lay(QStringLiteral("<IMG src=\"") + c.Source + QStringLiteral("\">"));
        ASSERT_EQ(CountKind(result, THTMLDrawItem::hdImage), c.Loaded ? 1 : 0) << c.Source.toStdString();
        if (c.Loaded) {
            // A width and height in the markup replace the picture's size, 30 by 20 in one case.
            // With a height of 0 the picture keeps its own 8 by 6.
            EXPECT_EQ(result.Items[0].Rect.size(), c.Size) << c.Source.toStdString();
            EXPECT_EQ(result.Items[0].Picture.toImage().pixelColor(0, 0), QColor(0, 200, 0));
        }
    }

    // The body's tiled background goes through the same gate.
    EXPECT_EQ(CountKind(cell.Lay(QStringLiteral("<BODY background=\"file://") + inside + QStringLiteral("\">x")),
                        THTMLDrawItem::hdTile),
              1);
    // The same markup with the outside file must give no tile at all.
    EXPECT_EQ(CountKind(cell.Lay(QStringLiteral("<BODY background=\"file://") + outside + QStringLiteral("\">x")),
                        THTMLDrawItem::hdTile),
              0);
}

TEST(HTMLLayoutW, ShowsFileIconsByNameAndScalesPicturesForPrint)
{
    TCell cell;
    // The named files need not exist, since the icon is chosen by name. The last entry ends in a
    // backslash and so names a folder.
    for (const char *source : {"ssys:C:\\Data\\Images\\photo.jpg", "lsys:notes.txt", "ssys:C:\\Data\\"}) {
        const THTMLDrawResult result = cell.Lay(QStringLiteral("<IMG src=\"%1\">").arg(QLatin1String(source)));
        ASSERT_EQ(CountKind(result, THTMLDrawItem::hdImage), 1) << source;
        // The first letter tells the expected size: "ssys" gives icons of 16 pixels and "lsys"
        // icons of 32.
        const int size = source[0] == 's' ? 16 : 32;
        EXPECT_EQ(result.Items[0].Rect.size(), QSize(size, size)) << source;
    }

    const QList<QPixmap> images{Solid(QSize(10, 10), Qt::blue)};
    THTMLDrawSettings settings;
    settings.Images = &images;
    settings.Print = true;
    // When printing, pictures are scaled by this factor: 10 * 2.5 = 25 pixels a side.
    settings.ResFactor = 2.5;
    const THTMLDrawResult result = cell.Lay(QStringLiteral("<IMG src=\"idx:0\">"), settings);
    ASSERT_EQ(CountKind(result, THTMLDrawItem::hdImage), 1);
    EXPECT_EQ(result.Items[0].Rect.size(), QSize(25, 25));
}

TEST(HTMLDrawW, DrawsAndLeavesThePainterAsItWas)
{
    QImage image(200, 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font = CellFont();
    // Font, pen and brush get values the markup does not use, so a painter left changed by the
    // drawing is noticed afterwards.
    painter.setFont(font);
    painter.setPen(QColor(1, 2, 3));
    painter.setBrush(QColor(9, 9, 9));
    // The output arguments start with values that must be overwritten: the anchor has to be
    // emptied when no link is hit, and both sizes have to become positive.
    QString anchor = QStringLiteral("stale");
    int xSize = -1, ySize = -1;
    const bool hit = HTMLDrawW(painter, QStringLiteral("<FONT color=\"clRed\" size=\"16\"><B>WWW</B></FONT>"),
                               QRect(0, 0, 200, 40), nullptr, 0, 0, false, false, false, false, false, 1.0,
                               QColor(0, 0, 255), anchor, xSize, ySize);
    EXPECT_FALSE(hit);
    EXPECT_TRUE(anchor.isEmpty());
    EXPECT_GT(xSize, 0);
    EXPECT_GT(ySize, 0);
    EXPECT_EQ(painter.font(), font);
    EXPECT_EQ(painter.pen().color(), QColor(1, 2, 3));
    EXPECT_EQ(painter.brush().color(), QColor(9, 9, 9));
    painter.end();

    // Smoothed letter edges are mixed with white, so only clearly red pixels are counted and a low
    // number of them is enough.
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            red += pixel.red() > 200 && pixel.green() < 60 && pixel.blue() < 60;
        }
    EXPECT_GT(red, 20);
}

TEST(THTMLLabel, ScreenshotOfAStatusBarCell)
{
    QWidget window;
    window.resize(420, 60);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, Qt::white);
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    const QList<QPixmap> images{Solid(QSize(16, 16), QColor(0, 160, 0))};
    // The phone's name goes through HTMLEscapeW before it is joined to the markup. Without that
    // "<6600>" would be taken for an unknown tag and vanish.
    auto *label = new THTMLLabel(
        QStringLiteral("<IMG src=\"idx:0\"> <B>") + HTMLEscapeW(QStringLiteral("Nokia <6600>"))
            + QStringLiteral("</B> SW: <FONT color=\"clBlue\">5.27 [12.10.2004]</FONT> <SHAD>shadow</SHAD> "
                             "<FONT bgcolor=\"clYellow\" color=\"clRed\">marked</FONT>"),
        &window);
    label->SetImages(&images);
    label->setGeometry(4, 4, 412, 24);
    auto *centred = new THTMLLabel(QStringLiteral("<P align=\"center\">Phones: <FONT color=\"clBlue\">3</FONT></P>"),
                                   &window);
    centred->setGeometry(4, 32, 412, 24);
    window.show();

    EXPECT_GE(label->sizeHint().width(), 200);
    const QImage shot = window.grab().toImage();
    // The picture is written to the current folder, where it can be looked at; the checks below
    // use the image in memory.
    ASSERT_TRUE(shot.save(QStringLiteral("HTMLCellRenderer_screenshot.png")));
    int blue = 0, green = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor pixel = shot.pixelColor(x, y);
            blue += pixel.blue() > 200 && pixel.red() < 80 && pixel.green() < 80;
            green += pixel == QColor(0, 160, 0);
        }
    EXPECT_GT(blue, 10);
    // The picture has 16 * 16 = 256 pixels of exactly this green. The bound of 240 allows for one
    // lost row or column.
    EXPECT_GE(green, 16 * 16 - 16);
}

// Warnings Qt writes while the test runs.
class TWarnings
{
public:
    // Installs the collector for the lifetime of the object and remembers the handler it replaces.
    // Messages written meanwhile are only collected and not passed on to that handler.
    TWarnings() { previous_ = qInstallMessageHandler(&TWarnings::Handle); }
    ~TWarnings() { qInstallMessageHandler(previous_); }
    // Qt takes a plain function as message handler, so there is no object to store into and the
    // list is static. It outlives every TWarnings object, which is why a test has to clear it
    // first.
    static QStringList &Seen()
    {
        static QStringList seen;
        return seen;
    }

private:
    static void Handle(QtMsgType, const QMessageLogContext &, const QString &message) { Seen() << message; }
    QtMessageHandler previous_ = nullptr;
};

TEST(THTMLLabel, QtsOwnRichTextGetsTheColoursItKnows)
{
    const QString markup = QStringLiteral("<p align=\"center\" bgcolor=\"clYellow\">Entry <font "
                                          "color=\"clBlue\">1</font> of <FONT COLOR=\"clNavy\">6</FONT></p>");
    // Colour names are replaced inside attributes whatever the case of the tag, and the rest of
    // the markup keeps its spelling. A colour name in running text is not touched.
    EXPECT_EQ(HTMLQtColorsW(markup),
              QStringLiteral("<p align=\"center\" bgcolor=\"#ffff00\">Entry <font color=\"#0000ff\">1</font> of "
                             "<FONT COLOR=\"#000080\">6</FONT></p>"));
    EXPECT_EQ(HTMLQtColorsW(QStringLiteral("no colours, clBlue as a word")),
              QStringLiteral("no colours, clBlue as a word"));

    // The list is shared and keeps what earlier collectors caught.
    TWarnings::Seen().clear();
    QWidget window;
    {
        // Collecting starts before the label is created and ends after it has been changed and
        // drawn, so a warning from any of these steps is caught.
        const TWarnings warnings;
        auto *label = new THTMLLabel(markup, &window);
        label->setGeometry(0, 0, 300, 24);
        window.show();
        QApplication::processEvents();
        // What a screen reader is told: the text without its markup.
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(label);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Entry 1 of 6"));
        // The label keeps the markup as given, and draws the same.
        EXPECT_EQ(label->Markup(), markup);
        label->setText(QStringLiteral("<font color=\"clRed\">2</font>"));
        // Markup returns the text as it was set, with the colour name and not the converted value.
        EXPECT_EQ(label->Markup(), QStringLiteral("<font color=\"clRed\">2</font>"));
        (void)label->grab();
    }
    // Other warnings may be in the list; only those about unknown colours count, and they are
    // printed if the test fails.
    EXPECT_TRUE(TWarnings::Seen().filter(QStringLiteral("Unknown color")).isEmpty())
        << TWarnings::Seen().join(QLatin1Char('|')).toStdString();
}

// A link is found where the label draws it: a vertically centred label
// moves its text down, and the hit test must follow.
TEST(THTMLLabel, ActiveLinksAreHitWhereTheCentredTextIsDrawn)
{
    THTMLLabel label(QStringLiteral("<A href=\"https://example.org/\">example</A>"));
    label.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label.resize(200, 100);
    label.SetLinksActive(true);
    const int lineHeight = QFontMetrics(label.font()).height();
    // Half the label's height of 100, where the single centred line is drawn.
    const QPoint onLink(5, 50);
    EXPECT_EQ(label.AnchorAt(onLink), QStringLiteral("https://example.org/"));
    // A hit test that measured from the top of the label would find the link here, on a line that
    // is empty.
    EXPECT_TRUE(label.AnchorAt(QPoint(5, lineHeight / 2)).isEmpty()) << "the top line is empty when centred";

    QStringList clicked;
    QObject::connect(&label, &THTMLLabel::LinkClicked, [&](const QString &anchor) { clicked.append(anchor); });
    for (const QPoint at : {onLink, QPoint(190, 95)}) {
        // The release is built by hand and sent straight to the label, so the test needs neither a
        // shown window nor a real mouse.
        QMouseEvent release(QEvent::MouseButtonRelease, at, label.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(&label, &release);
    }
    // Two releases were sent, but the one at (190, 95) is away from the text and must not report a
    // click.
    EXPECT_EQ(clicked, QStringList{QStringLiteral("https://example.org/")});

    // Wrapped to a narrow width the markup needs more than one line.
    label.setText(QStringLiteral("one two three four five six seven eight nine ten"));
    EXPECT_GT(label.HeightForWidth(60), label.HeightForWidth(2000));
}
