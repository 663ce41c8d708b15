#pragma once
// The phone's wallpaper and operator logo from a picture: the bitmap of the
// phone's size and its multi-bitmap file in the program's "Data" folder,
// made in process. The gallery window writes the file to the phone.

#include <QImage>
#include <QSize>
#include <QString>

inline constexpr QSize WallpaperSize(176, 131);
inline constexpr QSize OperatorLogoSize(97, 25);

// The names the converted files keep on the computer and on the phone.
inline constexpr char WallpaperFileName[] = "backgroundimage.mbm";
inline constexpr char OperatorLogoFileName[] = "operatorlogo.mbm";

// A picture that fits `size` is kept as it is; a larger one is stretched
// onto the whole of it, its proportions not kept (the phone fills its
// screen area with it).
QImage PrepareWallpaperBitmap(const QImage &picture, const QSize &size);

// Writes "Data/<fileName>" under the program folder: the picture at
// `picturePath` prepared for `size`, twice, as 16-bit colour. The path of
// the file, or empty when the picture does not load or the file cannot be
// written (an older file then stays whole).
QString MakeWallpaperData(const QString &picturePath, const QSize &size, const QString &fileName);
