#pragma once
// Labels that are links (a caption's "Read all images", a page's "Switch to
// List View") read as links a screen reader can follow. Qt reads any label
// as static text, with no action, so such a command was out of a screen
// reader's reach. UI thread only.

class QWidget;

// Every label inside `root` (itself included) whose link the keyboard can
// follow and that holds exactly one link reads as a link named by its
// accessible name, else its text; its press action follows the link as a
// click does. Labels made later need a call of their own.
void MakeLinkLabelsAccessible(QWidget *root);
