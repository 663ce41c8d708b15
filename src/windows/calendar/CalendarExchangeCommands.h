#pragma once
// The calendar window's exchange with the desktop calendar: importing from
// its default folder, a folder the user picks or the items selected there,
// and exporting every entry (to the default or a picked folder) or the
// selected ones (to the default folder). Without a usable desktop store the
// commands do nothing and say nothing: their menu items are disabled then.

#include <QtGlobal>

#include <QStringList>

#include <functional>

class ICalendarEntryContext;
class IShellHost;

class TCalendarExchangeCommands
{
public:
    // `storeVersion` is the desktop store's version, below 1 when there is
    // none (GetOutlookVersion unless a test answers).
    TCalendarExchangeCommands(ICalendarEntryContext &context, IShellHost &host, std::function<int()> storeVersion)
        : Context(context), Host(host), StoreVersion(std::move(storeVersion))
    {
    }

    // exCalendarDefault, exCalendarPicked or exCalendarSelection. The files
    // the folder passed over are told in a box once the list is refilled.
    void Import(quint8 source);
    // exCalendarDefault or exCalendarPicked, every entry.
    void ExportAll(quint8 target);
    // The selected planner items' entries on the planner pages, else the
    // selected rows' entries, to the default folder.
    void ExportSelected();

private:
    bool StoreUsable() const;
    bool ToDosTravel() const;
    void TellNotWritten(const QStringList &lines);

    ICalendarEntryContext &Context;
    IShellHost &Host;
    std::function<int()> StoreVersion;
};
