#pragma once
// TCalendarSummary and TTasksSummary: the lists behind the "Calendar Now"
// page's coming events and tasks. Each owns its items; what the page would
// gather into them is still open, so both stay empty.

#include <memory>
#include <vector>

class TCalendarSummaryItem
{
public:
    virtual ~TCalendarSummaryItem() = default;
};

class TCalendarSummary
{
public:
    int Count() const { return int(Items.size()); }
    std::vector<std::unique_ptr<TCalendarSummaryItem>> Items;
};

class TTasksSummary
{
public:
    int Count() const { return int(Items.size()); }
    std::vector<std::unique_ptr<TCalendarSummaryItem>> Items;
};
