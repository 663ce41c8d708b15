#pragma once
// TPreviewForm: one picture over the whole window, with the stretch modes,
// the steps to the first, previous, next and last picture, and F11 for a
// borderless full screen. Its owner answers the steps (OnNavigate) with
// the next picture; the codes say whether Scroll Lock asks for wrapping.

#include <QDialog>
#include <QImage>

#include <functional>
#include <optional>
#include <memory>

class QToolButton;
class TANImgViewer;
class THTMLStatusBar;
namespace Ui {
class TPreviewForm;
}

// The steps the preview asks its owner for.
enum TPreviewNavigate : int {
    pnFirst = 0,
    pnPrevious = 1,
    pnNext = 2,
    pnLast = 3,
    // Added with Scroll Lock on: previous and next wrap around.
    pnScrollLock = 4,
    // Only the step buttons' states.
    pnRefreshButtons = 9,
};

// The file the preview shows, for its caption and status bar.
struct TPreviewItem
{
    QString Name;
    QString Path;
    qint64 Size = 0;
    double Date = 0;
};

class TPreviewForm : public QDialog
{
    Q_OBJECT
public:
    explicit TPreviewForm(QWidget *parent = nullptr);
    ~TPreviewForm() override;

    // The picture shown (a copy); none shows "(None)".
    void SetImage(const QImage &bitmap);
    void SetItem(const std::optional<TPreviewItem> &item) { Item = item; }
    void UpdateStatus();

    std::function<void(int code)> OnNavigate;
    std::optional<TPreviewItem> Item;
    bool ScrollLockOn = false;

    TANImgViewer *Viewer() const;
    THTMLStatusBar *StatusBar() const;
    QToolButton *FirstButton() const;
    QToolButton *PreviousButton() const;
    QToolButton *NextButton() const;
    QToolButton *LastButton() const;
    // 1 after F11 restored the window from full screen, 0 otherwise.
    int Tag = 0;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void StretchClick(int tag);
    void Navigate(int code);

    std::unique_ptr<Ui::TPreviewForm> ui_;
    QImage picture_;
};
