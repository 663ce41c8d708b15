#include "shell/PhoneArrival.h"

#include "link/core/Guarded.h"
#include "link/core/TraceLog.h"
#include "link/phone/Phone.h"
#include "link/store/PhoneDataFolder.h"
#include "link/transport/PhoneFind.h"
#include "shell/ConnectionHint.h"
#include "shell/Main.h"
#include "ui_Main.h"
#include "shell/PhoneTree.h"
#include "shell/WindowMessages.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTimer>

// The finder's questions as message boxes over the main window.
class TShellFinderPrompts : public TFinderPrompts
{
public:
    explicit TShellFinderPrompts(TMainForm *form) : form_(form) {}
    bool WarningYesNo(const QString &text) override
    {
        const TShellServices &services = form_->Services();
        if (services.AskWarning)
            return services.AskWarning(form_, text);
        return QMessageBox::warning(form_, form_->windowTitle(), text, QMessageBox::Yes | QMessageBox::No,
                                    QMessageBox::No)
               == QMessageBox::Yes;
    }
    void ErrorBox(const QString &text) override
    {
        const TShellServices &services = form_->Services();
        if (services.ShowError)
            services.ShowError(form_, text);
        else
            QMessageBox::critical(form_, form_->windowTitle(), text);
    }

private:
    TMainForm *form_;
};

namespace {

// RAII form of the phone-handler flag: cleared on every way out.
class THandlerFlag
{
public:
    explicit THandlerFlag(bool &flag) : flag_(flag) { flag_ = true; }
    ~THandlerFlag() { flag_ = false; }
    THandlerFlag(const THandlerFlag &) = delete;
    THandlerFlag &operator=(const THandlerFlag &) = delete;

private:
    bool &flag_;
};

} // namespace

TPhoneArrival::TPhoneArrival(TMainForm &form) : form_(form)
{
}

TPhoneArrival::~TPhoneArrival() = default;

void TPhoneArrival::ConnectFinder()
{
    TPhoneFinder *finder = form_.services_.Finder;
    if (!finder)
        return;
    if (!prompts_)
        prompts_ = std::make_unique<TShellFinderPrompts>(&form_);
    finder->OnPhoneFound = [this](TPhoneFinder *sender, TBasicReader *reader, const QString &imei, bool &accepted) {
        NewPhoneFound(sender, reader, imei, accepted);
    };
    finder->OnFailure = [this](TPhoneFinder *, int, quint8) { PortStatusChanged(); };
    finder->Prompts = prompts_.get();
}

