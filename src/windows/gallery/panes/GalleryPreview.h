#pragma once
// The gallery's preview panel beside the files: the focused picture in a
// viewer with its stretch modes (or a GIF's animation), the buttons that
// step through the files, and the picture's attributes. It knows nothing of
// the phone: the window hands it a loaded picture and the file's facts.

#include <QFrame>
#include <QImage>

#include <memory>

class QMenu;
class QMovie;
class TANImgViewer;
namespace Ui {
class TGalleryPreviewPanel;
}

// "24-bit color" and the like by the picture's pixel format; "0-bit color"
// for none or a format without a fixed depth.
QString ColorDepthText(const QImage &bitmap);

// The date of the attributes: "hh:mm" and the locale's long date; empty
// when the phone gave none.
QString PreviewDateText(double date);

// What the attributes show of a file.
struct TPreviewFileFacts
{
    QString Name;
    // The phone folder, without its trailing "\".
    QString Location;
    qint64 Size = 0;
    double Date = 0;
    bool ReadOnly = false;
};

class TGalleryPreviewPanel : public QFrame
{
    Q_OBJECT
public:
    explicit TGalleryPreviewPanel(QWidget *parent = nullptr);
    ~TGalleryPreviewPanel() override;

    // No picture: a read file says it cannot be shown (or that pictures
    // are loading), an unread one offers to read it.
    void ShowNoImage(bool read, bool loading);
    // The picture of `localPath`; a GIF shows its animation instead.
    void ShowImage(const QImage &bitmap, const QString &localPath);
    // The attributes; none for a file gives "0 KB" and "Unknown Type".
    void ShowAttributes(const QImage &bitmap, const TPreviewFileFacts *file);
    // Tags 1 to 6: Full Size, Shrink, Fit Image, Fit Width, Fit Height,
    // Fit Window; the viewer's mode and the matching button follow.
    void SetStretchTag(int tag);
    void SetButtons(bool readFile, bool first, bool previous, bool next, bool last);

    TANImgViewer *Viewer() const;
    QMovie *Animation() const { return animation_; }
    QMenu *IVMenu = nullptr;
    // The texts now shown, for what reads them back.
    QString ContentPage() const;
    QString ImageCaption() const;
    bool NoImageShown() const;
    QString Attribute(const char *label) const;

Q_SIGNALS:
    // 0 first, 1 previous, 2 next, 3 last.
    void Navigate(int code);
    void ReadFileClicked();
    void CloseClicked();
    void OpenClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // The texts the panel writes itself, in the language now in use.
    void RetranslateMenu();

    std::unique_ptr<Ui::TGalleryPreviewPanel> ui_;
    QMovie *animation_ = nullptr;
    // What the caption and the file's type say, kept to say it again after
    // a switch of language.
    const char *captionSource_ = nullptr;
    const char *typeSource_ = nullptr;
    QString typeSuffix_;
};
