// The add/remove-prefix dialog.

#include "windows/phonebook/PBPrefix.h"

#include "link/core/TraceLog.h"
#include "platform/Registry.h"
#include "shell/MainIntf.h"

#include "ui_PBPrefix.h"

#include <QListWidget>

namespace {

// Asks for a prefix, whether to add or remove it, and the number types it applies to. The order of
// the list's rows ties the parts together: row i is stored in the registry as "Type" plus i and
// reported to the caller as bit i + 1 of SelectedKinds. The marks are read while the dialog is
// built and written in done, so they are remembered after Cancel as well as after OK.
const QString Section = QStringLiteral("Phonebook\\PrefixNumbers");

// Row 0 gives "Type0"; moving rows in the list would hand stored marks to other types.
QString TypeValueName(int position)
{
    return QStringLiteral("Type") + QString::number(position);
}

} // namespace

TPBPrefixForm::TPBPrefixForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::TPBPrefixForm>())
{
    ui_->setupUi(this);
    PrefixEdit = ui_->PrefixEdit;
    AddRemoveRadio = ui_->AddRemoveRadio;
    NumberTypesCheckList = ui_->NumberTypesCheckList;
    CheckAllButton = ui_->CheckAllButton;
    UncheckAllButton = ui_->UncheckAllButton;
    OkButton = ui_->OkButton;
    CancelButton = ui_->CancelButton;

    ReadCheckMarks();

    connect(OkButton, &QPushButton::clicked, this, &TPBPrefixForm::OkButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(CheckAllButton, &QPushButton::clicked, this, &TPBPrefixForm::CheckButtonClick);
    connect(UncheckAllButton, &QPushButton::clicked, this, &TPBPrefixForm::CheckButtonClick);
}

TPBPrefixForm::~TPBPrefixForm() = default;

int TPBPrefixForm::AddRemoveIndex() const
{
    return ui_->RemovePrefixRadio->isChecked() ? RemovePrefix : AddPrefix;
}

void TPBPrefixForm::SetAddRemoveIndex(int index)
{
    (index == RemovePrefix ? ui_->RemovePrefixRadio : ui_->AddPrefixRadio)->setChecked(true);
}

void TPBPrefixForm::OkButtonClick()
{
    // The prefix is checked before the types, and the focus goes to the first control that still
    // lacks input.
    if (PrefixEdit->text().isEmpty()) {
        PrefixEdit->setFocus();
        return;
    }
    // Starts from nothing, so that a kind unchecked since an earlier OK does not stay set.
    SelectedKinds.reset();
    for (int i = 0; i < NumberTypesCheckList->count(); ++i) {
        // With rows 0 and 2 checked, bits 1 and 3 are set; bit 0 stays clear.
        if (NumberTypesCheckList->item(i)->checkState() == Qt::Checked)
            SelectedKinds.set(size_t(i + 1));
    }
    if (SelectedKinds.none()) {
        NumberTypesCheckList->setFocus();
        return;
    }
    accept();
}

void TPBPrefixForm::CheckButtonClick()
{
    // Both buttons share this slot: a sender whose "Tag" property is 1 checks all rows, anything
    // else unchecks them.
    const bool check = sender() && sender()->property("Tag").toInt() == 1;
    for (int i = 0; i < NumberTypesCheckList->count(); ++i)
        NumberTypesCheckList->item(i)->setCheckState(check ? Qt::Checked : Qt::Unchecked);
}

void TPBPrefixForm::showEvent(QShowEvent *event)
{
    // Two columns of types without scroll bars: the list is as high as the
    // first column and each column takes half the width the layout gave it.
    QListWidget *list = NumberTypesCheckList;
    const int rowHeight = list->sizeHintForRow(0);
    // Rounds up, so 7 types take 4 rows.
    const int rows = (list->count() + 1) / 2;
    // Half a row to spare: the view wraps an item that would just touch
    // the bottom edge.
    list->setFixedHeight(rows * rowHeight + rowHeight / 2 + 2 * list->frameWidth());
    list->setGridSize(QSize((list->width() - 2 * list->frameWidth()) / 2, rowHeight));
    QDialog::showEvent(event);
}

void TPBPrefixForm::done(int result)
{
    WriteCheckMarks();
    QDialog::done(result);
}

void TPBPrefixForm::ReadCheckMarks()
{
    const Zandrel::RegIniFile ini(QString::fromLatin1(ProgramRegistryKey), Zandrel::HKEY_CURRENT_USER,
                                  Zandrel::RegAccess::ReadOnly);
    for (int i = 0; i < NumberTypesCheckList->count(); ++i) {
        QListWidgetItem *item = NumberTypesCheckList->item(i);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // A type with no stored value starts checked.
        item->setCheckState(ini.ReadBool(Section, TypeValueName(i), true) ? Qt::Checked : Qt::Unchecked);
    }
}

void TPBPrefixForm::WriteCheckMarks() const
{
    try {
        Zandrel::RegIniFile ini(QString::fromLatin1(ProgramRegistryKey));
        for (int i = 0; i < NumberTypesCheckList->count(); ++i)
            ini.WriteBool(Section, TypeValueName(i), NumberTypesCheckList->item(i)->checkState() == Qt::Checked);
        QString error;
        // A write can fail by return value or by exception; both are only logged.
        if (!ini.UpdateFile(&error))
            CallLogger.Log(QStringLiteral("PBPrefixForm - ") + error);
    } catch (const std::exception &e) {
        // The marks are a convenience; losing them must not stop the command.
        CallLogger.Log(QStringLiteral("Exception - PBPrefixForm: ") + QString::fromUtf8(e.what()));
    }
}
