#pragma once
// TPhonebookStatusPane: the contacts window's status bar. Its panels, left
// to right (PhonebookStatusPanel): the location filter's button with its
// drop-down, the contacts database's size with the link that opens the
// database menu, the focused entry's place, the contacts by where they are
// kept, those with a field too long, the rows the filter lets through, and
// the Num Lock and Caps Lock panels. It keeps the number of rows its counts
// were last taken for, which the window's rules compare to know when to
// count again. It needs no phone session: what only the window knows (the
// database's size, the focused row, every contact counted, the option that
// marks too long fields) it asks through a small function the window sets,
// and it tells the user's choices (a location, the database link) by
// signals.

#include "shell/controls/HTMLStatusBar.h"

#include <functional>
#include <optional>

class QFont;
class QMenu;
class QToolButton;
struct TPhonebookCounts;
enum class TLocationFilter;

// What the bar shows of the phone and the grid now.
struct TPhonebookStatus
{
    // The database's last known size; -1 while unknown.
    qint64 DatabaseSize = -1;
    bool Connected = false;
    // The focused row from 0, -1 for none, and the rows shown.
    int FocusedRow = -1;
    int RowCount = 0;
};

class TPhonebookStatusPane : public THTMLStatusBar
{
    Q_OBJECT
public:
    explicit TPhonebookStatusPane(QWidget *parent = nullptr);

    // The location filter's drop-down, which its button opens; set once.
    void SetLocationMenu(QMenu *menu) { locationMenu_ = menu; }
    QMenu *LocationMenu() const { return locationMenu_; }
    QToolButton *LocationFilterButton() const { return locationButton_; }

    // The rows shown when the counts were last taken; -1 once they are to
    // be taken anew.
    int CountedRows() const { return countedRows_; }

    // ---- what the window answers ----
    // The phone's contacts shown as the bar reads them; none while the
    // window shows no phone's contacts, when the bar stays as it is.
    std::function<std::optional<TPhonebookStatus>()> ReadStatus;
    // Every contact counted now; none while the grid still fills (its
    // filler counts on its way and the window hands over its counts) or
    // when counting failed.
    std::function<std::optional<TPhonebookCounts>()> CountEveryContact;
    // The option that marks contacts with a field too long: without it the
    // user could not find them, so their count stays unshown.
    std::function<bool()> HighlightIncorrect;

public Q_SLOTS:
    // The database's size, the focused entry and the rows shown; with
    // `full` every contact counted as well.
    void Refresh(bool full);
    // The counts of the contacts, which hold for `rows` rows shown.
    void ShowCounts(const TPhonebookCounts &counts, int rows);
    // The counts hold for `rows` rows, or (-1) are to be taken anew.
    void SetCountedRows(int rows) { countedRows_ = rows; }
    // The filter's button shows only where contacts are kept in more than
    // one place.
    void ShowLocationFilter(bool shown);
    // A location chosen from the filter's drop-down.
    void ChooseLocation(TLocationFilter location);
    // The button's hint and the size panel's caption in the language in
    // use.
    void Retranslate();
    // The main font's family and size; the panels fit their texts anew.
    void TakeFont(const QFont &main);

Q_SIGNALS:
    // The grid is to show the contacts kept at `location`.
    void LocationChosen(TLocationFilter location);
    // The size panel's link: the window opens the database menu where the
    // phone allows a pack.
    void PackLinkClicked();

private:
    void FitPanels();

    QToolButton *locationButton_ = nullptr;
    QMenu *locationMenu_ = nullptr;
    int countedRows_ = -1;
};
