// The small HTML of the cells: plain text, layout, drawing, link tests and
// the HTML label.

#include "shell/controls/HTMLCellRenderer.h"

#include "link/media/PictureFiles.h"
#include "platform/ProgramDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QMimeDatabase>
#include <QPaintEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace {

// Pixels that one list level moves an item's text to the right; the bullet stands one such step
// before the text.
constexpr int ListIndent = 12;
constexpr int TabChars = 8;
// Bounds for sizes written in the markup, far beyond any cell.
constexpr int MaxFontPoints = 1000;
constexpr int MaxPictureSide = 4096;

// ---------------------------------------------------------------- colours

struct TMarkupColor
{
    // Must be written in lower case: HTMLColorW lowers the value it is given and then compares
    // exactly.
    const char *Name;
    int Red, Green, Blue;
};

constexpr TMarkupColor FixedColors[] = {
    {"clblack", 0, 0, 0},       {"clmaroon", 128, 0, 0},    {"clgreen", 0, 128, 0},
    {"clolive", 128, 128, 0},   {"clnavy", 0, 0, 128},      {"clpurple", 128, 0, 128},
    {"clteal", 0, 128, 128},    {"clgray", 128, 128, 128},  {"clsilver", 192, 192, 192},
    {"clred", 255, 0, 0},       {"cllime", 0, 255, 0},      {"clyellow", 255, 255, 0},
    {"clblue", 0, 0, 255},      {"clfuchsia", 255, 0, 255}, {"claqua", 0, 255, 255},
    {"clwhite", 255, 255, 255},
};

// The desktop's own colours, taken from the application palette when drawn.
struct TSystemColor
{
    const char *Name;
    QPalette::ColorGroup Group;
    QPalette::ColorRole Role;
};

// Only group and role are stored here; HTMLColorW asks the palette at each call, so a new layout
// picks up a changed palette.
constexpr TSystemColor SystemColors[] = {
    {"clbackground", QPalette::Active, QPalette::Window},
    {"clactivecaption", QPalette::Active, QPalette::Highlight},
    {"clinactivecaption", QPalette::Inactive, QPalette::Mid},
    {"clmenu", QPalette::Active, QPalette::Window},
    {"clwindow", QPalette::Active, QPalette::Base},
    {"clwindowframe", QPalette::Active, QPalette::WindowText},
    {"clmenutext", QPalette::Active, QPalette::WindowText},
    {"clwindowtext", QPalette::Active, QPalette::Text},
    {"clcaptiontext", QPalette::Active, QPalette::HighlightedText},
    {"clactiveborder", QPalette::Active, QPalette::Window},
    {"clinactiveborder", QPalette::Inactive, QPalette::Window},
    {"clappworkspace", QPalette::Active, QPalette::Dark},
    {"clhighlight", QPalette::Active, QPalette::Highlight},
    {"clhighlighttext", QPalette::Active, QPalette::HighlightedText},
    {"clbtnface", QPalette::Active, QPalette::Button},
    {"clbtnshadow", QPalette::Active, QPalette::Dark},
    {"clgraytext", QPalette::Disabled, QPalette::Text},
    {"clbtntext", QPalette::Active, QPalette::ButtonText},
    {"clinactivecaptiontext", QPalette::Inactive, QPalette::HighlightedText},
    {"clbtnhighlight", QPalette::Active, QPalette::Light},
    {"cl3ddkshadow", QPalette::Active, QPalette::Shadow},
    {"cl3dlight", QPalette::Active, QPalette::Midlight},
    {"clinfotext", QPalette::Active, QPalette::ToolTipText},
    {"clinfobk", QPalette::Active, QPalette::ToolTipBase},
};

// Returns 0 to 15, or -1 for anything that is not a hex digit, which HTMLColorW treats like a
// missing digit.
int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// -------------------------------------------------------------- text parts

QString ReplaceEntities(const QString &word)
{
    if (!word.contains(QLatin1Char('&')))
        return word;
    static const struct
    {
        QLatin1StringView Entity;
        QChar Char;
    } entities[] = {
        {QLatin1StringView("&lt;"), QLatin1Char('<')},
        {QLatin1StringView("&gt;"), QLatin1Char('>')},
        {QLatin1StringView("&amp;"), QLatin1Char('&')},
        {QLatin1StringView("&quot;"), QLatin1Char('"')},
    };
    // One pass from left to right: the text an entity stands for is never
    // read again, so escaped text always shows as itself.
    QString out;
    out.reserve(word.size());
    // The index moves past a whole entity at once. For "&amp;lt;" the first five characters give
    // "&", then "lt;" is copied, so the result is the text "&lt;" and not "<".
    for (qsizetype i = 0; i < word.size();) {
        bool replaced = false;
        if (word.at(i) == QLatin1Char('&')) {
            const QStringView rest = QStringView(word).mid(i);
            for (const auto &entity : entities) {
                if (rest.startsWith(entity.Entity, Qt::CaseInsensitive)) {
                    out += entity.Char;
                    i += entity.Entity.size();
                    replaced = true;
                    break;
                }
            }
        }
        // An "&" that starts none of the four entities is copied as it stands, so "&nbsp;" shows
        // literally.
        if (!replaced)
            out += word.at(i++);
    }
    return out;
}

// Tabs become blanks up to the next stop of eight characters, so that the
// measured and the drawn text are the same string.
QString ExpandTabs(const QString &word)
{
    if (!word.contains(QLatin1Char('\t')))
        return word;
    QString out;
    for (const QChar c : word) {
        // Stops are counted from the start of this word, not of the line. "ab", a tab and "c" give
        // six blanks and put "c" at place 8; a tab already on a stop gives eight blanks.
        if (c == QLatin1Char('\t'))
            out += QString(TabChars - out.size() % TabChars, QLatin1Char(' '));
        else
            out += c;
    }
    return out;
}

