#pragma once
// The main window over one stored phone whose calendar a test fills, with
// the calendar window shown for the phone's calendar node through the
// section switch, as a user's click brings it.

#include "link/core/DateTimeValue.h"
#include "link/core/TraceLog.h"
#include "link/phone/n7650Phone.h"
#include "link/store/PhoneBasicInfo.h"
#include "link/store/PhoneDataFolder.h"
#include "options/OptionsModel.h"
#include "platform/Registry.h"
#include "services/calendar/model/CalendarEntry.h"
#include "services/calendar/model/CalendarEntryKinds.h"
#include "services/calendar/CalendarPhoneService.h"
#include "shell/Main.h"
#include "shell/MainIntf.h"
#include "shell/PhoneTree.h"
#include "shell/SectionRegistry.h"
#include "shell/SectionSwitch.h"
#include "support/widgets/FormControl.h"
#include "windows/calendar/Calendar.h"
#include "windows/calendar/DayPlanner.h"

#include <QApplication>
#include <QDir>
#include <QStackedWidget>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>

namespace CalendarWindowTest {

inline const QString kIMEI = QStringLiteral("352099001761485");
// Nokia N95: S60 third edition. Sony Ericsson P990i: UIQ 3.
inline constexpr const char *S60ThirdCode = "RM-159";
inline constexpr const char *UIQ3Code = "FAD-3022011-BV";

class TCalendarOnePhone : public IPhoneList
{
public:
    int Count() const override { return phone_ ? 1 : 0; }
    IPhone *GetPhone(int index) const override { return index == 0 ? phone_.get() : nullptr; }
    std::unique_ptr<TSymbianPhone> phone_;
};

} // namespace CalendarWindowTest

class CalendarWindowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClearCalendarRegistry();
        savedOptions = CalendarOptions;
        QDir(PhoneDataFolder::PathOf(CalendarWindowTest::kIMEI)).removeRecursively();
        RegisterCalendarServices();
        RegisterCalendarWindow();
        services.Phones = &phones;
        services.MessageBox = [](QWidget *, int, const QString &, int) { return 0; };
    }

    void TearDown() override
    {
        form.reset();
        phones.phone_.reset();
        RegisterSectionWindow(nkCalendar, {});
        CalendarOptions = savedOptions;
        QDir(PhoneDataFolder::PathOf(CalendarWindowTest::kIMEI)).removeRecursively();
        ClearCalendarRegistry();
    }

    static void ClearCalendarRegistry()
    {
        Zandrel::Registry registry;
        registry.DeleteKey(QString::fromLatin1(ProgramRegistryKey));
        registry.Flush();
    }

    // The stored phone of the model, its calendar empty.
    void MakePhone(const char *productCode = CalendarWindowTest::S60ThirdCode)
    {
        TPhoneBasicInfo info;
        info.IMEI = CalendarWindowTest::kIMEI;
        info.Model = QString::fromLatin1(productCode);
        const QString folder = PhoneDataFolder::PathOf(CalendarWindowTest::kIMEI);
        ASSERT_TRUE(CreateFolderPath(folder));
        ASSERT_TRUE(info.SaveToFile(folder + QStringLiteral("/BasicInfo.dat"), 0, QString()));
        phones.phone_ = std::make_unique<TSymbianPhone>();
        phones.phone_->SetIMEI(CalendarWindowTest::kIMEI);
        phones.phone_->LoadFromDisk(folder, true);
        calendar = PhoneCalendar(*phones.phone_);
        ASSERT_NE(calendar, nullptr);
    }

    // An entry of the kind on `day` at noon, in the place `storage`.
    T7650CalendarBasicEntry *AddEntry(int kind, const QString &text, quint8 storage = 0, int daysFromToday = 0,
                                      bool deleted = false)
    {
        std::unique_ptr<T7650CalendarBasicEntry> made = calendar->CreateEntryByKind(kind);
        made->SetText(text);
        const QDate day = QDate::currentDate().addDays(daysFromToday);
        made->SetStartDate(EncodeDateTime(day, QTime(12, 0)));
        made->SetEndDate(EncodeDateTime(day, QTime(13, 0)));
        // A to-do is on the day it is due; an undated one is on none.
        if (auto *toDo = dynamic_cast<T7650CalendarToDo *>(made.get()))
            toDo->SetDueDate(EncodeDateTime(day, QTime(12, 0)));
        made->SetStorage(storage);
        T7650CalendarBasicEntry *entry = calendar->AddEntry(std::move(made));
        EXPECT_NE(entry, nullptr) << text.toStdString();
        if (entry && deleted)
            calendar->DeleteEntry(entry);
        return entry;
    }

    // The main window shown, the calendar node focused and switched to.
    void Open()
    {
        phones.phone_->SetDataLoaded();
        form = std::make_unique<TMainForm>(services);
        form->resize(1200, 800);
        form->show();
        QApplication::processEvents();
        Select(phones.phone_->Nodes().CalendarNode);
        ASSERT_NE(CalendarForm, nullptr);
        window = CalendarForm;
        // The planner page's controls come in a pass after the first frame,
        // as the user first looks at the window.
        ASSERT_TRUE(QTest::qWaitFor([this] { return window->MadePlannerPane() != nullptr; }, 10000));
    }

    void Select(TTreeNode *node)
    {
        ASSERT_NE(node, nullptr);
        ASSERT_TRUE(form->PhoneTree->FocusNode(node));
        form->SectionSwitcher->ChangeNodeTimerTimer();
        QApplication::processEvents();
    }

    const TPhoneNodes &Nodes() const { return phones.phone_->Nodes(); }

    // The window's list, planner and pages, found by the names its form
    // gives them.
    QTreeView *EventList() const { return FormControl<QTreeView>(*window, "TreeEvents"); }
    TDayPlanner *Planner() const { return FormControl<TDayPlanner>(*window, "PlannerEvents"); }
    QStackedWidget *Pages() const { return FormControl<QStackedWidget>(*window, "PagesShowMode"); }

    CalendarWindowTest::TCalendarOnePhone phones;
    TShellServices services;
    TCalendarOptions savedOptions;
    std::unique_ptr<TMainForm> form;
    TSymbianCalendar *calendar = nullptr;
    TCalendarForm *window = nullptr;
};
