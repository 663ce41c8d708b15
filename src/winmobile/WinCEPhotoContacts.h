#pragma once
// The pictures of a caller-photo application that some devices carry: its
// database "IA_Photo_Contacts" links a photo record to a contact record,
// and the picture itself lies in the photo record's ".CNT" file in the
// application's folder. Pictures are only ever replaced or removed here,
// never added: a contact without a photo record gets none.

#include "link/media/Bitmap.h"
#include "winmobile/WinCEReader.h"

#include <QList>

class TWinCEPhotoContacts : public TWinCEReader
{
public:
    TWinCEPhotoContacts();

    // What a check found: not yet looked, present, absent.
    enum : std::uint8_t { NotChecked = 0, Present = 1, Absent = 2 };

    struct TIndexEntry
    {
        std::uint32_t PhotoOid = 0;
        std::uint32_t ContactOid = 0;
    };

    // The application's folder and registry keys are both on the device;
    // asked once, then kept for the life of the reader.
    bool IsInstalled();
    std::uint8_t CheckFolder();
    std::uint8_t CheckRegistry();

    void LoadIndex();
    // The index links a photo record to the contact: it has a picture,
    // whether or not it can be read.
    bool HasPhoto(std::uint32_t contactOid) const { return FindContact(contactOid) != nullptr; }
    // Sets `picture` from the device for the contact `contactOid`. False,
    // leaving `picture` as it was, when the contact has no photo record;
    // false with `picture` emptied when the record or its picture cannot be
    // copied or read. `useNamedFile` tries the file the record names first.
    bool ReadPhoto(TBitmap &picture, std::uint32_t contactOid, bool useNamedFile);
    // Replaces the contact's picture on the device, or removes it when
    // `picture` is null or empty; false when the contact has no photo record.
    bool WritePhoto(const TBitmap *picture, std::uint32_t contactOid);
    // Removes the photo record and its file; true when there was none.
    bool DeletePhoto(std::uint32_t contactOid);

    // The ".CNT" file of a photo record.
    QString PhotoFileName(std::uint32_t photoOid) const;

    std::uint8_t FolderState = NotChecked;
    std::uint8_t RegistryState = NotChecked;
    QList<TIndexEntry> Index;

private:
    const TIndexEntry *FindContact(std::uint32_t contactOid) const;
    // Positions on the photo record and reads it.
    bool ReadPhotoRecord(std::uint32_t photoOid);
};
