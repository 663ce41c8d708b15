#pragma once
// The simulated phone's test applications and its screen snapshot. The
// applications are described in the "applications" section and lie in the
// phone's file tree with their files, as a phone keeps them:
//   Notes   a native application: "Notes.app", its information file
//           "Notes.aif" (a 16-bit icon and a 1-bit mask) and a resource file
//   Game    a Java application behind a launcher: "Game.app" and "Game.txt",
//           whose second line names "Game.jar" (MIDlet-Icon /icons/i.png)
//   Chess   the same with the icon only in MIDlet-1 ("Chess, /g.png, Main")
//   Solo    the same with no icon at all ("MIDlet-1: Solo")
//   Tetris  a launcher entry ending in ".fakeapp", without archive
//   Blank   a native application whose title is blanks
// The pictures and archives are made here: the information file by the
// fixtures' MBM writer, the archives by minizip's zip writer.

#include "phonesim/PhoneDescription.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// The UIDs of the test applications.
enum : quint32 {
    SimAppNotesUid = 0x10005A01,
    SimAppGameUid = 0x10005A02,
    SimAppChessUid = 0x10005A03,
    SimAppSoloUid = 0x10005A04,
    SimAppTetrisUid = 0x10005A05,
    SimAppBlankUid = 0x10005A06,
};

// Adds the test applications (after any the description lists) and their files.
void AddTestApplications(PhoneDescription &phone);

// Adds one application to the "applications" section.
void AddSimApplication(PhoneDescription &phone, quint32 uid, const QString &title, const QString &path);

// A ZIP archive of the entries (name, content), deflated; empty when it
// could not be made.
QByteArray MakeSimZip(const QList<QPair<QString, QByteArray>> &entries);

// The pixels of the test icons: "Notes.aif" holds a 2 x 2 icon of 5-6-5
// red, green, blue and white over a mask of black on the diagonal; the
// archives' PNG icons are 2 x 2 (red, green, blue, white) and 3 x 1.
QByteArray SimPngIcon2x2();
QByteArray SimPngIcon3x1();
QByteArray SimNotesAif();

// The screen snapshot "icon.mbm": one 12-bit picture of the screen's size
// (a colour ramp); the picture's top-left pixel is black.
QByteArray SimScreenSnapshot(int width, int height);
