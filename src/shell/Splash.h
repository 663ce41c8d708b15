#pragma once
// The splash window shown while the program starts: product name, version,
// what is being done (LoadingLabel) and the progress of loading the known
// phones (LoadProgress).

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

namespace Ui {
class TSplashForm;
}

class TSplashForm : public QWidget
{
    Q_OBJECT
public:
    explicit TSplashForm(QWidget *parent = nullptr);
    ~TSplashForm() override;

    void FormCreate();
    void FormDestroy();

    // Moves the progress bar to position of maximum and shows it (hidden
    // until then); a maximum of 0 (no known phones) leaves the bar as it is.
    // Repainting the window for every known phone was most of what they
    // added to the start-up: the bar is brought up to date at most every
    // ProgressIntervalMs of the tick clock, and always at its end.
    void ShowProgress(int position, int maximum);
    static constexpr int ProgressIntervalMs = 50;

    // The line of what is being done and the version line: the start-up
    // changes them around a switch of language.
    QString LoadingText() const;
    void SetLoadingText(const QString &text);
    QString VersionText() const;
    void SetVersionText(const QString &text);

    // True once the window has painted itself; some platforms paint a window
    // as they show it.
    bool Painted() const { return painted_; }

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void FormShow();

    std::unique_ptr<Ui::TSplashForm> ui_;
    // The tick clock's count when the bar was last brought up to date.
    std::optional<quint32> progressShownAt_;
    bool painted_ = false;
};

// The splash window while it exists.
extern QPointer<TSplashForm> SplashForm;

// The splash window's ShowProgress; nothing when there is no splash window.
// Never fails.
void ShowSplashProgress(int position, int maximum);
