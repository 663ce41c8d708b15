#pragma once
// TPhonebookCaptionPane: the band across the top of the contacts window
// holding the window's caption and, after it, the focused contact's name.
// The name follows the caption's end whenever the caption's text, its font
// or the band's size changes. It takes the name by a slot and needs
// nothing of the window beyond the two labels its form made inside it.

#include <QFrame>

class QFont;
class QLabel;

class TPhonebookCaptionPane : public QFrame
{
    Q_OBJECT
public:
    explicit TPhonebookCaptionPane(QWidget *parent = nullptr);

    // The caption and the name's label the window's form made inside the
    // pane; set once, before anything else.
    void Attach(QLabel *caption, QLabel *nameInfo);

public Q_SLOTS:
    // The focused contact's name as the grid words it; empty for none.
    void SetNameInfo(const QString &text);
    // The caption was translated anew: the name moves to its new end.
    void Retranslate();
    // The name takes the main font's family.
    void TakeFont(const QFont &main);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void PlaceNameInfo();

    QLabel *caption_ = nullptr;
    QLabel *nameInfo_ = nullptr;
};
