/*
 * Lists the duplicate fields found among the contacts of the contacts grid in a floating tool
 * window. CheckDuplicateNumbers creates or reuses the one window and has it search the grid's
 * rows; moving through the list locates the contact in the contacts window, and deleting goes
 * through that window's own command, followed by a new search. The rows keep plain pointers to
 * contacts and fields, so the window watches the grid's model: a reset empties the list, other
 * changes queue a new search. The deleting_ and searchPending_ flags keep these reactions from
 * overlapping.
 */
#include "windows/phonebook/dialogs/PBDuplicateNumbers.h"
#include "ui_PBDuplicateNumbers.h"

#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/PhoneNumber.h"
#include "link/core/TraceLog.h"
#include "platform/Registry.h"
#include "shell/MainIntf.h"
#include "shell/ShellHost.h"
#include "windows/phonebook/Phonebook.h"
#include "windows/phonebook/PhonebookActions.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"
#include "windows/phonebook/PhonebookImages.h"
#include "windows/phonebook/grid/PhonebookRows.h"
#include "windows/phonebook/PhonebookTr.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QSlider>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>

#include <exception>

// Turns null by itself when the window is destroyed, for instance with its owner, and the next
// CheckDuplicateNumbers then makes a new one.
QPointer<TPBDuplicateNumbersForm> PBDuplicateNumbersForm;

namespace {

const QString DuplicatesSection = QStringLiteral("Phonebook\\Duplicates");
constexpr int DefaultPhoneNumberWidth = 324;
constexpr int DefaultTransparency = 20;

// The picture of a field's kind in the numbers column; -1 none.
int KindImage(TFieldKind kind)
{
    // For telephone, mobile, fax, e-mail, web address and note these are the numbers
    // CSVFieldChoices has as TitleImage, so a change of pictures concerns both places.
    switch (kind) {
    case FieldKind::Telephone:
        return 144;
    case FieldKind::Mobile:
        return 84;
    case FieldKind::Fax:
        return 148;
    case FieldKind::Pager:
        return PhonebookImageIndex::Pager;
    case FieldKind::Email:
        return 150;
    case FieldKind::WebAddress:
        return 152;
    case FieldKind::Note:
        return 151;
    case FieldKind::Unlabelled8:
        return 149;
    default:
        return -1;
    }
}

// One listed field, sorted as the window lists them whatever the column.
class TDuplicateRow : public QTreeWidgetItem
{
public:
    // The collator is kept by reference: one collator_ of the form serves its rows and has to
    // outlive any sorting of them.
    TDuplicateRow(const TDuplicateNumber &duplicate, const QCollator &collator)
        : Duplicate(duplicate), collator_(collator)
    {
        // The texts are copied into the row here, so a later change of the contact shows up only
        // when a new search makes new rows.
        setText(0, duplicate.Entry->GetDisplayName());
        setText(1, duplicate.Field->GetValueText());
        setIcon(0, PhonebookImage(duplicate.Entry->PhoneStorage() == 0 ? PhonebookImageIndex::PhoneMemory
                                                                         : PhonebookImageIndex::DiskMemory));
        if (const int image = KindImage(duplicate.Field->GetKind()); image >= 0)
            setIcon(1, PhonebookImage(image));
    }
    // QTreeWidget sorts through this operator and turns the comparison round for descending order.
    // The cast needs the other item to be a TDuplicateRow too, which holds as Fill is where rows
    // are added.
    bool operator<(const QTreeWidgetItem &other) const override
    {
        return CompareDuplicates(Duplicate, static_cast<const TDuplicateRow &>(other).Duplicate, collator_) < 0;
    }

    const TDuplicateNumber Duplicate;

private:
    const QCollator &collator_;
};

// The cast is unchecked and relies on the grid holding TDuplicateRow items alone; the item must
// not be null when its Duplicate is read.
TDuplicateRow *RowOf(QTreeWidgetItem *item)
{
    return static_cast<TDuplicateRow *>(item);
}

// The toolbar's buttons, each named once.
struct TDuplicatesButton
{
    const char *Name;
    const char *Caption;
    int Image;
    // Null stands for closing the window, see BuildToolBar.
    void (TPBDuplicateNumbersForm::*Handler)();
};

// QWidget::close returns bool and so does not fit the type of Handler; the button without a
// handler ends up here instead.
void CloseForm(TPBDuplicateNumbersForm &form)
{
    form.close();
}

} // namespace

