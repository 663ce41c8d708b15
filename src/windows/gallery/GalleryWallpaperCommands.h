#pragma once
// The focused read picture made the phone's wallpaper or operator logo: it
// is converted on the computer (link/media/WallpaperFiles.h) and written into the
// phone's "C:\system\Data\" under its own name, the phone's old file
// replaced as any upload replaces one.

#include <QString>

class IGalleryContext;

class TGalleryWallpaperCommands
{
public:
    explicit TGalleryWallpaperCommands(IGalleryContext &context);

    void WallpaperItemClick();
    void OperatorLogoItemClick();
    // The converted file in the program's "Data" folder; empty on failure.
    QString MakeWallpaperMBM(const QString &picturePath);
    QString MakeOperatorLogo(const QString &picturePath);
    // Writes the file into the phone's "C:\system\Data\" under its own
    // name; the phone's old file is replaced only by a whole new one.
    bool WriteWallpaperFile(const QString &localPath);

private:
    void SetPhoneWallpaper(bool operatorLogo);

    IGalleryContext &context_;
};
