// Every editor and dialog of the section windows and the main window, and the
// help, as a user and a screen reader meet them: whole on a 1,024×768 screen
// in English and in German (whose texts are longer), frame and buttons
// included (a window larger than the screen keeps its buttons out of reach,
// and no window manager moves them back), and read as a window or a dialog.

#include "TranslatedIn.h"
#include "contacts/phone/n7650pbk.h"
#include "link/media/BitmapImage.h"
#include "options/OptionsModel.h"
#include "platform/Registry.h"
#include "platform/SecretStore.h"
#include "shell/About.h"
#include "shell/CrashReport.h"
#include "shell/DesktopFolderChooser.h"
#include "shell/HelpViewer.h"
#include "shell/MainIntf.h"
#include "shell/NewFolderUnit.h"
#include "shell/PasswordDlg.h"
#include "shell/PhonePsw.h"
#include "shell/RenameFolderUnit.h"
#include "shell/ShellHost.h"
#include "shell/TipDialog.h"
#include "shell/options/Options.h"
#include "shell/options/PBNFieldsMapping.h"
#include "support/shell/FakeShellHost.h"
#include "windows/backup/BackupUnit.h"
#include "windows/calendar/BirthdayAlarm.h"
#include "windows/calendar/CalCMDlg.h"
#include "windows/calendar/CalendarFind.h"
#include "windows/calendar/ImportChoose.h"
#include "windows/calendaredit/CalEditNokia.h"
#include "windows/calendaredit/CalEditSE.h"
#include "windows/calendaredit/CalEditTask.h"
#include "windows/calendaredit/Recur.h"
#include "windows/calendaredit/SelectFromPhonebook.h"
#include "windows/calendaredit/TaskEditUnit.h"
#include "windows/calllog/CallsLogFilterForm.h"
#include "windows/calllog/CallsLogFilterForm2.h"
#include "windows/gallery/ItemProperties.h"
#include "windows/gallery/Preview.h"
#include "windows/gallery/ReplaceForm.h"
#include "windows/messages/ColumnSettingsUnit.h"
#include "windows/messages/FavoritesUnit.h"
#include "windows/messages/MessageContSelect.h"
#include "windows/messages/MessagesFind.h"
#include "windows/messages/MoveMsgUnit.h"
#include "windows/messages/MsgProperties.h"
#include "windows/messages/SMSEditUnit.h"
#include "windows/messages/SelectContactUnit.h"
#include "windows/phonebook/dialogs/CGParams.h"
#include "windows/phonebook/dialogs/LotusBook.h"
#include "windows/phonebook/dialogs/PBDuplicateNumbers.h"
#include "windows/phonebook/dialogs/PBImportCSV.h"
#include "windows/phonebook/dialogs/PBLoadFormat.h"
#include "windows/phonebook/dialogs/PBPrefix.h"
#include "windows/phonebook/dialogs/PhonebookFindForm.h"
#include "windows/phonebook/dialogs/PhonebookReplaceForm.h"
#include "windows/phonebook/dialogs/ReplacePrefix.h"
#include "windows/phonebook/dialogs/UpdateSelect.h"
#include "windows/phonebook/editor/EditNote.h"
#include "windows/phonebook/editor/VCardEdit.h"
#include "windows/profiles/ProfileCopy.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QScreen>
#include <QTranslator>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// One row of the table that both tests below walk. Make builds a new window at each call and hands
// it to the caller to delete, so no window is shared between two tests or two languages.
struct TOpenedWindow
{
    const char *Name;
    std::function<QWidget *(IShellHost &host, QWidget *owner)> Make;
};

// The row ignores the host and passes only the owner. The lambda returns a Form pointer, which
// std::function converts to QWidget *, so Form must derive publicly from QWidget and have a
// constructor that a lone owner satisfies.
template <class Form> TOpenedWindow Plain(const char *name)
{
    return {name, [](IShellHost &, QWidget *owner) { return new Form(owner); }};
}

// For forms whose constructor takes the host before the owner. The host belongs to the test, which
// declares it ahead of the window so that it is destroyed after it.
template <class Form> TOpenedWindow WithHost(const char *name)
{
    return {name, [](IShellHost &host, QWidget *owner) { return new Form(host, owner); }};
}