TPBDuplicateNumbersForm::TPBDuplicateNumbersForm(QWidget *owner)
    : QMainWindow(owner, Qt::Tool | Qt::WindowStaysOnTopHint), ui_(std::make_unique<Ui::TPBDuplicateNumbersForm>())
{
    ui_->setupUi(this);
    collator_.setCaseSensitivity(Qt::CaseSensitive);

    BuildToolBar();
    statusLabel_ = new QLabel(this);
    statusLabel_->setObjectName(QStringLiteral("DupStatusText"));
    ui_->DupStatusBar->addWidget(statusLabel_, 1);

    ui_->ContactsGrid->header()->resizeSection(0, 219);
    ui_->ContactsGrid->header()->setSectionsClickable(true);
    ui_->ContactsGrid->header()->setSortIndicatorShown(true);
    ui_->ContactsGrid->header()->setSortIndicator(1, order_);
    // The grid has the keyboard focus and would get the Delete key first, so eventFilter takes it
    // before the grid does.
    ui_->ContactsGrid->installEventFilter(this);
    connect(ui_->ContactsGrid->header(), &QHeaderView::sectionClicked, this, &TPBDuplicateNumbersForm::HeaderClicked);
    // This fires for the user's moves and also for the current row that Fill sets, so a finished
    // search already locates its first duplicate in the contacts window.
    connect(ui_->ContactsGrid, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current, QTreeWidgetItem *) { FocusChanged(current); });

    // Qt cannot make a window translucent on Wayland: there the track would
    // do nothing.
    ui_->TranspPanel->setVisible(!QGuiApplication::platformName().startsWith(QLatin1String("wayland")));
    connect(ui_->TransparencyTrack, &QSlider::valueChanged, this, &TPBDuplicateNumbersForm::TransparencyChanged);
    ReadSettings();
    // The slider reports a value only when it changes. If the stored position equals the one the
    // form starts with, no signal comes, so the opacity is set here once.
    TransparencyChanged(ui_->TransparencyTrack->value());
}

// Closing merely hides the window, so the settings are written when it is freed. The body runs
// before ui_ goes, which WriteSettings still reads.
TPBDuplicateNumbersForm::~TPBDuplicateNumbersForm()
{
    WriteSettings();
}

void TPBDuplicateNumbersForm::BuildToolBar()
{
    static const TDuplicatesButton buttons[] = {
        {"DeleteItemButton", QT_TRANSLATE_NOOP("TPhonebookForm", "Delete current number"),
         PhonebookImageIndex::DeleteItem, &TPBDuplicateNumbersForm::DeleteItemButtonClick},
        {"CloseButton", QT_TRANSLATE_NOOP("TPhonebookForm", "Close"), 185, nullptr},
    };
    for (const TDuplicatesButton &button : buttons) {
        QAction *action = ui_->PBDupToolBar->addAction(PhonebookTexts::tr(button.Caption));
        action->setObjectName(QString::fromLatin1(button.Name));
        action->setToolTip(PhonebookTexts::tr(button.Caption));
        if (const QPixmap image = PhonebookImage(button.Image); !image.isNull())
            action->setIcon(image);
        // The button widget gets the name and the accessible text as well, since those set on the
        // action do not name the widget.
        if (QWidget *widget = ui_->PBDupToolBar->widgetForAction(action)) {
            widget->setObjectName(QString::fromLatin1(button.Name));
            widget->setAccessibleName(PhonebookTexts::tr(button.Caption));
        }
        const auto handler = button.Handler;
        connect(action, &QAction::triggered, this, [this, handler] {
            if (handler)
                (this->*handler)();
            else
                CloseForm(*this);
        });
    }
    ui_->PBDupToolBar->addSeparator();
    ui_->PBDupToolBar->addWidget(ui_->TranspPanel);
}

