#include "shell/controls/MelodyDlg.h"

#include "link/core/TraceLog.h"
#include "ui_MelodyDlg.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFileInfo>
#include <QGridLayout>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QToolButton>
#include <QUrl>

namespace {

class TMediaMelodyOutput : public IMelodyOutput
{
public:
    bool Play(const QString &fileName, QString &error) override
    {
        // Without a sound device there is nothing to play on.
        if (QMediaDevices::audioOutputs().isEmpty()) {
            error = QStringLiteral("no sound device");
            return false;
        }
        if (!player_) {
            player_ = std::make_unique<QMediaPlayer>();
            audio_ = std::make_unique<QAudioOutput>();
            player_->setAudioOutput(audio_.get());
            QObject::connect(player_.get(), &QMediaPlayer::mediaStatusChanged, [this](QMediaPlayer::MediaStatus s) {
                if ((s == QMediaPlayer::EndOfMedia || s == QMediaPlayer::InvalidMedia) && OnFinished)
                    OnFinished();
            });
            QObject::connect(player_.get(), &QMediaPlayer::errorOccurred, [this](QMediaPlayer::Error, const QString &text) {
                CallLogger.Log(QStringLiteral("MelodyDialog.Play - ") + text);
                if (OnFinished)
                    OnFinished();
            });
        }
        player_->stop();
        player_->setSource(QUrl::fromLocalFile(fileName));
        player_->play();
        return true;
    }

    void Stop() override
    {
        if (player_)
            player_->stop();
    }

private:
    std::unique_ptr<QAudioOutput> audio_;
    std::unique_ptr<QMediaPlayer> player_;
};

} // namespace

std::unique_ptr<IMelodyOutput> MakeMediaMelodyOutput()
{
    return std::make_unique<TMediaMelodyOutput>();
}

TMelodyDialog::TMelodyDialog(QWidget *parent, std::unique_ptr<IMelodyOutput> output)
    : QFileDialog(parent), ui(std::make_unique<Ui::TMelodyPanel>()),
      output_(output ? std::move(output) : MakeMediaMelodyOutput())
{
    setObjectName(QStringLiteral("LoadMIDIDialog"));
    // The panel goes inside the dialog: only the program's own dialog has
    // a layout to put it in.
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::ExistingFile);
    setAcceptMode(QFileDialog::AcceptOpen);
    setNameFilter(tr("MIDI files (*.mid)"));
    auto *panel = new QWidget(this);
    ui->setupUi(panel);
    PlayButton = ui->PlayButton;
    StopButton = ui->StopButton;
    if (auto *grid = qobject_cast<QGridLayout *>(layout()))
        grid->addWidget(panel, grid->rowCount(), 0, 1, grid->columnCount());
    connect(this, &QFileDialog::currentChanged, this, &TMelodyDialog::FileChosen);
    connect(PlayButton, &QToolButton::clicked, this, &TMelodyDialog::Play);
    connect(StopButton, &QToolButton::clicked, this, &TMelodyDialog::Stop);
    output_->OnFinished = [this] { SetPlaying(false); };
}

TMelodyDialog::~TMelodyDialog()
{
    output_->OnFinished = nullptr;
    if (playing_)
        output_->Stop();
}

void TMelodyDialog::FileChosen(const QString &path)
{
    const QFileInfo file(path);
    chosen_ = file.isFile() ? file.absoluteFilePath() : QString();
    PlayButton->setEnabled(!chosen_.isEmpty());
}

void TMelodyDialog::Play()
{
    if (chosen_.isEmpty())
        return;
    QString error;
    if (!output_->Play(chosen_, error)) {
        CallLogger.Log(QStringLiteral("MelodyDialog.Play - ") + error);
        SetPlaying(false);
        return;
    }
    SetPlaying(true);
}

void TMelodyDialog::Stop()
{
    if (playing_)
        output_->Stop();
    SetPlaying(false);
}

void TMelodyDialog::SetPlaying(bool playing)
{
    playing_ = playing;
    StopButton->setEnabled(playing);
}

void TMelodyDialog::done(int result)
{
    Stop();
    QFileDialog::done(result);
}
