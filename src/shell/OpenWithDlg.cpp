/*
 * Lets the user pick an application for a file and starts it. OpenWithDialog turns the file into a
 * MIME type, asks the application source for matches and shows the dialog only when there are
 * some. The dialog keeps its own copy of that list, in the same order as the rows, so the selected
 * row leads straight to the id handed to Launch.
 */
#include "shell/OpenWithDlg.h"

#include "ui_OpenWithDlg.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QPushButton>

TOpenWithDlg::TOpenWithDlg(const QString &fileName, const QList<Zandrel::TDesktopApplication> &applications,
                           QWidget *parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TOpenWithDlg>()), applications_(applications)
{
    ui_->setupUi(this);
    ui_->FileLabel->setText(ui_->FileLabel->text() + QLatin1Char('\n') + QFileInfo(fileName).fileName());
    // Rows are added in list order and without sorting, because ChosenId uses the row number as an
    // index into applications_. An entry without a name shows its id.
    for (const Zandrel::TDesktopApplication &application : applications_)
        ui_->ProgramList->addItem(application.Name.isEmpty() ? application.Id : application.Name);
    ui_->ProgramList->setCurrentRow(0);
    QPushButton *ok = ui_->Buttons->button(QDialogButtonBox::Ok);
    const auto updateOk = [this, ok] { ok->setEnabled(ui_->ProgramList->currentRow() >= 0); };
    connect(ui_->ProgramList, &QListWidget::currentRowChanged, this, updateOk);
    connect(ui_->ProgramList, &QListWidget::itemActivated, this, &QDialog::accept);
    connect(ui_->Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui_->Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Row 0 was selected before the signal was connected, so OK's first state has to be set here.
    updateOk();
}

TOpenWithDlg::~TOpenWithDlg() = default;

QString TOpenWithDlg::ChosenId() const
{
    const int row = ui_->ProgramList->currentRow();
    return row >= 0 && row < applications_.size() ? applications_.at(row).Id : QString();
}

bool OpenWithDialog(const QString &fileName, QWidget *parent, QString &error,
                    Zandrel::IDesktopApplications &applications)
{
    // Cleared first, so that a false return with no text can be told from a failure.
    error.clear();
    const QString mimeType = QMimeDatabase().mimeTypeForFile(fileName).name();
    const QList<Zandrel::TDesktopApplication> offered = applications.ApplicationsFor(mimeType);
    if (offered.isEmpty()) {
        const QString unavailable = applications.Unavailable();
        // A reason given by the application source takes precedence; otherwise the message names
        // the MIME type.
        error = unavailable.isEmpty()
            ? QCoreApplication::translate("OpenWithDlg",
                                          "Open with is not available: no application opens \"%1\" files.")
                  .arg(mimeType)
            : QCoreApplication::translate("OpenWithDlg", "Open with is not available: %1").arg(unavailable);
        return false;
    }
    TOpenWithDlg dialog(fileName, offered, parent);
    if (dialog.exec() != QDialog::Accepted || dialog.ChosenId().isEmpty())
        return false;
    return applications.Launch(dialog.ChosenId(), QFileInfo(fileName).absoluteFilePath(), error);
}
