#pragma once
// The tip-of-the-day dialog: one tip at a time (mini-HTML), "Next" steps
// through them, and a check box says whether the tips show at start-up.

#include <QDialog>
#include <QStringList>

#include <memory>

namespace Ui {
class TTipDialog;
}

class TTipDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TTipDialog(QWidget *parent = nullptr);
    ~TTipDialog() override;

    // Starts again at the first tip.
    void SetTips(const QStringList &tips);
    const QStringList &Tips() const { return tips_; }
    // The tip on show, -1 without tips.
    int CurrentTip() const { return current_; }
    void NextTip();

    bool ShowAtStartup() const;
    void SetShowAtStartup(bool show);

protected:
    void changeEvent(QEvent *event) override;

private:
    void ShowTip(int index);

    std::unique_ptr<Ui::TTipDialog> ui_;
    QStringList tips_;
    int current_ = -1;
};
