/*
 * Turns an image list index into a pixmap: a table search gives the picture's name, and the name
 * gives a resource path that is both the PNG's location and its key in Qt's pixmap cache. An index
 * with no table row yields a null pixmap before the cache is touched.
 */
#include "windows/phonebook/PhonebookImages.h"

#include <QHash>
#include <QPixmapCache>
#include <QString>

namespace {

struct TImageName
{
    int Index;
    const char *Name;
};

// The numbers have to agree with PhonebookImageIndex. Speed-dial position 3, for example, is 105 +
// 3 = 108, which finds SpeedDial3.
constexpr TImageName ImageNames[] = {
    {106, "SpeedDial1"},
    {107, "SpeedDial2"},
    {108, "SpeedDial3"},
    {109, "SpeedDial4"},
    {110, "SpeedDial5"},
    {111, "SpeedDial6"},
    {112, "SpeedDial7"},
    {113, "SpeedDial8"},
    {114, "SpeedDial9"},
    {21, "VoiceTag"},
    {146, "HomeLocation"},
    {147, "BusinessLocation"},
    {101, "Pager"},
    {89, "RingingTone"},
    {79, "PhoneMemory"},
    {78, "DiskMemory"},
    {20, "Deleted"},
    {132, "Changed"},
    {144, "GeneralHeader"},
    {84, "MobileHeader"},
    {148, "FaxHeader"},
    {19, "BirthdayHeader"},
    {149, "AddressHeader"},
    {150, "EmailHeader"},
    {152, "WebHeader"},
    {151, "NoteHeader"},
    {355, "WebCallHeader"},
    {118, "ReadFromPhone"},
    {119, "WriteToPhone"},
    {55, "Undelete"},
    {135, "AddContact"},
    {263, "Edit"},
    {136, "DeleteContacts"},
    {137, "DeleteAllContacts"},
    {123, "CallerGroupParameters"},
    {354, "AddCallerGroup"},
    {154, "AddItem"},
    {155, "DeleteItem"},
    {156, "ClearAllItems"},
    {335, "LoadFromFile"},
    {51, "SaveToFile"},
    {279, "Import"},
    {278, "Export"},
    {47, "Print"},
    {59, "Copy"},
    {60, "Paste"},
    {356, "Find"},
    {209, "ShowFieldLabels"},
    {369, "Help"},
    {83, "ContactSupport"},
};

const char *NameOfImage(int index)
{
    for (const TImageName &image : ImageNames) {
        if (image.Index == index)
            return image.Name;
    }
    return nullptr;
}

} // namespace

QPixmap PhonebookImage(int index)
{
    const char *name = NameOfImage(index);
    if (!name)
        return QPixmap();
    // Cells draw these for every line they paint: decode each PNG once.
    const QString path = QStringLiteral(":/Phonebook/%1.png").arg(QLatin1String(name));
    QPixmap pixmap;
    // The cache is shared by the whole application and may drop entries, so a picture can miss
    // again later and is then simply loaded anew.
    if (!QPixmapCache::find(path, &pixmap)) {
        pixmap.load(path);
        QPixmapCache::insert(path, pixmap);
    }
    return pixmap;
}

int PhonebookImageWidth()
{
    // A fixed number, not measured from the pictures, so it has to change along with them.
    return 16;
}
