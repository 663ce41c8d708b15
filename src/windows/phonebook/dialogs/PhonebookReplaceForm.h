#pragma once
// The contacts window's find-and-replace dialog: the text to find, its
// replacement and whether case counts. The window prefills them from its
// last use and does the replacing itself.

#include <QDialog>

#include <memory>

class QKeyEvent;
namespace Ui {
class TPhonebookReplaceForm;
}

class TPhonebookReplaceForm : public QDialog
{
    Q_OBJECT
public:
    explicit TPhonebookReplaceForm(QWidget *parent = nullptr);
    ~TPhonebookReplaceForm() override;

    // The texts and whether case counts, as the dialog opens and as the
    // user left them.
    void SetQuery(const QString &find, const QString &replace, bool caseSensitive);
    QString FindText() const;
    QString ReplaceText() const;
    bool CaseSensitive() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::unique_ptr<Ui::TPhonebookReplaceForm> ui_;
};
