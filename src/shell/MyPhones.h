#pragma once
// TMyPhonesForm, the page the main window shows for the phone tree's root
// node: every phone the program knows, connected or stored, with the picture
// of its model, its alias, model, firmware and IMEI (stored phones in grey);
// a double click on an alias selects that phone in the tree. Beside the list
// the about panel shows the product, its version and the maker's links, and
// a status bar counts the phones. Everything runs on the UI thread.

#include "shell/MyPhonesGrid.h"
#include "shell/SectionForms.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class IPhone;
class TMyPhonesForm;
class IShellHost;
struct TShellServices;
namespace Ui {
class TMyPhonesForm;
}

// The known-phones page's help topic.
inline constexpr int MyPhonesHelpContext = 43100;

class TMyPhonesForm : public QWidget, public ISectionForm
{
    Q_OBJECT
public:
    // Runs FormCreate. `host` must outlive the page.
    explicit TMyPhonesForm(IShellHost &host, QWidget *parent = nullptr);
    // Runs FormDestroy.
    ~TMyPhonesForm() override;

    // ISectionForm: the tree's focus may move only while no refill runs.
    bool Idle() const override { return idle_; }
    void SetSectionTarget(const TSectionTarget &) override {}

    void FormCreate();
    void FormShow();
    void FormClose() {}
    void FormDestroy();

    // Refills the grid from the phone list; nothing while a refill runs.
    void FillPhonesGrid();
    // A row for `phone` in the page that exists now; its data, nullptr when
    // there is no page.
    static PhoneNodeData *AddPhoneNode(IPhone *phone);
    void UpdateStatusBar();
    void ApplyFont();
    void LoadSettings();
    void SaveSettings();
    void SetProductLabels();
    // The HTML labels with the current language and addresses.
    void SetHTMLLabels();

    // The grid's handlers.
    int PhonesGridGetImageIndex(const PhoneNodeData *node, int column) const;
    QString PhonesGridGetText(const PhoneNodeData *node, int column) const;
    int PhonesGridCompareNodes(const PhoneNodeData *a, const PhoneNodeData *b, int column) const;
    // The text colour of a cell that is not the focused cell of a selected
    // row; invalid for the grid's own.
    QColor PhonesGridPaintText(const PhoneNodeData *node) const;
    void PhonesGridDblClick();
    int PhonesGridIncrementalSearch(const QString &text, const PhoneNodeData *node) const;
    void PhonesGridFocusChanged();
    void LogoImageClick();
    void ResellerLogoImageClick();

    PhoneNodeData *NodeData(int row) const;
    int NodeCount() const;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void ShowAboutPanelIfRoom();
    PhoneNodeData *AddNode(IPhone *phone);
    QString BaseUrl() const;
    QString SupportUrl() const;
    void OpenAddress(const QString &address);
    void ShowResellerLogo();

    IShellHost &host_;
    const TShellServices &services_;
    std::unique_ptr<Ui::TMyPhonesForm> ui_;
    // The main window's font as last announced.
    QFont mainFont_;
    TPhonesGridModel *model_ = nullptr;
    QPixmap resellerLogo_;
    bool idle_ = true;
    bool destroyed_ = false;
};

// The known-phones page while it exists.
extern QPointer<TMyPhonesForm> MyPhonesForm;

// Makes the page the section switch shows for the tree's root node, inside
// the main window that exists then.
void RegisterMyPhonesForm();