// The value between the first two double quotes after `name` (found
// anywhere in the tag, without regard to case); empty when there is none.
QString Attribute(QStringView tag, QLatin1StringView name)
{
    // The name is a plain substring search, so a caller that must tell "color" from "bgcolor" asks
    // for " color" with the blank in front.
    const qsizetype at = tag.indexOf(name, 0, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    const qsizetype open = tag.indexOf(QLatin1Char('"'), at + name.size());
    if (open < 0)
        return {};
    const qsizetype close = tag.indexOf(QLatin1Char('"'), open + 1);
    if (close < 0)
        return {};
    return tag.mid(open + 1, close - open - 1).toString();
}

// True as soon as the name occurs, with or without a value; Attribute may still return an empty
// string for the same tag.
bool HasAttribute(QStringView tag, QLatin1StringView name)
{
    return tag.indexOf(name, 0, Qt::CaseInsensitive) >= 0;
}

// ---------------------------------------------------------------- pictures

// The canonical path of `path` when it names an existing file or folder
// inside the program's own folders; empty otherwise. Relative paths are
// taken from the program folder.
QString InsideProgramFolders(const QString &path)
{
    if (path.isEmpty())
        return {};
    QString local = path;
    local.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QDir::isRelativePath(local))
        local = Zandrel::ProgramPath(local);
    // Resolves links and ".." steps before the comparison, so it is the real place on disk that
    // counts. The result is empty when nothing exists there.
    const QString canonical = QFileInfo(local).canonicalFilePath();
    if (canonical.isEmpty())
        return {};
    // Either folder may hold the file. A root that cannot be resolved is skipped, since an empty
    // root plus "/" would match every absolute path on a Unix system.
    const QString roots[] = {Zandrel::ProgramDir(), QCoreApplication::applicationDirPath()};
    for (const QString &root : roots) {
        const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
        if (canonicalRoot.isEmpty())
            continue;
        // The added slash keeps a neighbour with the same beginning out: "/opt/app" takes in
        // "/opt/app/a.png" but not "/opt/app2/a.png".
        if (canonical == canonicalRoot || canonical.startsWith(canonicalRoot + QLatin1Char('/')))
            return canonical;
    }
    return {};
}

QPixmap FilePicture(const QString &path)
{
    // A path outside the program's folders and a picture that does not load end the same way, with
    // a null pixmap, which the callers take as no picture.
    const QString local = InsideProgramFolders(path);
    if (local.isEmpty())
        return {};
    QImage picture;
    if (!LoadBitmapFromFile(picture, local))
        return {};
    return QPixmap::fromImage(picture);
}

QPixmap ResourcePicture(const QString &name)
{
    if (name.isEmpty())
        return {};
    // The name is tried as written first and then with each suffix: "logo" looks for ":/logo",
    // ":/logo.png" and ":/logo.bmp", and the first one that loads wins.
    for (const char *suffix : {"", ".png", ".bmp"}) {
        QPixmap picture(QStringLiteral(":/") + name + QLatin1String(suffix));
        if (!picture.isNull())
            return picture;
    }
    return {};
}

// The size in layout units, not in stored pixels: 32 by 32 pixels at a device pixel ratio of 2
// count as 16 by 16.
QSize PictureSize(const QPixmap &picture)
{
    return picture.deviceIndependentSize().toSize();
}

// The icon of a file or folder. A number names an icon of the Windows shell's
// own list, which has no counterpart here: no picture. A path inside the
// program's folders is looked at; any other path gives the icon of its kind
// by its name alone, without touching the disk.
QPixmap SystemIcon(const QString &what, int size)
{
    bool number = false;
    what.trimmed().toInt(&number);
    if (number || what.isEmpty())
        return {};
    QString path = what;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QFileIconProvider provider;
    QIcon icon;
    const QString local = InsideProgramFolders(path);
    if (!local.isEmpty()) {
        icon = provider.icon(QFileInfo(local));
    } else if (path.endsWith(QLatin1Char('/'))) {
        icon = provider.icon(QAbstractFileIconProvider::Folder);
    } else {
        // MatchExtension decides by the name, so the file need not exist and its contents are not
        // read.
        const QMimeType kind = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension);
        icon = QIcon::fromTheme(kind.iconName());
        if (icon.isNull())
            icon = QIcon::fromTheme(kind.genericIconName());
        if (icon.isNull())
            icon = provider.icon(QAbstractFileIconProvider::File);
    }
    if (icon.isNull())
        return {};
    QPixmap picture = icon.pixmap(size, size);
    // A theme may hand back a pixmap smaller than asked. The ratio is set to 1 before scaling so
    // that the new size counts in layout units; with a ratio of 2 kept, a result of 16 pixels
    // would take up only 8.
    if (!picture.isNull() && PictureSize(picture) != QSize(size, size)) {
        picture.setDevicePixelRatio(1);
        picture = picture.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return picture;
}

// ------------------------------------------------------------------ layout

THTMLDrawItem FillItem(const QRect &rect, const QColor &color)
{
    THTMLDrawItem item;
    item.Kind = THTMLDrawItem::hdFill;
    item.Rect = rect;
    item.Color = color;
    return item;
}

enum TAlign { taLeft, taRight, taCenter };

// The text state that carries from word to word and line to line.
struct TTextState
{
    QFont Font;
    QColor Color;
    QColor TextBackground;       // invalid: clear
    QColor TextBackgroundBefore; // the one a font tag replaced
    int ListLevel = 0;
    // Counts the links opened so far in the whole markup, and goes on from line to line.
    int LinkCount = 0;
    int Link = 0; // number of the open link, 0 outside links
    QString Href;
    bool Sub = false;
    bool Sup = false;
    bool Shadow = false;
    // Set between the Z tags: words are then skipped without taking any width, while the tags
    // among them still work.
    bool Hidden = false;
    // While set, each further line begins by filling its full width with BandColor. Only the
    // drawing pass sets and clears it.
    bool Band = false;
    QColor BandColor;
    TAlign Align = taLeft;
    // In degrees. It affects the painting alone; a turned word takes the same room in the line as
    // a level one.
    int Rotation = 0;
};

// What the measuring pass learns of a line.
struct TLine
{
    qsizetype End = 0; // the markup position after the line
    int Width = 0;
    int Height = 0;
    // Extra room below the plain text for subscript, a quarter of the height of the tallest
    // subscript word; SupOffset is the same above it.
    int SubOffset = 0;
    int SupOffset = 0;
    // How far the words are lifted from the bottom of the line to stand at the top or middle of a
    // picture.
    int ImageRaise = 0;

    // The full height the line takes: a 16 pixel font with a subscript word of the same font gives
    // 16 + 4 = 20.
    int Extent() const { return Height + SubOffset + SupOffset; }
};

// Lays out one markup once. It keeps references to the canvas, settings and result, so these must
// outlive it; only the markup is copied, in cleaned form, and positions in this class refer to
// that copy.
class TLayout
{
public:
    TLayout(const THTMLCanvas &canvas, const QString &markup, const QRect &rect,
            const THTMLDrawSettings &settings, THTMLDrawResult &result)
        : canvas_(canvas), rect_(rect), settings_(settings), result_(result)
    {
        // Line breaks go; a marker <#name> shows as #name (each "<#" loses its
        // "<" and takes the next ">" with it).
        markup_.reserve(markup.size());
        // How many "<#" still wait for their ">". In "<#name>" the "<" is left out, "#name" is
        // copied and the ">" is dropped. Line breaks are removed without putting in a blank, so
        // "ab", a newline and "cd" become one word.
        qsizetype pendingClose = 0;
        for (qsizetype i = 0; i < markup.size(); ++i) {
            const QChar c = markup.at(i);
            if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
                continue;
            if (c == QLatin1Char('<') && i + 1 < markup.size() && markup.at(i + 1) == QLatin1Char('#')) {
                ++pendingClose;
                continue;
            }
            if (c == QLatin1Char('>') && pendingClose > 0) {
                --pendingClose;
                continue;
            }
            markup_ += c;
        }
    }