void TPhoneArrival::NewPhoneFound(TPhoneFinder *, TBasicReader *reader, const QString &IMEI, bool &accepted)
{
    // The link is ours from here: whatever does not take it closes it, so a
    // refused link never stays open and unowned.
    std::unique_ptr<TBasicReader> link(reader);
    const auto dropLink = qScopeGuard([&link] {
        if (link) {
            link->OnDisconnect = nullptr;
            link->Close();
        }
    });
    if (form_.Closing())
        return;
    CallLogger.Log("NewPhoneFound");
    if (IMEI.isEmpty()) {
        CallLogger.Log("Exit - NewPhoneFound - IMEI empty");
        return;
    }
    // The IMEI names the phone's cache folder: only its valid form is taken.
    if (!IsValidIMEI(IMEI)) {
        CallLogger.Log("Exit - NewPhoneFound - IMEI invalid");
        return;
    }
    IPhoneList *phones = form_.services_.Phones;
    if (!phones)
        return;

    IPhone *phone = nullptr;
    bool newPhone = false;
    // A phone not in the list whose folder is there all the same: the start
    // lists only the folders holding their basic facts, and one whose
    // "BasicInfo.dat" is gone (or something else stands under that name)
    // still holds this phone's caches. They are loaded, never written over
    // with the empty ones of a phone met for the first time.
    bool keptFolder = false;
    // A link (or anything but a folder) under the phone's folder name: the
    // phone is served from memory and nothing is written through it or
    // over it.
    QString refusedFolder;
    {
        THandlerFlag handler(form_.PhoneHandlerRunning);
        try {
            int index = -1;
            try {
                index = phones->IndexOfIMEI(IMEI);
            } catch (...) {
                index = -1;
            }
            newPhone = index < 0;
            if (newPhone) {
                CallLogger.Log("NewPhoneFound - fNewPhone = True");
                const QString folder = PhoneDataFolder::PathOf(
                    IMEI, link ? TPhoneFolderKind::Symbian : TPhoneFolderKind::WindowsMobile);
                const QFileInfo there(folder);
                keptFolder = there.isDir() && !there.isSymLink();
                if (!IsUsablePhoneFolder(folder)) {
                    refusedFolder = folder;
                    CallLogger.Log(QStringLiteral("NewPhoneFound - the phone's folder is no folder of its own: ")
                                   + folder);
                } else if (keptFolder) {
                    CallLogger.Log("NewPhoneFound - the phone's folder holds no basic information; its caches are loaded");
                }
                std::unique_ptr<IPhone> created = phones->CreatePhone(IMEI, link == nullptr);
                if (created) {
                    if (keptFolder)
                        Guarded("NewPhoneFound - LoadPhoneDataFromDisk",
                                [&] { form_.PhoneTree->LoadPhoneDataFromDisk(created.get()); });
                    // Heard before the attach: a link that breaks during it
                    // gives its connection back to the finder.
                    created->OnDisconnected = [this](IPhone *sender) { PhoneDisconnected(sender); };
                    if (link) {
                        created->Attach(link.release());
                        // Half read, the phone is not kept: a later agent is
                        // met as new and read whole.
                        if (!created->IsConnected()) {
                            CallLogger.Log("NewPhoneFound - the first attach failed");
                            created->OnDisconnected = nullptr;
                            return;
                        }
                    } else {
                        accepted = created->Connect();
                    }
                    if (!keptFolder) {
                        created->SetAlias(tr("New phone"));
                        // A phone met for the first time has no cache to
                        // load: what it holds is all its data, and unless it
                        // is marked so its first read would never be saved.
                        created->SetDataLoaded();
                    }
                    phone = created.get();
                    phones->Add(std::move(created));
                    form_.AddPhoneNode(phone);
                }
            } else {
                CallLogger.Log("NewPhoneFound - fNewPhone = False");
                phone = phones->GetPhone(index);
                if (phone) {
                    // The cache is read before the link is attached: the
                    // identity the session reads then wins over the stored
                    // one, and a phone of which only the basic information
                    // was loaded is read whole before it is read or saved.
                    // A cache that cannot be read keeps no phone from
                    // its link.
                    Guarded("NewPhoneFound - LoadPhoneDataFromDisk",
                            [&] { form_.PhoneTree->LoadPhoneDataFromDisk(phone); });
                    if (link)
                        phone->Attach(link.release());
                    else
                        accepted = phone->Connect();
                    phone->OnDisconnected = [this](IPhone *sender) { PhoneDisconnected(sender); };
                    phone->UpdatePhoneTree();
                    form_.UpdatePhoneNode(phone);
                }
            }
        } catch (...) {
            CallLogger.Log("Exception - NewPhoneFound");
            return;
        }
    }
    if (!phone) {
        CallLogger.Log("Exception - NewPhoneFound: mph = nil");
        return;
    }
    {
        THandlerFlag handler(form_.PhoneHandlerRunning);
        CallLogger.Log("NewPhoneFound - Setting event handlers");
        if (newPhone) {
            form_.PhoneTree->ExpandNode(form_.PhoneTree->Nodes().RootNode(), true);
            if (TTreeNode *node = form_.PhoneNode(phone))
                form_.PhoneTree->ExpandNode(node, true);
        }
        form_.UpdateStatusBar();

        if (newPhone) {
            Guarded("NewPhoneFound - NewPhone", [&] {
                CallLogger.Log("NewPhoneFound - NewPhone");
                // A kept folder gets its basic facts back from the phone,
                // its caches written as they were loaded; a refused one
                // is not written at all.
                if (refusedFolder.isEmpty() && !phone->SaveToDisk(!keptFolder))
                    CallLogger.Log("NewPhoneFound - SaveToDisk failed");
                if (QWidget *section = form_.ActiveSectionForm(); section && form_.ui_->DataFormContainer->isEnabled())
                    form_.PostToSection(section, WM_NEW_PHONE_CONNECTED);
            });
        }

        CallLogger.Log("NewPhoneFound - WM_UPDATE_PHONE_STATUS");
        form_.PostSectionStatus();

        if (form_.services_.Options && form_.services_.Options->ExpandPhoneNode()) {
            if (TTreeNode *node = form_.PhoneNode(phone))
                form_.PhoneTree->ExpandNode(node, true);
            if (const QModelIndex focused = form_.PhoneTree->currentIndex(); focused.isValid())
                form_.PhoneTree->scrollTo(focused, QAbstractItemView::EnsureVisible);
        }
    }

    // The question and what follows it wait in nested event loops and move
    // the tree's focus, which the phone-handler flag would refuse: they run
    // after it. Meanwhile the phone may have been removed.
    const auto stillKnown = [&] {
        for (int i = 0; !form_.Closing() && i < phones->Count(); ++i) {
            if (phones->GetPhone(i) == phone)
                return true;
        }
        return false;
    };
    // Asked only of a user at work in this window, and never over an
    // operation that holds the phone: a phone that arrives while another
    // application or a dialog is in front, or busy, waits for the user to
    // come back to this window.
    // A new phone whose line dropped before it was asked is asked when it
    // is back.
    if (!refusedFolder.isEmpty() && stillKnown()) {
        form_.ShowError(tr("The data folder of this phone, \"%1\", is a link or no folder. Nothing is read from it "
                           "or written to it, and what it holds stays as it is; what is read from the phone now "
                           "is not kept when the program ends.")
                            .arg(QDir::toNativeSeparators(refusedFolder)));
    }
    // Only a phone met for the first time is asked; one whose folder was
    // kept or refused has data of its own already.
    const bool metFirstTime = newPhone && !keptFolder && refusedFolder.isEmpty();
    if ((metFirstTime || waitingIMEIs_.contains(IMEI)) && stillKnown()) {
        if (MayAsk(phone)) {
            waitingIMEIs_.removeAll(IMEI);
            AskToReadNewPhone(phone);
        } else if (!waitingIMEIs_.contains(IMEI)) {
            waitingIMEIs_.append(IMEI);
        }
    }
    if (form_.services_.Options && form_.services_.Options->SyncPhoneTime() && stillKnown())
        Guarded("NewPhoneFound - SyncPhoneTime", [&] { form_.SyncPhoneTime(phone); });
    CallLogger.Log("Exit - NewPhoneFound");
}

