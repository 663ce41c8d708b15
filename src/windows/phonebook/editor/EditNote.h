#pragma once
// TEditNoteForm, a contact's note: its label and its text. The contact
// editor prefills both and takes them back on OK; the dialog only makes
// sure the note has some text.

#include <QDialog>

#include <memory>

class QFont;
namespace Ui {
class TEditNoteForm;
}

class TEditNoteForm : public QDialog
{
    Q_OBJECT
public:
    explicit TEditNoteForm(QWidget *parent = nullptr);
    ~TEditNoteForm() override;

    // The note as the dialog opens, its label at most `labelMaxLength`
    // characters, and as the user left it.
    void SetNote(const QString &label, int labelMaxLength, const QString &text = {});
    QString NoteLabel() const;
    QString NoteText() const;

    // The most characters the note text takes (the model's limit for notes);
    // 0: no limit. A longer text is cut to it.
    void SetNoteTextMaxLength(int maxLength);
    int NoteTextMaxLength() const { return maxTextLength_; }
    // The note is contact data and is shown in the contacts' font family,
    // the shell's main font.
    void SetContactsFont(const QFont &mainFont);

    // OK has something to confirm: the text is more than blanks.
    bool HasText() const;
    void OKBtnClick();

private:
    void NoteTextMemoChange();

    std::unique_ptr<Ui::TEditNoteForm> ui_;
    int maxTextLength_ = 0;
};