    void Run();

private:
    // lmMeasure finds where the line ends and how big it is; lmCheck walks the same stretch and
    // only tests the mouse position; lmDraw tests it too and also adds the draw items.
    enum TMode { lmMeasure, lmCheck, lmDraw };

    // Lays out (lmMeasure) or checks and draws (the other modes) one line
    // from `start`. `lineStart` is the state the line began with; `measured`
    // is the measuring pass's result, given to the other modes.
    TLine HTMLDrawLineW(TTextState &state, const TTextState &lineStart, qsizetype start, TMode mode, int left,
                        int top, const TLine *measured);

    // Uses the target device when there is one, so that the widths found here match what is
    // painted on it, on a printer as well as on the screen.
    QFontMetrics Metrics(const QFont &font) const
    {
        return canvas_.Device ? QFontMetrics(font, canvas_.Device) : QFontMetrics(font);
    }
    int TextHeight(const QFont &font) const { return Metrics(font).height(); }
    QPixmap Picture(QStringView tag, QSize &size) const;
    qsizetype NextTag(qsizetype pos);
    void Add(THTMLDrawItem item) { result_.Items.append(std::move(item)); }

    const THTMLCanvas &canvas_;
    QString markup_;
    const QRect rect_;
    const THTMLDrawSettings &settings_;
    THTMLDrawResult &result_;
    // NextTag's memory: no "<" lies in [tagSearchFrom_, nextTag_).
    qsizetype tagSearchFrom_ = -1;
    qsizetype nextTag_ = 0;
};

// The position of the first "<" at or after `pos` (the markup's size when
// there is none). Both passes walk each line, so every character is searched
// a bounded number of times however long a text without tags is.
qsizetype TLayout::NextTag(qsizetype pos)
{
    // Still inside the stretch known to hold no "<": the remembered answer is right for this
    // position too.
    if (tagSearchFrom_ >= 0 && pos >= tagSearchFrom_ && pos <= nextTag_)
        return nextTag_;
    // A step back, as when the second pass returns to the line's start. Only the new part in front
    // is searched: with 40 to 100 known and a call for 10, just 10 to 40 is read, and if nothing
    // is there the old answer of 100 still holds.
    if (tagSearchFrom_ >= 0 && pos < tagSearchFrom_) {
        const qsizetype found = QStringView(markup_).mid(pos, tagSearchFrom_ - pos).indexOf(QLatin1Char('<'));
        if (found >= 0)
            nextTag_ = pos + found;
    } else {
        const qsizetype found = markup_.indexOf(QLatin1Char('<'), pos);
        nextTag_ = found < 0 ? markup_.size() : found;
    }
    tagSearchFrom_ = pos;
    return nextTag_;
}

// Fetches the picture a tag names and sets `size` to the room it takes in the line. A null result
// means that the tag takes no room at all.
QPixmap TLayout::Picture(QStringView tag, QSize &size) const
{
    const QString source = Attribute(tag, QLatin1StringView("src"));
    QPixmap picture;
    auto starts = [&source](const char *prefix) {
        return source.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
    };
    if (starts("idx:")) {
        bool ok = false;
        const int index = source.mid(4).trimmed().toInt(&ok);
        // The list is optional and the index comes from the markup, so both are checked; a bad
        // index leaves the pixmap null and the tag is ignored.
        if (ok && settings_.Images && index >= 0 && index < settings_.Images->size())
            picture = settings_.Images->at(index);
        size = PictureSize(picture);
    } else if (starts("ssys:") || starts("lsys:")) {
        picture = SystemIcon(source.mid(5), starts("ssys:") ? 16 : 32);
        size = PictureSize(picture);
    } else if (starts("res://")) {
        picture = ResourcePicture(source.mid(6));
        size = PictureSize(picture);
    } else if (starts("file://")) {
        picture = FilePicture(source.mid(7));
        size = PictureSize(picture);
        bool wOk = false, hOk = false;
        const int width = Attribute(tag, QLatin1StringView("width")).trimmed().toInt(&wOk);
        const int height = Attribute(tag, QLatin1StringView("height")).trimmed().toInt(&hOk);
        // Both values must be numbers of at least 1, otherwise the file's own size stays. The
        // proportions are not kept: the picture is later drawn into exactly this size.
        if (wOk && hOk && width >= 1 && height >= 1)
            size = QSize(std::min(width, MaxPictureSide), std::min(height, MaxPictureSide));
    }
    if (picture.isNull() || size.isEmpty())
        return {};
    // For print, layout sizes are scaled by the factor: 100 by 50 at 1.5 becomes 150 by 75. The
    // pixmap itself is not changed. A very small factor can round a side to 0, hence the second
    // test for an empty size.
    if (settings_.Print)
        size = QSize(int(std::lround(size.width() * settings_.ResFactor)),
                     int(std::lround(size.height() * settings_.ResFactor)));
    if (size.isEmpty())
        return {};
    return picture;
}

