// A contact's note.

#include "windows/phonebook/editor/EditNote.h"

#include "link/core/StrF.h"
#include <QFont>

#include "ui_EditNote.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

TEditNoteForm::TEditNoteForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::TEditNoteForm>())
{
    ui_->setupUi(this);
    connect(ui_->NoteTextMemo, &QPlainTextEdit::textChanged, this, &TEditNoteForm::NoteTextMemoChange);
    connect(ui_->OKBtn, &QPushButton::clicked, this, &TEditNoteForm::OKBtnClick);
    connect(ui_->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // The form was set up before the signal was connected, so the handler runs once by hand to
    // match OK to the starting text.
    NoteTextMemoChange();
}

TEditNoteForm::~TEditNoteForm() = default;

void TEditNoteForm::SetNote(const QString &label, int labelMaxLength, const QString &text)
{
    // The limit goes first: QLineEdit cuts text to the limit in force, so a smaller earlier one
    // would shorten the new label.
    ui_->NoteLabelEdit->setMaxLength(labelMaxLength);
    ui_->NoteLabelEdit->setText(label);
    ui_->NoteTextMemo->setPlainText(text);
}

QString TEditNoteForm::NoteLabel() const
{
    return ui_->NoteLabelEdit->text();
}

QString TEditNoteForm::NoteText() const
{
    return ui_->NoteTextMemo->toPlainText();
}

void TEditNoteForm::SetNoteTextMaxLength(int maxLength)
{
    // A negative limit becomes 0, which means none. The text already present is then checked
    // against the new limit.
    maxTextLength_ = qMax(0, maxLength);
    NoteTextMemoChange();
}

bool TEditNoteForm::HasText() const
{
    return !TrimControlsW(ui_->NoteTextMemo->toPlainText()).isEmpty();
}

void TEditNoteForm::NoteTextMemoChange()
{
    const QString text = ui_->NoteTextMemo->toPlainText();
    if (maxTextLength_ > 0 && text.size() > maxTextLength_) {
        // A paste or a prefilled text beyond the limit keeps what fits; the
        // cut re-enters here once with a text that does.
        ui_->NoteTextMemo->setPlainText(text.left(maxTextLength_));
        // Replacing the text puts the cursor at the start; typing should go on at the end. The
        // nested call has already set OK.
        ui_->NoteTextMemo->moveCursor(QTextCursor::End);
        return;
    }
    ui_->OKBtn->setEnabled(HasText());
}

void TEditNoteForm::OKBtnClick()
{
    // This method is public and can run without the button, so the text is tested again.
    if (!HasText()) {
        ui_->NoteTextMemo->setFocus();
        return;
    }
    accept();
}

void TEditNoteForm::SetContactsFont(const QFont &mainFont)
{
    // Only the family is taken over; size and style stay the memo's, and the label field gets them
    // too.
    QFont font = ui_->NoteTextMemo->font();
    font.setFamily(mainFont.family());
    ui_->NoteLabelEdit->setFont(font);
    ui_->NoteTextMemo->setFont(font);
}
