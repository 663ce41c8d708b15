#include "shell/controls/BarControls.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

TEST(BarControls, PopupAtControlOpensTheMenuBelowTheButton)
{
    QWidget window;
    window.setGeometry(40, 50, 300, 200);
    auto *button = new QToolButton(&window);
    button->setGeometry(20, 10, 60, 24);
    QMenu menu;
    menu.addAction(QStringLiteral("Item"));
    button->setMenu(&menu);
    window.show();

    PopupAtControl(button);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(menu.pos(), button->mapToGlobal(QPoint(0, button->height())));
    menu.hide();

    auto *plain = new QToolButton(&window);
    PopupAtControl(plain); // no menu: nothing
    PopupAtControl(nullptr);
}

TEST(BarControls, FitStatusBarPanelsSizesToTheTexts)
{
    QStatusBar bar;
    auto *text = new QLabel(QStringLiteral("Connected: COM3"));
    text->setTextFormat(Qt::PlainText);
    auto *html = new QLabel(QStringLiteral("<b>Nokia</b> 6600"));
    html->setTextFormat(Qt::RichText);
    auto *blank = new QLabel(QStringLiteral("   "));
    blank->setFixedWidth(77);
    auto *emptyHtml = new QLabel(QStringLiteral("<b></b>"));
    emptyHtml->setTextFormat(Qt::RichText);
    emptyHtml->setFixedWidth(55);
    auto *empty = new QLabel;
    empty->setFixedWidth(33);
    for (QLabel *panel : {text, html, blank, emptyHtml, empty})
        bar.addWidget(panel);

    FitStatusBarPanels(&bar);

    const QFontMetrics metrics(text->font());
    const int margin = 2 * metrics.horizontalAdvance(QLatin1Char('W'));
    EXPECT_EQ(bar.height(), 2 * QFontInfo(bar.font()).pixelSize() + 2);
    EXPECT_EQ(text->width(), metrics.horizontalAdvance(QStringLiteral("Connected: COM3")) + margin);
    EXPECT_GT(html->width(), margin + metrics.horizontalAdvance(QStringLiteral("6600")));
    EXPECT_EQ(blank->width(), 77);
    EXPECT_EQ(emptyHtml->width(), 55);
    EXPECT_EQ(empty->width(), 33);
    FitStatusBarPanels(nullptr);
}
