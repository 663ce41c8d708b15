#pragma once
// What the phone tree and the section switch need of the main window: its
// guards, the current phone and the list of known phones, the options the
// tree draws by, and the few services (password question, load progress,
// error reports) it offers. The main window implements it; tests use a fake.

#include <QColor>
#include <QSize>
#include <QString>

class IPhone;
class IPhoneList;
class IShellHost;
class QMenu;
class QObject;
class QWidget;

class IPhoneTreeHost
{
public:
    virtual ~IPhoneTreeHost();

    // Guards that refuse a focus change and a section switch.
    virtual bool Closing() const = 0;
    virtual bool PhoneHandlerRunning() const = 0;
    virtual int TreeEventsCount() const = 0;
    virtual bool SectionSwitchRunning() const = 0;
    virtual void SetSectionSwitchRunning(bool running) = 0;

    // What the section windows the program registered get from their
    // factories.
    virtual IShellHost &Shell() = 0;

    // The current phone (the one of the focused node) and the known phones.
    virtual IPhone *Phone() const = 0;
    virtual void SetPhone(IPhone *phone) = 0;
    virtual IPhoneList *Phones() const = 0;

    // Options the tree draws by.
    virtual bool MarkChanged() const { return true; }
    virtual QColor NotConnectedPhoneColor() const { return QColor(128, 128, 128); }
    virtual QColor PhoneModelColor() const { return QColor(0x60, 0x60, 0x90); }

    // The window that receives WM_SELECT_PHONE_NODE and takes the focus
    // after a node was selected by message.
    virtual QObject *MessageWindow() const { return nullptr; }
    // The tree's own popup menu (the items of the Phone menu).
    virtual QMenu *PhoneTreePopupMenu() const { return nullptr; }

    virtual void UpdateStatusBar() {}
    virtual void ActiveSectionFormChanged(QWidget *) {}
    // The shown section window asks for this much room.
    virtual void SectionMinimumSizeChanged(const QSize &) {}
    virtual void HideConnectionHint() {}
    // A phone joined the tree: hook up its disconnection handler.
    virtual void AttachPhone(IPhone *) {}

    // The access password of a locked phone: true with the typed text, false
    // when the user cancelled. The default (no dialog) cancels.
    virtual bool AskPassword(const QString & /*caption*/, QString & /*password*/) { return false; }
    virtual void ShowError(const QString &) {}
    // A failure the user should hear of once (the crash reporter's place).
    virtual void ReportFailure(const QString & /*className*/, const QString & /*message*/) {}

    // Reading a phone's cache: the finder pauses and a progress window shows
    // the text meanwhile.
    virtual void SetFinderActive(bool) {}
    virtual void ShowLoadProgress(const QString &) {}
    virtual void HideLoadProgress() {}
    // The phone's cache was read: the user learns which files of it could
    // not be read and were set aside.
    virtual void TellSetAsideCaches(IPhone &) {}
};