void TPhoneArrival::MainWindowActivated()
{
    if (waitingIMEIs_.isEmpty() || form_.Closing())
        return;
    // Asked from the event loop, not from inside the activation, which a
    // question's own loop would otherwise run within.
    QTimer::singleShot(0, &form_, [this] { AskWaitingPhones(); });
}

void TPhoneArrival::AskWaitingPhones()
{
    IPhoneList *phones = form_.services_.Phones;
    const QStringList waiting = waitingIMEIs_;
    for (const QString &imei : waiting) {
        if (form_.Closing() || !phones)
            return;
        if (!waitingIMEIs_.contains(imei))
            continue;
        int index = -1;
        try {
            index = phones->IndexOfIMEI(imei);
        } catch (...) {
            index = -1;
        }
        IPhone *phone = index >= 0 ? phones->GetPhone(index) : nullptr;
        // A phone removed meanwhile is not asked; one whose line dropped
        // keeps its question for its return (NewPhoneFound asks it then).
        if (!phone) {
            waitingIMEIs_.removeAll(imei);
            continue;
        }
        if (!phone->IsConnected() || !MayAsk(phone))
            continue;
        // Taken off before the question: an activation while it is open
        // must not ask it again.
        waitingIMEIs_.removeAll(imei);
        AskToReadNewPhone(phone);
    }
}

bool TPhoneArrival::MayAsk(IPhone *phone) const
{
    return !form_.PhoneHandlerRunning && UserAtMainWindow() && !phone->IsBusy();
}

void TPhoneArrival::AskToReadNewPhone(IPhone *phone)
{
    IPhoneList *phones = form_.services_.Phones;
    // The question waits in a nested event loop, during which the phone may
    // have been removed.
    const auto stillKnown = [&] {
        for (int i = 0; phones && !form_.Closing() && i < phones->Count(); ++i) {
            if (phones->GetPhone(i) == phone)
                return true;
        }
        return false;
    };
    if (form_.AskConfirmation(tr("You have just connected a new phone. Do you want to read all the data?"))
        && stillKnown())
        Guarded("NewPhoneFound - ReadAllPhoneData", [&] { form_.ReadAllPhoneData(phone, false, true); });
}

bool TPhoneArrival::UserAtMainWindow() const
{
    // A window beside the main one that asks nothing (the tip of the day)
    // leaves the user there; a modal one does not.
    for (const QWidget *window = QApplication::activeWindow(); window && !window->isModal();
         window = window->parentWidget() ? window->parentWidget()->window() : nullptr) {
        if (window == &form_)
            return true;
    }
    return false;
}

void TPhoneArrival::PhoneDisconnected(IPhone *sender)
{
    if (form_.Closing() || !sender)
        return;
    CallLogger.Log("PhoneDisconnected");
    THandlerFlag handler(form_.PhoneHandlerRunning);
    Guarded("PhoneDisconnected", [&] {
        sender->UpdatePhoneTree();
        form_.UpdatePhoneNode(sender);
        // The connection goes back to the finder, which searches it again.
        if (TPhoneFinder *finder = form_.services_.Finder) {
            const int port = sender->PortNumber();
            if (sender->IsWinCE()) {
                finder->SearchActiveSync = true;
            } else if (port == 0) {
                if (sender->LinkKind() == IPhone::TLinkKind::IrDA) {
                    finder->IrDAConnected = 0;
                } else if (sender->LinkKind() == IPhone::TLinkKind::Serial) {
                    const QString path = sender->LinkDevicePath();
                    if (finder->UsbConnected().contains(path))
                        finder->RemoveUsbConnected(path);
                }
            } else if (port > 0) {
                finder->SetPortEnabled(port, true);
            }
        }
        form_.UpdateStatusBar();
        form_.PostSectionStatus();
    });
    CallLogger.Log("Exit - PhoneDisconnected");
}

void TPhoneArrival::PortStatusChanged()
{
    if (form_.Closing())
        return;
    form_.ConnectionHint().Update();
    form_.ConnectionHint().Show();
}
