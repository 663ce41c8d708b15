// FolderBar: the folder bar's entries and how the combo box draws them.

#include "shell/FolderBar.h"

#include "link/phone/PhoneFolders.h"

#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QSignalBlocker>

QList<TFolderBarEntry> FolderBarEntries(const TTarnelDirectories &folders, int workFolder, int currentFolder,
                                        int knownPhones)
{
    // Builds one entry from the folder's index. Being shared by both passes below, it words
    // quick-list folders and the others alike.
    const auto entryOf = [&](int index) {
        const TTarnelDirectory *item = folders.GetItem(index);
        // The larger count wins, so with 2 phones on record and 3 known the current folder shows
        // 3. The default currentFolder of -1 matches no index.
        const int phones = index == currentFolder ? qMax(item->PhoneCount, knownPhones) : item->PhoneCount;
        // arg() is applied to the translated count alone, before it is joined to the name, so a
        // folder name containing "%1" is left untouched.
        QString text = item->Name + (phones == 1 ? QCoreApplication::translate("TMainForm", " (1 phone)")
                                                 : QCoreApplication::translate("TMainForm", " (%1 phones)").arg(phones));
        if (index == workFolder)
            text += QCoreApplication::translate("TMainForm", " [Work folder]");
        return TFolderBarEntry{text, index};
    };
    QList<TFolderBarEntry> entries;
    for (int i = 0; i < folders.Count(); ++i) {
        if (folders.GetQuickList(i))
            entries << entryOf(i);
    }
    // With every folder in the quick list there is nothing to put below a separator.
    if (folders.QuickListCount() == folders.Count())
        return entries;
    entries << TFolderBarEntry{};
    for (int i = 0; i < folders.Count(); ++i) {
        if (!folders.GetQuickList(i))
            entries << entryOf(i);
    }
    return entries;
}

void FillFolderBar(QComboBox *combo, const QList<TFolderBarEntry> &entries, int current)
{
    const QSignalBlocker quiet(combo);
    combo->clear();
    // Stays -1 when no entry matches, which clears the selection. It has to be set explicitly
    // because Qt selects the first item added to an empty combo box.
    int selected = -1;
    for (const TFolderBarEntry &entry : entries) {
        combo->addItem(entry.Text);
        const int row = combo->count() - 1;
        combo->setItemData(row, entry.Folder, FolderIndexRole);
        // Tested before the comparison with `current`, so a `current` of -1 cannot select the
        // separator.
        if (entry.Folder < 0) {
            // Read as a separator, as the line looks.
            combo->setItemData(row, QStringLiteral("separator"), Qt::AccessibleDescriptionRole);
        } else if (entry.Folder == current) {
            selected = row;
        }
    }
    combo->setCurrentIndex(selected);
}

void TFolderBarDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    // Returning before the base class paints keeps text and selection highlight off the separator
    // row.
    if (index.data(FolderIndexRole).toInt() < 0) {
        const int y = option.rect.center().y();
        // The view uses one painter for all its rows, so the changed pen must be put back.
        painter->save();
        painter->setPen(QPen(option.palette.color(QPalette::Mid), 1));
        painter->drawLine(option.rect.left(), y, option.rect.right(), y);
        painter->restore();
        return;
    }
    QStyleOptionViewItem indented = option;
    indented.rect.adjust(TextIndent, 0, 0, 0);
    QStyledItemDelegate::paint(painter, indented, index);
}

QSize TFolderBarDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (index.data(FolderIndexRole).toInt() < 0)
        return {option.rect.width(), SeparatorHeight};
    const QFontMetrics metrics(option.font);
    // The width includes the same TextIndent by which paint moves the text, so the longest name is
    // not cut short by the shift. The extra 4 pixels give the row some air.
    return {metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + TextIndent,
            metrics.height() + 4};
}