// Walks the markup from `start` and changes `state` as tags come. The passes must add the same
// widths in the same order, because the second one trusts the end, height and offsets found by the
// first. A change to how a tag takes room therefore has to reach both.
TLine TLayout::HTMLDrawLineW(TTextState &state, const TTextState &lineStart, qsizetype start, TMode mode,
                             int left, int top, const TLine *measured)
{
    const bool measuring = mode == lmMeasure;
    const bool drawing = mode == lmDraw;
    const int rectLeft = rect_.x();
    const int rectRight = rect_.x() + rect_.width();

    TLine line;
    // Starts from the height of the current font, so a line holding nothing but a break still
    // takes up a text line.
    line.Height = TextHeight(state.Font);
    // The line box of the second pass.
    const int lineBottom = measured ? top + measured->Extent() : 0;
    const int raise = measured ? measured->ImageRaise : 0;
    // The text height of the font the line began with; the link test below uses it as the height
    // of a word's sensitive strip.
    const int gh = measured ? TextHeight(lineStart.Font) : 0;
    // A band opened on an earlier line is filled before the line's words are added, as items are
    // painted in list order.
    if (drawing && state.Band)
        Add(FillItem(QRect(rectLeft, top, rect_.width(), lineBottom - top), state.BandColor));

    // The measuring pass may read to the end of the markup; the second pass stops exactly where
    // the first one broke the line.
    const qsizetype end = measuring ? markup_.size() : measured->End;
    qsizetype pos = start;
    int x = left;
    // Width of the blank that ends the last word. It is taken off at the end so that right-aligned
    // and centred lines are placed by their visible text; whatever follows the word resets it.
    int trailingBlank = 0;
    bool listItemSeen = false;

    // Drawing pass: a text at x, bottom-aligned in the line as sub- and
    // superscript want it.
    auto textBox = [&](int width, int height) {
        // Plain words stand above the room kept for subscript. With top 0, height 16, both offsets
        // 4 and no raise, the line ends at 24: plain text takes 4 to 20, superscript 0 to 16 and
        // subscript 8 to 24.
        int bottom = lineBottom - measured->SubOffset - raise;
        if (state.Sup)
            bottom -= measured->SupOffset;
        if (state.Sub)
            bottom += measured->SubOffset;
        return QRect(x, bottom - height, width, height);
    };
    auto addText = [&](const QString &text, const QRect &box) {
        THTMLDrawItem item;
        item.Kind = THTMLDrawItem::hdText;
        item.Rect = box;
        item.Text = text;
        item.Font = state.Font;
        item.Color = state.Color;
        item.Background = state.TextBackground;
        // PaintText draws a shadow whenever the item's shadow colour is valid, so the colour is
        // filled in only inside a shadow tag.
        if (state.Shadow) {
            item.ShadowColor = settings_.ShadowColor;
            item.ShadowOffset = settings_.ShadowOffset;
        }
        item.Rotation = state.Rotation;
        item.Link = state.Link;
        Add(std::move(item));
    };

    while (pos < end) {
        if (markup_.at(pos) != QLatin1Char('<')) {
            // A word: up to the next tag, or up to and with the next blank.
            qsizetype stop = std::min(NextTag(pos), end);
            // The blank stays with the word before it, so a wrapped line does not begin with the
            // blank that parted the words.
            const qsizetype blank = QStringView(markup_).mid(pos, stop - pos).indexOf(QLatin1Char(' '));
            if (blank >= 0)
                stop = pos + blank + 1;
            if (!state.Hidden) {
                // Entities are replaced only after the text has been split at "<", so an escaped
                // "&lt;B&gt;" shows as text and is not read as a tag.
                const QString word = ExpandTabs(ReplaceEntities(markup_.mid(pos, stop - pos)));
                const QFontMetrics metrics = Metrics(state.Font);
                const int height = metrics.height();
                const int width = metrics.horizontalAdvance(word);
                if (measuring) {
                    // A word that does not fit starts the next line; one that
                    // fits no line is never split and never leaves a line
                    // empty.
                    if (line.Width > 0 && line.Width + width >= rect_.width())
                        break;
                    line.Height = std::max(line.Height, height);
                    // A quarter of the word's height is reserved for the shift; the largest one in
                    // the line counts, and textBox moves the words by it.
                    if (state.Sub)
                        line.SubOffset = std::max(line.SubOffset, height / 4);
                    if (state.Sup)
                        line.SupOffset = std::max(line.SupOffset, height / 4);
                    trailingBlank = word.endsWith(QLatin1Char(' ')) ? metrics.horizontalAdvance(QLatin1Char(' ')) : 0;
                } else {
                    const QRect box = textBox(width, height);
                    // The strip is open at both ends: with the line's bottom at 40, no raise and a
                    // height of 16, rows 25 to 39 hit. Across, the word's left edge counts and its
                    // right edge does not.
                    if (state.Link && settings_.MouseX >= x && settings_.MouseX < x + width
                        && settings_.MouseY > lineBottom - raise - gh && settings_.MouseY < lineBottom - raise) {
                        result_.LinkHit = true;
                        result_.Anchor = state.Href;
                    }
                    if (drawing)
                        addText(word, box);
                }
                // Width and x grow together in both passes; Width is what Run uses for alignment,
                // x is where the next piece is placed.
                line.Width += width;
                x += width;
            }
            pos = stop;
            continue;
        }

        // A tag: to the first ">" after it, or the rest of the text.
        const qsizetype close = markup_.indexOf(QLatin1Char('>'), pos);
        // A "<" without a ">" makes the rest of the markup one tag, so none of that rest shows as
        // text.
        const qsizetype tagEnd = close < 0 ? markup_.size() : close + 1;
        const QStringView tag = QStringView(markup_).mid(pos, tagEnd - pos);
        const bool closing = tag.size() > 1 && tag.at(1) == QLatin1Char('/');
        const QStringView name = tag.mid(closing ? 2 : 1);
        // Tags are told by their first letter, and this prefix test parts those that share one. A
        // tag whose letter has no case below is passed over and shows nothing.
        auto is = [&name](const char *start) { return name.startsWith(QLatin1String(start), Qt::CaseInsensitive); };
        const QChar letter = name.isEmpty() ? QChar() : name.at(0).toUpper();
        // endsLine takes the tag into this line and then breaks. endsBefore leaves the position on
        // the tag, so that the next line begins with it.
        bool endsLine = false;
        bool endsBefore = false;

        if (closing) {
            switch (letter.unicode()) {
            case 'A':
                state.Font.setUnderline(false);
                state.Link = 0;
                state.Href.clear();
                // On a selected row the text keeps its one colour; opening and closing tags both
                // leave it alone, so that it stays readable on the selection.
                if (!settings_.Selected)
                    state.Color = lineStart.Color;
                break;
            case 'B':
                if (is("BL"))
                    state.Color = lineStart.Color;
                else
                    state.Font.setBold(false);
                break;
            case 'F':
                state.Font.setFamily(lineStart.Font.family());
                // A font set in pixels reports a point size of -1, so the size has to be put back
                // in the unit it was given in.
                if (lineStart.Font.pointSizeF() > 0)
                    state.Font.setPointSizeF(lineStart.Font.pointSizeF());
                else
                    state.Font.setPixelSize(lineStart.Font.pixelSize());
                // The passes may differ here because colours do not change any size, and only the
                // drawing pass produces items that carry them.
                if (drawing && !settings_.Selected) {
                    state.Color = lineStart.Color;
                    state.TextBackground = state.TextBackgroundBefore;
                }
                break;
            case 'I':
                state.Font.setItalic(false);
                break;
            case 'P':
                endsLine = true;
                if (drawing)
                    state.Band = false;
                break;
            case 'R':
                state.Rotation = 0;
                break;
            case 'S':
                // One test covers the closing tags of both sub- and superscript, and either of
                // them ends both.
                if (is("SU"))
                    state.Sub = state.Sup = false;
                else if (is("SH"))
                    state.Shadow = false;
                else
                    state.Font.setStrikeOut(false);
                break;
            case 'U':
                // The ">" in the test tells a list from a plain underline tag. The level is
                // lowered only when it is above 0, so surplus closing tags cannot make it
                // negative.
                if (is("UL>") && state.ListLevel > 0)
                    --state.ListLevel;
                else
                    state.Font.setUnderline(false);
                break;
            case 'Z':
                state.Hidden = false;
                break;
            default:
                break;
            }
        } else {
            switch (letter.unicode()) {
            case 'A':
                ++state.LinkCount;
                // The number goes into each item of the link, so the pieces of a link that wraps
                // over several lines can be recognised as one.
                state.Link = state.LinkCount;
                state.Href = Attribute(tag, QLatin1StringView("href"));
                state.Font.setUnderline(true);
                if (!settings_.Selected)
                    state.Color = settings_.LinkColor;
                break;
            case 'B':
                if (is("BR")) {
                    endsLine = true;
                } else if (is("BLINK")) {
                    // In the dark phase the text takes the background's colour instead of being
                    // left out, so nothing moves while it blinks.
                    if (!settings_.BlinkVisible)
                        state.Color = canvas_.BrushColor;
                } else if (is("BODY")) {
                    // The tile and the colour fill cover the whole rectangle and are painted in
                    // list order, so they lie over whatever was added before this tag.
                    if (drawing) {
                        const QString background = Attribute(tag, QLatin1StringView("background"));
                        if (background.startsWith(QLatin1String("file://"), Qt::CaseInsensitive)) {
                            const QPixmap tile = FilePicture(background.mid(7));
                            if (!tile.isNull()) {
                                THTMLDrawItem item;
                                item.Kind = THTMLDrawItem::hdTile;
                                item.Rect = rect_;
                                item.Picture = tile;
                                Add(std::move(item));
                            }
                        }
                        if (HasAttribute(tag, QLatin1StringView("bgcolor")))
                            Add(FillItem(rect_, HTMLColorW(Attribute(tag, QLatin1StringView("bgcolor")))));
                    }
                } else {
                    state.Font.setBold(true);
                }
                break;
            case 'F': {
                if (HasAttribute(tag, QLatin1StringView("face"))) {
                    const QString face = Attribute(tag, QLatin1StringView("face"));
                    if (!face.isEmpty())
                        state.Font.setFamily(face);
                }
                // The blank in front of the name keeps "bgcolor" from being read as the text
                // colour.
                if (HasAttribute(tag, QLatin1StringView(" color")) && !settings_.Selected)
                    state.Color = HTMLColorW(Attribute(tag, QLatin1StringView(" color")));
                if (HasAttribute(tag, QLatin1StringView("bgcolor")) && drawing && !settings_.Selected) {
                    state.TextBackgroundBefore = state.TextBackground;
                    state.TextBackground = HTMLColorW(Attribute(tag, QLatin1StringView("bgcolor")));
                }
                bool ok = false;
                const int size = Attribute(tag, QLatin1StringView("size")).trimmed().toInt(&ok);
                // Zero, negative and unreadable sizes leave the font as it is, and the upper bound
                // keeps a huge number from reaching the font code.
                if (ok && size > 0)
                    state.Font.setPointSize(std::min(size, MaxFontPoints));
                break;
            }
            case 'H':
                endsLine = true;
                if (drawing) {
                    THTMLDrawItem item;
                    item.Kind = THTMLDrawItem::hdLine;
                    // The rule lies on the bottom edge of the line that holds the tag, so text
                    // before it on the same line stands above it.
                    item.Line = QLine(left, lineBottom, rectRight - 1, lineBottom);
                    item.Color = Qt::black;
                    Add(std::move(item));
                }
                break;
            case 'I':
                if (is("IND")) {
                    bool ok = false;
                    const int indent = Attribute(tag, QLatin1StringView("x")).trimmed().toInt(&ok);
                    // Moves forward only. With x="60" after 40 pixels of text the next word starts
                    // 60 from the rectangle's left edge; after 80 pixels of text the tag does
                    // nothing. Columns of text can be lined up this way.
                    if (ok && line.Width < indent) {
                        line.Width = indent;
                        x = rectLeft + indent;
                        trailingBlank = 0;
                    }
                } else if (is("IMG")) {
                    QSize size;
                    const QPixmap picture = Picture(tag, size);
                    if (picture.isNull())
                        break;
                    if (measuring) {
                        // A picture moves down only when it would pass the right edge, is narrower
                        // than the rectangle and is not the first thing in the line. One that is
                        // too wide for any line stays where it is, since moving it would not help.
                        if (x + size.width() > rectRight && size.width() < rect_.width() && line.Width > 0) {
                            endsBefore = true; // the picture starts the next line
                            break;
                        }
                        line.Height = std::max(line.Height, size.height());
                        const QString align = Attribute(tag, QLatin1StringView("align"));
                        const int text = TextHeight(state.Font);
                        // The align value moves the text, not the picture. With a picture 48 high
                        // and text 16 high, "top" raises the words by 32 and "middle" by 16; other
                        // values leave them at the bottom.
                        if (align.compare(QLatin1String("top"), Qt::CaseInsensitive) == 0)
                            line.ImageRaise = line.Height - text;
                        else if (align.compare(QLatin1String("middle"), Qt::CaseInsensitive) == 0)
                            line.ImageRaise = (line.Height - text) / 2;
                    } else {
                        // A linked picture reacts over the full height of the line, even where it
                        // is lower than the line itself.
                        if (state.Link && settings_.MouseX >= x && settings_.MouseX < x + size.width()
                            && settings_.MouseY >= top && settings_.MouseY < lineBottom) {
                            result_.LinkHit = true;
                            result_.Anchor = state.Href;
                        }
                        if (drawing) {
                            THTMLDrawItem item;
                            item.Kind = THTMLDrawItem::hdImage;
                            // The top of the picture is the top of the line, whatever its align
                            // value says.
                            item.Rect = QRect(QPoint(x, top), size);
                            item.Picture = picture;
                            item.Link = state.Link;
                            Add(std::move(item));
                        }
                    }
                    line.Width += size.width();
                    x += size.width();
                    trailingBlank = 0;
                } else {
                    state.Font.setItalic(true);
                }
                break;
            case 'L': {
                // Only the measuring pass needs this test, as the second pass already ends in
                // front of the next item.
                if (measuring && listItemSeen) {
                    endsBefore = true; // each item on its own line
                    break;
                }
                listItemSeen = true;
                // The bullet stands one step before the text: at level 2 it is 12 pixels in and
                // the text 24. The width counts the full indent, so alignment and wrapping take it
                // into account.
                line.Width += ListIndent * state.ListLevel;
                x += ListIndent * (state.ListLevel - 1);
                if (drawing && !state.Hidden) {
                    // Odd levels get a round bullet and even ones an "o", so nested lists can be
                    // told apart.
                    const QString bullet = state.ListLevel % 2 ? QString(QChar(0x2022)) : QStringLiteral("o");
                    const QFontMetrics metrics = Metrics(state.Font);
                    addText(bullet, textBox(metrics.horizontalAdvance(bullet), metrics.height()));
                }
                x += ListIndent;
                trailingBlank = 0;
                break;
            }
            case 'P': {
                // Run reads the alignment after measuring, so it applies to the whole line holding
                // the tag. It then carries on to later lines until another paragraph tag sets a
                // new one; the closing tag does not reset it.
                const QString align = Attribute(tag, QLatin1StringView("align"));
                if (align.contains(QLatin1String("left"), Qt::CaseInsensitive))
                    state.Align = taLeft;
                else if (align.contains(QLatin1String("right"), Qt::CaseInsensitive))
                    state.Align = taRight;
                else if (align.contains(QLatin1String("center"), Qt::CaseInsensitive))
                    state.Align = taCenter;
                if (drawing && HasAttribute(tag, QLatin1StringView("bgcolor"))) {
                    state.Band = true;
                    state.BandColor = HTMLColorW(Attribute(tag, QLatin1StringView("bgcolor")));
                    // Filled here as well because the fill at the start of the line ran before
                    // this tag set the band.
                    Add(FillItem(QRect(rectLeft, top, rect_.width(), lineBottom - top), state.BandColor));
                }
                break;
            }
            case 'R': {
                bool ok = false;
                const int angle = Attribute(tag, QLatin1StringView("a")).trimmed().toInt(&ok);
                if (ok)
                    state.Rotation = angle;
                break;
            }
            case 'S':
                if (is("SUB"))
                    state.Sub = true;
                else if (is("SUP"))
                    state.Sup = true;
                else if (is("SHAD"))
                    state.Shadow = true;
                else
                    state.Font.setStrikeOut(true);
                break;
            case 'U':
                if (is("UL>"))
                    ++state.ListLevel;
                else
                    state.Font.setUnderline(true);
                break;
            case 'Z':
                state.Hidden = true;
                break;
            default:
                break;
            }
        }
        if (endsBefore)
            break;
        pos = tagEnd;
        if (endsLine)
            break;
    }
    line.End = pos;
    // The blank was counted while words were being fitted. The lower bound of 0 keeps a negative
    // width from reaching the alignment.
    line.Width -= trailingBlank;
    line.Width = std::max(line.Width, 0);
    return line;
}

