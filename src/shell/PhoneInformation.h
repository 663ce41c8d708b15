#pragma once
// TPhoneInfoForm, the page the main window shows for a phone's own node in
// the phone tree: the picture of the phone's model (the user's own, the
// default one from the pictures folder, or one fetched from the maker's
// site), the editable alias, model, IMEI and firmware, how the phone is
// connected, its network, its clock with a one-click synchronisation to the
// PC, its drives with size and free space (the memory card can be renamed in
// place), and a screen snapshot on demand that can be saved or made the
// phone's picture. Everything runs on the UI thread.

#include "shell/SectionForms.h"
#include "shell/WebGet.h"

#include <QFont>
#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class IPhone;
class QScrollArea;
class QTimer;
class TBasicReader;
class THoverLabel;
class TPhoneDrivesModel;
class IShellHost;
struct TShellServices;
namespace Ui {
class TPhoneInfoForm;
}

// What the snapshot needs of parts the program may not have: the local copy
// of a phone file, and the first frame of an MBM picture file. Either may be
// empty; the snapshot area then stays empty, as when the phone sent nothing.
struct TPhoneSnapshotFiles
{
    // The progress of a download: text, position, maximum; true to cancel.
    using TProgress = std::function<bool(const QString &text, qint64 position, qint64 maximum)>;
    // The path of the local copy of `phonePath`; empty when none arrived.
    std::function<QString(IPhone *phone, const QString &phonePath, const TProgress &progress)> DownloadToCache;
    // Frame 0 of the file; a null picture when it has no frames.
    std::function<QImage(const QString &fileName)> ReadFirstFrame;
};
void SetPhoneSnapshotFiles(TPhoneSnapshotFiles files);
// What the page uses until a test sets others: the phone session's
// applications service for the download and the MBM reader for the frame
// (PhoneSnapshotFiles.cpp).
const TPhoneSnapshotFiles &PhoneSnapshotFiles();
TPhoneSnapshotFiles PhoneSessionSnapshotFiles();

// The phone page's help topic.
inline constexpr int PhoneInfoHelpContext = 43200;

class TPhoneInfoForm : public QWidget, public ISectionForm
{
    Q_OBJECT
public:
    // Runs FormCreate. `host` must outlive the page.
    explicit TPhoneInfoForm(IShellHost &host, QWidget *parent = nullptr);
    // Runs FormDestroy.
    ~TPhoneInfoForm() override;

    // ISectionForm: a new page takes its phone and shows it when it first
    // shows; a page kept for another phone takes the font, the phone, and
    // shows at once.
    bool Idle() const override { return idle_; }
    IPhone *SectionPhone() const override { return Phone; }
    void SectionReused(const TSectionTarget &) override { UpdateFont(); }
    void SetSectionTarget(const TSectionTarget &target) override { Phone = target.Phone; }
    void SectionUpdate(const TSectionTarget &) override { ShowPhoneInfo(); }

    // The phone shown.
    IPhone *Phone = nullptr;
    // The PC's time minus the phone's, in days.
    double ClockOffset = 0;
    // The file name of the model's default picture (LoadPhonePicture).
    QString PictureName;
    // The lines of "mapping.dat": model without spaces = picture base name.
    QStringList PictureMapping;
    // The last screen snapshot; null when none.
    QImage Screenshot;

    void FormCreate();
    void FormShow();
    void FormDestroy();
    void ShowPhoneInfo();
    void UpdateInfo();
    void UpdateFont() { ApplyFont(); }
    void ApplyFont();
    // The system service's memory-card-changed event.
    void MemoryCardChanged();

