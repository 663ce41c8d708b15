#pragma once
// TGalleryFolderPane: the part of the folder tree page beside the tree. It
// holds each kind's information page (its totals, or a listing's progress
// while the phone reads one, and the links that read the kind or go to
// another) and the small preview of the focused picture, which shows once
// the focus has rested a moment and only while the pane is on screen. The
// window tells it what the tree focuses and what a read finds, and listens
// to what the user asks of it.

#include <QWidget>

#include <memory>

class QLabel;
class QMovie;
class QTimer;
class TFileManager;
namespace Ui {
class TGalleryFolderPane;
}

class TGalleryFolderPane : public QWidget
{
    Q_OBJECT
public:
    explicit TGalleryFolderPane(QWidget *parent = nullptr);
    ~TGalleryFolderPane() override;

    // The phone's files, in which the small preview finds its file by path;
    // none while no phone is there.
    void SetFiles(TFileManager *files);

    // The information page of media kind 0 to 2; the small preview hides
    // until the focus rests on a picture again.
    void ShowKind(int mediaKind);
    // The totals of the kind's files on its page, said again in the
    // language the user switches to.
    void ShowTotals(int mediaKind, qint64 files, qint64 bytes);

    // The tree's focus moved to the node of `path`: its picture shows after
    // the delay, unless the focus moves on or the pane leaves the screen
    // first.
    void Schedule(const QString &path);
    void CancelSchedule();
    // Shows the picture of the read file at `path` now; any other node
    // hides the small preview.
    void ShowPicture(const QString &path);

    // A listing of file-model kind 1 to 3 being read: its page shows the
    // folder reached and the counts so far until the read ends.
    void BeginScan(int fileModelKind);
    void ShowScan(int fileModelKind, const QString &path, int folders, int files);
    void EndScan(int fileModelKind);

Q_SIGNALS:
    // A kind page's links: the whole phone's listing of file-model kind 1
    // to 3, every unread file of the tree, another kind's node (0 images,
    // 1 melodies, 2 videos).
    void ListingRequested(int fileModelKind);
    void AllFilesRequested();
    void KindRequested(int mediaKind);
    // A double click on the small preview's picture.
    void OpenRequested();

protected:
    void changeEvent(QEvent *event) override;

private:
    void CreateLinks();
    void RetranslateLinks();
    void ShowTotalsText();
    void ShowScheduled();
    QLabel *Label(const char *name) const;

    std::unique_ptr<Ui::TGalleryFolderPane> ui_;
    QTimer *delay_ = nullptr;
    QMovie *animation_ = nullptr;
    TFileManager *files_ = nullptr;
    // The node the delay ends on, by path: the tree may be filled again
    // meanwhile.
    QString scheduledPath_;
    // The totals on show, by kind (-1: none yet).
    int totalsKind_ = -1;
    qint64 totalFiles_ = 0;
    qint64 totalBytes_ = 0;
};
