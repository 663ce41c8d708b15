#pragma once
// TMessageStepsInDoubt: the messages service's steps whose answer the link
// lost (a folder to read again, a move, a folder create, a short message's
// last step, and the sends a connection found done), held until the phone
// tells what became of each, and kept in "Messages/InDoubt.dat" of the
// phone's cache folder from the moment each is noted, so that a restart
// forgets none of them. The service owns it and notes the steps
// (MessagesInDoubt.cpp); TMessageSettle (MessageSettle.h) settles them
// against the phone; this class holds the lists and their file, and asks
// nothing of the phone.

#include "services/messages/doubt/UnfinishedMessage.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TMessageStepsInDoubt
{
public:
    // A move whose copy (or removal of the original) the link cut off
    // before the phone answered.
    struct TMove
    {
        qint32 Id = 0;
        qint32 SourceId = 0;
        qint32 TargetId = 0;
        // The copy's id when the phone named it (the removal's answer was
        // lost), else 0.
        qint32 CopyId = 0;
        // The target's children as the tree listed them before the copy:
        // the phone's copy is none of them.
        QList<qint32> TargetChildren;
    };
    // A folder create whose answer the link lost: the folder of that name
    // the parent lists beside the children it held before is the one the
    // phone made.
    struct TFolderCreate
    {
        qint32 ParentId = 0;
        QString Name;
        QList<qint32> ParentChildren;
    };

    // Folders whose content a lost answer left unsure, read again at the
    // next connection.
    QList<qint32> Folders;
    QList<TMove> Moves;
    QList<TFolderCreate> FolderCreates;
    // Short messages whose last answer was lost.
    QList<TUnfinishedMessage> Writes;
    // The writes a connection found sent.
    QList<TUnfinishedMessage> WritesSettled;

    bool HasFolderCreate(qint32 parentId, const QString &name) const;

    // Writes the lists into `messagesDir` (removes the file when they are
    // empty) under the owner line `ownerOf` gives (asked only when there is
    // a step to keep); false when the cache folder did not take it, or
    // while it holds another phone's list that could not be set aside.
    bool Keep(const QString &messagesDir, const std::function<QByteArray()> &ownerOf) const;
    // The lists read back from `messagesDir`: a list not written for this
    // phone (`owner`) is not taken; one of this phone kept in another
    // folder is. Another phone's list found there is set aside for that
    // phone, and this phone's (`imei`) set aside in any phone's folder is
    // taken (and the user is told).
    void Load(const QString &messagesDir, const QByteArray &owner, const QByteArray &imei);
    // What the last load found of another phone's steps, for the user;
    // empty when nothing. Taking it clears it.
    QString TakeNotice();

private:
    // Takes the steps of a kept list's lines (the first is its owner line)
    // beside those noted already.
    void TakeLines(const QList<QByteArray> &lines);
    // A list of another phone's steps, found in this phone's folder: set
    // aside for that phone; false when it names no other phone.
    bool SetAsideOtherPhone(const QList<QByteArray> &lines, const QString &messagesDir, const QByteArray &ownIMEI);

    bool OtherPhoneHeld = false;
    QStringList Notices;
};
