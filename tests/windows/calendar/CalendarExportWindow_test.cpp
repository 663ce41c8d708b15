// The export commands of the real calendar window: the listed entries go
// to the file the dialog gives.

#include "support/TestFiles.h"
#include "support/TestText.h"
#include "shell/FileDialogs.h"
#include "CalendarWindowFixture.h"

#include <QAction>
#include <QTemporaryDir>

namespace {

using CalendarExportWindow = CalendarWindowFixture;

TEST_F(CalendarExportWindow, TheCsvCommandWritesTheListedEntries)
{
    MakePhone();
    AddEntry(0, S("Planning"));
    AddEntry(0, S("Review"), 0, 1);
    Open();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("calendar.csv"));
    QString proposed;
    services.FileDialog = [&](QWidget *, const TFileDialogSetup &dialog) {
        proposed = dialog.FileName;
        return QStringList{path};
    };
    QAction *command = window->Actions().Action("ActionExportCSV");
    ASSERT_NE(command, nullptr);
    ASSERT_TRUE(command->isEnabled());
    command->trigger();
    EXPECT_TRUE(proposed.endsWith(S(" Calendar"))) << proposed.toStdString();
    const QList<QByteArray> lines = ReadFile(path).split('\n');
    // The header, one line per entry, and the empty rest after the last break.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[1].contains("\"Planning\"") || lines[2].contains("\"Planning\""));
    EXPECT_TRUE(lines[1].contains("\"Review\"") || lines[2].contains("\"Review\""));
}

} // namespace
