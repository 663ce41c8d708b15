#pragma once
// TPBDuplicateNumbersForm, "Duplicate phone numbers": a tool window above
// the main window listing the numbers, e-mail addresses and notes that more
// than one shown contact field holds, so the user can walk through them and
// delete the contacts that repeat one. One window is made on first use and
// reused (PBDuplicateNumbersForm); the contacts window searches again after
// its contacts change while it shows, and closes it when it refills its
// grid. A row names its contact and field and is dropped once the contacts
// window no longer shows them, so a row never outlives what it lists.

#include "contacts/model/DuplicateNumbers.h"

#include <QCollator>
#include <QList>
#include <QMainWindow>
#include <QMetaObject>
#include <QPointer>

#include <memory>

class QLabel;
class QTreeWidgetItem;
class TPhonebookForm;

namespace Ui {
class TPBDuplicateNumbersForm;
}

class TPBDuplicateNumbersForm : public QMainWindow
{
    Q_OBJECT
public:
    // Above `owner` (the main window), kept until the program ends.
    explicit TPBDuplicateNumbersForm(QWidget *owner = nullptr);
    ~TPBDuplicateNumbersForm() override;

    // Lists the duplicates among the contacts `phonebook` shows now and
    // focuses the first row.
    void FindDuplicates(TPhonebookForm &phonebook);
    // The grid lists `duplicates` in its order, the first row focused (the
    // search's last step).
    void Fill(const QList<TDuplicateNumber> &duplicates);
    // What the grid lists, in its order.
    QList<TDuplicateNumber> ListedDuplicates() const;
    // The focused row's contact is deleted by the contacts window's own
    // delete command, and the search runs again; with nothing left the user
    // is told and the window closes. Nothing without a focused row or a
    // contacts window.
    void DeleteItemButtonClick();
    // The search found numbers that stand more than once.
    bool FoundDuplicates() const;
    // The status bar's text.
    QString StatusText() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildToolBar();
    void SetStatus(int rows);
    void TransparencyChanged(int position);
    void FocusChanged(QTreeWidgetItem *current);
    void HeaderClicked(int column);
    // The row's contact and field as the contacts window shows them now;
    // a row whose contact or field is gone is dropped.
    bool StillShown(QTreeWidgetItem *row);
    void ReadSettings();
    void WriteSettings() const;
    // Follows the contacts window's rows: a refill (a read, a refresh)
    // closes the window, other changes search again while it shows.
    void WatchRows(TPhonebookForm &phonebook);
    void RowsRefilled();
    void RowsChanged();

    std::unique_ptr<Ui::TPBDuplicateNumbersForm> ui_;
    QLabel *statusLabel_ = nullptr;
    QPointer<TPhonebookForm> phonebook_;
    QCollator collator_;
    Qt::SortOrder order_ = Qt::AscendingOrder;
    QList<QMetaObject::Connection> rowWatches_;
    bool searchPending_ = false;
    // Set while the window's own delete runs: the refill it causes does not
    // close the window.
    bool deleting_ = false;
};

// The one window while it exists.
extern QPointer<TPBDuplicateNumbersForm> PBDuplicateNumbersForm;

// The contacts window's duplicates command: the window is made when there
// is none, searches `phonebook`'s contacts and shows when it found any;
// else the box "No duplicate phone numbers were found". Nothing without
// rows.
void CheckDuplicateNumbers(TPhonebookForm &phonebook);