void TLayout::Run()
{
    result_ = THTMLDrawResult();
    TTextState state;
    state.Font = canvas_.Font;
    state.Color = canvas_.FontColor;

    // Measuring alone needs no second pass unless links are tested.
    const bool secondPass = !settings_.MeasureOnly || settings_.CheckLinks;
    // When both options are set, links are tested and nothing is drawn.
    const TMode secondMode = settings_.MeasureOnly || settings_.CheckLinks ? lmCheck : lmDraw;
    const int bottomEdge = rect_.y() + rect_.height();
    int top = rect_.y();
    qsizetype pos = 0;
    while (pos < markup_.size()) {
        // Kept unchanged for the line: closing tags take the font and colours back to it, and the
        // second pass begins from it again.
        const TTextState lineStart = state;
        TTextState measured = state;
        const TLine line = HTMLDrawLineW(measured, lineStart, pos, lmMeasure, rect_.x() + 1, top, nullptr);
        // A line that takes no markup would repeat for ever, so the loop ends here.
        if (line.End <= pos)
            break; // nothing more can be laid out
        int left = rect_.x() + 1;
        // For a rectangle 200 wide at x 0 and a line of 60, right alignment starts at 140 and
        // centring at 70. Left-aligned text starts one pixel in.
        if (measured.Align == taRight)
            left = rect_.x() + rect_.width() - line.Width;
        else if (measured.Align == taCenter)
            left = rect_.x() + (rect_.width() - line.Width) / 2;
        if (secondPass) {
            // From the line's starting state again, so links count once.
            TTextState drawn = lineStart;
            // The state of this pass is the one that carries on, because only drawing sets bands
            // and text backgrounds.
            HTMLDrawLineW(drawn, lineStart, pos, secondMode, left, top, &line);
            state = drawn;
        } else {
            state = measured;
        }
        top += line.Extent();
        result_.YSize += line.Extent();
        result_.XSize = std::max(result_.XSize, line.Width);
        pos = line.End;
        // The height of the line just drawn stands for the next one. In a rectangle 40 high with
        // lines of 16, two are drawn, as 32 + 16 passes 40. The first line is drawn however small
        // the rectangle is. Measuring and link tests go through the whole text, so after drawing,
        // YSize covers only the lines laid out.
        if (secondMode == lmDraw && secondPass && top + line.Height > bottomEdge)
            break;
    }
    // Empty markup still reports the height of one text line, so a cell or label without text does
    // not collapse.
    if (result_.YSize == 0)
        result_.YSize = TextHeight(canvas_.Font);
}

