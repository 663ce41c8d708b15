/*
 * Looks each listed name up among the window's descendants three times, as action, button and
 * menu, and sets the same icon on every match, so a name shared by an action and its button
 * reaches both.
 */
#include "shell/CommandPictures.h"

#include "shell/ThemePictures.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>

void ApplyCommandPictures(QObject *window, std::initializer_list<TCommandPicture> pictures)
{
    for (const TCommandPicture &command : pictures) {
        const QString name = QString::fromLatin1(command.Name);
        const QIcon picture = ThemePicture(command.Picture);
        for (QAction *action : window->findChildren<QAction *>(name))
            action->setIcon(picture);
        for (QAbstractButton *button : window->findChildren<QAbstractButton *>(name))
            button->setIcon(picture);
        for (QMenu *menu : window->findChildren<QMenu *>(name))
            menu->setIcon(picture);
    }
}
