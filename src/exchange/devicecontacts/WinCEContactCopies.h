#pragma once
// The bookkeeping by which a mobile device's copy of a contact and the
// computer's are told apart and settled (link/copies/EntryCopies.h). The
// device keeps no change time, so the copy the two last agreed on is known
// by a digest of what a read of the device gives; the device's record id
// is the contact's identity, never its names.

#include <QByteArray>

class TSymbianPhonebookEntry;

// A digest of what the contact holds as the device keeps it: the device's
// display text and every field's kind, place and value, in order. Labels,
// caller groups and the computer's own marks are left out, so a read of
// the same record gives the same digest whatever the copy went through.
// It is kept as two: of the whole copy, then "/" and of the copy without
// its picture (a digest kept before holds the first alone).
QByteArray DeviceCopyDigest(const TSymbianPhonebookEntry &entry);

// The device's copy of a contact whose caller photo could not be read (the
// device went, the transfer failed): its picture is unread, which is no
// change of the device's, and the computer's agreed picture stands for it.
void MarkPictureUnread(TSymbianPhonebookEntry &device);
bool PictureUnread(const TSymbianPhonebookEntry &device);

// The contact's picture fields appended to `to` as they are, byte for
// byte: what stands for a picture that could not be read.
void CopyPictureFields(const TSymbianPhonebookEntry &from, TSymbianPhonebookEntry &to);

// The computer's copy differs from the one the two copies last agreed on:
// a deletion, or a change mark whose edit was not undone. A copy without
// an agreed digest (none recorded yet) counts its mark as it stands.
bool UserChangedDeviceCopy(const TSymbianPhonebookEntry &entry);

// The device's copy, read, has changed since the two copies last agreed
// (or no agreement was recorded: nothing proves it did not). A copy whose
// picture is unread is compared without pictures, where the agreement
// kept that digest; else nothing proves it did not change either.
bool DeviceCopyChanged(const TSymbianPhonebookEntry &held, const TSymbianPhonebookEntry &device);

// The device's copy (its digest recorded) takes the place of the held
// contact's data, which keeps its object (the grid's rows and the speed
// dials point at it) and what only the computer knows of it: the card of
// the desktop contacts it is bound to and its name format. Where the
// device's picture is unread the held picture stays.
void TakeDeviceCopy(TSymbianPhonebookEntry &held, const TSymbianPhonebookEntry &device);
