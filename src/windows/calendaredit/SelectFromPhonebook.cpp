/*
 * Lets the user pick contacts from a list by clicking or by typing the start of a name.
 * SelectFromPhonebook builds the form, loads the phone's contacts, runs it and collects the
 * selected rows after OK. TPhonebookPickerModel holds the rows, and the row delegate asks it for
 * photos and for whether they are shown. Typing selects every match and moves the current row to
 * the last one. The OK button follows the current row, while the result comes from the selection.
 */
#include "windows/calendaredit/SelectFromPhonebook.h"

#include "ui_SelectFromPhonebook.h"

#include "contacts/ContactsRegistration.h"
#include "contacts/phone/n7650pbk.h"
#include "link/core/TraceLog.h"
#include "shell/VTProcs.h"
#include "windows/calendaredit/PhonebookPickerModel.h"

#include <QHeaderView>
#include <QItemSelection>
#include <QPainter>
#include <QShortcut>
#include <QStyledItemDelegate>

namespace {

TPickerRunner &PickerRunner()
{
    static TPickerRunner runner;
    return runner;
}

// Draws the photo column and gives rows with a photo their height while
// photos are shown; other rows are as high as the tree's font asks.
class TPickerRowDelegate : public QStyledItemDelegate
{
public:
    TPickerRowDelegate(const TPhonebookPickerModel &model, QObject *parent)
        : QStyledItemDelegate(parent), Model(model)
    {
    }

    // Set by ApplyPhotoMode from the tree's font; until then the minimum height holds.
    int NodeHeight = MinNodeHeight;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(NodeHeight);
        // Asking for the photo decodes it the first time, so it is asked for only while photos are
        // shown.
        if (Model.ShowPhotos && !Model.Photo(index.row()).isNull())
            size.setHeight(TPhonebookPickerModel::PhotoRowHeight);
        return size;
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The base class paints the background and the selection first, so the photo lies on top.
        QStyledItemDelegate::paint(painter, option, index);
        if (index.column() != TPhonebookPickerModel::ColumnPhoto || !Model.ShowPhotos)
            return;
        const QPixmap photo = Model.Photo(index.row());
        if (photo.isNull())
            return;
        // At the cell's top-left corner, made smaller only when it does not fit.
        const QSize size = photo.size().boundedTo(option.rect.size());
        // In a cell of 100 by 100, a photo of 200 by 100 is drawn 100 by 50, while one of 50 by 40
        // keeps its size.
        painter->drawPixmap(QRect(option.rect.topLeft(), photo.size().scaled(size, Qt::KeepAspectRatio)), photo);
    }

private:
    const TPhonebookPickerModel &Model;
};

} // namespace

TSelectFromPhonebookForm::TSelectFromPhonebookForm(QWidget *parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TSelectFromPhonebookForm>())
{
    ui_->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(350, 400);
    Model = new TPhonebookPickerModel(this);
    // setModel creates the tree's selection model, so it must come before the connection to
    // currentChanged below.
    ui_->Tree->setModel(Model);
    // The view does not own its delegate; the tree as parent frees it. The delegate keeps a
    // reference to the model, which must exist by now.
    ui_->Tree->setItemDelegate(new TPickerRowDelegate(*Model, ui_->Tree));
    QHeaderView *header = ui_->Tree->header();
    header->resizeSection(TPhonebookPickerModel::ColumnKey, 20);
    header->resizeSection(TPhonebookPickerModel::ColumnPhoto, 100);
    header->resizeSection(TPhonebookPickerModel::ColumnName, 236);
    header->resizeSection(TPhonebookPickerModel::ColumnExtra, 131);
    // The name takes the room that is left. Stretching the last section is switched off because
    // that column is hidden.
    header->setSectionResizeMode(TPhonebookPickerModel::ColumnName, QHeaderView::Stretch);
    header->setStretchLastSection(false);
    ui_->Tree->setColumnHidden(TPhonebookPickerModel::ColumnKey, true);
    ui_->Tree->setColumnHidden(TPhonebookPickerModel::ColumnExtra, true);

    connect(ui_->EditName, &QLineEdit::textChanged, this, &TSelectFromPhonebookForm::EditNameChange);
    connect(ui_->Tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { UpdateOkButton(); });
    connect(ui_->BtnOk, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(ui_->BtnCancel, &QAbstractButton::clicked, this, &QDialog::reject);
    auto *photos = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F12), this);
    photos->setContext(Qt::WindowShortcut);
    // Alt+F12 switches the photos on and off.
    connect(photos, &QShortcut::activated, this, [this] { SetShowPhotos(!ShowPhotos()); });

    ui_->EditName->setFocus();
    ApplyPhotoMode();
    UpdateOkButton();
}

TSelectFromPhonebookForm::~TSelectFromPhonebookForm() = default;

QTreeView *TSelectFromPhonebookForm::Tree() const
{
    return ui_->Tree;
}

void TSelectFromPhonebookForm::SetPhone(IPhone *phone)
{
    if (phone)
        SetPhonebook(PhoneContacts(*phone));
}

void TSelectFromPhonebookForm::SetPhonebook(const TSymbianPhonebook *phonebook)
{
    Phonebook = phonebook;
    if (phonebook)
        FillTree();
}

