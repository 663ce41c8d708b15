#pragma once
// The main window over a stored phone whose to-do list a test fills, with
// the to-do window shown for one of the phone's to-do nodes through the
// section switch, as a user's click brings it.

#include "link/core/DateTimeValue.h"
#include "link/phone/n7650Phone.h"
#include "link/store/PhoneBasicInfo.h"
#include "link/store/PhoneDataFolder.h"
#include "platform/Registry.h"
#include "services/calendar/model/CalendarEntryKinds.h"
#include "services/calendar/CalendarPhoneService.h"
#include "shell/Main.h"
#include "shell/MainIntf.h"
#include "shell/PhoneTree.h"
#include "shell/SectionSwitch.h"
#include "windows/todo/ToDoUnit.h"

#include <QApplication>
#include <QDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ToDoWindowTest {

inline const QString kIMEI = QStringLiteral("352099001761493");
inline const QString kOtherIMEI = QStringLiteral("352099001761501");
// Nokia 6600 keeps its to-dos apart from the calendar; so does the Sony
// Ericsson P900, which numbers their priorities 1 to 9.
inline constexpr const char *NokiaCode = "NHL-10";
inline constexpr const char *SonyEricssonCode = "1021011-BV";

class TToDoPhones : public IPhoneList
{
public:
    int Count() const override { return int(phones_.size()); }
    IPhone *GetPhone(int index) const override
    {
        return index >= 0 && index < Count() ? phones_[size_t(index)].get() : nullptr;
    }
    std::vector<std::unique_ptr<TSymbianPhone>> phones_;
};

} // namespace ToDoWindowTest

class ToDoWindowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClearToDoRegistry();
        for (const QString &imei : {ToDoWindowTest::kIMEI, ToDoWindowTest::kOtherIMEI})
            QDir(PhoneDataFolder::PathOf(imei)).removeRecursively();
        RegisterCalendarServices();
        RegisterToDoWindow();
        services.Phones = &phones;
        services.MessageBox = [](QWidget *, int, const QString &, int) { return 0; };
    }

    void TearDown() override
    {
        form.reset();
        phones.phones_.clear();
        RegisterSectionWindow(nkToDo, {});
        for (const QString &imei : {ToDoWindowTest::kIMEI, ToDoWindowTest::kOtherIMEI})
            QDir(PhoneDataFolder::PathOf(imei)).removeRecursively();
        ClearToDoRegistry();
    }

    static void ClearToDoRegistry()
    {
        Zandrel::Registry registry;
        registry.DeleteKey(QString::fromLatin1(ProgramRegistryKey));
        registry.Flush();
    }

    // A stored phone of the model, its to-do list empty; the first one made
    // is the phone the tests show.
    TSymbianPhone *MakePhone(const char *productCode = ToDoWindowTest::NokiaCode,
                             const QString &imei = ToDoWindowTest::kIMEI, const QString &alias = QString())
    {
        TPhoneBasicInfo info;
        info.IMEI = imei;
        info.Model = QString::fromLatin1(productCode);
        const QString folder = PhoneDataFolder::PathOf(imei);
        EXPECT_TRUE(CreateFolderPath(folder));
        EXPECT_TRUE(info.SaveToFile(folder + QStringLiteral("/BasicInfo.dat"), 0, QString()));
        auto phone = std::make_unique<TSymbianPhone>();
        phone->SetIMEI(imei);
        phone->LoadFromDisk(folder, true);
        if (!alias.isNull())
            phone->SetAlias(alias);
        phones.phones_.push_back(std::move(phone));
        TSymbianPhone *made = phones.phones_.back().get();
        if (phones.phones_.size() == 1) {
            toDo = PhoneToDo(*made);
            EXPECT_NE(toDo, nullptr);
        }
        return made;
    }

    // A to-do of the shown phone; dated `dueInDays` from today unless that
    // is out of range.
    T7650CalendarToDo *AddToDo(const QString &subject, int priority, bool done = false, bool deleted = false,
                               int dueInDays = 1000, quint8 storage = 0)
    {
        auto made = std::make_unique<T7650CalendarToDo>(toDo);
        made->SetEntryType(2);
        made->SetText(subject);
        made->SetPriority(priority);
        made->SetStorage(storage);
        if (dueInDays != 1000)
            made->SetDueDate(EncodeDateTime(QDate::currentDate().addDays(dueInDays), QTime(0, 0)));
        made->SetCrossedOut(done);
        auto *entry = static_cast<T7650CalendarToDo *>(toDo->AddEntry(std::move(made)));
        EXPECT_NE(entry, nullptr) << subject.toStdString();
        if (entry && deleted)
            toDo->DeleteEntry(entry);
        return entry;
    }

    // The main window shown, the node focused and switched to.
    void Open(TTreeNode *TPhoneNodes::*node = &TPhoneNodes::ToDoNode)
    {
        for (const auto &phone : phones.phones_)
            phone->SetDataLoaded();
        form = std::make_unique<TMainForm>(services);
        form->resize(1200, 800);
        form->show();
        QApplication::processEvents();
        Select(Nodes().*node);
        ASSERT_NE(ToDoListForm, nullptr);
        window = ToDoListForm;
    }

    void Select(TTreeNode *node)
    {
        ASSERT_NE(node, nullptr);
        ASSERT_TRUE(form->PhoneTree->FocusNode(node));
        form->SectionSwitcher->ChangeNodeTimerTimer();
        QApplication::processEvents();
    }

    const TPhoneNodes &Nodes() const { return phones.phones_.front()->Nodes(); }

    QStringList Subjects() const
    {
        QStringList texts;
        for (T7650CalendarToDo *entry : window->GetAllEntries())
            texts.append(entry->GetText());
        return texts;
    }

    bool Rule(const char *name) const { return window->Actions().RuleEnabled(name); }

    ToDoWindowTest::TToDoPhones phones;
    TShellServices services;
    std::unique_ptr<TMainForm> form;
    TSymbianCalendar *toDo = nullptr;
    TToDoListForm *window = nullptr;
};
