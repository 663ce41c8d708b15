/*
 * Moves phone numbers from a source list, contacts_, into the recipients list, toList_. Choosing
 * all contacts, favourites or a group replaces the rows of contacts_, sorted by the column last
 * clicked; the To button, a double click or Return then copies rows across. SetPhone has to come
 * before any filling, and LoadCurrentRecipients after it, since it takes names from the rows
 * contacts_ holds at that moment. Column widths and window size are read in the constructor and
 * written back in the destructor.
 */
#include "windows/messages/MessageContSelect.h"

#include "ui_MessageContSelect.h"

#include "contacts/model/CallerGroups.h"
#include "contacts/ContactsService.h"
#include "contacts/model/Phonebook.h"
#include "link/phone/Phone.h"
#include "options/OptionsModel.h"
#include "platform/Registry.h"
#include "shell/MainIntf.h"
#include "shell/PhoneTree.h"
#include "shell/controls/ColumnFitting.h"
#include "windows/messages/FavoritesUnit.h"
#include "windows/messages/MessageRecipientDelegate.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTreeWidgetItem>

namespace {

// LoadSettings and SaveSettings share this section, so a changed name makes the dialog forget the
// layouts users have saved.
const QString SelectSection = QStringLiteral("Messaging\\Select Recipients");
// The groups list's picture beside each group.
constexpr int GroupImage = 339;
// Item data under this role is the group's address as a const void pointer. The item does not own
// the group, so it must not outlive the service's group list.
constexpr int GroupPointerRole = Qt::UserRole + 1;

} // namespace

TSelectMsgRecipientsForm::TSelectMsgRecipientsForm(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TSelectMsgRecipientsForm>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    contacts_ = new TNumberRowsModel(2, this);
    toList_ = new TNumberRowsModel(3, this);
    ui->ContactsTree->setModel(contacts_);
    ui->ToListTree->setModel(toList_);
    contactsDelegate_ = new TNumberRowDelegate(true, this);
    toListDelegate_ = new TNumberRowDelegate(false, this);
    // The option is read once, here; a change made while the dialog is open shows only in the next
    // one.
    const bool bold = OptionsModel().Phonebook.BoldDefaultNumbers;
    contactsDelegate_->BoldDefaultNumbers = bold;
    toListDelegate_->BoldDefaultNumbers = bold;
    ui->ContactsTree->setItemDelegate(contactsDelegate_);
    ui->ToListTree->setItemDelegate(toListDelegate_);
    ui->ContactsTree->setColumnWidth(0, 100);
    ui->ContactsTree->setColumnWidth(1, 177);
    ui->ToListTree->setColumnWidth(0, 100);
    ui->ToListTree->setColumnWidth(1, 121);
    ui->ToListTree->setColumnWidth(2, 50);
    ui->ToListTree->setColumnHidden(2, true);
    ui->GroupsTree->setColumnWidth(0, 20);
    ui->GroupsTree->setColumnWidth(1, 257);
    ui->GroupsTree->hide();
    // A tree view's header ignores clicks unless told otherwise, and without them sectionClicked
    // would not reach SortContacts.
    ui->ContactsTree->header()->setSectionsClickable(true);

    connect(ui->InspectorBar, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { ChooseSource(ui->InspectorBar->row(item)); });
    // Whatever makes a group current, mouse, keyboard or FillGroups, lists its members through
    // this one connection. Clearing the tree can report a null current item, which is passed over.
    connect(ui->GroupsTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        if (current)
            FillGroupMembers(static_cast<const TSymbianCallerGroup *>(
                current->data(0, GroupPointerRole).value<const void *>()));
    });
    // A double click on a group's name takes the whole group: the click has already made it
    // current, so contacts_ holds its members. The picture column does nothing.
    connect(ui->GroupsTree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *, int column) {
        if (column != 1)
            return;
        const QModelIndex focused = ui->ContactsTree->currentIndex();
        for (const TRecipientNumber &row : contacts_->Rows())
            toList_->Append(row);
        ui->ContactsTree->setCurrentIndex(focused);
        ui->btnOK->setDefault(true);
        UpdateButtons();
    });
    connect(ui->btnTo, &QPushButton::clicked, this, &TSelectMsgRecipientsForm::AddSelectedContacts);
    connect(ui->ContactsTree, &QTreeView::doubleClicked, this, [this](const QModelIndex &index) {
        if (!index.isValid())
            return;
        toList_->Append(contacts_->Row(index.row()));
        UpdateButtons();
    });
    // A double click here is the way back: it takes the recipient out again.
    connect(ui->ToListTree, &QTreeView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            toList_->RemoveRows({index.row()});
        UpdateButtons();
    });
    connect(ui->ContactsTree->header(), &QHeaderView::sectionClicked, this, &TSelectMsgRecipientsForm::SortContacts);
    connect(ui->FindEdit, &QLineEdit::textChanged, this, &TSelectMsgRecipientsForm::FindContact);
    connect(ui->FindBtn, &QPushButton::clicked, this, [this] {
        FindContact(ui->FindEdit->text());
        ui->ContactsTree->setFocus();
    });
    connect(ui->btnFavorites, &QPushButton::clicked, this, &TSelectMsgRecipientsForm::ShowFavorites);
    // Return in the contacts list and Delete in the recipients list are caught in eventFilter,
    // which sees them only through these two filters.
    ui->ContactsTree->installEventFilter(this);
    ui->ToListTree->installEventFilter(this);

    // Only the family is taken over; size and weight stay as each widget has them.
    const QFont mainFont = font();
    for (QWidget *w : {static_cast<QWidget *>(ui->FindEdit), static_cast<QWidget *>(ui->ContactsTree),
                       static_cast<QWidget *>(ui->ToListTree)}) {
        QFont own = w->font();
        own.setFamily(mainFont.family());
        w->setFont(own);
    }
    // Has to follow the column widths set above, because LoadSettings falls back on the current
    // width where none is stored.
    LoadSettings();
    UpdateButtons();
}

