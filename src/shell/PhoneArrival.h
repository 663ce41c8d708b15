#pragma once
// TPhoneArrival: phones coming and going as the phone finder reports them.
// A phone met for the first time is made, given its node below the root,
// saved, and offered a whole read; a known one loads its cache before its
// link is attached, so the identity the session reads wins. A phone whose
// folder is there though the start did not list it loads that folder's
// caches; one whose folder is a link is served from memory alone, told. A closed link
// gives its connection back to the finder, which searches it again; a
// port's failure shows the connection hint. Part of the main window, which
// owns it and keeps its entry points.

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <memory>

class IPhone;
class TBasicReader;
class TMainForm;
class TPhoneFinder;
class TShellFinderPrompts;

class TPhoneArrival
{
    // The texts are the main window's.
    Q_DECLARE_TR_FUNCTIONS(TMainForm)
public:
    explicit TPhoneArrival(TMainForm &form);
    ~TPhoneArrival();

    // Hands the finder the handlers below and the window's prompts.
    void ConnectFinder();
    // The finder's OnPhoneFound: a link with an IMEI (the handler owns the
    // link), or no link for a mobile device, whose Connect answers
    // `accepted`.
    void NewPhoneFound(TPhoneFinder *sender, TBasicReader *reader, const QString &IMEI, bool &accepted);
    // A phone's OnDisconnected: its link has closed.
    void PhoneDisconnected(IPhone *sender);
    // The finder's OnFailure.
    void PortStatusChanged();
    // The main window has become the active one: a new phone whose question
    // waited for the user is asked now.
    void MainWindowActivated();

private:
    // The main window, or a window of its own beside it, is in front.
    bool UserAtMainWindow() const;
    // The user is in this window, nothing else runs the phone handlers and
    // no operation holds the phone.
    bool MayAsk(IPhone *phone) const;
    void AskToReadNewPhone(IPhone *phone);
    void AskWaitingPhones();

    // New phones, by IMEI, not yet asked whether to read all their data.
    QStringList waitingIMEIs_;

    TMainForm &form_;
    std::unique_ptr<TShellFinderPrompts> prompts_;
};
