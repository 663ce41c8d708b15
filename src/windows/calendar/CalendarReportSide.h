#pragma once
// The calendar window as the monthly report's calendar side: made with the
// window and handed to the report functions for its lifetime, with the
// window's "DS_MonthlyDates" dataset registered with the report module.

#include <memory>

class IReportCalendarSide;
class TCalendarForm;

std::unique_ptr<IReportCalendarSide> MakeCalendarReportSide(TCalendarForm &form);
