/*
 * Steps through the calendar window's rows one match per click, with FromStart and LastFound
 * holding the place between clicks. BtnFindClick decides whether a search can run and keeps
 * FromStart up to date; FindNextCalendarEntry walks the events model, records the row and brings
 * it into view. ResetCalendarFind puts both fields back, which is needed once row numbers have
 * changed. The form deletes itself on closing, so the CalendarFindForm pointer has to be tested
 * before each use.
 */
#include "windows/calendar/CalendarFind.h"

#include "link/core/TraceLog.h"
#include "services/calendar/model/CalendarEntry.h"
#include "services/calendar/CalendarNodes.h"
#include "shell/ShellHost.h"
#include "shell/VTProcs.h"
#include "shell/controls/HelpContext.h"
#include "shell/controls/WindowAccess.h"
#include "shell/controls/WindowPlacement.h"
#include "ui_CalendarFind.h"
#include "windows/calendar/Calendar.h"
#include "windows/calendar/CalendarEventsModel.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMessageBox>

QPointer<TCalendarFindForm> CalendarFindForm;

// An empty text is contained in every string and would match each entry, so BtnFindClick turns
// empty input away before a search starts.
bool CalendarEntryMatches(const QString &subject, const QString &location, const QString &text)
{
    return subject.contains(text, Qt::CaseInsensitive) || location.contains(text, Qt::CaseInsensitive);
}

TCalendarFindForm::TCalendarFindForm(IShellHost &host, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), ui_(std::make_unique<Ui::TCalendarFindForm>()),
      host_(host)
{
    ui_->setupUi(this);
    SetAccessibleWindowRole(this, QAccessible::Dialog);
    // Owned by the main window, not the calendar's: the calendar's topic is
    // its own.
    SetHelpContext(this, CalendarHelpContext);
    // Closing destroys the form and its search position with it, so the next
    // ShowCalendarFindWindow builds a new one that starts at the first row.
    setAttribute(Qt::WA_DeleteOnClose);
    connect(ui_->BtnFind, &QPushButton::clicked, this, &TCalendarFindForm::BtnFindClick);
    connect(ui_->BtnCancel, &QPushButton::clicked, this, &QWidget::close);
    ui_->EditText->setFocus();
}

// Defined here because the unique_ptr needs the complete Ui type, which the header only declares
// forward.
TCalendarFindForm::~TCalendarFindForm()
{
    // A QPointer clears itself only when the base class destructors run; clearing it here hides
    // the form as soon as its own destruction begins. The comparison leaves a pointer to another
    // form alone.
    if (CalendarFindForm == this)
        CalendarFindForm = nullptr;
}

void TCalendarFindForm::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The text being searched for stays.
    if (event->type() == QEvent::LanguageChange)
        ui_->retranslateUi(this);
}

void TCalendarFindForm::keyPressEvent(QKeyEvent *event)
{
    // Enter is the default button's, Escape the cancel button's.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Going through the button sends Enter down the same path as a mouse click, including the
        // button's disabled state.
        ui_->BtnFind->click();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TCalendarFindForm::BtnFindClick()
{
    if (ui_->EditText->text().isEmpty())
        return;
    // Without a calendar window this click just switches to the calendar section; searching begins
    // with the next click, at row 0.
    if (!CalendarForm) {
        host_.SelectSection(nkCalendar);
        FromStart = true;
        LastFound = -1;
        return;
    }
    // While another section is in front the click does nothing, and the search position is kept.
    if (host_.ActiveSectionForm() != CalendarForm)
        return;
    if (FindNextCalendarEntry()) {
        FromStart = false;
        return;
    }
    host_.ShowMessageBox(QMessageBox::Information,
                         tr("Search results: Text \"%1\" not found.").arg(ui_->EditText->text()), QMessageBox::Ok);
    // After the message the search wraps: the next click begins at row 0 again.
    LastFound = -1;
    FromStart = true;
}

// The text is read afresh on each call, so a changed text goes on from the row after the last
// match. A missing window, no further match and a caught exception all give false.
bool TCalendarFindForm::FindNextCalendarEntry()
{
    TCalendarForm *window = CalendarForm;
    if (!window)
        return false;
    try {
        const QString text = ui_->EditText->text();
        TCalendarEventsModel *rows = window->EventsModel();
        // After a match in row 4 the next call begins at row 5; after one in the last row the loop
        // doesn't run at all and the result is false.
        for (int row = FromStart ? 0 : LastFound + 1; row < rows->rowCount(); ++row) {
            T7650CalendarBasicEntry *entry = rows->EntryAt(row);
            if (!entry || !CalendarEntryMatches(entry->GetText(), entry->Location, text))
                continue;
            LastFound = row;
            QAbstractItemView *list = window->EntryList();
            FocusTreeNode(list, rows->index(row, 0), true);
            // The row found shows, not the find window over it.
            const QRect found = list->visualRect(rows->index(row, 0));
            const QRect rowOnScreen(list->viewport()->mapToGlobal(QPoint(0, found.top())),
                                    QSize(list->viewport()->width(), found.height()));
            MoveClearOf(this, rowOnScreen);
            if (window->PlannerShown())
                window->ShowPlannerAt(DecodeDateTime(entry->GetStartDate()));
            return true;
        }
    } catch (...) {
        CallLogger.Log("CalendarFind.FindNextCalendarEntry - failed");
    }
    return false;
}

void ShowCalendarFindWindow(IShellHost &host)
{
    // Owned by the main window, so that it stays above it and goes with it.
    if (!CalendarFindForm) {
        QWidget *section = host.ActiveSectionForm();
        CalendarFindForm = new TCalendarFindForm(host, section ? section->window() : nullptr);
        // A tool window is placed by nobody else: over the window it searches.
        CentreOnParent(CalendarFindForm);
    }
    // An existing window is reused as it is, keeping its place, text and search position.
    CalendarFindForm->show();
    CalendarFindForm->raise();
    CalendarFindForm->activateWindow();
}

void ResetCalendarFind()
{
    if (CalendarFindForm) {
        CalendarFindForm->FromStart = true;
        CalendarFindForm->LastFound = -1;
    }
}
