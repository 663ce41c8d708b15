#include "windows/calendar/ImportChoose.h"

#include "ui_ImportChoose.h"

#include <QListWidget>
#include <QPushButton>

TImportChoose::TImportChoose(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), ui_(std::make_unique<Ui::TImportChoose>())
{
    ui_->setupUi(this);
    TntListView1 = ui_->TntListView1;
    TntBitBtn1 = ui_->TntBitBtn1;
    TntBitBtn2 = ui_->TntBitBtn2;
    connect(TntListView1, &QListWidget::itemSelectionChanged, this,
            [this] { TntBitBtn1->setEnabled(SelectedIndex() >= 0); });
    connect(TntListView1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        if (item && item->isSelected())
            accept();
    });
    connect(TntBitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(TntBitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

TImportChoose::~TImportChoose() = default;

void TImportChoose::SetNames(const QStringList &names)
{
    TntListView1->clear();
    TntListView1->addItems(names);
}

int TImportChoose::SelectedIndex() const
{
    const QList<QListWidgetItem *> selected = TntListView1->selectedItems();
    return selected.isEmpty() ? -1 : TntListView1->row(selected.first());
}

int ChooseFromList(QWidget *owner, const QStringList &names)
{
    TImportChoose dialog(owner);
    dialog.SetNames(names);
    return dialog.exec() == QDialog::Accepted ? dialog.SelectedIndex() : -1;
}
