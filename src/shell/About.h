#pragma once
// The About window: the product, its version, the maker's addresses and
// notices, the reseller's logo when the program folder has one
// ("Data/rlogo.jpg"), and the Symbian Signed badge. The maker's logos and
// links open the maker's addresses in the browser; the badge only shows (no
// outside address is built into the program).

#include <QDialog>
#include <QPointer>
#include <QString>

#include <memory>

struct TShellServices;
namespace Ui {
class TAboutForm;
}

class TAboutForm : public QDialog
{
    Q_OBJECT
public:
    // The maker's addresses come from `services` (the built-in ones when it
    // has none).
    explicit TAboutForm(const TShellServices &services, QWidget *parent = nullptr);
    ~TAboutForm() override;

    void FormCreate();
    void FormDestroy();
    void LogoImageClick();
    void ResellerLogoImageClick();

    QString BaseUrl() const { return baseUrl_; }
    QString SupportUrl() const { return supportUrl_; }

    // How long the window takes to fade in.
    static constexpr int FadeInMs = 250;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void FitLabelHeights();

    std::unique_ptr<Ui::TAboutForm> ui_;
    QString baseUrl_;
    QString supportUrl_;
    bool fadedIn_ = false;
};

// The About window while it exists.
extern QPointer<TAboutForm> AboutForm;
