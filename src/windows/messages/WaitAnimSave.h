#pragma once
// TWaitAnimSaveForm: the small window that stays on top while a message is
// written to the phone or sent, so the user sees the disabled editor is
// working. It cannot be closed by the user (the close box and Esc do
// nothing); its owner ends it with Finish().

#include <QWidget>

#include <memory>

class QMovie;
namespace Ui {
class TWaitAnimSaveForm;
}

class TWaitAnimSaveForm : public QWidget
{
    Q_OBJECT
public:
    enum TMode : int { Saving = 0, Sending = 1 };

    explicit TWaitAnimSaveForm(QWidget *owner);
    ~TWaitAnimSaveForm() override;

    void SetMode(int mode);
    int Mode() const { return mode_; }
    void SetText(const QString &text);
    QString Text() const;
    void CenterOnOwner();
    // Hides the window and frees it later.
    void Finish();

    // The animation now playing; null while hidden.
    QMovie *RunningAnimation() const;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::unique_ptr<Ui::TWaitAnimSaveForm> ui;
    QWidget *owner_ = nullptr;
    QMovie *saveMovie_ = nullptr;
    QMovie *sendMovie_ = nullptr;
    int mode_ = Saving;
    bool finishing_ = false;
};
