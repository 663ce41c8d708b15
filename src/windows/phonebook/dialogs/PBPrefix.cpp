// The add/remove-prefix dialog.

#include "windows/phonebook/dialogs/PBPrefix.h"

#include "link/core/TraceLog.h"
#include "platform/Registry.h"
#include "shell/MainIntf.h"

#include "ui_PBPrefix.h"

#include <QListWidget>

namespace {

const QString Section = QStringLiteral("Phonebook\\PrefixNumbers");

// The saved marks are tied to list positions, Type0 for the first item, so reordering the list
// would hand a saved mark to another type.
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

    // Must follow setupUi, which creates the list whose items get their marks here.
    ReadCheckMarks();

    connect(ui_->OkButton, &QPushButton::clicked, this, &TPBPrefixForm::OkButtonClick);
    connect(ui_->CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Both buttons share one slot, which tells them apart by the sender's Tag property.
    connect(ui_->CheckAllButton, &QPushButton::clicked, this, &TPBPrefixForm::CheckButtonClick);
    connect(ui_->UncheckAllButton, &QPushButton::clicked, this, &TPBPrefixForm::CheckButtonClick);
}

TPBPrefixForm::~TPBPrefixForm() = default;

void TPBPrefixForm::SetPrefixFontFamily(const QString &family)
{
    QFont font = ui_->PrefixEdit->font();
    font.setFamily(family);
    ui_->PrefixEdit->setFont(font);
}

QString TPBPrefixForm::Prefix() const
{
    return ui_->PrefixEdit->text();
}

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
    // Only an empty text is refused; a prefix of spaces passes.
    if (ui_->PrefixEdit->text().isEmpty()) {
        ui_->PrefixEdit->setFocus();
        return;
    }
    // An earlier click may have left kinds set, so the set is built anew each time.
    SelectedKinds.reset();
    // Item 0 sets bit 1 and bit 0 stays clear. The set has bits 0 to 55, so the list can hold at
    // most 55 types before set throws.
    for (int i = 0; i < ui_->NumberTypesCheckList->count(); ++i) {
        if (ui_->NumberTypesCheckList->item(i)->checkState() == Qt::Checked)
            SelectedKinds.set(size_t(i + 1));
    }
    if (SelectedKinds.none()) {
        ui_->NumberTypesCheckList->setFocus();
        return;
    }
    accept();
}

void TPBPrefixForm::CheckButtonClick()
{
    // Without a sender, as in a direct call, this unchecks the types.
    const bool check = sender() && sender()->property("Tag").toInt() == 1;
    for (int i = 0; i < ui_->NumberTypesCheckList->count(); ++i)
        ui_->NumberTypesCheckList->item(i)->setCheckState(check ? Qt::Checked : Qt::Unchecked);
}

void TPBPrefixForm::showEvent(QShowEvent *event)
{
    // Two columns of types without scroll bars: the list is as high as the
    // first column and each column takes half the width the layout gave it.
    QListWidget *list = ui_->NumberTypesCheckList;
    const int rowHeight = list->sizeHintForRow(0);
    // Rounded up so that an odd count fits: 7 types need 4 rows.
    const int rows = (list->count() + 1) / 2;
    // Half a row to spare: the view wraps an item that would just touch
    // the bottom edge.
    list->setFixedHeight(rows * rowHeight + rowHeight / 2 + 2 * list->frameWidth());
    // The frame is taken off both sides before halving: a list 302 wide with a frame of 1 gives
    // columns of 150.
    list->setGridSize(QSize((list->width() - 2 * list->frameWidth()) / 2, rowHeight));
    QDialog::showEvent(event);
}

// accept and reject both end here, so the marks are saved on Cancel as well as on OK.
void TPBPrefixForm::done(int result)
{
    WriteCheckMarks();
    QDialog::done(result);
}

void TPBPrefixForm::ReadCheckMarks()
{
    const Zandrel::RegIniFile ini(QString::fromLatin1(ProgramRegistryKey), Zandrel::HKEY_CURRENT_USER,
                                  Zandrel::RegAccess::ReadOnly);
    for (int i = 0; i < ui_->NumberTypesCheckList->count(); ++i) {
        QListWidgetItem *item = ui_->NumberTypesCheckList->item(i);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // A type without a saved value starts checked, so at first use the whole list is checked.
        item->setCheckState(ini.ReadBool(Section, TypeValueName(i), true) ? Qt::Checked : Qt::Unchecked);
    }
}

void TPBPrefixForm::WriteCheckMarks() const
{
    // Failure arrives in two ways, as an exception or as false from UpdateFile with an error text.
    // Both are only logged, and done goes on to close the dialog.
    try {
        Zandrel::RegIniFile ini(QString::fromLatin1(ProgramRegistryKey));
        for (int i = 0; i < ui_->NumberTypesCheckList->count(); ++i)
            ini.WriteBool(Section, TypeValueName(i), ui_->NumberTypesCheckList->item(i)->checkState() == Qt::Checked);
        QString error;
        if (!ini.UpdateFile(&error))
            CallLogger.Log(QStringLiteral("PBPrefixForm - ") + error);
    } catch (const std::exception &e) {
        // The marks are a convenience; losing them must not stop the command.
        CallLogger.Log(QStringLiteral("Exception - PBPrefixForm: ") + QString::fromUtf8(e.what()));
    }
}
