/*
 * Lists contacts in a sortable tree and hands back the chosen one's position in the caller's list.
 * Sorting moves the rows, so each carries that position as data instead of relying on its place in
 * the tree. FillContacts comes before exec(), and OK is enabled just while a row is current.
 */
#include "windows/messages/SelectContactUnit.h"

#include "ui_SelectContactUnit.h"

#include "contacts/model/PhonebookEntry.h"
#include "link/media/BitmapImage.h"

#include <QHeaderView>
#include <QPainter>
#include <QPixmap>

namespace {

// Holds the contact's index in the list given to FillContacts, stored on column 0.
constexpr int PositionRole = Qt::UserRole;

} // namespace

QImage FitContactPicture(const QImage &picture)
{
    QImage cell(ContactPictureCell, ContactPictureCell, QImage::Format_ARGB32_Premultiplied);
    cell.fill(Qt::transparent);
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return cell;
    // Scaling by the longer side fills the cell one way: 200 x 150 becomes 100 x 75, drawn at x =
    // 0 and y = 25 / 2 = 12. Smaller pictures are enlarged by the same rule.
    const int longer = qMax(picture.width(), picture.height());
    // Truncated, so that the cell's rows and columns stay whole.
    const QSize size(picture.width() * ContactPictureCell / longer, picture.height() * ContactPictureCell / longer);
    QPainter painter(&cell);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint((ContactPictureCell - size.width()) / 2, (ContactPictureCell - size.height()) / 2),
                            size),
                      picture);
    return cell;
}

TSelectContactForm::TSelectContactForm(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TSelectContactForm>())
{
    ui->setupUi(this);
    ui->ContactsList->header()->resizeSection(0, ContactPictureCell + 2);
    ui->ContactsList->setSortingEnabled(true);
    ui->ContactsList->sortByColumn(1, Qt::AscendingOrder);
    connect(ui->ContactsList, &QTreeWidget::currentItemChanged, this, &TSelectContactForm::UpdateOK);
    UpdateOK();
}

TSelectContactForm::~TSelectContactForm() = default;

QTreeWidget *TSelectContactForm::ContactsList() const
{
    return ui->ContactsList;
}

void TSelectContactForm::FillContacts(const QList<const TSymbianPhonebookEntry *> &contacts)
{
    ui->ContactsList->clear();
    for (qsizetype i = 0; i < contacts.size(); ++i) {
        const TSymbianPhonebookEntry *contact = contacts.at(i);
        // A null entry gets no row but still uses up its index: for A, null, C the rows hold 0 and
        // 2, which stay valid in the caller's list.
        if (!contact)
            continue;
        auto *row = new QTreeWidgetItem(ui->ContactsList);
        row->setText(1, contact->GetDisplayName());
        row->setData(0, PositionRole, int(i));
        if (const TBitmap *picture = contact->GetPicture()) {
            row->setIcon(0, QPixmap::fromImage(FitContactPicture(BitmapToImage(*picture))));
            row->setSizeHint(0, QSize(ContactPictureCell + 2, ContactPictureCell));
        }
    }
    // Called again after the refill because OK must match the new list even if no change of
    // current row was signalled.
    UpdateOK();
}

int TSelectContactForm::ChosenIndex() const
{
    const QTreeWidgetItem *row = ui->ContactsList->currentItem();
    // Without a current row this must be -1, since 0 is a real position.
    return row ? row->data(0, PositionRole).toInt() : -1;
}

void TSelectContactForm::UpdateOK()
{
    ui->btnOK->setEnabled(ui->ContactsList->currentItem() != nullptr);
}

int SelectContact(const QList<const TSymbianPhonebookEntry *> &contacts, QWidget *parent, const QFont &font)
{
    TSelectContactForm dialog(parent);
    dialog.setFont(font);
    dialog.FillContacts(contacts);
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    // The index is read while the dialog and its rows still exist; no contact pointer is kept in
    // them.
    return dialog.ChosenIndex();
}
