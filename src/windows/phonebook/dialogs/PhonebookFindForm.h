#pragma once
// The contacts window's find dialog: the text to look for and whether case
// counts. The window prefills both from its last search and does the
// finding itself.

#include <QDialog>

#include <memory>

class QKeyEvent;
namespace Ui {
class TPhonebookFindForm;
}

// The help topic of the find and the find-and-replace dialogs.
constexpr int PhonebookFindHelpContext = 41280;

class TPhonebookFindForm : public QDialog
{
    Q_OBJECT
public:
    explicit TPhonebookFindForm(QWidget *parent = nullptr);
    ~TPhonebookFindForm() override;

    // The text searched for and whether case counts, as the dialog opens
    // and as the user left them.
    void SetQuery(const QString &text, bool caseSensitive);
    QString FindText() const;
    bool CaseSensitive() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::unique_ptr<Ui::TPhonebookFindForm> ui_;
};

// F1 on a find dialog: its help topic, when the program has a help viewer.
// True when the key was the help key.
bool PhonebookFindHelpKey(QWidget *form, QKeyEvent *event);

// The font family of the main window's font on the edits that hold contact
// text, keeping their size.
void UseContactFontFamily(const QList<QWidget *> &edits);
