#pragma once
// The replace-prefix dialog: an old and a new phone number prefix, neither
// empty. The contacts window prefills both with the pair it used last and
// does the replacing; taking a prefix away is the add/remove dialog's work.

#include <QDialog>

#include <functional>
#include <memory>

namespace Ui {
class TReplacePrefixForm;
}

class TReplacePrefixForm : public QDialog
{
    Q_OBJECT
public:
    explicit TReplacePrefixForm(QWidget *parent = nullptr);
    ~TReplacePrefixForm() override;

    // The prefixes as the dialog opens and as the user left them.
    void SetPrefixes(const QString &oldPrefix, const QString &newPrefix);
    QString OldPrefix() const;
    QString NewPrefix() const;

    // Closes with OK when both prefixes are given; an empty one is reported
    // and takes the focus, and the dialog stays open.
    void OkButtonClick();

    // How an entry error reaches the user; empty: an error box. Tests
    // record the text here instead.
    static std::function<void(QWidget *owner, const QString &text)> ShowError;

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::TReplacePrefixForm> ui_;
};
