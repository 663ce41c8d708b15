#pragma once
// A status bar of numbered panels whose texts are mini-HTML: each text panel
// is a label drawn by the program's HTML renderer; other panels are any
// widget (a button, a level bar). FitStatusBarPanels sizes the text panels.
// When the bar is narrower than its panels together, room that holds no
// text goes first, then the texts give way from the right-most panel on:
// a text cut short ends in "..." and its panel's tooltip reads it whole.

#include "shell/controls/HTMLCellRenderer.h"

#include <QList>
#include <QStatusBar>

class TStatusPanelRow;

// A sunken panel drawing its markup with the program's renderer. It asks
// for its panel width, or more when its text needs more, but gives way when
// the bar is narrower than all its panels together: panels then shrink side
// by side, never drawn over one another.
class THTMLStatusPanel : public THTMLLabel
{
    Q_OBJECT
public:
    explicit THTMLStatusPanel(QWidget *parent = nullptr);

    // Hides THTMLLabel::setText: a new text may need a wider panel.
    void setText(const QString &markup);

    // The width the panel takes while the bar has room and its text fits;
    // a stretching panel takes at least that and whatever the others leave.
    void SetPanelWidth(int width);
    int PanelWidth() const { return panelWidth_; }
    void SetStretching(bool stretching);

    // The width that shows the text whole, frame included; 0 for no
    // visible text.
    int TextWidth() const;
    // The text does not fit the panel's width: it is drawn cut short, and
    // the tooltip reads it whole.
    bool Elided() const { return elided_; }

    QSize sizeHint() const override;
    // Down to the frame: the bar decides which panels give way (see
    // TStatusPanelRow), so that no window is held wider by its status bar.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void ApplyWidth();
    void UpdateElision();

    int panelWidth_ = 0;
    bool stretching_ = false;
    bool elided_ = false;
};

class THTMLStatusBar : public QStatusBar
{
    Q_OBJECT
public:
    explicit THTMLStatusBar(QWidget *parent = nullptr);

    // Appends a text panel `width` pixels wide; the last panel added with
    // `stretch` takes the rest of the bar.
    THTMLStatusPanel *AddTextPanel(int width, bool stretch = false);
    // Appends any widget as the next panel.
    void AddPanel(QWidget *panel, int width);

    int PanelCount() const { return int(panels_.size()); }
    QWidget *Panel(int index) const;
    // The text panel at `index`; nullptr for other panels.
    THTMLStatusPanel *TextPanel(int index) const;
    // Text of a text panel; other panels ignore it.
    void SetPanelText(int index, const QString &markup);
    QString PanelText(int index) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The row the panels sit in, made with the first one. QStatusBar lays
    // itself out anew for every widget it is given, which for a bar of a
    // dozen panels made before it shows cost the main window's first frame
    // a good part of its making; the bar holds the row as its one widget,
    // and the row lays the panels out as the bar would: side by side, six
    // pixels apart, the stretching one taking what the others leave.
    TStatusPanelRow *Row();
    void InsertPanel(QWidget *panel, bool stretch);

    QList<QWidget *> panels_;
    TStatusPanelRow *row_ = nullptr;
};
