#pragma once
// A stand-in messages window for the exports and the report side: the
// messages it lists, shows and has selected, its page and sort column, the
// folder it shows, over a shell host without a main window.

#include "link/core/DateTimeValue.h"
#include "services/messages/model/SymbianMsgTypes.h"
#include "support/shell/FakeShellHost.h"
#include "windows/messages/MessageExportContext.h"

#include <QDateTime>

#include <memory>
#include <vector>

class TMessageExportFakeContext : public IMessageExportContext
{
public:
    TMessageExportFakeContext()
    {
        Host.ShellServices.BaseUrl = [] { return QStringLiteral("http://example.org/"); };
        Folder.Message.Details = QStringLiteral("Inbox");
    }

    // A listed and shown message of the transport `mtmKind`; its
    // description is the body's first paragraph, its size two bytes a
    // character.
    TMessageData &Add(int mtmKind, const QString &details, const QDateTime &date, const QString &body = QString())
    {
        auto entry = std::make_unique<TMessageData>();
        entry->Message.Id = qint32(0x100000 + entries_.size());
        entry->Message.SetEntryKind(mekMessage);
        entry->Message.SetMtmKind(mtmKind);
        entry->Message.Details = details;
        entry->Message.Description = body.section(QChar::ParagraphSeparator, 0, 0);
        entry->Message.Body = body;
        entry->Message.Date = EncodeDateTime(date);
        entry->Message.Size = qint32(body.size() * 2);
        Listed.append(entry.get());
        Shown.append(entry.get());
        entries_.push_back(std::move(entry));
        return *entries_.back();
    }

    IShellHost &Shell() const override { return Host; }
    QWidget *DialogParent() const override { return nullptr; }
    IPhone *ShownPhone() const override { return Phone; }
    int ShownPage() const override { return Page; }
    QList<const TMessageData *> ListedMessages() const override { return Listed; }
    QList<const TMessageData *> ShownMessages() const override { return Shown; }
    QList<const TMessageData *> SelectedMessages() const override { return Selected; }
    int ListSortColumn() const override { return SortColumn; }
    const TMessageData *CurrentFolder() const override { return HasFolder ? &Folder : nullptr; }
    void UpdateCommands() override { ++CommandUpdates; }

    mutable TFakeShellHost Host;
    IPhone *Phone = nullptr;
    int Page = 1;
    int SortColumn = 5;
    QList<const TMessageData *> Listed;
    QList<const TMessageData *> Shown;
    QList<const TMessageData *> Selected;
    TMessageData Folder;
    bool HasFolder = true;
    int CommandUpdates = 0;

private:
    std::vector<std::unique_ptr<TMessageData>> entries_;
};
