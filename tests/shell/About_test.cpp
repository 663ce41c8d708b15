/*
 * Builds the About form over different services and program folders, then checks what it shows and
 * which addresses clicks on it open. Expected texts come from the functions that compose them, and
 * the room a label needs comes from laying out its text a second time with the same font and
 * rectangle. The program folder override and the URL opener outlive a single form, so the tests
 * put them back through a destructor or a scope guard. The folder and its logo file are prepared
 * before the form is constructed.
 */
#include "shell/About.h"

#include "link/core/ProductInfo.h"
#include "platform/ProgramDir.h"
#include "shell/AboutTexts.h"
#include "shell/controls/HTMLCellRenderer.h"
#include "shell/DesktopHandoff.h"
#include "shell/MainIntf.h"
#include "support/widgets/FormControl.h"

#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A program folder of the test's own, with or without a reseller's logo.
class TProgramFolder
{
public:
    // The old folder is read in the initializer list, before the body overrides it, so the
    // destructor can put it back.
    TProgramFolder() : previous_(Zandrel::ProgramDir())
    {
        Zandrel::SetProgramDirOverride(dir_.path());
        // The Data folder has to exist before a test writes to LogoPath, because saving a file
        // does not create its parent folder.
        QDir(dir_.path()).mkpath(QStringLiteral("Data"));
    }
    // The override is undone in the body, before the members go and QTemporaryDir removes the
    // folder from disk.
    ~TProgramFolder() { Zandrel::SetProgramDirOverride(previous_); }
    QString LogoPath() const { return dir_.filePath(QStringLiteral("Data/rlogo.jpg")); }

private:
    QTemporaryDir dir_;
    QString previous_;
};

// Sends press and release straight to the widget, without a window system. On release the set of
// held buttons is already empty, as in a real click, while the button that caused the event is
// still the left one.
void Click(QWidget *widget, const QPoint &at)
{
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
}

// The middle of the text of link `number` (from 1) as the label lays it out.
QPoint LinkPoint(const THTMLLabel &label, int number)
{
    // The label does not tell where its links are, so the text is laid out again with the label's
    // font and contents rectangle. The label must have its final size by then, or the point would
    // miss the link. A link that is not found gives (-1, -1), which callers have to check.
    THTMLCanvas canvas;
    canvas.Font = label.font();
    THTMLDrawResult result;
    HTMLLayoutW(canvas, label.text(), label.contentsRect(), THTMLDrawSettings(), result);
    for (const THTMLDrawItem &item : result.Items) {
        if (item.Kind == THTMLDrawItem::hdText && item.Link == number)
            return item.Rect.center();
    }
    return QPoint(-1, -1);
}

// Measures without drawing how tall the text gets when wrapped to the label's present width, so
// the result holds only for that width.
int WrappedHeight(const THTMLLabel &label)
{
    THTMLCanvas canvas;
    canvas.Font = label.font();
    THTMLDrawSettings settings;
    settings.MeasureOnly = true;
    THTMLDrawResult result;
    HTMLLayoutW(canvas, label.text(), label.contentsRect(), settings, result);
    return result.YSize;
}

} // namespace

