/*
 * Builds a one-root tree of phones and returns the one the user confirms. Setup fills the model,
 * where a phone's node carries its pointer under PhoneRole. FocusedPhone reads that pointer back
 * from the current node, and both the OK button and the accepted result rest on it.
 */
#include "windows/calendar/CalCMDlg.h"

#include "ui_CalCMDlg.h"

#include "link/phone/Phone.h"

#include <QStandardItemModel>

namespace {

// The phone a node stands for (the root holds none).
constexpr int PhoneRole = Qt::UserRole + 1;

QString PhoneCaption(IPhone &phone)
{
    return phone.GetAlias() + QStringLiteral(" [") + phone.GetPhoneModel() + QLatin1Char(']');
}

} // namespace

TCalCMDlgForm::TCalCMDlgForm(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TCalCMDlgForm>()), Model(new QStandardItemModel(this))
{
    ui->setupUi(this);
    ui->Tree->setModel(Model);
    // The selection model comes with setModel, so this connection has to follow it.
    connect(ui->Tree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { UpdateOk(); });
    connect(this, &QDialog::accepted, this, [this] { Chosen = FocusedPhone(); });
    UpdateOk();
}

TCalCMDlgForm::~TCalCMDlgForm() = default;

void TCalCMDlgForm::Setup(const IPhoneList &phones, IPhone *current, int mode)
{
    Current = current;
    const bool move = mode == Move;
    setWindowTitle(move ? tr("Move") : tr("Copy"));
    ui->Label1->setText(move ? tr("Move the item(s) to the selected phone:")
                             : tr("Copy the item(s) to the selected phone:"));
    ui->Tree->setAccessibleName(ui->Label1->text());
    Model->clear();
    auto *root = new QStandardItem(tr("My smartphones"));
    root->setAccessibleText(root->text());
    for (int i = 0; i < phones.Count(); ++i) {
        IPhone *phone = phones.GetPhone(i);
        if (!phone || phone == current)
            continue;
        auto *node = new QStandardItem(PhoneCaption(*phone));
        // The node borrows the bare pointer, so the phone must outlive the dialog.
        node->setData(QVariant::fromValue(static_cast<void *>(phone)), PhoneRole);
        node->setAccessibleText(node->text());
        if (phone->IsConnected()) {
            // The bold copy starts from the tree's font of this moment, which is why
            // SelectTargetPhone sets the font before Setup.
            QFont bold = ui->Tree->font();
            bold.setBold(true);
            node->setFont(bold);
        }
        root->appendRow(node);
    }
    Model->appendRow(root);
    ui->Tree->expandAll();
    // The root is current at first and carries no phone, so OK starts disabled.
    ui->Tree->setCurrentIndex(Model->index(0, 0));
    UpdateOk();
}

IPhone *TCalCMDlgForm::FocusedPhone() const
{
    // A node without PhoneRole, or no current node, yields an invalid QVariant, which converts to
    // a null pointer.
    auto *phone = static_cast<IPhone *>(ui->Tree->currentIndex().data(PhoneRole).value<void *>());
    return phone == Current ? nullptr : phone;
}

void TCalCMDlgForm::UpdateOk()
{
    ui->BtnOk->setEnabled(FocusedPhone() != nullptr);
}

IPhone *SelectTargetPhone(const IPhoneList &phones, IPhone *current, int mode, const QFont &font, QWidget *parent)
{
    TCalCMDlgForm dialog(parent);
    dialog.ui->Tree->setFont(font);
    dialog.Setup(phones, current, mode);
    return dialog.exec() == QDialog::Accepted ? dialog.ChosenPhone() : nullptr;
}
