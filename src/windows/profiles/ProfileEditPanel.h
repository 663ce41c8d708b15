#pragma once
// TProfileEditPanel: the edit panel below the profiles grid (EditPanel). It
// shows the focused profile and changes it through the profile's setters,
// so a changed value marks the profile changed. The level panels beside the
// two track bars show their positions in colour. The arrangement is the
// Designer form ProfileEditPanel.ui.

#include <QList>
#include <QPair>
#include <QStringList>
#include <QWidget>

#include <memory>

class QComboBox;
class QFrame;
class QListWidgetItem;
class TProfile;
namespace Ui {
class TProfileEditPanel;
}

class TProfileEditPanel : public QWidget
{
    Q_OBJECT
public:
    explicit TProfileEditPanel(QWidget *parent = nullptr);
    ~TProfileEditPanel() override;

    // The phone's sound files (full phone paths) into the three tone lists.
    void FillToneLists(const QStringList &tones);
    // The caller groups, by id and name, after "All calls" in the alert list.
    void FillAlertList(const QList<QPair<int, QString>> &groups);
    // Shows `profile` (null: nothing, the panel disabled) without changing it.
    void ShowProfile(TProfile *profile);
    TProfile *Profile() const { return profile_; }
    // A name typed and not yet taken becomes the shown profile's, as when
    // the user leaves the field: it is the user's edit and is never dropped.
    // Call it while the shown profile still exists, before it is replaced.
    void TakeTypedName();

    static constexpr int VolumeLevels = 10;
    static constexpr int KeypadLevels = 4;

Q_SIGNALS:
    // A value of the profile changed through the panel.
    void ProfileEdited();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void TakeName();
    void RestoreName();
    void ColourLevels();
    // Profile 1's name field takes no typing and shows the button face
    // behind its text; the others are white.
    void ShowNameReadOnly(bool readOnly);
    void Edited();
    void ConnectToneCombo(QComboBox *combo, void (TProfile::*setter)(const QString &));
    void SelectTones();
    void ShowAlertGroups();
    void AlertItemChanged(QListWidgetItem *item);

    std::unique_ptr<Ui::TProfileEditPanel> ui_;
    // The form's level panels beside each bar, in the bar's order, so that
    // a position colours them by number.
    QFrame *volumePanels_[VolumeLevels] = {};
    QFrame *keypadPanels_[KeypadLevels] = {};
    TProfile *profile_ = nullptr;
    QStringList tones_;
    // True while the panel shows a profile: its controls' signals are no edits.
    bool filling_ = false;
};