    // The connection text of a phone: "Not connected", or "Connected via"
    // and the kind of its link (IrDA, USB, a Bluetooth or other serial port).
    static QString ConnectionText(bool connected, bool winCE, const TBasicReader *transport);
    // The default picture's file name of a model (spaces out, mapped,
    // hyphens and underscores out, lower case, ".gif"), one safe file name.
    QString DefaultPictureName(const QString &model) const;
    // Shows the phone's picture and sizes the picture column to it; false
    // when a picture file could not be read. Without a picture file of the
    // model, its family's drawing shows.
    bool LoadPhonePicture();
    // A model's family drawing at the size the picture column shows it;
    // null for a model without one.
    static QImage ModelFamilyDrawing(qint32 modelNumber);
    static constexpr int FamilyDrawingScale = 2;
    // Makes `bitmap` the phone's own picture ("PhoneImage.jpg" in its cache
    // folder).
    void SetPhonePicture(const QImage &bitmap);

    // Handlers, by the controls' events.
    void PhoneImagePanelResize();
    void AliasEditKeyPress(int key);
    void AliasEditExit();
    void PhoneTimeTimerTimer();
    void SyncPhoneTimeButtonClick();
    void FillDrivesTreeTimerTimer();
    void FillDrivesTree();
    void DrivesTreeDblClick();
    void EditTimerTimer();
    bool DrivesTreeEditing(QChar letter) const;
    void DrivesTreeNewText(QChar letter, const QString &text);
    void RefreshInfoLabelClick();
    void PictureSelectLabelClick();
    void PictureDeleteLabelClick();
    void PictureLoadFromSiteLabelClick();
    void LbSnapShotClick();
    // The click of LBSaveSceenShot.
    void ImSnapShotClick();
    void LbScreenShotAsPhoneClick();
    void ShowScreenshot(const QImage &bitmap);
    // Writes the picture as the filter index's kind (1 bitmap, 2 GIF, 3
    // JPEG) under `fileName` with that kind's extension; false when nothing
    // was written.
    bool SaveScreenshot(const QImage &bitmap, const QString &fileName, int filterIndex);
    // Takes the options' proxy for the picture download.
    void ApplyProxySettings();

    // The file dialogs; tests replace them. Select: the chosen file, empty
    // for Cancel. Save: false for Cancel.
    std::function<QString(QWidget *owner)> SelectPictureDialog;
    std::function<bool(QWidget *owner, QString &fileName, int &filterIndex)> SnapShotSaveDialog;

    // The drives list's model and the page's timers.
    TPhoneDrivesModel *DrivesModel = nullptr;
    QTimer *PhoneTimeTimer = nullptr;
    QTimer *EditTimer = nullptr;
    QTimer *FillDrivesTreeTimer = nullptr;

    // The scroll box a large snapshot shows in, nullptr when none.
    QScrollArea *ScreenShotScrollBox() const;
    // The pictures folder, ending in "/".
    static QString PicturesFolder();

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    enum class TWebCopyResult { Done, Skipped, NoConnection, Cancelled, NotFound, Failed };
    TWebCopyResult DownloadPicture(const QString &address, const QString &target, QString &errorText);
    QString WebFolder() const;
    QString CustomPicturePath() const;
    void ShowClockColor();
    void SetCaption();
    int Box(int icon, const QString &text, int buttons);
    void ShowError(const QString &text);
    void ApplyHover(THoverLabel *label, bool active);
    void CommitAlias(bool moveFocus);
    // The phone is still one of the known phones (a removed one is freed).
    bool PhoneKnown() const;
    double Now() const;

    IShellHost &host_;
    const TShellServices &services_;
    std::unique_ptr<Ui::TPhoneInfoForm> ui_;
    // The picture downloads waiting in their loops.
    QList<IWebGet *> runningDownloads_;
    QPointer<QScrollArea> scrollBox_;
    TWebProxy proxy_;
    // The main window's font as last announced.
    QFont mainFont_;
    bool idle_ = true;
    bool destroyed_ = false;
};

// The phone information page while it exists.
extern QPointer<TPhoneInfoForm> PhoneInfoForm;

// Makes the page the section switch shows for a phone's node, inside the
// main window that exists then.
void RegisterPhoneInfoForm();
