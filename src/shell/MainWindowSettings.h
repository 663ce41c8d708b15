#pragma once
// What the main window keeps in the settings between runs: its bounds and
// maximised state, its font, the language chosen, the update component's
// signature, the billable-events question and the explorer panel's state.

#include <QRect>
#include <QString>

#include <optional>

struct TMainWindowSettings
{
    bool Maximized = false;
    // The frame's corner and the client area's size; stored only while the
    // window is not maximised, so a maximised window keeps its last bounds.
    std::optional<QRect> Bounds;
    QString FontName;
    int FontSize = 0;
    QString Language;
    QString UpdateSignature = QStringLiteral("ZDL2 Update");
    bool PromptBillableEvents = true;
    // The explorer panel (the phone tree's side).
    int PanelWidth = 265;
    bool PanelOpen = true;

    // The stored settings; what is not stored keeps its value in `defaults`
    // (the bounds come whole when the width is stored, else not at all).
    static TMainWindowSettings Read(const TMainWindowSettings &defaults);
    // Stores the settings (with the program's folder as "InstallPath") and
    // writes the file; false with the reason when it could not be written.
    bool Write(QString *error) const;
};