// The options window over settings of its own, its passwords kept in memory.
struct TOwnOptions
{
    // Declared before Model, which is given its address: members are built in this order and
    // destroyed in reverse, so the store is there for as long as the model is.
    Zandrel::MemorySecretStore Keyring;
    TOptionsModel Model{nullptr, nullptr, &Keyring};
};

// The settings are a base class, and the first one, because bases are built in the order listed:
// as a member, or listed second, Model would not yet be constructed when TOptionsForm's
// constructor receives it. On destruction the form goes first, the model after it.
class TOwnOptionsForm : private TOwnOptions, public TOptionsForm
{
public:
    explicit TOwnOptionsForm(QWidget *owner) : TOptionsForm(Model, nullptr, nullptr, owner) {}
};

// Initialised before main, when there is no QApplication yet, so the rows hold only functions; a
// widget may be built only once a test calls Make. A row added here is tried by both tests, and by
// the first of them in each language.
const TOpenedWindow Windows[] = {
    {"contact editor, new contact",
     [](IShellHost &host, QWidget *owner) {
         // Where the user last left it, too near the screen's right edge for
         // its width; with the phone's field labels and a large photo, as a
         // user sees it.
         {
             // Written at each call, before the editor is constructed, so that an earlier opening
             // has no say in the place. With the left edge at 400 on a screen 1,024 pixels wide,
             // 624 remain: a frame wider than that has to be moved to fit.
             Zandrel::RegIniFile ini(QString::fromLatin1(ProgramRegistryKey));
             ini.WriteInteger(QStringLiteral("vCard Editor"), QStringLiteral("WindowLeft"), 400);
             ini.WriteInteger(QStringLiteral("vCard Editor"), QStringLiteral("WindoTop"), 60);
         }
         // The editor holds a pointer to the phonebook after this function has returned, so a
         // plain local would leave it dangling. Being static, it is built at the first call and
         // shared by the later ones.
         static T7650Phonebook phonebook;
         auto *editor = new TVCardEditForm(host, owner);
         editor->Phonebook = &phonebook;
         editor->SetContact(nullptr);
         editor->FillRingtoneCombo();
         editor->FillPictureCombo();
         // An editor that grew to the photo's own 640 by 480 pixels would show it in its frame's
         // size.
         QImage photo(640, 480, QImage::Format_RGB32);
         // An image made from a size alone has undefined pixels until it is filled.
         photo.fill(Qt::darkCyan);
         const TBitmap bitmap = ImageToBitmap(photo);
         editor->SetContactImage(&bitmap);
         return editor;
     }},
    Plain<TPhonebookFindForm>("phonebook find"),
    Plain<TPhonebookReplaceForm>("phonebook replace"),
    Plain<TPBPrefixForm>("phonebook prefix"),
    Plain<TReplacePrefixForm>("phonebook replace prefix"),
    Plain<TEditNoteForm>("contact note"),
    Plain<TPBLoadFormatForm>("phonebook load format"),
    Plain<TLotusBookForm>("phonebook address book choice"),
    Plain<TPBDuplicateNumbersForm>("phonebook duplicate numbers"),
    WithHost<TCGParamsForm>("caller group"),
    WithHost<TUpdateSelectForm>("phonebook update choice"),
    WithHost<TPBImportCSVForm>("phonebook text import"),
    Plain<TEditNokiaForm>("calendar entry editor"),
    Plain<TEditSEForm>("calendar entry editor, numbered priorities"),
    Plain<TEditTaskForm>("to-do editor"),
    Plain<TTaskEditForm>("to-do editor, numbered priorities"),
    Plain<TRecurForm>("recurrence"),
    Plain<TSelectFromPhonebookForm>("calendar contact choice"),
    WithHost<TCalendarFindForm>("calendar find"),
    Plain<TCalCMDlgForm>("calendar copy"),
    Plain<TImportChoose>("calendar import choice"),
    Plain<TSetAlarmForm>("birthday alarm"),
    WithHost<TShortMessageEditForm>("message editor"),
    Plain<TSelectMsgRecipientsForm>("message recipients"),
    {"message find", [](IShellHost &host, QWidget *owner) { return new TMessagesFindForm(host, nullptr, owner); }},
    Plain<TMoveMsgForm>("message move"),
    Plain<TMsgPropertiesForm>("message properties"),
    Plain<TNewFolderForm>("message new folder"),
    Plain<TRenameFolderForm>("message folder rename"),
    Plain<TColumnSettingsForm>("message columns"),
    Plain<TFavoritesForm>("message favourites"),
    Plain<TSelectContactForm>("message contact choice"),
    Plain<TFilterByNameForm>("call log name filter"),
    Plain<TFilterByDuration>("call log duration filter"),
    Plain<TPropertiesForm>("gallery properties"),
    Plain<TConfirmReplaceForm>("gallery replace"),
    Plain<TPreviewForm>("gallery preview"),
    Plain<TProfileCopyForm>("profile copy"),
    WithHost<TBackupForm>("backup wizard"),
    Plain<THelpViewer>("help"),
    Plain<TOwnOptionsForm>("options"),
    {"about", [](IShellHost &, QWidget *owner) { return new TAboutForm(TShellServices(), owner); }},
    Plain<TTipDialog>("tip of the day"),
    Plain<TPasswordDlg>("backup password"),
    Plain<TPhonePswForm>("phone password"),
    Plain<TPBNFieldsMappingForm>("address book fields mapping"),
    {"desktop folder choice",
     [](IShellHost &, QWidget *owner) {
         return new TDesktopFolderDlg({QStringLiteral("/home/user/Documents"), QStringLiteral("/home/user/Pictures")},
                                      owner);
     }},
    {"error report",
     [](IShellHost &, QWidget *owner) {
         return new TCrashReportForm(QStringLiteral("Access violation"), {}, QString(), nullptr, owner);
     }},
};

