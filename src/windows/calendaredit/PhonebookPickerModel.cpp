/*
 * Presents a phonebook's contacts as a flat table whose names are ready beforehand and whose
 * photos are decoded on demand. Fill builds three parallel lists, Contacts, Names and Photos, in
 * which one row number means the same contact. The accessors and data() only read them, apart from
 * Photo, which fills its slot on first use. The contacts are plain pointers that the model never
 * frees, so they must outlive its rows.
 */
#include "windows/calendaredit/PhonebookPickerModel.h"

#include "contacts/model/Phonebook.h"
#include "contacts/model/PhonebookEntry.h"
#include "link/core/TraceLog.h"
#include "link/media/BitmapImage.h"

#include <QCoreApplication>

void TPhonebookPickerModel::Fill(const TSymbianPhonebook *phonebook)
{
    beginResetModel();
    Contacts.clear();
    Names.clear();
    Photos.clear();
    const int count = phonebook ? phonebook->Count() : 0;
    Contacts.reserve(count);
    Names.reserve(count);
    for (int i = 0; i < count; ++i) {
        TSymbianPhonebookEntry *contact = phonebook->GetEntry(i);
        if (!contact)
            continue;
        QString name;
        // A contact whose name cannot be made shows none.
        try {
            name = contact->GetDisplayName();
        } catch (...) {
            CallLogger.Log("Contact picker: a contact's name could not be made");
        }
        // Appended together, also when the name failed, so that a row number fits both lists.
        Contacts.append(contact);
        Names.append(name);
    }
    // Each slot starts empty, which means "not tried yet"; Photo tells that apart from a null
    // pixmap.
    Photos.resize(Contacts.size());
    endResetModel();
}

TSymbianPhonebookEntry *TPhonebookPickerModel::Contact(int row) const
{
    return row >= 0 && row < Contacts.size() ? Contacts.at(row) : nullptr;
}

QPixmap TPhonebookPickerModel::Photo(int row) const
{
    if (row < 0 || row >= Contacts.size())
        return {};
    std::optional<QPixmap> &photo = Photos[row];
    if (!photo) {
        // Stored before decoding, so a contact without a picture, or with one that fails, is not
        // tried again.
        photo = QPixmap();
        try {
            if (const TBitmap *picture = Contacts.at(row)->GetPicture())
                photo = QPixmap::fromImage(BitmapToImage(*picture));
        } catch (...) {
            CallLogger.Log("Contact picker: a contact's picture could not be read");
        }
    }
    return *photo;
}

int TPhonebookPickerModel::rowCount(const QModelIndex &parent) const
{
    // Rows have no children, so a valid parent has none.
    return parent.isValid() ? 0 : int(Contacts.size());
}

int TPhonebookPickerModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TPhonebookPickerModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= Contacts.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return index.column() == ColumnName ? Names.at(index.row()) : QString();
    case Qt::AccessibleTextRole:
        if (index.column() == ColumnName)
            return Names.at(index.row());
        // With photos hidden, the first test that fails keeps this from decoding a picture.
        if (index.column() == ColumnPhoto && ShowPhotos && !Photo(index.row()).isNull())
            return QCoreApplication::translate("TSelectFromPhonebookForm", "Photo");
        return QString();
    default:
        return {};
    }
}

QVariant TPhonebookPickerModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    if (section == ColumnPhoto)
        return QCoreApplication::translate("TSelectFromPhonebookForm", "Photo");
    if (section == ColumnName)
        return QCoreApplication::translate("TSelectFromPhonebookForm", "Name");
    return QString();
}
