#include "windows/gallery/GalleryIcons.h"

#include <QApplication>
#include <QStyle>

#include <array>

const QIcon &GalleryIcon(TGalleryIcon icon)
{
    static const std::array<QIcon, 5> icons = [] {
        QStyle *style = QApplication::style();
        return std::array<QIcon, 5>{style->standardIcon(QStyle::SP_DriveHDIcon),
                                    style->standardIcon(QStyle::SP_DriveFDIcon),
                                    style->standardIcon(QStyle::SP_DirIcon), style->standardIcon(QStyle::SP_FileIcon),
                                    style->standardIcon(QStyle::SP_DialogApplyButton)};
    }();
    return icons[size_t(icon)];
}
