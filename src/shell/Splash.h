#pragma once
// The splash window shown while the program starts: product name, version,
// what is being done (LoadingLabel) and the progress of loading the known
// phones (LoadProgress).

#include <QPointer>
#include <QWidget>

class QLabel;
class QProgressBar;

class TSplashForm : public QWidget
{
    Q_OBJECT
public:
    explicit TSplashForm(QWidget *parent = nullptr);
    ~TSplashForm() override;

    QLabel *ProductLabel = nullptr;
    QLabel *LoadingLabel = nullptr;
    QLabel *VersionLabel = nullptr;
    QLabel *NoticeLabel1 = nullptr;
    QLabel *NoticeLabel2 = nullptr;
    QLabel *ResellerLogoImage = nullptr;
    QProgressBar *LoadProgress = nullptr;

    void FormCreate();
    void FormDestroy();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void FormShow();
};

// The splash window while it exists.
extern QPointer<TSplashForm> SplashForm;

// Sets the splash window's progress bar to position of maximum and repaints
// it; nothing when there is no splash window. Never fails.
void ShowSplashProgress(int position, int maximum);
