#pragma once
// What the cabinet module (cabinet/) offers TCABFile: libgcab reading and
// writing one cabinet, in Qt's terms. The module is loaded with the first
// cabinet listed, extracted or made, so that a start does not load libgcab
// and the GIO libraries below it. Names, safety checks, staging and error
// codes stay with TCABFile.

#include <QByteArray>
#include <QDateTime>
#include <QIODevice>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace Zandrel {

// The attribute bit of a member whose name is stored in UTF-8.
inline constexpr quint32 CabinetNameIsUtf8 = 0x80;

// One file of a cabinet as stored.
struct TCabinetMember
{
    QByteArray StoredName; // UTF-8 with CabinetNameIsUtf8, else the 8-bit code page
    quint32 Size = 0;
    QDateTime Stamp;       // the stored fields as local time; invalid when absent
    quint32 Attributes = 0;
    int Compression = 0;   // 0 none, 1 MSZIP, 2 LZX (of the member's folder)
};

class ICabinetReading
{
public:
    virtual ~ICabinetReading() = default;
    virtual const QList<TCabinetMember> &Members() const = 0;
    // Extracts into `folder`, asking `place` for each member in the order
    // the library reads them (the previous one is then complete): the name
    // below `folder` to write it to, "/" between folders, or empty to skip
    // it. False with the library's message when the cabinet is damaged
    // (`damaged` set) or a member could not be written (a full disk: the
    // disk's failure, not the cabinet's).
    virtual bool ExtractInto(const QString &folder, const std::function<QString(int member)> &place,
                             QString &error, bool &damaged) = 0;
};

// One member to put into a new cabinet: read from `Path` when it is written,
// or held in memory.
struct TCabinetSource
{
    QString Name; // "\" between folders
    QString Path;
    std::optional<QByteArray> Data;
    bool ReadOnly = false;
    QDateTime Stamp;
};

class ICabinetBuilding
{
public:
    virtual ~ICabinetBuilding() = default;
    // False with the library's message when it refused the member.
    virtual bool Add(const TCabinetSource &source, QString &error) = 0;
    // Closes the one folder every member goes into; false with the message.
    virtual bool Seal(QString &error) = 0;
    // Writes the sealed cabinet to `device` (seeking back for the header),
    // calling `onMember` with each member's index before its bytes. 0 when
    // written, else a TCABFile error code (ECABFileError) with `detail`.
    virtual int WriteTo(QIODevice &device, const std::function<void(int member)> &onMember, QString &detail) = 0;
};

enum class CabinetOpening { Opened, NotOpened, NotACabinet };

class ICabinetLibrary
{
public:
    virtual ~ICabinetLibrary() = default;
    // The cabinet at `path`; null with why, the library's message in `error`.
    virtual std::unique_ptr<ICabinetReading> Open(const QString &path, CabinetOpening &why, QString &error) = 0;
    virtual std::unique_ptr<ICabinetBuilding> Build(bool mszip) = 0;
};

// The module's one library object, which lives to the end of the process.
using TCabinetLibraryFunction = ICabinetLibrary *(*)();
inline constexpr char CabinetLibrarySymbol[] = "ZandrelCabinetLibrary";

} // namespace Zandrel
