#pragma once
// The small icon of a file type, by the file's extension, for the rows of a
// message's parts: the desktop's icon for the type's MIME type (else its
// generic kind's), looked up once for each extension whatever its case.

#include <QHash>
#include <QIcon>
#include <QString>

class TFileTypeIcons
{
public:
    QIcon IconOf(const QString &extension);
    // The extensions looked up so far.
    int Count() const { return int(icons_.size()); }

private:
    QHash<QString, QIcon> icons_;
};
