#pragma once
// TSectionParentForm, the common base of the call-log and applications
// section windows: the caption band with title, sub-title and picture, the
// tool bar, the client panel and the status bar; the phone shown with its two
// change events; the answers to the status, font and language messages; and
// the fixed order in which settings load, the window fills and settings save.
// The arrangement of the controls is the Designer form SectionParentForm.ui.

#include "shell/SectionForms.h"

#include <QFont>
#include <QWidget>

#include <functional>
#include <memory>

class IPhone;
class QColor;
class QStatusBar;
class QToolBar;
namespace Ui {
class TSectionParentForm;
}

class TSectionParentForm : public QWidget, public ISectionForm
{
    Q_OBJECT
public:
    explicit TSectionParentForm(QWidget *parent = nullptr);
    ~TSectionParentForm() override;

    // Loads the settings, then fills the window. Runs once; CreateSectionForm
    // calls it right after construction, when the subclass is complete.
    void FormCreate();
    // Saves the settings while the controls still exist. Runs once; the
    // section switch calls it before freeing the window, and a subclass freed
    // any other way calls it from its own destructor.
    void FormDestroy();

    void SetCaption(const QString &text);
    void SetSubCaption(const QString &text);

    IPhone *Phone() const { return phone_; }
    // A different phone is stored and announced through OnPhoneChanged.
    void SetPhone(IPhone *phone);
    bool IsPhoneConnected() const;

    // Fired with the phone when it changes, and when its state changes
    // (WM_UPDATE_PHONE_STATUS). A failing handler does not stop the caller.
    std::function<void(IPhone *phone)> OnPhoneChanged;
    std::function<void(IPhone *phone)> OnPhoneStatus;

    // The window's registry values.
    virtual void LoadSettings() = 0;
    virtual void SaveSettings() = 0;
    // Fills the window for the current phone: at creation and whenever the
    // section's node is chosen again.
    virtual void UpdateForm() = 0;
    // Refills after the section's data were read or changed; ends with
    // UpdateActions.
    virtual void PhoneDataChanged() = 0;
    // Takes over the main window's font.
    virtual void ApplyFont();
    // Re-captions what the translations do not reach; nothing here.
    virtual void UpdateLanguage();
    // Enables tool buttons and actions by connection state and selection.
    virtual void UpdateActions() = 0;

    // The main window's font as last announced (the inherited one until then).
    QFont MainFont() const { return mainFont_; }

    // ISectionForm: the section switch hands over the phone, and a window
    // kept for its section fills itself again.
    IPhone *SectionPhone() const override { return phone_; }
    void SectionReused(const TSectionTarget &) override;
    void SetSectionTarget(const TSectionTarget &target) override;
    void SectionClosing() override;

protected:
    // The parts of the frame a section fills: its view goes into the client
    // panel, its commands onto the tool bar, its panels into the status bar.
    QWidget *ClientPanel() const;
    QToolBar *MainToolBar() const;
    QStatusBar *StatusBar() const;
    // The tool bar together with the band that holds it.
    void SetToolBarVisible(bool visible);
    // A colour of the sub-title's own, such as one that marks a filtered list.
    void SetSubCaptionColor(const QColor &color);
    // Adds `widget` to the caption band, right of the titles.
    void AddToCaptionBand(QWidget *widget);
    // Where the caption's text ends, in this window's coordinates, with the
    // caption band laid out as it is now.
    int CaptionTextRight();

    bool event(QEvent *event) override;
    void WMUpdatePhoneStatus();
    void WMMainFontChanged(const QFont &font);
    void WMLanguageChanged();
    void DoPhoneChanged();
    void DoPhoneStatus();

private:
    std::unique_ptr<Ui::TSectionParentForm> ui_;
    IPhone *phone_ = nullptr;
    QFont mainFont_;
    bool created_ = false;
    bool destroyed_ = false;
};

// A section window of class T made inside `parent` and created (settings
// loaded, window filled).
template <class T, class... Args>
T *CreateSectionForm(QWidget *parent, Args &&...args)
{
    std::unique_ptr<T> form(new T(parent, std::forward<Args>(args)...));
    form->FormCreate();
    return form.release();
}