void TPBDuplicateNumbersForm::WatchRows(TPhonebookForm &phonebook)
{
    // Drops the connections to the former contacts window and its model, so that their signals no
    // longer touch a list made from another one.
    for (const QMetaObject::Connection &watch : std::as_const(rowWatches_))
        disconnect(watch);
    rowWatches_.clear();
    // The contacts window goes before its phone's contacts are freed: so
    // do the rows, with the window.
    rowWatches_ << connect(&phonebook, &QObject::destroyed, this, [this] {
        ui_->ContactsGrid->clear();
        hide();
        deleteLater();
    });
    TPhonebookGridModel *model = phonebook.GridModel();
    if (!model)
        return;
    // The reset is caught by the signal sent before it, while the old rows still exist; the other
    // signals come after the change and lead to a new search.
    rowWatches_ << connect(model, &QAbstractItemModel::modelAboutToBeReset, this,
                           &TPBDuplicateNumbersForm::RowsRefilled)
                << connect(model, &QAbstractItemModel::rowsRemoved, this, &TPBDuplicateNumbersForm::RowsChanged)
                << connect(model, &QAbstractItemModel::rowsInserted, this, &TPBDuplicateNumbersForm::RowsChanged)
                << connect(model, &QAbstractItemModel::dataChanged, this, &TPBDuplicateNumbersForm::RowsChanged)
                << connect(model, &QAbstractItemModel::layoutChanged, this, &TPBDuplicateNumbersForm::RowsChanged);
}

void TPBDuplicateNumbersForm::RowsRefilled()
{
    // The rows' contacts may be freed by what comes: none is kept.
    if (deleting_) {
        // During a deletion the window stays open, because DeleteItemButtonClick searches again as
        // soon as the command returns.
        ui_->ContactsGrid->clear();
        return;
    }
    // Closing empties the list as well, through closeEvent.
    close();
}

void TPBDuplicateNumbersForm::RowsChanged()
{
    // A hidden window lists nothing to refresh, a deletion ends in its own search, and a queued
    // search covers further changes: three rows removed one by one send three signals but cause
    // one search.
    if (!isVisible() || deleting_ || searchPending_)
        return;
    // After the change that caused it has ended, once for a run of them.
    searchPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            searchPending_ = false;
            // Both are tested again because the window may have been closed, or the contacts
            // window lost, between queuing and running.
            if (phonebook_ && isVisible())
                FindDuplicates(*phonebook_);
        },
        Qt::QueuedConnection);
}

void TPBDuplicateNumbersForm::FindDuplicates(TPhonebookForm &phonebook)
{
    // The watches are renewed only for another contacts window; repeated searches in the same one
    // keep their connections.
    if (phonebook_ != &phonebook)
        WatchRows(phonebook);
    phonebook_ = &phonebook;
    QList<TSymbianPhonebookEntry *> shown;
    if (const TPhonebookGridModel *model = phonebook.GridModel()) {
        // The search covers the rows of the grid, so a contact the grid does not show takes no
        // part in it.
        for (int row = 0; row < model->rowCount(); ++row) {
            if (const TPhonebookRow *gridRow = model->RowAt(row))
                shown.append(gridRow->Entry);
        }
    }
    Fill(FindDuplicateNumbers(shown));
}

void TPBDuplicateNumbersForm::Fill(const QList<TDuplicateNumber> &duplicates)
{
    ui_->ContactsGrid->clear();
    QList<QTreeWidgetItem *> rows;
    rows.reserve(duplicates.size());
    for (const TDuplicateNumber &duplicate : duplicates)
        rows.append(new TDuplicateRow(duplicate, collator_));
    ui_->ContactsGrid->addTopLevelItems(rows);
    // Sorting comes before the choice of the current row, so that the row picked is the top one as
    // displayed.
    ui_->ContactsGrid->sortItems(1, order_);
    if (QTreeWidgetItem *first = ui_->ContactsGrid->topLevelItem(0)) {
        ui_->ContactsGrid->setCurrentItem(first);
        first->setSelected(true);
    }
    SetStatus(ui_->ContactsGrid->topLevelItemCount());
}

QList<TDuplicateNumber> TPBDuplicateNumbersForm::ListedDuplicates() const
{
    // The result follows the displayed order, as it is read from the sorted grid.
    QList<TDuplicateNumber> listed;
    for (int i = 0; i < ui_->ContactsGrid->topLevelItemCount(); ++i)
        listed.append(RowOf(ui_->ContactsGrid->topLevelItem(i))->Duplicate);
    return listed;
}

void TPBDuplicateNumbersForm::SetStatus(int rows)
{
    const QString text = QLatin1Char(' ') + PhonebookTexts::tr("Total: %1 duplicate numbers").arg(rows);
    statusLabel_->setText(text);
    ui_->DupStatusBar->setAccessibleName(text);
}

bool TPBDuplicateNumbersForm::FoundDuplicates() const
{
    return ui_->ContactsGrid->topLevelItemCount() > 0;
}