void PaintText(QPainter &canvas, const THTMLDrawItem &item)
{
    // Bottom alignment fits the boxes made by textBox, and without clipping, slanted letters may
    // reach past the box.
    constexpr int flags = Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine | Qt::TextDontClip;
    canvas.setFont(item.Font);
    if (item.Rotation == 0) {
        // Background, shadow and text must be painted in this order, since each covers the one
        // before.
        if (item.Background.isValid())
            canvas.fillRect(item.Rect, item.Background);
        if (item.ShadowColor.isValid()) {
            canvas.setPen(item.ShadowColor);
            canvas.drawText(item.Rect.translated(item.ShadowOffset, item.ShadowOffset), flags, item.Text);
        }
        canvas.setPen(item.Color);
        canvas.drawText(item.Rect, flags, item.Text);
        return;
    }
    canvas.save();
    // The word turns about its lower left corner. QRect::bottom() is one less than top plus
    // height, hence the added 1; the box then lies just above the new origin.
    canvas.translate(item.Rect.left(), item.Rect.bottom() + 1);
    // QPainter turns clockwise for positive angles, so the sign is changed: 90 in the markup makes
    // the text run upwards.
    canvas.rotate(-item.Rotation);
    const QRect box(0, -item.Rect.height(), item.Rect.width(), item.Rect.height());
    if (item.Background.isValid())
        canvas.fillRect(box, item.Background);
    if (item.ShadowColor.isValid()) {
        canvas.setPen(item.ShadowColor);
        canvas.drawText(box.translated(item.ShadowOffset, item.ShadowOffset), flags, item.Text);
    }
    canvas.setPen(item.Color);
    canvas.drawText(box, flags, item.Text);
    canvas.restore();
}

} // namespace