TSelectMsgRecipientsForm::~TSelectMsgRecipientsForm()
{
    // Runs however the dialog was closed, by OK or not. The widgets still exist in the
    // destructor's body, so their widths can be read.
    SaveSettings();
}

void TSelectMsgRecipientsForm::SetPhone(IPhone *phone)
{
    // Only remembers the phone; the lists keep their rows until a source is filled again.
    phone_ = phone;
}

IContactsService *TSelectMsgRecipientsForm::Contacts() const
{
    // Null without a phone; the callers then show no contacts or groups.
    return phone_ ? phone_->Service<IContactsService>() : nullptr;
}

void TSelectMsgRecipientsForm::FillContacts(bool favoritesOnly)
{
    IContactsService *service = Contacts();
    // Without a contacts service the list is emptied rather than left with old rows. Sorting
    // afterwards keeps the user's chosen order when the source changes.
    contacts_->SetRows(service ? ContactNumberRows(service->Contacts(), favoritesOnly, true)
                               : QList<TRecipientNumber>());
    contacts_->SortBy(sortColumn_);
    UpdateButtons();
}

void TSelectMsgRecipientsForm::FillGroupMembers(const TSymbianCallerGroup *group)
{
    IContactsService *service = Contacts();
    // Members are found by the group's id among all contacts; a null group gives an empty list.
    contacts_->SetRows(service && group ? ContactNumberRows(service->Contacts(), false, false, group->ID())
                                        : QList<TRecipientNumber>());
    contacts_->SortBy(sortColumn_);
    UpdateButtons();
}

void TSelectMsgRecipientsForm::FillGroups()
{
    ui->GroupsTree->clear();
    IContactsService *service = Contacts();
    if (!service)
        return;
    const TSymbianCallerGroupList &groups = service->CallerGroupList();
    for (int i = 0; i < groups.Count(); ++i) {
        const TSymbianCallerGroup *group = groups.GetGroup(i);
        auto *item = new QTreeWidgetItem(ui->GroupsTree);
        item->setIcon(0, StandardTreeImage(GroupImage));
        item->setText(1, group->Name());
        QFont bold = item->font(1);
        bold.setBold(true);
        item->setFont(1, bold);
        item->setData(0, GroupPointerRole, QVariant::fromValue(static_cast<const void *>(group)));
    }
    // Making the first item current fires currentItemChanged, and that connection fills in the
    // members. With no groups there is no such signal, so the rows of the former source are
    // removed by hand.
    if (QTreeWidgetItem *first = ui->GroupsTree->topLevelItem(0)) {
        ui->GroupsTree->setCurrentItem(first);
        ui->GroupsTree->setFocus();
    } else {
        contacts_->SetRows({});
        UpdateButtons();
    }
}