QString TPBDuplicateNumbersForm::StatusText() const
{
    return statusLabel_->text();
}

// Tells whether the row's contact and field are still in the contacts grid. When they are not, the
// row is deleted and the count updated, so after false the caller must not use the item again.
bool TPBDuplicateNumbersForm::StillShown(QTreeWidgetItem *row)
{
    const TDuplicateNumber duplicate = RowOf(row)->Duplicate;
    bool shown = false;
    if (const TPhonebookGridModel *model = phonebook_ ? phonebook_->GridModel() : nullptr) {
        for (int i = 0; i < model->rowCount() && !shown; ++i) {
            const TPhonebookRow *gridRow = model->RowAt(i);
            // The contact is compared by address alone until it is found in the grid; only then
            // are its fields read. A contact that has been freed is thus not dereferenced through
            // the row's pointer.
            if (!gridRow || gridRow->Entry != duplicate.Entry)
                continue;
            const TSymbianPhoneNumberList &fields = duplicate.Entry->Fields();
            for (int f = 0; f < fields.Count() && !shown; ++f)
                shown = fields.GetField(f) == duplicate.Field;
        }
    }
    if (!shown) {
        delete row;
        SetStatus(ui_->ContactsGrid->topLevelItemCount());
    }
    return shown;
}

void TPBDuplicateNumbersForm::FocusChanged(QTreeWidgetItem *current)
{
    // The order matters: current is null when no row is current, and StillShown, which may delete
    // the row, is asked last.
    if (!current || !phonebook_ || !StillShown(current))
        return;
    const TDuplicateNumber duplicate = RowOf(current)->Duplicate;
    phonebook_->LocateContact(duplicate.Entry, duplicate.Field);
}

void TPBDuplicateNumbersForm::DeleteItemButtonClick()
{
    QTreeWidgetItem *current = ui_->ContactsGrid->currentItem();
    if (!phonebook_ || !current || !StillShown(current))
        return;
    const TDuplicateNumber duplicate = RowOf(current)->Duplicate;
    // The command below works on the contacts window's own current place, so the contact and field
    // are located there first, even if the user has moved elsewhere in it.
    phonebook_->LocateContact(duplicate.Entry, duplicate.Field);
    QAction *remove = phonebook_->Actions().Action("DeleteButton");
    if (!remove)
        return;
    // The window's own command, with its own question; the contact may be
    // gone afterwards, and so may the contacts window.
    deleting_ = true;
    // While the command runs, deleting_ stops RowsChanged from queuing a search and has
    // RowsRefilled clear the list without closing the window.
    remove->trigger();
    deleting_ = false;
    if (!phonebook_) {
        close();
        return;
    }
    // Made whether or not the user agreed to the deletion: the list may have been cleared
    // meanwhile, and the old row pointers are no longer to be relied on.
    FindDuplicates(*phonebook_);
    if (ui_->ContactsGrid->topLevelItemCount() == 0) {
        phonebook_->ShowMessage(QMessageBox::Information, PhonebookTexts::tr("No duplicate phone numbers were found"),
                                QMessageBox::Ok);
        close();
    }
}

void TPBDuplicateNumbersForm::HeaderClicked(int column)
{
    // Only the numbers column sorts; its click turns the order round.
    if (column != 1) {
        // The header moves its sort indicator to the clicked section by itself, so it is put back
        // to the numbers column with the order in force.
        ui_->ContactsGrid->header()->setSortIndicator(1, order_);
        return;
    }
    order_ = order_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    ui_->ContactsGrid->header()->setSortIndicator(1, order_);
    ui_->ContactsGrid->sortItems(1, order_);
}

void TPBDuplicateNumbersForm::TransparencyChanged(int position)
{
    // Position 0 is opaque; the default of 20 gives 235 / 255, an opacity of about 0.92.
    setWindowOpacity((255 - position) / 255.0);
}

bool TPBDuplicateNumbersForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui_->ContactsGrid && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        DeleteItemButtonClick();
        // Returning true ends the key's handling here, so the grid does not see it.
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TPBDuplicateNumbersForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (ui_->ContactsGrid->topLevelItemCount() == 0) {
        // Queued because the show is still under way; the window closes once control is back in
        // the event loop.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    if (phonebook_) {
        // Asked for at each showing, so a main font changed in between takes effect when the
        // window next opens.
        const QFont font = phonebook_->Host().MainFont();
        ui_->ContactsGrid->setFont(font);
    }
}

