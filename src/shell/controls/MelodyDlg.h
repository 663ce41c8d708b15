#pragma once
// TMelodyDialog: an open dialog for MIDI files with a Play and a Stop button
// under the file list, so that a melody can be heard before it is chosen.
// Choosing an existing file enables Play; Play plays it and enables Stop;
// Stop, the end of the melody and closing the dialog stop it. The panel is
// the Designer form MelodyDlg.ui; the dialog is the program's own file
// dialog (never the desktop's), as the panel must sit inside it.

#include <QFileDialog>

#include <functional>
#include <memory>

namespace Ui {
class TMelodyPanel;
}

// What plays the melody: the desktop's media player, or a stand-in in tests.
class IMelodyOutput
{
public:
    virtual ~IMelodyOutput() = default;
    // Starts playing the file; false, with the reason, when it cannot (no
    // sound device, a format the system does not play).
    virtual bool Play(const QString &fileName, QString &error) = 0;
    virtual void Stop() = 0;
    // Told when a melody ends by itself, or fails while playing.
    std::function<void()> OnFinished;
};

// The desktop's media player (Qt Multimedia).
std::unique_ptr<IMelodyOutput> MakeMediaMelodyOutput();

class TMelodyDialog : public QFileDialog
{
    Q_OBJECT
public:
    explicit TMelodyDialog(QWidget *parent = nullptr, std::unique_ptr<IMelodyOutput> output = nullptr);
    ~TMelodyDialog() override;

    void Play();
    void Stop();
    bool IsPlaying() const { return playing_; }

    void done(int result) override;

private:
    void FileChosen(const QString &path);
    void SetPlaying(bool playing);

    std::unique_ptr<Ui::TMelodyPanel> ui_;
    std::unique_ptr<IMelodyOutput> output_;
    QString chosen_;
    bool playing_ = false;
};
