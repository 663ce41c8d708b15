#pragma once
// The password dialog: one masked entry under a caption the caller sets (a
// phone's name, a contact file's name). It only asks; the caller reads
// Password and decides what the text unlocks.

#include <QDialog>
#include <QPointer>
#include <QString>

#include <memory>

namespace Ui {
class TPasswordDlg;
}

class TPasswordDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TPasswordDlg(QWidget *parent = nullptr);
    ~TPasswordDlg() override;

    // What the user typed.
    QString EnteredPassword() const;

private:
    std::unique_ptr<Ui::TPasswordDlg> ui_;
};

// The password dialog while it exists.
extern QPointer<TPasswordDlg> PasswordDlg;

// Shows the dialog captioned `caption` over `owner`. OK gives the text as
// typed in `password` and true; Cancel gives false and leaves `password`
// empty.
bool PasswordQuery(QWidget *owner, const QString &caption, QString &password);

// The key of a contact file that needs one: asks with the file's name as the
// caption and gives the upper-case hex MD5 digest of the 8-bit form of the
// text typed, as the file keeps it. False, and no key, on Cancel.
bool AskFileKey(const QString &fileName, QString &key, QWidget *owner = nullptr);