// Keeps the order of the used records and adds to what toList_ already holds. Both sides are
// compared after CleanNumber, so two spellings that it reduces to the same text match.
void TSelectMsgRecipientsForm::LoadCurrentRecipients(const TRecipientList &recipients)
{
    for (const TRecipientData &record : recipients) {
        if (!record.Used)
            continue;
        const QString number = CleanNumber(record.Number);
        bool found = false;
        // The first row with the number wins, so when several contacts share it, the current sort
        // order decides whose name is shown.
        for (const TRecipientNumber &row : contacts_->Rows()) {
            if (CleanNumber(row.Value) == number) {
                toList_->Append(row);
                found = true;
                break;
            }
        }
        // The number goes in as the editor wrote it, not in its cleaned form.
        if (!found)
            toList_->Append(BareNumberRow(record.Number));
    }
    UpdateButtons();
}

// Nothing listens to the row models, so code that changes either list has to call this afterwards.
// The To button looks at rows, not at the selection, which is why AddSelectedContacts copes with
// an empty one.
void TSelectMsgRecipientsForm::UpdateButtons()
{
    ui->btnOK->setEnabled(toList_->rowCount() > 0);
    ui->btnTo->setEnabled(contacts_->rowCount() > 0);
}

// The source is the row clicked in the inspector bar, so the bar's items must stand in the order
// of TSource: row 2 shows the groups. A value outside the enum only hides the groups list.
void TSelectMsgRecipientsForm::ChooseSource(int source)
{
    ui->GroupsTree->setVisible(source == Groups);
    if (source == AllContacts)
        FillContacts(false);
    else if (source == Favorites)
        FillContacts(true);
    else if (source == Groups)
        FillGroups();
}

void TSelectMsgRecipientsForm::AddSelectedContacts()
{
    QModelIndexList selected = ui->ContactsTree->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    // The selection comes in no promised order; sorted, rows picked as 5, 2, 3 join the recipients
    // as 2, 3, 5.
    std::sort(selected.begin(), selected.end());
    for (const QModelIndex &index : selected)
        toList_->Append(contacts_->Row(index.row()));
    UpdateButtons();
    ui->btnOK->setFocus();
}

