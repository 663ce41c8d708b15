// The folder page's tree pane beside the folder information: wide enough
// for the names, within its share of the page or beyond it as far as the
// information keeps its least, and the user's width kept.

#include "windows/gallery/GalleryFoldersPane.h"

#include "shell/controls/ColumnFitting.h"
#include "support/TestText.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The gallery's arrangement: a tree whose names take what its other
// columns leave, beside a panel, in a splitter of `width`.
struct FoldersPaneRig
{
    explicit FoldersPaneRig(int width)
    {
        model.setHorizontalHeaderLabels({S("Name"), S("Type"), S("Total Files"), S("Total Size"), QString()});
        tree = new QTreeView;
        tree->setModel(&model);
        tree->header()->setStretchLastSection(true);
        for (int column = 1; column < 4; ++column)
            tree->header()->resizeSection(column, 90);
        FillViewWithColumn(tree, 0);
        splitter.addWidget(tree);
        // The information's least: what its longest line needs whole.
        information = new QLabel(S("Images and Photos"));
        information->setMinimumWidth(InformationLeast);
        splitter.addWidget(information);
        splitter.resize(width, 400);
        splitter.show();
        // As the gallery's page first lays it out: the tree narrower than
        // its columns.
        splitter.setSizes({width / 4, width - width / 4});
        FitFoldersPaneToNames(&splitter, tree, 0);
        QApplication::processEvents();
    }

    void AddFolder(const QString &name)
    {
        model.appendRow({new QStandardItem(name), new QStandardItem(S("Mobile Disk")), new QStandardItem(S("2")),
                         new QStandardItem(S("0 KB"))});
        Settle();
    }

    // The pane's fit, then the names' share of the new width.
    static void Settle()
    {
        for (int round = 0; round < 3; ++round)
            QApplication::processEvents();
    }

    int Pane() const { return splitter.sizes().value(0); }
    int Page() const { return splitter.sizes().value(0) + splitter.sizes().value(1); }

    // The most the tree pane may take: its share of the page, or more
    // where the information needs less than the rest.
    int Most() const
    {
        return std::max(int(Page() * FoldersPaneShare), Page() - InformationLeast - splitter.handleWidth());
    }

    static constexpr int InformationLeast = 300;
    QStandardItemModel model;
    QSplitter splitter;
    QTreeView *tree = nullptr;
    QLabel *information = nullptr;
};

} // namespace

TEST(GalleryFoldersPane, NamesShowWholeWithinTheirShareOfThePage)
{
    const struct
    {
        const char *name;
        bool whole;
    } cases[] = {
        {"Local Disk (C:)", true},
        {"A folder whose name is far longer than any page could show beside the information panel", false},
    };
    for (const auto &folder : cases) {
        SCOPED_TRACE(folder.name);
        FoldersPaneRig rig(1000);
        const int before = rig.Pane();
        rig.AddFolder(S(folder.name));
        EXPECT_GE(rig.Pane(), before);
        EXPECT_LE(rig.Pane(), rig.Most() + 1);
        const int need = static_cast<QAbstractItemView *>(rig.tree)->sizeHintForColumn(0);
        EXPECT_EQ(rig.tree->header()->sectionSize(0) >= need, folder.whole)
            << rig.tree->header()->sectionSize(0) << " of " << need;
    }
}

TEST(GalleryFoldersPane, TheUsersWidthStays)
{
    FoldersPaneRig rig(1000);
    rig.splitter.setSizes({150, 850});
    const int chosen = rig.Pane();
    Q_EMIT rig.splitter.splitterMoved(chosen, 1);
    FoldersPaneRig::Settle();
    rig.AddFolder(S("Local Disk (C:)"));
    EXPECT_EQ(rig.Pane(), chosen);
}