TEST(About, ShowsTheProductTextsAndTheMakersAddressesOrTheBuiltInOnes)
{
    TProgramFolder folder;
    // The callbacks may be unset or may return an empty text; both cases must fall back to the
    // built-in address. The two addresses fall back independently: the third row expects the
    // default base beside the reseller's support address.
    struct Row
    {
        std::function<QString()> base, support;
        QString expectedBase, expectedSupport;
    };
    const QString ownBase = QStringLiteral("https://reseller.example/zandrel");
    const QString ownSupport = QStringLiteral("https://reseller.example/help");
    const Row rows[] = {
        {{}, {}, DefaultBaseUrl(), DefaultSupportUrl()},
        {[&] { return ownBase; }, [&] { return ownSupport; }, ownBase, ownSupport},
        {[] { return QString(); }, [&] { return ownSupport; }, DefaultBaseUrl(), ownSupport},
    };
    for (const Row &row : rows) {
        TShellServices services;
        services.BaseUrl = row.base;
        services.SupportUrl = row.support;
        {
            // The form lives in a block of its own so that the check after it sees AboutForm reset
            // by the form's destruction.
            TAboutForm form(services);
            EXPECT_EQ(AboutForm, &form);
            form.show();
            // Lets the pending layout work finish, since the heights and positions checked below
            // are real only after it.
            QApplication::processEvents();
            EXPECT_EQ(form.windowTitle(), QStringLiteral("About Zandrel II"));
            EXPECT_EQ(form.size(), QSize(583, 395));
            EXPECT_EQ(FormControl<QLabel>(form, "ZDLLabel1")->text(), GetProductName() + QStringLiteral(" \u00AE"));
            EXPECT_EQ(FormControl<QLabel>(form, "ZDLLabel2")->text(), QStringLiteral("for Symbian OS smartphones"));
            EXPECT_EQ(FormControl<THTMLLabel>(form, "VersionLabel")->text(), VersionLabelHtml());
            EXPECT_EQ(FormControl<THTMLLabel>(form, "WebEMailLabel")->text(),
                      WebLinksHtml(row.expectedBase, row.expectedSupport));
            EXPECT_EQ(FormControl<THTMLLabel>(form, "NoticeLabel")->text(), NoticeHtml(row.expectedBase));
            EXPECT_EQ(FormControl<THTMLLabel>(form, "WarningLabel")->text(), WarningHtml());
            EXPECT_FALSE(FormControl<QLabel>(form, "LogoImage")->pixmap().isNull());
            EXPECT_FALSE(FormControl<QLabel>(form, "SymbianImage")->pixmap().isNull());
            EXPECT_TRUE(FormControl<QLabel>(form, "SymbianImage")->toolTip().startsWith(
                QStringLiteral("Zandrel Agent is a Symbian Signed application.\nIt successfully")));
            // Every text shows whole: the wrapped notices get the height they need.
            for (const char *name : {"VersionLabel", "WebEMailLabel", "NoticeLabel", "WarningLabel"}) {
                THTMLLabel *label = FormControl<THTMLLabel>(form, name);
                EXPECT_GE(label->contentsRect().height(), WrappedHeight(*label)) << label->objectName().toStdString();
                // The label may sit inside nested panels, so its corner is mapped to the form
                // before its rectangle is compared with the form's.
                EXPECT_TRUE(form.rect().contains(QRect(label->mapTo(&form, QPoint()), label->size())))
                    << label->objectName().toStdString();
            }
            const THTMLLabel *warning = FormControl<THTMLLabel>(form, "WarningLabel");
            // Guards the height check above against passing trivially: the warning has to wrap to
            // more than two lines' height.
            EXPECT_GT(WrappedHeight(*warning), 2 * QFontMetrics(warning->font()).height());
        }
        EXPECT_EQ(AboutForm, nullptr);
    }
}

TEST(About, ShowsTheResellersLogoOnlyWhenItsPictureLoads)
{
    // The third row has a file of the right name whose content is no picture, so the existence of
    // the file alone must not show the panel.
    struct Row
    {
        const char *name;
        std::function<void(const QString &path)> make;
        bool shown;
    };
    const Row rows[] = {
        {"missing", [](const QString &) {}, false},
        {"picture",
         [](const QString &path) {
             QImage picture(200, 80, QImage::Format_RGB32);
             picture.fill(Qt::darkCyan);
             ASSERT_TRUE(picture.save(path, "JPG"));
         },
         true},
        {"not a picture",
         [](const QString &path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write("not a JPEG");
         },
         false},
    };
    for (const Row &row : rows) {
        TProgramFolder folder;
        row.make(folder.LogoPath());
        TAboutForm form{TShellServices()};
        // The form is not shown in this test, so isVisible would be false in each row. isVisibleTo
        // asks whether the panel would show along with the form.
        EXPECT_EQ(FormControl<QFrame>(form, "ResellerLogoPanel")->isVisibleTo(&form), row.shown) << row.name;
        if (row.shown) {
            const QPixmap logo = FormControl<QLabel>(form, "ResellerLogoImage")->pixmap();
            EXPECT_FALSE(logo.isNull());
            // The picture is 200 pixels wide; whatever the label's limit is, the pixmap must fit
            // within it.
            EXPECT_LE(logo.width(), FormControl<QLabel>(form, "ResellerLogoImage")->maximumWidth());
        }
    }
}