void TSelectMsgRecipientsForm::FindContact(const QString &text)
{
    searchText_ = text;
    if (text.isEmpty())
        return;
    // Cleared before the search, so that a text without a match leaves nothing selected and the To
    // button cannot add the contact found before. An empty text returns earlier and keeps the
    // selection.
    ui->ContactsTree->clearSelection();
    const int row = contacts_->FindNamePrefix(text);
    if (row < 0)
        return;
    const QModelIndex index = contacts_->index(row, 0);
    ui->ContactsTree->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ui->ContactsTree->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void TSelectMsgRecipientsForm::SortContacts(int column)
{
    if (column > 2)
        return;
    // Remembered for FillContacts and FillGroupMembers, which sort their new rows by it.
    sortColumn_ = column;
    contacts_->SortBy(column);
}

void TSelectMsgRecipientsForm::ShowFavorites()
{
    TFavoritesForm favorites(this);
    favorites.SetPhone(phone_);
    favorites.FillFavorites();
    if (favorites.exec() == QDialog::Accepted) {
        // Setting the row only moves the highlight: the bar is connected through itemClicked,
        // which a change from code does not emit, so the source is chosen explicitly to list the
        // favourites anew.
        ui->InspectorBar->setCurrentRow(Favorites);
        ChooseSource(Favorites);
    }
}

// Returning true ends the key's journey here; otherwise Return could go on to the dialog and press
// its default button.
bool TSelectMsgRecipientsForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (watched == ui->ContactsTree && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            AddSelectedContacts();
            return true;
        }
        if (watched == ui->ToListTree && key == Qt::Key_Delete) {
            // All rows are gathered and removed in one call, because removing them singly would
            // shift the rest: once row 1 is gone, the former row 3 is row 2.
            QList<int> rows;
            for (const QModelIndex &index : ui->ToListTree->selectionModel()->selectedRows())
                rows.append(index.row());
            toList_->RemoveRows(rows);
            UpdateButtons();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TSelectMsgRecipientsForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Queued: the lists fit their columns to their rows as they show.
    QMetaObject::invokeMethod(this, &TSelectMsgRecipientsForm::MakeRoomForContactRows, Qt::QueuedConnection);
}

void TSelectMsgRecipientsForm::MakeRoomForContactRows()
{
    QTreeView *tree = ui->ContactsTree;
    const QScrollBar *scroll = tree->verticalScrollBar();
    // The columns as fitted, which a last column only stretches while they
    // fit: wider than the list, its length is what the rows need.
    const int need = tree->header()->length() + 2 * tree->frameWidth()
                     + (scroll->isVisible() ? scroll->width() : 0);
    if (need <= tree->width())
        return;
    // As wide as the screen allows; what is still missing then scrolls.
    const QRect screen = this->screen()->availableGeometry();
    // What the window needs besides the list is taken off the screen's width. With a screen of
    // 1000, a frame of 560 and a list of 300, room is 740; a need of 400 fits, and the window
    // grows by 100.
    const int room = screen.width() - (frameGeometry().width() - tree->width());
    const int wanted = qMin(need, room);
    // The window grows by what the list lacks, so that the lists beside it
    // keep their room; the list keeps its width as a least one when the
    // user makes the window smaller.
    resize(width() + wanted - tree->width(), height());
    tree->setMinimumWidth(wanted);
    // Applies the new minimum width now instead of at the next layout pass, so the frame measured
    // below is the final one.
    layout()->activate();
    // Shifts the window left by just what sticks out: a right edge at 1950 on a screen ending at
    // 1919 moves it by 31.
    if (frameGeometry().right() > screen.right())
        move(pos().x() - (frameGeometry().right() - screen.right()), pos().y());
}

void TSelectMsgRecipientsForm::LoadSettings()
{
    const Zandrel::RegIniFile ini(QString::fromLatin1(ProgramRegistryKey), Zandrel::HKEY_CURRENT_USER,
                                  Zandrel::RegAccess::ReadOnly);
    // Names and numbers whole where the user has not sized their columns.
    const auto applyWidths = [&ini](QTreeView *tree, const QString &prefix, int columns) {
        // Columns without a stored width, which are fitted to their contents once the list shows.
        QList<int> unsized;
        for (int i = 0; i < columns; ++i) {
            const QString name = prefix + QString::number(i);
            tree->setColumnWidth(i, ini.ReadInteger(SelectSection, name, tree->columnWidth(i)));
            if (!ini.ValueExists(SelectSection, name))
                unsized.append(i);
        }
        FitColumnsWhenShown(tree, unsized);
    };
    applyWidths(ui->ContactsTree, QStringLiteral("SelectContactsTreeColumn"), 2);
    applyWidths(ui->ToListTree, QStringLiteral("SelectToListTreeColumn"), 3);
    resize(ini.ReadInteger(SelectSection, QStringLiteral("SelectWindowWidth"), width()),
           ini.ReadInteger(SelectSection, QStringLiteral("SelectWindowHeight"), height()));
}

void TSelectMsgRecipientsForm::SaveSettings()
{
    Zandrel::RegIniFile ini(QString::fromLatin1(ProgramRegistryKey));
    // These names must equal the prefix plus column number that LoadSettings builds, such as
    // SelectContactsTreeColumn0.
    for (int i = 0; i <= 1; ++i)
        ini.WriteInteger(SelectSection, QStringLiteral("SelectContactsTreeColumn%1").arg(i),
                         ui->ContactsTree->columnWidth(i));
    for (int i = 0; i <= 2; ++i)
        ini.WriteInteger(SelectSection, QStringLiteral("SelectToListTreeColumn%1").arg(i),
                         ui->ToListTree->columnWidth(i));
    ini.WriteInteger(SelectSection, QStringLiteral("SelectWindowHeight"), height());
    ini.WriteInteger(SelectSection, QStringLiteral("SelectWindowWidth"), width());
    QString error;
    // A failed write costs only the layout, so it is logged and the dialog closes as usual.
    if (!ini.UpdateFile(&error))
        qWarning("The recipients dialog's layout was not kept: %s", qPrintable(error));
}
