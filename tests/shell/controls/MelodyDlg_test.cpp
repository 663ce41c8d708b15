/*
 * Drives the melody file dialog without any sound: the fixture gives it a player that logs its
 * Play and Stop calls. A test picks a file by emitting the dialog's currentChanged signal, then
 * clicks the buttons or calls the dialog's methods. The results are read from the log, the button
 * states, IsPlaying and, for a refused melody, the trace log.
 */
#include "shell/controls/MelodyDlg.h"

#include "link/core/TraceLog.h"
#include "support/widgets/FormControl.h"

#include <QFile>
#include <QLayout>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Records what the dialog asks of the player; can refuse to play.
class TRecordingMelodyOutput : public IMelodyOutput
{
public:
    explicit TRecordingMelodyOutput(QStringList &log, bool plays) : log_(log), plays_(plays) {}
    bool Play(const QString &fileName, QString &error) override
    {
        // Only the bare name is logged, since the temporary folder has a different path on each
        // run.
        log_ << QStringLiteral("play ") + QFileInfo(fileName).fileName();
        if (!plays_)
            error = QStringLiteral("no MIDI synthesizer");
        return plays_;
    }
    void Stop() override { log_ << QStringLiteral("stop"); }

private:
    QStringList &log_;
    bool plays_;
};

struct TMelodyFixture
{
    explicit TMelodyFixture(bool plays = true)
    {
        auto output = std::make_unique<TRecordingMelodyOutput>(log, plays);
        // Taken before the move, which leaves output empty. The fixture does not own the player,
        // so the pointer must not be used once the dialog is gone.
        player = output.get();
        dialog = std::make_unique<TMelodyDialog>(nullptr, std::move(output));
        QFile file(folder.filePath(QStringLiteral("tune.mid")));
        file.open(QIODevice::WriteOnly);
        // Four bytes are enough, as the recording player never opens the file.
        file.write("MThd");
    }
    // Acts as if the user had moved to the file in the list; the name need not exist, which the
    // first test uses with gone.mid.
    void Choose(const QString &name) { Q_EMIT dialog->currentChanged(folder.filePath(name)); }
    QToolButton *Button(const char *name) const { return FormControl<QToolButton>(*dialog, name); }

    QTemporaryDir folder;
    // Declared before dialog and so destroyed after it: the player holds a reference to this list.
    QStringList log;
    TRecordingMelodyOutput *player = nullptr;
    std::unique_ptr<TMelodyDialog> dialog;
};

} // namespace

TEST(MelodyDialog, AChosenFileCanBePlayedAndStoppedAndItsEndStopsItToo)
{
    TMelodyFixture f;
    QToolButton *play = f.Button("PlayButton");
    QToolButton *stop = f.Button("StopButton");
    EXPECT_FALSE(play->isEnabled());
    f.Choose(QStringLiteral("gone.mid"));
    EXPECT_FALSE(play->isEnabled()) << "a file that is not there";
    f.Choose(QStringLiteral("tune.mid"));
    ASSERT_TRUE(play->isEnabled());
    EXPECT_FALSE(stop->isEnabled());
    play->click();
    EXPECT_TRUE(stop->isEnabled());
    stop->click();
    EXPECT_FALSE(stop->isEnabled());
    play->click();
    f.player->OnFinished(); // the melody ends by itself
    EXPECT_FALSE(stop->isEnabled());
    EXPECT_FALSE(f.dialog->IsPlaying());
    // No stop follows the second play, because a melody that ended by itself is not stopped again.
    EXPECT_EQ(f.log, QStringList({QStringLiteral("play tune.mid"), QStringLiteral("stop"), QStringLiteral("play tune.mid")}));
}

TEST(MelodyDialog, ClosingStopsThePlayingMelody)
{
    TMelodyFixture f;
    f.Choose(QStringLiteral("tune.mid"));
    f.dialog->Play();
    f.dialog->reject();
    EXPECT_EQ(f.log.last(), QStringLiteral("stop"));
    EXPECT_FALSE(f.dialog->IsPlaying());
}

TEST(MelodyDialog, AMelodyTheSystemCannotPlayIsTracedAndNothingPlays)
{
    TMelodyFixture f(false);
    // The logger is shared by the whole program; emptied here, its last line must come from this
    // test.
    CallLogger.Clear();
    f.Choose(QStringLiteral("tune.mid"));
    f.dialog->Play();
    EXPECT_FALSE(f.dialog->IsPlaying());
    EXPECT_FALSE(f.Button("StopButton")->isEnabled());
    const QList<QByteArray> lines = CallLogger.Lines();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.last().contains("MelodyDialog.Play - no MIDI synthesizer")) << lines.last().toStdString();
}

TEST(MelodyDialog, IsTheProgramsOwnDialogForMidiFiles)
{
    TMelodyFixture f;
    // Qt's own dialog is needed for the panel: a native one has no Qt layout to put it in.
    EXPECT_TRUE(f.dialog->testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(f.dialog->nameFilters(), QStringList{QStringLiteral("MIDI files (*.mid)")});
    EXPECT_EQ(f.dialog->fileMode(), QFileDialog::ExistingFile);
    // The panel is laid out in the dialog, not left lying over it.
    const QWidget *panel = FormControl<QWidget>(*f.dialog, "MelodyPanel");
    // indexOf gives -1 for a widget that is not in the layout.
    EXPECT_GE(f.dialog->layout()->indexOf(panel), 0);
    EXPECT_TRUE(panel->isAncestorOf(f.Button("PlayButton")));
}
