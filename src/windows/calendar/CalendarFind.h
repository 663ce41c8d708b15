#pragma once
// TCalendarFindForm: the calendar's find window. It searches the subjects
// and locations of the entries the calendar window lists, one match per
// click, and selects the match in the list and, on the planner page, shows
// its day with its start at the top. A tool window that stays on top; at
// most one exists. Texts compare as Unicode, case-insensitive, so a letter
// of any script matches only itself in either case.

#include <QPointer>
#include <QWidget>

#include <memory>

class IShellHost;

namespace Ui {
class TCalendarFindForm;
}

class TCalendarFindForm : public QWidget
{
    Q_OBJECT

public:
    explicit TCalendarFindForm(IShellHost &host, QWidget *parent = nullptr);
    ~TCalendarFindForm() override;

    // One search step.
    void BtnFindClick();
    // Searches from the start or after the last match; true when one was
    // selected.
    bool FindNextCalendarEntry();

    bool FromStart = true;
    // The list row of the last match; -1 for none.
    int LastFound = -1;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    std::unique_ptr<Ui::TCalendarFindForm> ui_;
    IShellHost &host_;
};

// The find window while one exists.
extern QPointer<TCalendarFindForm> CalendarFindForm;

// Makes the find window when there is none, shows it and brings it up.
void ShowCalendarFindWindow(IShellHost &host);
// The next search starts at the first row (the list was rebuilt).
void ResetCalendarFind();
// The text is in the subject or the location, in either case.
bool CalendarEntryMatches(const QString &subject, const QString &location, const QString &text);