// Cuts out the tags and keeps the text between them; "a<BR>b" gives "a", a carriage return and
// "b". Entities are not replaced, so "&lt;" stays as written.
QString HTMLStripW(const QString &markup)
{
    QString out;
    out.reserve(markup.size());
    qsizetype pos = 0;
    while (pos < markup.size()) {
        const qsizetype open = markup.indexOf(QLatin1Char('<'), pos);
        if (open < 0) {
            out += QStringView(markup).mid(pos);
            break;
        }
        const qsizetype close = markup.indexOf(QLatin1Char('>'), open);
        // Without a closing ">" the rest is kept as text, unlike in the layout, where it counts as
        // a tag.
        if (close < 0) {
            out += QStringView(markup).mid(pos);
            break;
        }
        out += QStringView(markup).mid(pos, open - pos);
        const QStringView tag = QStringView(markup).mid(open, close - open + 1);
        // The whole tag is compared, so a break written with attributes or a slash is removed
        // without leaving a carriage return.
        if (tag.compare(QLatin1String("<BR>"), Qt::CaseInsensitive) == 0
            || tag.compare(QLatin1String("<HR>"), Qt::CaseInsensitive) == 0)
            out += QLatin1Char('\r');
        pos = close + 1;
    }
    return out;
}

// Makes plain text show as itself in the markup: "a<b & c" becomes "a&lt;b &amp; c", which
// ReplaceEntities turns back. Quotes are left as they are.
QString HTMLEscapeW(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString HTMLQtColorsW(const QString &markup)
{
    // Most texts (the status panels' at start among them) name no colour:
    // they need not wait for the expression to be compiled.
    if (!markup.contains(QLatin1String("color"), Qt::CaseInsensitive))
        return markup;
    // Group 1 runs up to the opening quote and group 2 is the name alone, so that only the name is
    // replaced. Being static, the expression is built once, at the first text that needs it.
    static const QRegularExpression named(QStringLiteral("(\\b(?:bg)?color\\s*=\\s*\")(cl[a-z0-9]*)\""),
                                          QRegularExpression::CaseInsensitiveOption);
    QString out;
    qsizetype done = 0;
    for (QRegularExpressionMatchIterator it = named.globalMatch(markup); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        out += QStringView(markup).mid(done, match.capturedStart(2) - done);
        // `color="clRed"` becomes `color="#ff0000"`, a form Qt's rich text understands. Desktop
        // colours are fixed at this moment, and an unknown name starting with "cl" comes out
        // black.
        out += HTMLColorW(match.captured(2)).name();
        done = match.capturedEnd(2);
    }
    if (done == 0)
        return markup;
    out += QStringView(markup).mid(done);
    return out;
}

QColor HTMLColorW(const QString &value)
{
    const qsizetype hash = value.indexOf(QLatin1Char('#'));
    // Reads three pairs of digits, red first, from behind the "#": "#FF8000" gives 255, 128, 0.
    // Further characters are ignored. A missing or bad digit makes the whole colour black, so the
    // short form "#FFF" is black too.
    if (hash >= 0) {
        const QStringView digits = QStringView(value).mid(hash + 1);
        int channels[3] = {0, 0, 0};
        for (int i = 0; i < 3; ++i) {
            const int high = digits.size() > 2 * i ? HexDigit(digits.at(2 * i)) : -1;
            const int low = digits.size() > 2 * i + 1 ? HexDigit(digits.at(2 * i + 1)) : -1;
            if (high < 0 || low < 0)
                return QColor(Qt::black);
            channels[i] = high * 16 + low;
        }
        return QColor(channels[0], channels[1], channels[2]);
    }
    // A quick test before the tables are searched. The name must then match an entry in full;
    // anything else falls through to black, so callers get a valid colour in any case.
    if (value.contains(QLatin1String("cl"), Qt::CaseInsensitive)) {
        const QString name = value.trimmed().toLower();
        for (const TMarkupColor &color : FixedColors)
            if (name == QLatin1String(color.Name))
                return QColor(color.Red, color.Green, color.Blue);
        const QPalette palette = QGuiApplication::palette();
        for (const TSystemColor &color : SystemColors)
            if (name == QLatin1String(color.Name))
                return palette.color(color.Group, color.Role);
    }
    return QColor(Qt::black);
}

void HTMLLayoutW(const THTMLCanvas &canvas, const QString &markup, const QRect &rect,
                 const THTMLDrawSettings &settings, THTMLDrawResult &result)
{
    // Needs no painter: the items in `result` can be kept and painted later by PaintHTMLItems.
    // Whatever `result` held before is cleared by Run.
    TLayout(canvas, markup, rect, settings, result).Run();
}

void PaintHTMLItems(QPainter &canvas, const QList<THTMLDrawItem> &items)
{
    // The items change the pen and font freely; the save and restore give the caller back its
    // painter as it was.
    canvas.save();
    canvas.setBackgroundMode(Qt::TransparentMode);
    for (const THTMLDrawItem &item : items) {
        switch (item.Kind) {
        case THTMLDrawItem::hdFill:
            canvas.fillRect(item.Rect, item.Color);
            break;
        case THTMLDrawItem::hdTile:
            canvas.save();
            // Intersecting keeps a clip the caller has set, and the inner save and restore take
            // this one off again before the next item.
            canvas.setClipRect(item.Rect, Qt::IntersectClip);
            canvas.drawTiledPixmap(item.Rect, item.Picture);
            canvas.restore();
            break;
        case THTMLDrawItem::hdText:
            PaintText(canvas, item);
            break;
        case THTMLDrawItem::hdImage:
            canvas.drawPixmap(item.Rect, item.Picture);
            break;
        case THTMLDrawItem::hdLine:
            canvas.setPen(item.Color);
            canvas.drawLine(item.Line);
            break;
        }
    }
    canvas.restore();
}

bool HTMLDrawExW(QPainter &canvas, const QString &markup, const QRect &rect, const THTMLDrawSettings &settings,
                 THTMLDrawResult &result)
{
    THTMLCanvas start;
    // The painter's font, pen and brush are the starting font, text colour and background colour,
    // so the caller has to set them before this call.
    start.Font = canvas.font();
    start.FontColor = canvas.pen().color();
    start.BrushColor = canvas.brush().color();
    start.Device = canvas.device();
    HTMLLayoutW(start, markup, rect, settings, result);
    if (!settings.MeasureOnly && !settings.CheckLinks)
        PaintHTMLItems(canvas, result.Items);
    return result.LinkHit;
}

bool HTMLDrawW(QPainter &canvas, const QString &markup, const QRect &rect, const QList<QPixmap> *images, int x,
               int y, bool checkLinks, bool measureOnly, bool print, bool selected, bool blinkVisible,
               double resFactor, const QColor &linkColor, QString &anchor, int &xSize, int &ySize)
{
    THTMLDrawSettings settings;
    settings.Images = images;
    settings.MouseX = x;
    settings.MouseY = y;
    settings.CheckLinks = checkLinks;
    settings.MeasureOnly = measureOnly;
    settings.Print = print;
    settings.Selected = selected;
    settings.BlinkVisible = blinkVisible;
    settings.ResFactor = resFactor;
    settings.LinkColor = linkColor;
    THTMLDrawResult result;
    // Settings that have no parameter here, such as the shadow's, keep their defaults. The outputs
    // are written whether or not a link was hit.
    const bool hit = HTMLDrawExW(canvas, markup, rect, settings, result);
    anchor = result.Anchor;
    xSize = result.XSize;
    ySize = result.YSize;
    return hit;
}

// ------------------------------------------------------------- the label

THTMLLabel::THTMLLabel(QWidget *parent) : THTMLLabel(QString(), parent) {}

THTMLLabel::THTMLLabel(const QString &markup, QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::RichText);
    setText(markup);
}

