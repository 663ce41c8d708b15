// The files of the applications: their folders in the service's own file
// tree, found and read on the way.

#include "services/applications/n7650App.h"

#include "services/files/n7650files.h"

#include "link/phone/FileTree.h"

namespace {

// The application folder takes the first components of its path:
// c:\system\apps\name\ for c:\system\apps\name\name.app.
constexpr int FolderComponents = 4;

} // namespace

QStringList T7650AppMan::SplitPath(const QString &path)
{
    QStringList components = path.split(QLatin1Char('\\'));
    // A trailing component after the last "\" counts only when it is not empty;
    // the empty ones between separators stay, as the separators stand.
    if (!components.isEmpty() && components.last().isEmpty())
        components.removeLast();
    return components;
}

TFileTreeItem *T7650AppMan::FindPath(const QString &phonePath)
{
    const QStringList components = SplitPath(phonePath);
    if (components.isEmpty())
        return nullptr;
    const bool folderPath = phonePath.endsWith(QLatin1Char('\\'));
    const QString wanted = phonePath.toUpper();
    // A tree that does not know the drive yet (a new phone's tree holds only
    // its special folders) learns the phone's drives first.
    if (!fileManager_->FindItem(components.first() + QLatin1Char('\\')))
        fileManager_->ScanDrives(true);
    QString step;
    TFileTreeItem *node = nullptr;
    for (qsizetype i = 0; i < components.size(); ++i) {
        step += components[i];
        if (i + 1 < components.size() || folderPath)
            step += QLatin1Char('\\');
        node = fileManager_->FindItem(step);
        if (!node)
            return nullptr;
        if (node->GetPath().toUpper() != wanted && !node->IsRead)
            node->IsRead = fileManager_->ReadFolder(node);
    }
    return node;
}

void T7650AppMan::WalkFolder(const QString &path, const TFileVisitor &visitor)
{
    if (TFileTreeItem *node = FindPath(path))
        WalkTree(node, visitor);
}

void T7650AppMan::WalkTree(TFileTreeItem *node, const TFileVisitor &visitor)
{
    if (!node)
        return;
    visitor(node);
    if (node->GetKind() != tikFile && !node->IsRead)
        node->IsRead = fileManager_->ReadFolder(node);
    for (int i = 0; i < node->GetChildCount(); ++i) {
        TFileTreeItem *child = node->GetChild(i);
        if (child->GetChildCount() == 0)
            visitor(child);
        else
            WalkTree(child, visitor);
    }
}

void T7650AppMan::CollectApplicationFiles(TOneApplication &app)
{
    const QString mainFile = app.Kind == akNative ? app.PathToRun : app.ArchivePath;
    const QStringList components = SplitPath(mainFile);
    QString folder;
    for (qsizetype i = 0; i < qMin<qsizetype>(FolderComponents, components.size()); ++i)
        folder += components[i] + QLatin1Char('\\');
    app.Path.clear();
    app.RunFiles.clear();
    app.IniFiles.clear();
    if (folder.isEmpty())
        return;
    // A file that lies no deeper than an application folder would (an
    // archive in a shared folder such as "E:\Java\Installed\"): the folder
    // is not the application's own, and the file is all of it.
    if (components.size() <= FolderComponents) {
        if (TFileTreeItem *node = FindPath(mainFile); node && node->GetKind() == tikFile)
            app.RunFiles.append(node->GetPath());
        return;
    }
    WalkFolder(folder, [&app](TFileTreeItem *node) {
        if (node->GetKind() == tikFile)
            app.RunFiles.append(node->GetPath());
    });
}

QList<TFileTreeItem *> T7650AppMan::FileNodes(const TOneApplication &app, bool iniFiles) const
{
    QList<TFileTreeItem *> nodes;
    for (const QString &name : iniFiles ? app.IniFiles : app.RunFiles)
        nodes.append(fileManager_->FindItem(app.Path + name));
    return nodes;
}
