#pragma once
// What the tests of a section's drops on the phone tree share: two known
// phones, "Zed" and "alpha", in a phone tree; the section under test
// registered as its window library registers it (and the registration found
// before put back afterwards); and the section's window opened by focusing one
// of its nodes, as the section switch opens it.

#include "support/shell/TreeFakes.h"

#include "shell/PhoneTree.h"
#include "shell/SectionRegistry.h"
#include "shell/SectionSwitch.h"

#include <QLabel>
#include <QStackedWidget>

#include <memory>
#include <optional>

class TTreeDropRig
{
public:
    TTreeDropRig()
    {
        Zed = Host.List.Add(QStringLiteral("111"), QStringLiteral("Zed"));
        Alpha = Host.List.Add(QStringLiteral("222"), QStringLiteral("alpha"));
    }

    ~TTreeDropRig()
    {
        switcher_.reset();
        if (!registered_)
            return;
        if (known_)
            RegisterSection(*known_);
        else
            RemoveSection(*registered_);
    }

    TTreeDropRig(const TTreeDropRig &) = delete;
    TTreeDropRig &operator=(const TTreeDropRig &) = delete;

    // After the phones have what their subtrees show.
    void FillTree()
    {
        Tree = std::make_unique<TPhoneTree>(Host);
        Tree->FillPhoneTree();
    }

    void Register(int kind, TSectionRegistration registration)
    {
        known_ = RegisteredSection(kind);
        registered_ = kind;
        RegisterSection(std::move(registration));
    }

    // The section's window the switch makes for `node`, or null when focusing
    // the node opened none of that kind.
    template <class TForm>
    TForm *OpenSection(int kind, TTreeNode *node)
    {
        switcher_ = std::make_unique<TSectionSwitcher>(Host, Tree.get(), &container_, &panel_);
        switcher_->RegisterSectionForm(kind, [](QWidget *parent) { return new TForm(parent); });
        if (!Tree->FocusNode(node))
            return nullptr;
        switcher_->ChangeNodeTimerTimer();
        return dynamic_cast<TForm *>(switcher_->ActiveSectionForm());
    }

    TTreeFakeHost Host;
    TTreeFakePhone *Zed = nullptr;
    TTreeFakePhone *Alpha = nullptr;
    std::unique_ptr<TPhoneTree> Tree;

private:
    QStackedWidget container_;
    QLabel panel_;
    std::unique_ptr<TSectionSwitcher> switcher_;
    std::optional<int> registered_;
    std::shared_ptr<const TSectionRegistration> known_;
};
