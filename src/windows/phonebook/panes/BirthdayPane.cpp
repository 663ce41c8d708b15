/*
 * Holds a calendar and a birthday list and leaves their behaviour to the centre made in Attach.
 * Until Attach runs centre_ is null: Refresh then does nothing, and Centre() must not be called.
 * The other methods work on the two widgets alone, so they do not depend on that order.
 */
#include "windows/phonebook/panes/BirthdayPane.h"
#include "ui_BirthdayPane.h"

#include "options/OptionsModel.h"

#include <QDate>

TBirthdayPane::TBirthdayPane(QWidget *parent) : QFrame(parent), ui_(std::make_unique<Ui::TBirthdayPane>())
{
    ui_->setupUi(this);
    ui_->BirthdayGrid->setColumnWidth(0, 75);
    ui_->BirthdayGrid->setColumnWidth(1, 106);
    const QDate today = QDate::currentDate();
    ui_->CalGroup->setCurrentPage(today.year(), today.month());
}

TBirthdayPane::~TBirthdayPane() = default;

void TBirthdayPane::Attach(IPhonebookContext &context, std::function<bool()> windowShown)
{
    centre_ = new TBirthdayCentre(
        context, ui_->BirthdayGrid, ui_->CalGroup,
        {std::move(windowShown), [this](const TSymbianPhonebookEntry *entry) { Q_EMIT ContactChosen(entry); }}, this);
}

void TBirthdayPane::Refresh()
{
    // isVisibleTo tells whether the pane would show if its parent did, so the list is refilled
    // even while the whole window is hidden.
    if (centre_ && isVisibleTo(parentWidget()))
        centre_->Refresh();
}

void TBirthdayPane::TakeFont(const QFont &main)
{
    QFont font = ui_->BirthdayGrid->font();
    font.setFamily(main.family());
    // A font sized in pixels has a point size of -1; the list then keeps its own size.
    if (main.pointSize() > 0)
        font.setPointSize(main.pointSize());
    ui_->BirthdayGrid->setFont(font);
}

void TBirthdayPane::ApplyWeekStart()
{
    // Only 7 gives Sunday; every other value gives Monday.
    ui_->CalGroup->setFirstDayOfWeek(CalendarOptions.WeekStart == 7 ? Qt::Sunday : Qt::Monday);
}

void TBirthdayPane::Retranslate()
{
    ui_->retranslateUi(this);
}

void TBirthdayPane::Clear()
{
    ui_->BirthdayGrid->clear();
}

void TBirthdayPane::RepaintList()
{
    ui_->BirthdayGrid->viewport()->update();
}

QWidget *TBirthdayPane::List() const
{
    return ui_->BirthdayGrid;
}

int TBirthdayPane::DateColumnWidth() const
{
    return ui_->BirthdayGrid->columnWidth(0);
}

void TBirthdayPane::SetDateColumnWidth(int width)
{
    ui_->BirthdayGrid->setColumnWidth(0, width);
}

bool TBirthdayPane::HoldsHintControl(const QWidget *control) const
{
    return control
           && (control == ui_->BirthdayGrid || control == ui_->BirthdayGrid->viewport() || control == ui_->CalGroup);
}

#include "moc_BirthdayPane.cpp"