void TPBDuplicateNumbersForm::closeEvent(QCloseEvent *event)
{
    // Hidden, not freed: the next search comes back to it.
    ui_->ContactsGrid->clear();
    // With the rows gone no pointer to a contact is kept while the window is hidden, and the
    // status text follows the emptied list.
    SetStatus(0);
    QMainWindow::closeEvent(event);
}

void TPBDuplicateNumbersForm::ReadSettings()
{
    const Zandrel::RegIniFile ini(QString::fromLatin1(ProgramRegistryKey), Zandrel::HKEY_CURRENT_USER,
                                  Zandrel::RegAccess::ReadOnly);
    ui_->TransparencyTrack->setValue(
        ini.ReadInteger(DuplicatesSection, QStringLiteral("Transparency"), DefaultTransparency));
    // The form's designed size serves as the default for a missing width or height. Each is held
    // to at least 100, so a stored width of 40 opens as 100.
    const QRect design = geometry();
    const int width = ini.ReadInteger(DuplicatesSection, QStringLiteral("Width"), design.width());
    const int height = ini.ReadInteger(DuplicatesSection, QStringLiteral("Height"), design.height());
    resize(qMax(width, 100), qMax(height, 100));
    // Without a stored Left the window is not moved, and its first place is left to the system.
    if (ini.ValueExists(DuplicatesSection, QStringLiteral("Left")))
        move(ini.ReadInteger(DuplicatesSection, QStringLiteral("Left"), 0),
             ini.ReadInteger(DuplicatesSection, QStringLiteral("Top"), 0));
    ui_->ContactsGrid->header()->resizeSection(
        1, qMax(10, ini.ReadInteger(DuplicatesSection, QStringLiteral("PhoneNumberWidth"), DefaultPhoneNumberWidth)));
}

void TPBDuplicateNumbersForm::WriteSettings() const
{
    // This runs from the destructor, where an exception that escaped would end the program, so
    // failures go to the log instead.
    try {
        Zandrel::RegIniFile ini(QString::fromLatin1(ProgramRegistryKey));
        ini.WriteInteger(DuplicatesSection, QStringLiteral("Transparency"), ui_->TransparencyTrack->value());
        // x and y include the window frame while width and height do not, which matches what move
        // and resize take in ReadSettings.
        ini.WriteInteger(DuplicatesSection, QStringLiteral("Left"), x());
        ini.WriteInteger(DuplicatesSection, QStringLiteral("Top"), y());
        ini.WriteInteger(DuplicatesSection, QStringLiteral("Width"), width());
        ini.WriteInteger(DuplicatesSection, QStringLiteral("Height"), height());
        ini.WriteInteger(DuplicatesSection, QStringLiteral("PhoneNumberWidth"),
                         ui_->ContactsGrid->header()->sectionSize(1));
        QString error;
        if (!ini.UpdateFile(&error))
            CallLogger.Log(QStringLiteral("Duplicates - settings not written: ") + error);
    } catch (const std::exception &e) {
        CallLogger.Log(QStringLiteral("Duplicates - settings not written: ") + QString::fromUtf8(e.what()));
    }
}

void CheckDuplicateNumbers(TPhonebookForm &phonebook)
{
    if (!phonebook.GridModel() || phonebook.GridModel()->rowCount() == 0)
        return;
    try {
        // The contacts window's top-level window becomes the owner, so Qt frees this window
        // together with it.
        if (!PBDuplicateNumbersForm)
            PBDuplicateNumbersForm = new TPBDuplicateNumbersForm(phonebook.window());
        // The search comes before show, since showEvent closes a window whose list is empty.
        PBDuplicateNumbersForm->FindDuplicates(phonebook);
        if (!PBDuplicateNumbersForm->FoundDuplicates()) {
            phonebook.ShowMessage(QMessageBox::Information, PhonebookTexts::tr("No duplicate phone numbers were found"),
                                  QMessageBox::Ok);
            return;
        }
        PBDuplicateNumbersForm->show();
        // Show does nothing for a window that is already open, so it is also brought to the front.
        PBDuplicateNumbersForm->raise();
    } catch (const std::exception &e) {
        // The window is then not shown; the trace keeps why.
        CallLogger.Log(QStringLiteral("Duplicates - ") + QString::fromUtf8(e.what()));
    }
}
