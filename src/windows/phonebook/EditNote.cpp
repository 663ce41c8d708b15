// A contact's note.

#include "windows/phonebook/EditNote.h"

#include "link/core/StrF.h"
#include <QFont>

#include "ui_EditNote.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

// Edits a contact's note under an optional length limit and accepts only text that is not blank
// after trimming. Every change of the memo, and every new limit, goes through NoteTextMemoChange,
// which cuts excess text and sets the OK button's state. The constructor calls it once so that the
// button is right before any typing.
TEditNoteForm::TEditNoteForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::TEditNoteForm>())
{
    ui_->setupUi(this);
    NoteLabelLabel = ui_->NoteLabelLabel;
    NoteLabelEdit = ui_->NoteLabelEdit;
    NoteTextLabel = ui_->NoteTextLabel;
    NoteTextMemo = ui_->NoteTextMemo;
    OKBtn = ui_->OKBtn;
    CancelBtn = ui_->CancelBtn;
    connect(NoteTextMemo, &QPlainTextEdit::textChanged, this, &TEditNoteForm::NoteTextMemoChange);
    connect(OKBtn, &QPushButton::clicked, this, &TEditNoteForm::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    NoteTextMemoChange();
}

TEditNoteForm::~TEditNoteForm() = default;

void TEditNoteForm::SetNoteTextMaxLength(int maxLength)
{
    // Zero or less means no limit; the call below applies a new one to text already present.
    maxTextLength_ = qMax(0, maxLength);
    NoteTextMemoChange();
}

bool TEditNoteForm::HasText() const
{
    return !TrimControlsW(NoteTextMemo->toPlainText()).isEmpty();
}

void TEditNoteForm::NoteTextMemoChange()
{
    const QString text = NoteTextMemo->toPlainText();
    // With a limit of 5, "abcdefg" becomes "abcde"; the nested call updates OK, so this one
    // returns.
    if (maxTextLength_ > 0 && text.size() > maxTextLength_) {
        // A paste or a prefilled text beyond the limit keeps what fits; the
        // cut re-enters here once with a text that does.
        NoteTextMemo->setPlainText(text.left(maxTextLength_));
        NoteTextMemo->moveCursor(QTextCursor::End);
        return;
    }
    OKBtn->setEnabled(HasText());
}

void TEditNoteForm::OKBtnClick()
{
    if (!HasText()) {
        NoteTextMemo->setFocus();
        return;
    }
    accept();
}

void TEditNoteForm::SetContactsFont(const QFont &mainFont)
{
    QFont font = NoteTextMemo->font();
    // Only the family is taken over; the memo's own size and style stay.
    font.setFamily(mainFont.family());
    NoteLabelEdit->setFont(font);
    NoteTextMemo->setFont(font);
}
