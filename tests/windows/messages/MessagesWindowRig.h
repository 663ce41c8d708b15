#pragma once
// A stored phone whose messages service holds a tree the test builds, its
// subtree in a node tree, and the messages window made for it over a shell
// host without a main window. The steps of the section switch are run as the
// switch runs them.

#include "link/phone/n7650Phone.h"
#include "services/messages/MessagesPhoneService.h"
#include "shell/SectionSwitch.h"
#include "support/shell/FakeShellHost.h"
#include "support/shell/ShellFakes.h"
#include "windows/messages/Messages.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

inline std::unique_ptr<TMessageData> MakeMessagesEntry(qint32 id, qint32 parent, int entryKind, int mtmKind = 0,
                                                       const QString &details = QString())
{
    auto entry = std::make_unique<TMessageData>();
    entry->Message.Id = id;
    entry->ParentId = parent;
    entry->Message.SetEntryKind(entryKind);
    entry->Message.SetMtmKind(mtmKind);
    entry->Message.Details = details;
    return entry;
}

class MessagesWindowRig : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClearProgramSettings();
        phone.AddService(std::make_unique<TMessagesPhoneService>(phone));
        messages = PhoneMessages(phone);
        ASSERT_NE(messages, nullptr);
        messages->ModelNumber = 6620;
        messages->CreateStandardFolders();
        host.CurrentPhone = &phone;
    }

    void TearDown() override
    {
        form.reset();
        phone.SetTree(nullptr);
        ClearProgramSettings();
    }

    // Adds the entry and lists it with its parent, as a folder read leaves
    // them.
    TMessageData *Add(std::unique_ptr<TMessageData> entry)
    {
        TMessageData *parent = messages->FindEntry(entry->ParentId);
        const qint32 id = entry->Message.Id;
        TMessageData *added = messages->GetEntry(messages->AddOrUpdateEntry(std::move(entry), false));
        if (parent) {
            parent->Children.Add(id);
            parent->ChildCount = quint16(parent->Children.Count());
        }
        added->FolderKind = quint8(messages->GetFolderKind(*added));
        return added;
    }

    // In the tree the shell host shows, as the main window's phone tree
    // holds the phones' subtrees.
    void BuildTree()
    {
        phone.SetTree(&host.Tree().Nodes());
        phone.BuildPhoneTree();
    }

    // The node of the messaging section captioned `caption` (the section
    // node, a folder or a folder of "My folders").
    TTreeNode *Node(const QString &caption) const
    {
        TTreeNode *messaging = phone.Nodes().MessagingNode;
        if (messaging->Data().Caption.startsWith(caption))
            return messaging;
        QList<TTreeNode *> pending{messaging};
        while (!pending.isEmpty()) {
            TTreeNode *parent = pending.takeFirst();
            for (int i = 0; i < parent->ChildCount(); ++i) {
                TTreeNode *child = parent->Child(i);
                if (child->Data().Caption.startsWith(caption))
                    return child;
                pending.append(child);
            }
        }
        ADD_FAILURE() << "no node " << caption.toStdString();
        return nullptr;
    }

    // Shows the node as the section switch does: a new window the first
    // time, the same one reused after.
    TMessagesForm &Show(TTreeNode *node)
    {
        const TSectionTarget target = MakeSectionTarget(host.Tree().Nodes(), &phone, node);
        if (!form) {
            form = std::make_unique<TMessagesForm>(host);
            form->SetSectionTarget(target);
            form->resize(883, 578);
            form->show();
            // The message view comes in a pass after the first frame, as
            // the user first looks at the window.
            EXPECT_TRUE(QTest::qWaitFor([this] { return form->MadeView() != nullptr; }, 10000));
        } else {
            form->SectionReused(target);
            form->SetSectionTarget(target);
            form->SectionUpdate(target);
        }
        QApplication::processEvents();
        return *form;
    }

    TSymbianPhone phone;
    T7650Messages *messages = nullptr;
    TFakeShellHost host;
    std::unique_ptr<TMessagesForm> form;
};
