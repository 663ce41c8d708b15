#pragma once
// The overview page's pie of a drive's used space: the used share filled,
// the rest empty, the percentage written beside it for the screen reader.

#include <QWidget>

class TGalleryPie : public QWidget
{
    Q_OBJECT
public:
    explicit TGalleryPie(QWidget *parent = nullptr);

    int Percent() const { return percent_; }
    // Clamped to 0 to 100.
    void SetPercent(int percent);

    QSize sizeHint() const override { return {64, 64}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int percent_ = 0;
};
