#pragma once
// A shell host without a main window, for pages and windows a test makes on
// their own: it answers from its fields and records what it is asked.

#include "contacts/phone/n7650pbk.h"
#include "shell/MainIntf.h"
#include "shell/PhoneTree.h"
#include "shell/PhoneTreeHost.h"
#include "shell/ShellHost.h"

#include <QFont>
#include <QList>
#include <QMessageBox>
#include <QStringList>

#include <memory>

class TFakeShellHost : public IShellHost
{
public:
    // `treePhones`: the phones of the tree made when first asked for.
    explicit TFakeShellHost(IPhoneList *treePhones = nullptr) : treeHost_(*this, treePhones) {}

    // The tree the windows see: a test's own, else one made when first
    // asked for, empty or over the phones given at construction.
    TPhoneTree *PhoneTree = nullptr;
    IPhone *CurrentPhone = nullptr;
    QWidget *SectionForm = nullptr;
    TShellServices ShellServices;
    QFont Font;
    // The answer of every box; the boxes' texts are kept.
    int BoxAnswer = QMessageBox::NoButton;
    QStringList Boxes;
    // The buttons of each box, SafeDefaultButton among them where asked.
    QList<int> BoxButtons;
    int StatusBarUpdates = 0;
    int TreeEventsOff = 0;
    int Busy = 0;
    int HintDuration = 0;
    QList<TTreeNode *> NodesToSelect;
    bool ClockSynchronized = true;

    TPhoneTree &Tree() override
    {
        if (!PhoneTree) {
            ownTree_ = std::make_unique<TPhoneTree>(treeHost_);
            PhoneTree = ownTree_.get();
        }
        return *PhoneTree;
    }
    IPhone *Phone() const override { return CurrentPhone; }
    QWidget *ActiveSectionForm() const override { return SectionForm; }
    const TShellServices &Services() const override { return ShellServices; }
    QFont MainFont() const override { return Font; }
    int ShowMessageBox(int, const QString &text, int buttons) override
    {
        Boxes.append(text);
        BoxButtons.append(buttons);
        return BoxAnswer;
    }
    void UpdateStatusBar() override { ++StatusBarUpdates; }
    void DisableTreeEvents() override { ++TreeEventsOff; }
    void EnableTreeEvents() override { --TreeEventsOff; }
    void SetHintDuration(int milliseconds) override { HintDuration = milliseconds; }
    void BeginBusy(bool) override { ++Busy; }
    void EndBusy() override { --Busy; }
    void SelectNodeLater(TTreeNode *node) override { NodesToSelect.append(node); }
    QWidget *SelectSection(int) override { return nullptr; }
    bool SyncPhoneTime(IPhone *) override { return ClockSynchronized; }

private:
    // What the made tree asks of its window: nothing runs, nothing is
    // refused.
    class TQuietTreeHost : public IPhoneTreeHost
    {
    public:
        TQuietTreeHost(IShellHost &shell, IPhoneList *phones) : shell_(shell), phones_(phones) {}
        IShellHost &Shell() override { return shell_; }
        bool Closing() const override { return false; }
        bool PhoneHandlerRunning() const override { return false; }
        int TreeEventsCount() const override { return 0; }
        bool SectionSwitchRunning() const override { return false; }
        void SetSectionSwitchRunning(bool) override {}
        IPhone *Phone() const override { return nullptr; }
        void SetPhone(IPhone *) override {}
        IPhoneList *Phones() const override { return phones_; }

    private:
        IShellHost &shell_;
        IPhoneList *phones_;
    };

    TQuietTreeHost treeHost_;
    std::unique_ptr<TPhoneTree> ownTree_;
};
