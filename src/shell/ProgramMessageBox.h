#pragma once
// The program's message box. A read or a write may name hundreds of entries
// (contacts kept beside the phone's, tasks not written): a box with such a
// text would stand taller than the screen, its buttons out of reach. Its
// headings (the counts and what the user can do) stay in the box, and the
// whole text goes under the box's details, where it scrolls.

#include <QString>

#include <memory>

class QMessageBox;
class QWidget;

// The lines a box shows of its own before the rest moves to its details.
inline constexpr int MessageBoxShownLines = 12;

// A box ready to run: a QMessageBox icon, caption, text and buttons (with
// SafeDefaultButton, ShellHost.h, among them when the question's default is
// its safe answer). Lines indented by two blanks, as the services' result
// texts list their entries, count as the list's items and stay in the
// details of a long text.
std::unique_ptr<QMessageBox> MakeProgramMessageBox(QWidget *parent, int icon, const QString &caption,
                                                   const QString &text, int buttons);
