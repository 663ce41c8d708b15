#pragma once
// What the phone families say about drives and media folders, apart from
// any phone: the kind of a drive, the standard media folders of each family
// and the special folders the gallery shows as its Images, Sounds and Videos
// branches. TFileManager applies them to its phone (MediaFolders.cpp); they
// stand alone so that every family can be checked without a link.

#include <QChar>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

class TVolumeInfo;

// The drive kind (dk*) of a phone path on a model; the volume information of
// the path's drive, when the phone gave it, decides over the family's rule.
int FamilyDriveKind(qint32 model, const QString &path, const TVolumeInfo *volume);

// The standard folder of a media kind (0 all media, 1 images, 2 sounds,
// 3 videos) at a location (dk*) by the family's table, for a model that is
// not a Symbian 9 one; empty where the family has none.
QString FamilyStandardFolder(qint32 model, int kind, int location, const QString &defaultFolder, QChar cardLetter);

// The selectors (media kind, storage) under which a Symbian 9 phone is asked
// for the standard folder; none for a kind it has no folder of.
std::optional<std::pair<int, int>> SystemPathSelectors(int kind, int location);

// One registration of the special folders of a family.
struct TSpecialFolderStep
{
    enum TSource { Fixed, Standard, Default };
    TSource Source = Fixed;
    QString Path;     // Fixed
    int Kind = 0;     // Standard: GetStandardFolder(Kind, Location)
    int Location = 0;
    int FlagByte = 0; // sdf*
    bool OnCard = false; // registered with the memory card's volume id
};

// The special folders of a model, in the order they are registered; none for
// model 0.
QList<TSpecialFolderStep> SpecialFolderSteps(qint32 model);
