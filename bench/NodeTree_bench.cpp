// The phone tree's nodes at memory-card scale: a gallery subtree of tens of
// thousands of folders built, sorted, searched by path and freed.

#include "link/core/DisplayTexts.h"
#include "link/phone/NodeTree.h"

#include <benchmark/benchmark.h>

namespace ZANDREL_BENCH_FILE {

// Builds `count` folders below one phone node, `perFolder` to a parent.
TTreeNode *BuildGallery(TNodeTree &tree, int count, int perFolder)
{
    tree.BeginUpdate();
    TTreeNode *phone = tree.AddChild(nullptr);
    TTreeNode *parent = phone;
    for (int i = 0; i < count; ++i) {
        if (i % perFolder == 0 && i > 0)
            parent = parent->Child(0) ? parent->Child(0) : parent;
        TTreeNode *node = tree.AddChild(parent);
        tree.GetNodeData(node)->Caption = QStringLiteral("Folder %1").arg((i * 7919) % count, 5, 10, QLatin1Char('0'));
    }
    tree.EndUpdate();
    return phone;
}

void BM_BuildAndFreeGallery(benchmark::State &state)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        TNodeTree tree;
        TTreeNode *phone = BuildGallery(tree, count, 500);
        tree.DeleteNode(phone);
        benchmark::DoNotOptimize(tree.RootNode()->ChildCount());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_BuildAndFreeGallery)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_SortLargeFolder(benchmark::State &state)
{
    const int count = int(state.range(0));
    TNodeTree tree;
    TTreeNode *phone = BuildGallery(tree, count, count);
    bool reverse = false;
    for (auto _ : state) {
        // Alternate the order so every round really moves the nodes.
        tree.SortChildren(phone, [reverse](const TTreeNode *a, const TTreeNode *b) {
            const int order = WideCompareText(a->Data().Caption, b->Data().Caption);
            return reverse ? -order : order;
        });
        reverse = !reverse;
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SortLargeFolder)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_ResolveDeepPath(benchmark::State &state)
{
    TNodeTree tree;
    BuildGallery(tree, 20000, 500);
    TTreeNode *deepest = tree.RootNode();
    // The folders nest 40 deep along the first children.
    while (deepest->ChildCount() > 0)
        deepest = deepest->Child(0);
    for (auto _ : state) {
        const QList<int> path = tree.NodePath(deepest);
        benchmark::DoNotOptimize(tree.NodeAtPath(path));
    }
}
BENCHMARK(BM_ResolveDeepPath);

} // namespace