void TSelectFromPhonebookForm::FillTree()
{
    // Painting is held back until the new rows are complete.
    ui_->Tree->setUpdatesEnabled(false);
    Model->Fill(Phonebook);
    ui_->Tree->setUpdatesEnabled(true);
    ApplyPhotoMode();
    // A model reset drops the current row without a currentChanged signal, so the button has to be
    // updated here.
    UpdateOkButton();
}

TSymbianPhonebookEntry *TSelectFromPhonebookForm::GetFocusedEntry() const
{
    const QModelIndex current = ui_->Tree->currentIndex();
    return current.isValid() ? Model->Contact(current.row()) : nullptr;
}

QList<TSymbianPhonebookEntry *> TSelectFromPhonebookForm::SelectedContacts() const
{
    // Returns only rows selected across all columns, one index for each, which is why
    // SelectByPrefix selects from the first column to the last.
    QModelIndexList rows = ui_->Tree->selectionModel()->selectedRows(TPhonebookPickerModel::ColumnName);
    // The selection model promises no order; sorting gives the contacts in the order of the list.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    QList<TSymbianPhonebookEntry *> contacts;
    contacts.reserve(rows.size());
    for (const QModelIndex &row : rows)
        contacts.append(Model->Contact(row.row()));
    return contacts;
}

bool TSelectFromPhonebookForm::ShowPhotos() const
{
    return Model->ShowPhotos;
}

void TSelectFromPhonebookForm::SetShowPhotos(bool on)
{
    if (on == Model->ShowPhotos)
        return;
    Model->ShowPhotos = on;
    ApplyPhotoMode();
}

void TSelectFromPhonebookForm::ApplyPhotoMode()
{
    QTreeView *tree = ui_->Tree;
    // The tree follows the window's font; rows of contacts with a photo
    // grow while photos are shown and return to the font's height after.
    tree->setFont(font());
    SetTreeHeaderFont(tree, font());
    // The delegate needs the new height before the layout at the end asks it for sizes.
    if (auto *rows = dynamic_cast<TPickerRowDelegate *>(tree->itemDelegate()))
        rows->NodeHeight = GetTreeNodeHeight(tree);
    tree->setColumnHidden(TPhonebookPickerModel::ColumnPhoto, !Model->ShowPhotos);
    // Uniform rows keep a long list fast while no row differs.
    tree->setUniformRowHeights(!Model->ShowPhotos);
    // The tree remembers row heights, so they are measured again after a change of mode or font.
    tree->doItemsLayout();
}

void TSelectFromPhonebookForm::UpdateOkButton()
{
    ui_->BtnOk->setEnabled(GetFocusedEntry() != nullptr);
}

void TSelectFromPhonebookForm::EditNameChange(const QString &text)
{
    FilterText = text;
    SelectByPrefix();
    UpdateOkButton();
}

void TSelectFromPhonebookForm::SelectByPrefix()
{
    // Clearing the field keeps the selection; otherwise the empty prefix would match every
    // contact.
    if (FilterText.isEmpty())
        return;
    // Compared as Unicode: names in any script match a prefix typed in
    // either case, and nothing matches what it does not begin with.
    QItemSelection selection;
    // The latest matching row. Matches at 3, 4 and 7 give the ranges 3 to 4 and 7 to 7, and row 7
    // becomes current.
    int last = -1;
    const int lastColumn = Model->columnCount() - 1;
    for (int row = 0, count = Model->rowCount(); row < count; ++row) {
        if (!Model->Name(row).startsWith(FilterText, Qt::CaseInsensitive))
            continue;
        // Neighbouring matches join one range, so the view takes one change.
        if (last == row - 1 && !selection.isEmpty())
            selection.last() = QItemSelectionRange(selection.last().topLeft(), Model->index(row, lastColumn));
        else
            selection.append(QItemSelectionRange(Model->index(row, 0), Model->index(row, lastColumn)));
        last = row;
    }
    QItemSelectionModel *selected = ui_->Tree->selectionModel();
    // Without a match this clears the selection, and the current row stays where it was.
    selected->select(selection, QItemSelectionModel::ClearAndSelect);
    if (last >= 0) {
        const QModelIndex focus = Model->index(last, TPhonebookPickerModel::ColumnName);
        // NoUpdate moves only the current row; the matches just selected stay selected.
        selected->setCurrentIndex(focus, QItemSelectionModel::NoUpdate);
        ui_->Tree->scrollTo(focus, QAbstractItemView::PositionAtCenter);
    }
}

void SetSelectFromPhonebookRunner(TPickerRunner runner)
{
    PickerRunner() = std::move(runner);
}

bool SelectFromPhonebook(IPhone *phone, QList<TSymbianPhonebookEntry *> &contacts, QWidget *parent)
{
    // Emptied first, so the caller never sees contacts of an earlier call after Cancel.
    contacts.clear();
    try {
        TSelectFromPhonebookForm form(parent);
        form.SetPhone(phone);
        const int result = PickerRunner() ? PickerRunner()(form) : form.exec();
        if (result != QDialog::Accepted)
            return false;
        contacts = form.SelectedContacts();
        // OK needs only a current row, so the selection can still be empty; that counts as nothing
        // picked. The pointers come from the phonebook and do not depend on the form, which ends
        // here.
        return !contacts.isEmpty();
    } catch (const std::exception &e) {
        CallLogger.Log(QStringLiteral("Contact picker failed: ") + QString::fromUtf8(e.what()));
    } catch (...) {
        CallLogger.Log("Contact picker failed");
    }
    contacts.clear();
    return false;
}
