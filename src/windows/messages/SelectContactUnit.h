#pragma once
// SelectContact: the user picks one contact of a list, shown with its
// picture and sorted by name (the call log adds a number to the contact
// picked). TSelectContactForm is its dialog.

#include <QDialog>
#include <QImage>
#include <QList>

#include <memory>

class QTreeWidget;
class TSymbianPhonebookEntry;
namespace Ui {
class TSelectContactForm;
}

inline constexpr int ContactPictureCell = 100;

// The contact's picture fitted into the list's square cell, keeping its
// proportions, centred on a transparent ground.
QImage FitContactPicture(const QImage &picture);

class TSelectContactForm : public QDialog
{
    Q_OBJECT
public:
    explicit TSelectContactForm(QWidget *parent = nullptr);
    ~TSelectContactForm() override;

    // One row per contact; a row knows its contact's place in `contacts`.
    void FillContacts(const QList<const TSymbianPhonebookEntry *> &contacts);
    // The place in the given list of the focused row's contact, or -1.
    int ChosenIndex() const;
    QTreeWidget *ContactsList() const;

private:
    void UpdateOK();

    std::unique_ptr<Ui::TSelectContactForm> ui;
};

// The position in `contacts` of the contact the user chose, or -1 when the
// dialog was cancelled.
int SelectContact(const QList<const TSymbianPhonebookEntry *> &contacts, QWidget *parent, const QFont &font);
