#pragma once
// The in-place editor of a file's name in the gallery's grid: only the name
// column edits, with every character allowed, no longer than keeps the
// whole phone path within 255 characters; the new name goes to the
// window's rename command.

#include "shell/controls/TreeEdit.h"

#include <QPersistentModelIndex>
#include <QPointer>

class TGalleryFilesGrid;
class TGalleryForm;

class TGalleryTreeEdit : public ITreeEdit
{
public:
    // Edits the name in `grid`, a row of the window's.
    TGalleryTreeEdit(TGalleryForm *form, TGalleryFilesGrid *grid, const QModelIndex &index);

    TEditorClass GetEditorClass() override;
    QByteArray GetEditMask() override { return {}; }
    QVariant GetValue() override;
    // Renames when the phone is connected, the window idle and the name
    // new; the row shows again in every case.
    void SetValue(const QVariant &value) override;
    void RefuseValue(const QString &) override {}
    QStringList GetPickList() override { return {}; }
    // The cell's left edge and bottom, its right edge one pixel in, its top
    // lowered by half of what the row is higher than the grid's default.
    QRect AdjustEditBounds(const QRect &proposed) override;
    QString GetValidChars() override { return {}; }
    int GetMaxLength() override;

private:
    QPointer<TGalleryForm> form_;
    QPointer<TGalleryFilesGrid> grid_;
    QPersistentModelIndex index_;
};
