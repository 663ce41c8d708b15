#include "shell/controls/MelodyDlg.h"

#include "link/core/TraceLog.h"

#include <QFile>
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
        player = output.get();
        dialog = std::make_unique<TMelodyDialog>(nullptr, std::move(output));
        QFile file(folder.filePath(QStringLiteral("tune.mid")));
        file.open(QIODevice::WriteOnly);
        file.write("MThd");
    }
    void Choose(const QString &name) { Q_EMIT dialog->currentChanged(folder.filePath(name)); }

    QTemporaryDir folder;
    QStringList log;
    TRecordingMelodyOutput *player = nullptr;
    std::unique_ptr<TMelodyDialog> dialog;
};

} // namespace

TEST(MelodyDialog, AChosenFileCanBePlayedAndStoppedAndItsEndStopsItToo)
{
    TMelodyFixture f;
    EXPECT_FALSE(f.dialog->PlayButton->isEnabled());
    f.Choose(QStringLiteral("gone.mid"));
    EXPECT_FALSE(f.dialog->PlayButton->isEnabled()) << "a file that is not there";
    f.Choose(QStringLiteral("tune.mid"));
    ASSERT_TRUE(f.dialog->PlayButton->isEnabled());
    EXPECT_FALSE(f.dialog->StopButton->isEnabled());
    f.dialog->PlayButton->click();
    EXPECT_TRUE(f.dialog->StopButton->isEnabled());
    f.dialog->StopButton->click();
    EXPECT_FALSE(f.dialog->StopButton->isEnabled());
    f.dialog->PlayButton->click();
    f.player->OnFinished(); // the melody ends by itself
    EXPECT_FALSE(f.dialog->StopButton->isEnabled());
    EXPECT_FALSE(f.dialog->IsPlaying());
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
    CallLogger.Clear();
    f.Choose(QStringLiteral("tune.mid"));
    f.dialog->Play();
    EXPECT_FALSE(f.dialog->IsPlaying());
    EXPECT_FALSE(f.dialog->StopButton->isEnabled());
    const QList<QByteArray> lines = CallLogger.Lines();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.last().contains("MelodyDialog.Play - no MIDI synthesizer")) << lines.last().toStdString();
}

TEST(MelodyDialog, IsTheProgramsOwnDialogForMidiFiles)
{
    TMelodyFixture f;
    EXPECT_TRUE(f.dialog->testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(f.dialog->nameFilters(), QStringList{QStringLiteral("MIDI files (*.mid)")});
    EXPECT_EQ(f.dialog->fileMode(), QFileDialog::ExistingFile);
    EXPECT_TRUE(f.dialog->isAncestorOf(f.dialog->PlayButton));
}