void THTMLLabel::setText(const QString &markup)
{
    // The markup is kept in its own spelling while QLabel gets the version with Qt colours. Both
    // must be set together, as Markup() compares them to see whether the text came through here.
    markup_ = markup;
    QLabel::setText(HTMLQtColorsW(markup));
}

QString THTMLLabel::Markup() const
{
    // Text set past this class (through QLabel) is taken as it is.
    const QString shown = text();
    return shown == HTMLQtColorsW(markup_) ? markup_ : shown;
}

void THTMLLabel::SetImages(const QList<QPixmap> *images)
{
    // Only the pointer is kept, and it is read again at each layout, so the list must live as long
    // as the label uses it. The pictures change the text's size, hence the new geometry.
    images_ = images;
    updateGeometry();
    update();
}

void THTMLLabel::SetSelected(bool selected)
{
    if (selected_ == selected)
        return;
    selected_ = selected;
    update();
}

void THTMLLabel::SetLinksActive(bool active)
{
    linksActive_ = active;
    // Without tracking, move events arrive only while a button is held, and the hand cursor would
    // not appear over a link.
    setMouseTracking(active);
    if (!active)
        unsetCursor();
}

THTMLCanvas THTMLLabel::Canvas() const
{
    THTMLCanvas canvas;
    canvas.Font = font();
    canvas.FontColor = palette().color(foregroundRole());
    canvas.BrushColor = palette().color(backgroundRole());
    // Measured on the label itself, so that metrics match the painting.
    canvas.Device = const_cast<THTMLLabel *>(this);
    return canvas;
}

// Finds where the text begins vertically, by measuring it first. Painting and link tests must both
// use this place, or clicks would miss the words shown.
QRect THTMLLabel::MarkupPlace(const THTMLCanvas &canvas) const
{
    const QRect area = contentsRect();
    THTMLDrawSettings settings;
    settings.Images = images_;
    settings.MeasureOnly = true;
    THTMLDrawResult measured;
    HTMLLayoutW(canvas, Markup(), area, settings, measured);
    QRect place = area;
    const int spare = area.height() - measured.YSize;
    // With an area 100 high and text of 40, bottom alignment moves the top down by 60 and centring
    // by 30. Text higher than the area starts at its top.
    if (spare > 0) {
        if (alignment() & Qt::AlignBottom)
            place.setTop(area.top() + spare);
        else if (!(alignment() & Qt::AlignTop))
            place.setTop(area.top() + spare / 2);
    }
    return place;
}

QString THTMLLabel::AnchorAt(const QPoint &pos) const
{
    const THTMLCanvas canvas = Canvas();
    THTMLDrawSettings settings;
    settings.Images = images_;
    settings.CheckLinks = true;
    settings.MouseX = pos.x();
    settings.MouseY = pos.y();
    THTMLDrawResult result;
    HTMLLayoutW(canvas, Markup(), MarkupPlace(canvas), settings, result);
    // An empty result means no link at this point, or a link without an address; the callers treat
    // both alike.
    return result.LinkHit ? result.Anchor : QString();
}

int THTMLLabel::HeightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    THTMLDrawSettings settings;
    settings.Images = images_;
    settings.MeasureOnly = true;
    THTMLDrawResult result;
    // The margins are taken off first, since the text wraps within what is left; a width of at
    // least 1 keeps the rectangle from being empty or negative.
    HTMLLayoutW(Canvas(), Markup(), QRect(0, 0, qMax(1, width - margins.left() - margins.right()), 1 << 20),
                settings, result);
    return result.YSize + margins.top() + margins.bottom();
}

void THTMLLabel::FitHeightToWidth()
{
    // Works from the width at the time of the call, so it has to be called once the label has its
    // width, and again after the width or text changes.
    if (width() > 0)
        setMinimumHeight(HeightForWidth(width()));
}

void THTMLLabel::mouseMoveEvent(QMouseEvent *event)
{
    if (linksActive_)
        setCursor(AnchorAt(event->position().toPoint()).isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
    QLabel::mouseMoveEvent(event);
}

void THTMLLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the label does not count, so a press can be cancelled by dragging away.
    if (linksActive_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        const QString anchor = AnchorAt(event->position().toPoint());
        if (!anchor.isEmpty()) {
            // The click is used up here: QLabel does not see a release that has opened a link.
            event->accept();
            Q_EMIT LinkClicked(anchor);
            return;
        }
    }
    QLabel::mouseReleaseEvent(event);
}

QSize THTMLLabel::sizeHint() const
{
    THTMLCanvas canvas;
    canvas.Font = font();
    canvas.FontColor = palette().color(foregroundRole());
    canvas.BrushColor = palette().color(backgroundRole());
    THTMLDrawSettings settings;
    settings.Images = images_;
    settings.MeasureOnly = true;
    THTMLDrawResult result;
    // Measured without wrapping: the widest a single line of it gets.
    HTMLLayoutW(canvas, Markup(), QRect(0, 0, 1 << 20, 1 << 20), settings, result);
    const QMargins margins = contentsMargins();
    // One of the two extra pixels is the gap at the left edge, and both keep the text on one line,
    // since a word wraps as soon as it reaches the full width: text of 100 gets 102, and 100 >=
    // 102 is false.
    return QSize(result.XSize + 2 + margins.left() + margins.right(),
                 result.YSize + margins.top() + margins.bottom());
}

QSize THTMLLabel::minimumSizeHint() const
{
    // Width 0 lets a layout squeeze the label as far as it needs; the height stays that of the
    // unwrapped text.
    return QSize(0, sizeHint().height());
}

void THTMLLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(font());
    // Pen and brush are not used to draw shapes here; they carry the text and background colours
    // into HTMLDrawExW, which reads them back from the painter. A disabled label gets its dimmed
    // text colour this way.
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    painter.setBrush(palette().color(backgroundRole()));
    THTMLDrawSettings settings;
    settings.Images = images_;
    settings.Selected = selected_;
    THTMLDrawResult drawn;
    HTMLDrawExW(painter, Markup(), MarkupPlace(Canvas()), settings, drawn);
}
