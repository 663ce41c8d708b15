#include "shell/IdleWarmUp.h"

#include "shell/ActionTable.h"
#include "shell/SystemImages.h"
#include "shell/ThemePictures.h"
#include "shell/WindowTableExport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QIcon>
#include <QSet>
#include <QStyle>

#include <algorithm>

namespace {

// A slice's share of the event loop: a click that comes during one waits no
// longer than this for its turn.
constexpr qint64 SliceMs = 8;

// A picture as the windows first paint it: at the rows' size, and on the
// tool bars both enabled and disabled (most buttons wait for a selection),
// so that each is drawn from the cache the icon keeps rather than from its
// file.
void DrawAtWindowSizes(const QIcon &picture)
{
    if (picture.isNull())
        return;
    const QStyle *style = QApplication::style();
    const int small = style->pixelMetric(QStyle::PM_SmallIconSize);
    const int bar = style->pixelMetric(QStyle::PM_ToolBarIconSize);
    picture.pixmap(small, small);
    picture.pixmap(bar, bar);
    picture.pixmap(QSize(bar, bar), QIcon::Disabled);
}

} // namespace

TIdleWarmUp::TIdleWarmUp(QObject *parent) : QObject(parent), steps_(Steps()), passes_([this] { Slice(); })
{
    passes_.Start();
}

void TIdleWarmUp::Slice()
{
    QElapsedTimer clock;
    clock.start();
    while (!Done() && clock.elapsed() < SliceMs)
        steps_[next_++]();
    if (Done())
        passes_.Stop();
}

std::vector<std::function<void()>> TIdleWarmUp::Steps()
{
    std::vector<std::function<void()>> steps;
    // The bold face (headers, default menu items, unread rows): its font
    // file is opened and matched at its first use.
    steps.emplace_back([] {
        QFont bold = QApplication::font();
        bold.setBold(true);
        QFontMetrics(bold).horizontalAdvance(QStringLiteral("Wg09"));
    });
    // What the windows' commands show, as their tables build them.
    QSet<int> pictures;
    QSet<QString> files, fileTypes;
    for (const TRegisteredActionTable &table : RegisteredActionTables()) {
        if (!table.Rows)
            continue;
        for (const TActionRow &row : table.Rows()) {
            if (row.PictureFile)
                files.insert(QString::fromLatin1(row.PictureFile));
            else if (row.FileTypes)
                fileTypes.insert(QString::fromLatin1(row.FileTypes));
            else if (row.Picture >= 0)
                pictures.insert(row.Picture);
        }
    }
    for (const TTableExportMenuCommand &command : TableFileMenu()) {
        if (command.IconTypes)
            fileTypes.insert(QString::fromLatin1(command.IconTypes));
    }
    // A window's own pictures are files of its resources; the first of them
    // read loads the image plugins.
    for (const QString &file : std::as_const(files))
        steps.emplace_back([file] { DrawAtWindowSizes(QIcon(file)); });
    for (const QString &types : std::as_const(fileTypes)) {
        steps.emplace_back([types] {
            DrawAtWindowSizes(TSystemImages::Instance().FirstFileTypeIcon(types.split(u'|', Qt::SkipEmptyParts)));
        });
    }
    // Every numbered picture, the rows' and marks' with the commands'.
    for (const TThemePictureName &entry : ThemePictureNames())
        pictures.insert(entry.Index);
    QList<int> order = pictures.values();
    std::sort(order.begin(), order.end());
    for (const int picture : std::as_const(order))
        steps.emplace_back([picture] { DrawAtWindowSizes(ThemePicture(picture)); });
    return steps;
}
