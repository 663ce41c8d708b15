#pragma once
// The desktop's applications for a file type, for "Open with": those that
// declare the MIME type in their desktop entries, and starting one of them
// with a file. On Linux this is GIO's application registry (the XDG
// desktop entries); nothing from outside data is executed, only what an
// installed desktop entry names.

#include <QList>
#include <QString>

namespace Zandrel {

struct TDesktopApplication
{
    QString Id;   // the desktop entry's id ("org.gnome.eog.desktop")
    QString Name; // its name in the user's language
};

class IDesktopApplications
{
public:
    virtual ~IDesktopApplications() = default;
    // The applications that declare `mimeType`, the desktop's default first;
    // empty when none does.
    virtual QList<TDesktopApplication> ApplicationsFor(const QString &mimeType) = 0;
    // Starts the application with the file; false with the reason when it
    // is not installed or cannot start.
    virtual bool Launch(const QString &applicationId, const QString &filePath, QString &error) = 0;
    // Why no application can be offered at all (the desktop's registry could
    // not be reached); empty when it can.
    virtual QString Unavailable() const { return QString(); }
};

// GIO's registry, read afresh on every call.
IDesktopApplications &DesktopApplications();

} // namespace Zandrel