TEST(About, PicturesAndLinksOpenTheirAddresses)
{
    TProgramFolder folder;
    QImage picture(120, 60, QImage::Format_RGB32);
    picture.fill(Qt::white);
    ASSERT_TRUE(picture.save(folder.LogoPath(), "JPG"));
    QStringList opened;
    // Replaces the real opener so that a click records its address instead of starting a browser.
    // Returning true reports the address as opened.
    SetURLOpener([&](const QUrl &url) {
        opened.append(url.toString());
        return true;
    });
    // The opener holds a reference to opened. The guard is declared after that list and so runs
    // before the list is destroyed, also when an ASSERT leaves the test early.
    const auto restore = qScopeGuard([] { SetURLOpener({}); });

    TShellServices services;
    services.BaseUrl = [] { return QStringLiteral("https://reseller.example/"); };
    services.SupportUrl = [] { return QStringLiteral("https://reseller.example/support"); };
    TAboutForm form(services);
    form.show();
    QApplication::processEvents();

    // The three clicks add two entries, not three: both logos open the base address, and the badge
    // opens nothing.
    for (QWidget *picture : {FormControl<QWidget>(form, "LogoImage"), FormControl<QWidget>(form, "ResellerLogoImage"),
                             FormControl<QWidget>(form, "SymbianImage")})
        Click(picture, picture->rect().center());
    // Link 2 of the label is the support address. The point is taken after the form was shown,
    // when the label has its laid-out size.
    const QPoint support = LinkPoint(*FormControl<THTMLLabel>(form, "WebEMailLabel"), 2);
    ASSERT_NE(support, QPoint(-1, -1));
    Click(FormControl<THTMLLabel>(form, "WebEMailLabel"), support);
    THTMLLabel *links = FormControl<THTMLLabel>(form, "WebEMailLabel");
    Click(links, QPoint(1, links->height() - 1)); // beside the links
    EXPECT_EQ(opened, (QStringList{QStringLiteral("https://reseller.example/"),
                                   QStringLiteral("https://reseller.example/"),
                                   QStringLiteral("https://reseller.example/support")}));
}

// The badge names no address of the program's own to open: a click on it
// opens nothing, and it does not look like a link.
TEST(About, SignedBadgeOpensNothing)
{
    TProgramFolder folder;
    QStringList opened;
    SetURLOpener([&](const QUrl &url) {
        opened.append(url.toString());
        return true;
    });
    const auto restore = qScopeGuard([] { SetURLOpener({}); });

    TAboutForm form{TShellServices()};
    form.show();
    QApplication::processEvents();
    Click(FormControl<QLabel>(form, "SymbianImage"), FormControl<QLabel>(form, "SymbianImage")->rect().center());
    EXPECT_TRUE(opened.isEmpty()) << qPrintable(opened.join(u' '));
    // Besides opening nothing, the badge must not promise a click by its cursor or its hint.
    EXPECT_NE(FormControl<QLabel>(form, "SymbianImage")->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_FALSE(FormControl<QLabel>(form, "SymbianImage")->toolTip().contains(QStringLiteral("Click")));
}
