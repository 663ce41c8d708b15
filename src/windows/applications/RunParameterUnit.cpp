/*
 * Runs a modal prompt around one editable combo box and hands its text back to AskRunParameters.
 * An event filter turns Enter into accept and Esc into the form's own reject, which needs a second
 * press when the box holds text. The Cancel button goes past that reject straight to the dialog's.
 */
#include "windows/applications/RunParameterUnit.h"

#include "shell/controls/HelpContext.h"
#include "ui_RunParameterForm.h"
#include "windows/applications/AppManHelp.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

TRunParameterForm::TRunParameterForm(QWidget *parent) : QDialog(parent), ui_(std::make_unique<Ui::TRunParameterForm>())
{
    ui_->setupUi(this);
    setWindowFlag(Qt::Tool);
    SetHelpContext(this, AppManRunHelpContext);
    connect(ui_->TntButton1, &QPushButton::clicked, this, &QDialog::accept);
    // Cancel closes at once; only Esc empties the box first.
    connect(ui_->TntButton2, &QPushButton::clicked, this, [this] { QDialog::reject(); });
    ui_->TntComboBox1->installEventFilter(this);
    // Key presses may arrive at the box or at its inner line edit, so both are watched.
    ui_->TntComboBox1->lineEdit()->installEventFilter(this);
}

TRunParameterForm::~TRunParameterForm() = default;

void TRunParameterForm::OfferHistory(const QStringList &history)
{
    ui_->TntComboBox1->addItems(history);
    // Filling an empty combo box selects its first item; without this line a plain Enter would run
    // with the newest parameters.
    ui_->TntComboBox1->setEditText(QString());
}

QString TRunParameterForm::Parameters() const
{
    return ui_->TntComboBox1->currentText();
}

bool TRunParameterForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            accept();
            return true;
        }
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TRunParameterForm::reject()
{
    // Esc with a text clears the box first; the history itself stays.
    if (!ui_->TntComboBox1->currentText().isEmpty()) {
        // This drops the offered items too, but not the caller's list.
        ui_->TntComboBox1->clear();
        ui_->TntComboBox1->setEditText(QString());
        return;
    }
    QDialog::reject();
}

bool AskRunParameters(QWidget *parent, const QStringList &history, QString &parameters, const QString &caption)
{
    TRunParameterForm form(parent);
    form.setWindowTitle(!caption.isEmpty() ? caption : (parent ? parent->windowTitle() : QString()));
    form.OfferHistory(history);
    const bool run = form.exec() == QDialog::Accepted;
    // The text is read before the form goes out of scope, after a cancelled prompt as well.
    parameters = form.Parameters();
    return run;
}