// The language a window is opened in: the program's own English, or a
// translation built beside the program.
class EveryDialogIn : public TTranslatedIn
{
};

} // namespace

// Walks the whole table once per language. A window that does not fit is reported under its row's
// name and the walk goes on, so one run lists them all.
TEST_P(EveryDialogIn, LiesWithinASmallScreen)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // On a larger screen a window too big for 1,024×768 would pass unnoticed, so another size
    // stops the test here.
    ASSERT_EQ(screen->size(), QSize(1024, 768)) << "the test program's screen";
    const QRect area = screen->availableGeometry();
    TFakeShellHost host;
    // The main window as a first start on this screen leaves it.
    QWidget owner;
    // Qt places a dialog that has no position of its own over its parent, so the owner's place and
    // size bear on where such windows open.
    owner.setGeometry(area);
    owner.show();
    for (const TOpenedWindow &row : Windows) {
        SCOPED_TRACE(row.Name);
        // Deleted at the end of each turn, before the owner, which then no longer counts it among
        // its children and cannot delete it a second time.
        std::unique_ptr<QWidget> window(row.Make(host, &owner));
        window->show();
        // Lets the events that showing has queued, layout among them, take effect before the frame
        // is measured.
        QApplication::processEvents();
        const QRect frame = window->frameGeometry();
        // The whole frame must lie inside. Where the area spans all 1,024 pixels, a frame 700 wide
        // fits with its left edge at 324, but at 400 it would reach 1,100 and fail.
        EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                          << frame.height();
        // Hidden while the object is still whole: once destruction has reached QWidget, a form's
        // own hideEvent is no longer called.
        window->hide();
    }
}

// The empty string stands for the program's own English, "de" for the German translation.
INSTANTIATE_TEST_SUITE_P(Languages, EveryDialogIn, ::testing::Values("", "de"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             // A test's name may not have an empty part, so the empty parameter,
                             // whose first character is the terminating null, is named "en".
                             return std::string(*info.param ? info.param : "en");
                         });

// The windows are queried without being shown by the test, and in one language only, as a role
// does not depend on the texts.
TEST(EveryDialog, ReadsAsAWindowOrADialog)
{
    TFakeShellHost host;
    QWidget owner;
    for (const TOpenedWindow &row : Windows) {
        SCOPED_TRACE(row.Name);
        std::unique_ptr<QWidget> window(row.Make(host, &owner));
        // Qt owns the interface and drops it along with the widget, so it is neither deleted here
        // nor kept beyond this turn.
        QAccessibleInterface *read = QAccessible::queryAccessibleInterface(window.get());
        ASSERT_NE(read, nullptr);
        // Either role will do, as the table mixes dialogs with other windows; for any other, the
        // message gives the role's number.
        EXPECT_TRUE(read->role() == QAccessible::Window || read->role() == QAccessible::Dialog)
            << "role " << read->role();
    }
}
