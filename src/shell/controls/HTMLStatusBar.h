#pragma once
// A status bar of numbered panels whose texts are mini-HTML: each text panel
// is a label drawn by the program's HTML renderer; other panels are any
// widget (a button, a level bar). FitStatusBarPanels sizes the text panels.

#include "shell/controls/HTMLCellRenderer.h"

#include <QList>
#include <QStatusBar>

class QHBoxLayout;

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

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The width the text needs, frame included; 0 for no visible text.
    int TextWidth() const;
    void ApplyWidth();

    int panelWidth_ = 0;
    bool stretching_ = false;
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
    QHBoxLayout *Row();
    void InsertPanel(QWidget *panel, int stretch);

    QList<QWidget *> panels_;
    QHBoxLayout *row_ = nullptr;
};
