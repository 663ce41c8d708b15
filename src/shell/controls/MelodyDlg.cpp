/*
 * A file dialog that previews the selected file through an IMelodyOutput. Selecting a file sets
 * what Play will start, and SetPlaying keeps the playing flag and the Stop button in step whether
 * playing ends by the button, by itself or by closing.
 */
#include "shell/controls/MelodyDlg.h"

#include "link/core/TraceLog.h"
#include "ui_MelodyDlg.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QToolButton>

TMelodyDialog::TMelodyDialog(QWidget *parent, std::unique_ptr<IMelodyOutput> output)
    : QFileDialog(parent), ui_(std::make_unique<Ui::TMelodyPanel>()),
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
    ui_->setupUi(panel);
    // rowCount() is one past the last row, so the panel lands in a new bottom row across all
    // columns.
    if (auto *grid = qobject_cast<QGridLayout *>(layout()))
        grid->addWidget(panel, grid->rowCount(), 0, 1, grid->columnCount());
    connect(this, &QFileDialog::currentChanged, this, &TMelodyDialog::FileChosen);
    connect(ui_->PlayButton, &QToolButton::clicked, this, &TMelodyDialog::Play);
    connect(ui_->StopButton, &QToolButton::clicked, this, &TMelodyDialog::Stop);
    output_->OnFinished = [this] { SetPlaying(false); };
}

TMelodyDialog::~TMelodyDialog()
{
    // Detached first, so that stopping can't call back into a dialog being destroyed.
    output_->OnFinished = nullptr;
    if (playing_)
        output_->Stop();
}

void TMelodyDialog::FileChosen(const QString &path)
{
    const QFileInfo file(path);
    // A folder or missing path clears the choice and disables Play; a melody already playing goes
    // on.
    chosen_ = file.isFile() ? file.absoluteFilePath() : QString();
    ui_->PlayButton->setEnabled(!chosen_.isEmpty());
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
    ui_->StopButton->setEnabled(playing);
}

void TMelodyDialog::done(int result)
{
    // Accepting and rejecting both end here, so neither leaves the melody playing.
    Stop();
    QFileDialog::done(result);
}
