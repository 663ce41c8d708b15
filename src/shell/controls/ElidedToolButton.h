#pragma once
// A tool button of a row that may be narrower than its captions (a
// translation's longer words, a small screen): it gives way down to a few
// characters and shows its caption cut with "…", instead of clipping it at
// both ends, so every button still says what it does. The whole caption
// belongs in its tooltip.

#include <QToolButton>

class TElidedToolButton : public QToolButton
{
    Q_OBJECT
public:
    explicit TElidedToolButton(QWidget *parent = nullptr);

    // Room for the picture, the frame and a caption's first characters.
    QSize minimumSizeHint() const override;

    // The caption as the button draws it at its width now.
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // What the frame, margins and picture take beside the caption.
    int RoomBesideText() const;
};
