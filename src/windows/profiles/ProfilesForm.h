#pragma once
// TProfilesForm: the section window of a phone's profiles (sets of alert
// settings). It lists the profiles the phone's profiles service holds, one
// grid row each, and reads them from the phone through the shell's progress
// window. The profiles and their cache belong to the service; the window
// only shows and changes them. The client panel's arrangement (the grid over
// the edit panel) is the Designer form ProfilesForm.ui.

#include "shell/ReportMenus.h"
#include "shell/SectionParentForm.h"

#include <QPointer>
#include <QStringList>

#include <memory>

class IPhone;
class IShellHost;
class QAction;
class QMenu;
class QToolButton;
class TNokiaProfiles;
class TProfile;
class TActionTable;
class TProfilesGridModel;
namespace Ui {
class TProfilesForm;
}

// The profiles window's help topic (F1 and its Help button).
inline constexpr int ProfilesHelpContext = 45500;

// What the user is told of the profiles a read or a write passed over
// (their names) out of `count`.
QString SkippedProfilesText(bool writing, const QStringList &skipped, int count);
// What the user is told of the profiles a write sent only the settings
// changed here of: they are written, the rest stays as the phone has it.
QString PartlyWrittenProfilesText(const QStringList &profiles);
// What the user is told of the profiles a write found changed on the phone
// as well as here: nothing was put over the phone's copy, the user's
// settings stay marked for the next write.
QString BothChangedAtWriteText(const QStringList &profiles);

class TProfilesForm : public TSectionParentForm
{
    Q_OBJECT
public:
    TProfilesForm(QWidget *parent, IShellHost &host);
    ~TProfilesForm() override;

    // TSectionParentForm.
    // The column widths (registry key "Profiles").
    void LoadSettings() override;
    void SaveSettings() override;
    void UpdateForm() override;
    void PhoneDataChanged() override { RefillGrid(); }
    void UpdateActions() override { UpdateButtons(); }
    void ApplyFont() override;
    // What the table does not caption: the title, the bar's name and the
    // texts the window builds itself.
    void UpdateLanguage() override;

    // Resets the window for another phone: no profiles, no rows.
    void InitView();
    // Fills the window for the phone; throws "MobilePhone is nil" without one.
    void UpdateProfiles();
    void RefillGrid();
    // The phone's sound files, as its file service lists them, into the
    // tone lists of the panel and the grid.
    void FillToneLists();
    // The phonebook's caller groups into the alert list and the grid.
    void FillAlertGroups();
    // The focused profile into the edit panel.
    void ShowProfile();
    void UpdateButtons();
    // Reads the five profiles from the phone, reporting through the shell.
    void ReadFromPhone();
    // Writes the changed profiles, or all of them, and says how it went.
    void WriteToPhone(bool changedOnly);
    // The profile files (".pfl"): the buttons ask for the file, then call
    // these. A damaged file is refused whole and the profiles stay as they
    // were; loaded profiles count as changed, as the phone has not got them.
    void LoadFromFile();
    void SaveToFile();
    bool LoadProfilesFile(const QString &fileName);
    bool SaveProfilesFile(const QString &fileName);
    // The other known phones whose profiles take this phone's (platform
    // class 0), one menu item each.
    void BuildCopyToPhoneMenu();
    // Asks which profiles go, copies them onto `target` and says how many.
    void CopyProfiles(IPhone *target);
    // What the report module asks of the window for its export and print
    // menus, and the profiles they take: with two rows or more selected only
    // those, else every profile the grid shows.
    void ReportCallback(const void *report, int section, TReportSource &source) const;
    bool ExportRowFilter(const TProfile *profile) const;
    // The window's topic in the help; the support address of the web-address
    // list, opened by the desktop.
    void HelpButtonClick();
    void SupportButtonClick();

    TNokiaProfiles *Profiles() const { return profiles_; }
    TProfile *CurrentProfile() const;

    // Controls.
    TProfilesGridModel *Rows = nullptr;
    QAction *ReadButton = nullptr;
    QAction *WriteButton = nullptr;
    QAction *aWriteChanged = nullptr;
    QAction *aWriteAll = nullptr;
    QMenu *WritePopup = nullptr;
    QAction *LoadButton = nullptr;
    QAction *SaveButton = nullptr;
    QAction *CopyToPhoneButton = nullptr;
    QMenu *CopyToPhoneMenu = nullptr;
    QMenu *PopupExport = nullptr;
    QMenu *PopupPrint = nullptr;
    // The window's help topic, and the support address of the web-address
    // list opened by the desktop.
    QAction *HelpButton = nullptr;
    QAction *SupportButton = nullptr;

protected:
    // A newly connected phone may be a target for copies (WM_NEW_PHONE_CONNECTED).
    bool event(QEvent *event) override;

private:
    void ShowError(const QString &text);
    // Which profile a write the user stopped after a failure ended at, and
    // why; empty when the service did not say.
    QString StoppedWriteText() const;
    void CreateActions();
    void BuildReportMenus();

    std::unique_ptr<Ui::TProfilesForm> ui_;
    std::unique_ptr<TActionTable> ActionsTable;
    IShellHost &host_;
    TNokiaProfiles *profiles_ = nullptr;
    // True while the grid is refilled: the edit controls ignore their events,
    // and the profile the panel showed may be gone, so nothing typed is taken.
    bool filling_ = false;
};

// The profiles window now showing; null when none.
TProfilesForm *ActiveProfilesForm();

// Registers the profiles window for the phone's profiles node, and its section.
void RegisterProfilesWindow();
