#pragma once
// The phone access password dialog: the password twice. It closes with OK
// only when the first entry is not empty and both entries agree; the caller
// then reads PasswordEdit.

#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>

namespace Ui {
class TPhonePswForm;
}

class TPhonePswForm : public QDialog
{
    Q_OBJECT
public:
    explicit TPhonePswForm(QWidget *parent = nullptr);
    ~TPhonePswForm() override;

    // The new password the user typed (twice, once OK accepted it).
    QString EnteredPassword() const;

    // Closes the dialog with OK when the entries are acceptable; otherwise
    // tells the user why and keeps it open.
    void OKBtnClick();

    // How an entry error reaches the user; empty: an error box. Tests
    // record the text here instead.
    static std::function<void(QWidget *owner, const QString &text)> ShowError;

private:
    void Error(const QString &text);

    std::unique_ptr<Ui::TPhonePswForm> ui_;
};

// The password dialog while it exists.
extern QPointer<TPhonePswForm> PhonePswForm;
