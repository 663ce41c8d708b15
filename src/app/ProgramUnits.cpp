#include "app/ProgramUnits.h"

#include "contacts/ContactsReadStep.h"
#include "contacts/ContactsRegistration.h"
#include "exchange/reports/FastExportSections.h"
#include "exchange/devicecontacts/WinCEPhonebook.h"
#include "link/phone/n7650Phone.h"
#include "platform/MobileDevice.h"
#include "services/applications/ApplicationsPhoneService.h"
#include "services/applications/ApplicationsReadStep.h"
#include "services/calendar/CalendarPhoneService.h"
#include "services/calendar/CalendarReadSteps.h"
#include "services/files/FilesPhoneService.h"
#include "services/files/FilesReadStep.h"
#include "services/log/LogPhoneService.h"
#include "services/log/LogReadStep.h"
#include "services/messages/MessagesPhoneService.h"
#include "services/messages/MessagesReadStep.h"
#include "services/profiles/ProfilesPhoneService.h"
#include "services/profiles/ProfilesReadStep.h"
#include "shell/reports/ReportModuleUnit.h"
#include "windows/applications/AppManUnit.h"
#include "windows/backup/BackupUnit.h"
#include "windows/calendar/Calendar.h"
#include "windows/calendaredit/CalendarEditors.h"
#include "windows/calllog/CallsLogUnit.h"
#include "windows/gallery/GalleryUnit.h"
#include "windows/messages/Messages.h"
#include "windows/phonebook/Phonebook.h"
#include "windows/profiles/ProfilesForm.h"
#include "windows/todo/ToDoUnit.h"
#include "winmobile/WinCEPhone.h"
#include "winmobile/WinMobileDeviceQuery.h"

void RegisterProgramUnits()
{
    // The data services every phone owns, before the first phone is made.
    RegisterContactsService();
    RegisterCalendarServices();
    RegisterProfilesService();
    RegisterLogService();
    RegisterFilesService();
    RegisterMessagesService();
    RegisterApplicationsService();
    // The section windows are the windows library's: the shell finds them
    // by node kind once they are registered.
    RegisterPhonebookWindow();
    RegisterMessagesWindow();
    RegisterCallsLogWindow();
    RegisterCalendarWindow();
    RegisterCalendarEditors();
    RegisterApplicationsWindow();
    RegisterProfilesWindow();
    RegisterToDoWindow();
    RegisterGalleryWindow();
    RegisterBackupWizard();
    // Every window's export and print menus come from the report module.
    RegisterReportModule();
    // The sections the reports can read, through one cursor each.
    RegisterFastExporters(FastExportersList());
    // Each service's step of "Read all data" is its library's.
    RegisterContactsReadSteps();
    RegisterCalendarReadSteps();
    RegisterLogReadSteps();
    RegisterApplicationsReadSteps();
    RegisterFilesReadSteps();
    RegisterProfilesReadSteps();
    RegisterMessagesReadSteps();
    // Before the phone finder starts: it asks the mobile-device back end.
    Zandrel::SetMobileDeviceQuery(std::make_shared<TWinMobileDeviceQuery>());
    // Its phones, found or stored, and their contacts service.
    TSymbianPhoneList::SetWinCEPhoneFactory([](qint32 tag) { return std::make_unique<TWinCEPhone>(tag); });
    RegisterWinCEPhonebook();
}
