// The contact editor's window: its control tables, life cycle, buttons,
// keys and remembered position.

#include "windows/phonebook/editor/VCardEdit.h"

#include "ui_VCardEdit.h"

#include "contacts/model/PhonebookEntry.h"
#include "link/core/TraceLog.h"
#include "link/media/Bitmap.h"
#include "link/phone/Phone.h"
#include "options/OptionsModel.h"
#include "platform/Registry.h"
#include "shell/controls/ComboBoxAccess.h"
#include "shell/controls/HelpContext.h"
#include "shell/controls/HoverLabel.h"
#include "shell/controls/OptionalDateEdit.h"
#include "shell/controls/WindowPlacement.h"
#include "shell/ShellHost.h"
#include "shell/MainIntf.h"
#include "shell/SharedDialogs.h"
#include "windows/phonebook/Phonebook.h"
#include "windows/phonebook/grid/PhonebookGrid.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"
#include "windows/phonebook/grid/PhonebookRows.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>

// Runs the contact editor as a dialog over one contact at a time. The constructor builds two
// tables, one of single-value controls and one of number lists, and later steps loop over these
// instead of naming the controls again. The first show applies the font, the model's limits and
// the kept position, in that order, and then puts the focus where the opener asked. User edits
// raise a shared modified flag, which closing and moving to a neighbouring contact both check
// before anything is dropped. Closing passes through done(), which may refuse. This pointer names
// the editor created last, and is null once that one is gone.
QPointer<TVCardEditForm> VCardEditForm;

namespace {

const QString PositionSection = QStringLiteral("vCard Editor");
const QString LeftValue = QStringLiteral("WindowLeft");
// Misspelled in every registry the program has written; correcting it
// would lose the remembered position.
const QString TopValue = QStringLiteral("WindoTop");

// The model row `step` rows away from the grid's focused row, when the row
// next to it in the grid's order is that one and is shown: a row the
// filter hides between them makes it -1, even if a row beyond is shown.
int VisibleSiblingRow(const TPhonebookGrid &grid, int step)
{
    // Rows are counted as the grid shows them, while SortedPosition counts the hidden ones too. If
    // the focused contact is at position 4 and the next shown one at 6, a step of 1 expects 5, and
    // the result is -1.
    const TPhonebookGridModel *model = grid.GridModel();
    const QModelIndex current = grid.currentIndex();
    if (!model || !current.isValid())
        return -1;
    const TPhonebookRow *focused = model->RowAt(current.row());
    // At either end of the grid this asks for a row such as -1; the check below relies on RowAt
    // giving null there.
    const TPhonebookRow *sibling = model->RowAt(current.row() + step);
    if (!focused || !sibling)
        return -1;
    // The visible rows keep the grid's order, so the shown neighbour is the
    // true one exactly when their places among all rows are adjacent too.
    return model->SortedPosition(sibling) == model->SortedPosition(focused) + step ? current.row() + step : -1;
}

} // namespace

TVCardEditForm::TVCardEditForm(IShellHost &host, QWidget *parent)
    : QDialog(parent), host_(host), ui_(std::make_unique<Ui::TVCardEditForm>())
{
    ui_->setupUi(this);
    SetHelpContext(this, VCardEditHelpContext);
    // The ringing-tone and picture lists are read by their labels, as the
    // edits beside them are, not by the file they show.
    NameComboBoxesByLabels(this);
    // The tables come before FormCreate, which clears the number lists and connects the change
    // signals by looping over them.
    BuildControlTables();
    CreateLabelsMenu();
    CreateNumberListMenus();
    CreateNotesList();
    CreateSummary();
    VCardEditForm = this;
    FormCreate();
}

int TVCardEditForm::AskUser(QMessageBox::Icon icon, const QString &text, int buttons)
{
    return host_.ShowMessageBox(icon, text, buttons);
}

TVCardEditForm::~TVCardEditForm()
{
    // Runs while the controls and members still exist, as the destructor's body comes before their
    // destruction.
    FormDestroy();
}

TPhonebookForm *TVCardEditForm::PhonebookOwner() const
{
    // Null when no owner is set and also when the owner is some other kind of window, so callers
    // test this rather than OwnerForm when they need the contacts window itself.
    return qobject_cast<TPhonebookForm *>(OwnerForm.data());
}

TPhonebookGrid *TVCardEditForm::OwnerGrid() const
{
    const TPhonebookForm *owner = PhonebookOwner();
    // Null without a contacts window, or when its grid is of another class. Moving between
    // contacts and the state of its two buttons depend on this result.
    return owner ? qobject_cast<TPhonebookGrid *>(owner->ContactsGrid()) : nullptr;
}

void TVCardEditForm::BuildControlTables()
{
    auto &u = *ui_;
    // One entry ties a control to its label and to the kind and location of the field it edits.
    // FormShow finds a control by that kind and location, so a pair entered twice would hide the
    // second control from it.
    const auto field = [this](QWidget *control, THoverLabel *label, TFieldKind kind, int location) {
        fieldControls_.append({control, label, kind, location});
    };
    // The order of the label table: names, the personal fields, the three
    // address blocks, user ID, the details and the one-memo addresses.
    field(u.PrefixEdit, u.sPrefixLabel, FieldKind::NamePrefix, FieldLocation::General);
    field(u.FirstNameEdit, u.sFirstNameLabel, FieldKind::FirstName, FieldLocation::General);
    field(u.MiddleNameEdit, u.sMiddleNameLabel, FieldKind::MiddleName, FieldLocation::General);
    field(u.NicknameEdit, u.sNickNameLabel, FieldKind::Nickname, FieldLocation::General);
    field(u.LastNameEdit, u.sLastNameLabel, FieldKind::LastName, FieldLocation::General);
    field(u.SuffixEdit, u.sSuffixLabel, FieldKind::NameSuffix, FieldLocation::General);
    field(u.CompanyEdit, u.PersCompanyLabel, FieldKind::Company, FieldLocation::General);
    field(u.JobTitleEdit, u.PersJobTitleLabel, FieldKind::JobTitle, FieldLocation::General);
    field(u.BirthdayEdit, u.sPersBirthdayLabel, FieldKind::Birthday, FieldLocation::General);
    field(u.DTMFEdit, u.DTMFLabel, FieldKind::Dtmf, FieldLocation::General);
    field(u.RingtoneCombo, u.sPersRingtoneLabel, FieldKind::RingingTone, FieldLocation::General);
    // The initialisers go by position: the location, seven controls, then the seven labels in the
    // same order. The controls share one type here, so two swapped names would still compile and
    // edit the wrong field.
    const struct
    {
        int Location;
        QWidget *Street, *POBox, *City, *State, *ZIP, *Country, *Extension;
        THoverLabel *StreetL, *POBoxL, *CityL, *StateL, *ZIPL, *CountryL, *ExtensionL;
    } addresses[] = {
        {FieldLocation::General, u.GenStreetMemo, u.GenPOBoxEdit, u.GenCityEdit, u.GenStateEdit, u.GenZIPEdit,
         u.GenCountryEdit, u.GenExtensionEdit, u.GenStreetLabel, u.GenPOBoxLabel, u.GenCityLabel, u.GenStateLabel,
         u.GenZIPLabel, u.GenCountryLabel, u.GenExtensionLabel},
        {FieldLocation::Home, u.HomeStreetMemo, u.HomePOBoxEdit, u.HomeCityEdit, u.HomeStateEdit, u.HomeZIPEdit,
         u.HomeCountryEdit, u.HomeExtensionEdit, u.HomeStreetLabel, u.HomePOBoxLabel, u.HomeCityLabel,
         u.HomeStateLabel, u.HomeZIPLabel, u.HomeCountryLabel, u.HomeExtensionLabel},
        {FieldLocation::Business, u.BusStreetMemo, u.BusPOBoxEdit, u.BusCityEdit, u.BusStateEdit, u.BusZIPEdit,
         u.BusCountryEdit, u.BusExtensionEdit, u.BusStreetLabel, u.BusPOBoxLabel, u.BusCityLabel, u.BusStateLabel,
         u.BusZIPLabel, u.BusCountryLabel, u.BusExtensionLabel},
    };
    // Adds seven entries for an address block, 21 in all, which differ between blocks only in the
    // controls and the location.
    for (const auto &a : addresses) {
        field(a.Street, a.StreetL, FieldKind::Street, a.Location);
        field(a.POBox, a.POBoxL, FieldKind::PostOfficeBox, a.Location);
        field(a.City, a.CityL, FieldKind::City, a.Location);
        field(a.State, a.StateL, FieldKind::Region, a.Location);
        field(a.ZIP, a.ZIPL, FieldKind::PostalCode, a.Location);
        field(a.Country, a.CountryL, FieldKind::Country, a.Location);
        field(a.Extension, a.ExtensionL, FieldKind::AddressExtension, a.Location);
    }
    field(u.UserIDEdit, u.UserIDLabel, FieldKind::UserId, FieldLocation::General);
    field(u.SpouseEdit, u.SpouseLabel, FieldKind::Spouse, FieldLocation::General);
    field(u.ChildrenEdit, u.ChildrenLabel, FieldKind::Children, FieldLocation::General);
    field(u.AnniversaryEdit, u.AnniversaryLabel, FieldKind::Anniversary, FieldLocation::General);
    field(u.DepartmentEdit, u.DepartmentLabel, FieldKind::Department, FieldLocation::General);
    field(u.AssistantNameEdit, u.AssistantNameLabel, FieldKind::Assistant, FieldLocation::General);
    field(u.CGeneralAddressMemo, u.CGeneralAddressLabel, FieldKind::OneLineAddress, FieldLocation::General);
    field(u.CHomeAddressMemo, u.CHomeAddressLabel, FieldKind::OneLineAddress, FieldLocation::Home);
    field(u.COfficeAddressMemo, u.COfficeAddressLabel, FieldKind::OneLineAddress, FieldLocation::Business);
    KeepDesignKeys();

    // The tag is a number of its own and not a place in the table: 12 comes after 17, and no list
    // here has 13. Do not renumber the tags to match the order.
    const auto list = [this](TContactNumberList *view, THoverLabel *caption, int tag, TFieldKind kind, int location,
                             QWidget *page) { numberLists_.append({view, caption, tag, kind, location, page}); };
    // Marks a list that serves its kind at whatever location, unlike telephones, mobiles and
    // faxes, which have a list per location.
    constexpr int Any = FieldLocation::Any;
    list(u.GenPhonesTree, u.GenPhonesLabel, 1, FieldKind::Telephone, FieldLocation::General, u.SheetGeneral);
    list(u.GenMobilePhonesTree, u.GenMobilePhonesLabel, 2, FieldKind::Mobile, FieldLocation::General, u.SheetGeneral);
    list(u.GenFaxesTree, u.GenFaxesLabel, 3, FieldKind::Fax, FieldLocation::General, u.SheetGeneral);
    list(u.HomePhonesTree, u.HomePhonesLabel, 4, FieldKind::Telephone, FieldLocation::Home, u.SheetHome);
    list(u.HomeMobilePhonesTree, u.HomeMobilePhonesLabel, 5, FieldKind::Mobile, FieldLocation::Home, u.SheetHome);
    list(u.HomeFaxesTree, u.HomeFaxesLabel, 6, FieldKind::Fax, FieldLocation::Home, u.SheetHome);
    list(u.BusPhonesTree, u.BusPhonesLabel, 7, FieldKind::Telephone, FieldLocation::Business, u.SheetOffice);
    list(u.BusMobilePhonesTree, u.BusMobilePhonesLabel, 8, FieldKind::Mobile, FieldLocation::Business, u.SheetOffice);
    list(u.BusFaxesTree, u.BusFaxesLabel, 9, FieldKind::Fax, FieldLocation::Business, u.SheetOffice);
    list(u.EmailsTree, u.EmailsLabel, 10, FieldKind::Email, Any, u.SheetInternet);
    list(u.WebPagesTree, u.WebPagesLabel, 11, FieldKind::WebAddress, Any, u.SheetInternet);
    // The video-call list shows kind 31 where the model has it, else 33;
    // the model limits settle it.
    list(u.VideoCallsTree, u.VideoCallsLabel, 14, FieldKind::VideoCall, Any, u.SheetInternet);
    list(u.InternetPhonesTree, u.InternetPhonesLabel, 15, FieldKind::InternetTelephone, Any, u.SheetInternet);
    list(u.ShareViewTree, u.ShareViewLabel, 16, FieldKind::ShareView, Any, u.SheetInternet);
    list(u.SIPTree, u.SIPLabel, 17, FieldKind::Sip, Any, u.SheetInternet);
    list(u.PagersTree, u.PagersLabel, 12, FieldKind::Pager, Any, u.SheetOther);
    list(u.PTTTree, u.PTTLabel, 18, FieldKind::PushToTalk, Any, u.SheetOther);
    list(u.CarPhoneTree, u.CarPhoneLabel, 19, FieldKind::CarTelephone, Any, u.SheetOther);
    list(u.AssistantPhonesTree, u.AssistantPhonesLabel, 20, FieldKind::AssistantTelephone, Any, u.SheetDetails);

    // Runs after the whole table is filled. The lists call back to this window as their host, and
    // learn here which kind and location they stand for.
    for (const auto &entry : std::as_const(numberLists_)) {
        entry.List->SetHost(this);
        entry.List->SetKind(entry.Kind);
        entry.List->SetListLocation(entry.Location);
        entry.List->SetLengthKind(KindOfList(entry));
        // The Internet kinds show each row's location in a column of its own.
        entry.List->SetShowsLocation(entry.Kind == FieldKind::Email || entry.Kind == FieldKind::WebAddress
                                     || entry.Kind == FieldKind::VideoCall
                                     || entry.Kind == FieldKind::InternetTelephone);
    }
}

const TEditorNumberList *TVCardEditForm::NumberListOf(const TContactNumberList *list) const
{
    // Compares the control's address, so a list that is not in the table gives null. The result
    // points into numberLists_ and would dangle if entries were added later.
    const auto it = std::find_if(numberLists_.cbegin(), numberLists_.cend(),
                                 [list](const TEditorNumberList &entry) { return entry.List == list; });
    return it == numberLists_.cend() ? nullptr : &*it;
}

TEditorNumberList *TVCardEditForm::NumberListFor(TFieldKind kind, int location)
{
    // Only kinds from Telephone to Fax are told apart by location, and the test relies on their
    // numeric order. Mobile at Home finds the home mobile list, while Email at Home finds the one
    // e-mail list, whose own location is Any.
    const bool perLocation = kind >= FieldKind::Telephone && kind <= FieldKind::Fax;
    for (auto &entry : numberLists_) {
        // The video-call list answers to both of its kinds, whichever of them its entry holds at
        // the moment.
        const bool sameKind = entry.Kind == kind
                              || (entry.List == ui_->VideoCallsTree
                                  && (kind == FieldKind::VideoCall || kind == FieldKind::WebCall));
        if (sameKind && (!perLocation || entry.Location == location))
            return &entry;
    }
    return nullptr;
}

// ---- life cycle ----

void TVCardEditForm::FormCreate()
{
    CallLogger.Log("VCardEditForm.FormCreate - Start");
    auto &u = *ui_;
    // Starts with no phone, phonebook or owner. Whoever opens the editor sets these before the
    // first show, because FormShow reads them and runs only once.
    ModelNumber = 0;
    Phone = nullptr;
    Phonebook = nullptr;
    OwnerForm = nullptr;
    PhonePicture.reset();
    Modified = false;
    Filling = false;
    // Zero asks for no particular field. A kind and location set before the first show decide
    // which page opens and which control gets the focus.
    FocusKind = 0;
    FocusLocation = 0;
    DeletedFields.clear();

    // A panel does not paint its own background by default, so the changed palette colour shows
    // only with autoFillBackground on.
    for (QFrame *panel : {u.PhotoPanel, u.PersPhotoPanel}) {
        panel->setAutoFillBackground(true);
        QPalette palette = panel->palette();
        palette.setColor(QPalette::Window, palette.color(QPalette::Button));
        panel->setPalette(palette);
    }

    // Both lists have their first item ("none") even before a phone is set.
    FillRingtoneCombo();
    FillPictureCombo();

    for (THoverLabel *label : findChildren<THoverLabel *>()) {
        label->SetActive(true);
        label->setCursor(Qt::PointingHandCursor);
    }
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        edit->setReadOnly(false);
    for (QPlainTextEdit *memo : findChildren<QPlainTextEdit *>())
        memo->setReadOnly(false);
    for (const TEditorNumberList &list : std::as_const(numberLists_))
        list.List->ClearRows();
    CreateMediaControls();
    u.ApplyButton->setEnabled(true);
    u.RevertButton->setEnabled(true);

    QTabWidget *pages = u.ContactPageControl;
    // The summary is reached only by making it the active page.
    pages->setTabVisible(pages->indexOf(u.SheetSummary), false);
    // FormShow asks whether this tab is visible when it has to focus a one-line address, so the
    // option also decides where that focus goes.
    pages->setTabVisible(pages->indexOf(u.SheetCombinedAddresses), OptionsModel().Phonebook.ShowCombinedAddresses);
    pages->setCurrentWidget(u.SheetPersonal);

    // The window closes only after the changes were applied. On failure ApplyButtonClick has
    // already told the user, and the editor stays open with what was typed.
    connect(u.OkButton, &QPushButton::clicked, this, [this] {
        if (ApplyButtonClick(true))
            done(QDialog::Accepted);
    });
    connect(u.ApplyButton, &QPushButton::clicked, this, [this] { ApplyButtonClick(false); });
    connect(u.RevertButton, &QPushButton::clicked, this, [this] { RevertButtonClick(); });
    // Goes through done(), which asks first when there are unsaved changes.
    connect(u.CancelButton, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(u.PrevButton, &QToolButton::clicked, this, [this] { PrevButtonClick(); });
    connect(u.NextButton, &QToolButton::clicked, this, [this] { NextButtonClick(); });
    // Enter in a name or company edit is OK; in the other edits it presses
    // the default button, which is OK as well.
    QLineEdit *const enterEdits[] = {u.PrefixEdit,  u.FirstNameEdit,   u.MiddleNameEdit, u.LastNameEdit,
                                     u.SuffixEdit,  u.NicknameEdit,    u.CompanyEdit,    u.JobTitleEdit,
                                     u.DepartmentEdit, u.AssistantNameEdit, u.SpouseEdit, u.ChildrenEdit};
    for (QLineEdit *edit : enterEdits)
        edit->installEventFilter(this);
    for (QPlainTextEdit *memo : findChildren<QPlainTextEdit *>())
        memo->installEventFilter(this);
    // From here on, code that fills the controls must hold Filling set, or the contact would count
    // as changed by the user.
    ConnectChangeSignals();
    auto *help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, [this] {
        // The hook may be unset, and then F1 does nothing.
        if (TWMessageForm::HelpHook)
            TWMessageForm::HelpHook(this, VCardEditHelpContext);
    });

    SetContact(nullptr);
    CallLogger.Log("VCardEditForm.FormCreate - Finish");
}

void TVCardEditForm::ConnectChangeSignals()
{
    // Filling the controls from the contact changes them too; only the
    // user's changes count.
    const auto changed = [this] {
        if (!Filling)
            SetModified(true);
    };
    // Line edits, memos and date edits are connected here. A control of another type in the table,
    // such as the ringing-tone combo, matches none of the casts and gets no connection from this
    // loop.
    for (const TEditorFieldControl &control : std::as_const(fieldControls_)) {
        // Every change but the filling's counts, typed or not: a screen
        // reader or a speech tool sets the text through the control's
        // accessibility interface, which leaves the edit's flag alone.
        if (auto *edit = qobject_cast<QLineEdit *>(control.Field))
            connect(edit, &QLineEdit::textChanged, this, [this, edit, changed] {
                if (Filling)
                    return;
                // The edit's own flag is raised beside the window's, so that a changed edit can be
                // told from one that was only filled.
                edit->setModified(true);
                changed();
            });
        else if (auto *memo = qobject_cast<QPlainTextEdit *>(control.Field))
            connect(memo, &QPlainTextEdit::textChanged, this, changed);
        else if (auto *date = qobject_cast<TOptionalDateEdit *>(control.Field))
            connect(date, &QDateEdit::dateChanged, this, [this, date, changed] {
                if (Filling)
                    return;
                // As with the line edits, the control keeps its own flag. Filling returns before
                // this point and so leaves it alone.
                date->SetModified(true);
                changed();
            });
    }
}

void TVCardEditForm::FormShow()
{
    CallLogger.Log("VCardEditForm.FormShow - Start");
    auto &u = *ui_;
    // The font and the model's limits both change how large the window must be, so they come
    // before LoadWindowPosition, which fits the window to the screen.
    ApplyFont();
    // Only the contacts window has a grid to walk and takes applied changes
    // itself; other callers add the contact after OK.
    u.PrevButton->setVisible(!OwnerForm.isNull());
    u.NextButton->setVisible(!OwnerForm.isNull());
    // Stricter than the test for the two arrows above: they show for an owner of whatever class,
    // while Apply needs the owner to be the contacts window.
    u.ApplyButton->setEnabled(PhonebookOwner() != nullptr);
    CallLogger.Log("VCardEditForm.FormShow - 1");
    ApplyModelLimits();
    LoadWindowPosition();
    CallLogger.Log("VCardEditForm.FormShow - 2");

    // A control that cannot take the focus leaves the window usable as it is.
    try {
        QWidget *page = nullptr;
        QWidget *control = nullptr;
        // The location is used as an index into locationPages, so a value above Business counts as
        // General instead of reading past the array. The pages must stay in the order of the
        // location values.
        const int location = FocusLocation <= FieldLocation::Business ? int(FocusLocation) : int(FieldLocation::General);
        QWidget *const locationPages[] = {u.SheetGeneral, u.SheetHome, u.SheetOffice};
        // Gives null when no control has this kind and location; the page is then still shown,
        // without a focus change.
        const auto fieldControl = [this](TFieldKind kind, int at) -> QWidget * {
            for (const TEditorFieldControl &control : std::as_const(fieldControls_)) {
                if (control.Kind == kind && control.Location == at)
                    return control.Field;
            }
            return nullptr;
        };
        switch (FocusKind) {
        case FieldKind::Telephone:
        case FieldKind::Mobile:
        case FieldKind::Fax:
            page = locationPages[location];
            if (const TEditorNumberList *list = NumberListFor(FocusKind, location))
                control = list->List;
            break;
        case FieldKind::Pager:
            page = u.SheetOther;
            control = u.PagersTree;
            break;
        case FieldKind::Email:
            page = u.SheetInternet;
            control = u.EmailsTree;
            break;
        case FieldKind::WebAddress:
            page = u.SheetInternet;
            control = u.WebPagesTree;
            break;
        case FieldKind::Note:
            page = u.SheetOther;
            control = u.NotesListBox;
            break;
        // Both kinds lead to the street memo of the location's page, since the table is searched
        // for Street and not for the kind asked for.
        case FieldKind::Unlabelled8:
        case FieldKind::Street:
            page = locationPages[location];
            control = fieldControl(FieldKind::Street, location);
            break;
        case FieldKind::FirstName:
            page = u.SheetPersonal;
            control = u.FirstNameEdit;
            break;
        case FieldKind::Company:
            page = u.SheetPersonal;
            control = u.CompanyEdit;
            break;
        case FieldKind::PostOfficeBox:
        case FieldKind::AddressExtension:
        case FieldKind::PostalCode:
        case FieldKind::City:
        case FieldKind::Region:
        case FieldKind::Country:
            page = locationPages[location];
            control = fieldControl(FocusKind, location);
            break;
        case FieldKind::OneLineAddress:
            // With the combined page hidden, the focus goes to the general street memo, whatever
            // location was asked for.
            if (u.ContactPageControl->isTabVisible(u.ContactPageControl->indexOf(u.SheetCombinedAddresses))) {
                page = u.SheetCombinedAddresses;
                control = fieldControl(FieldKind::OneLineAddress, location);
            } else {
                page = u.SheetGeneral;
                control = u.GenStreetMemo;
            }
            break;
        // Only the page is chosen: no control is set, so the focus is not moved.
        case FieldKind::Picture:
            page = u.SheetSummary;
            break;
        case FieldKind::Birthday:
            page = u.SheetPersonal;
            control = u.BirthdayEdit;
            break;
        case FieldKind::WebCall:
        case FieldKind::VideoCall:
            page = u.SheetInternet;
            control = u.VideoCallsTree;
            break;
        // Other kinds, and the initial zero, leave page and control null, so the personal page
        // chosen in FormCreate stays in front.
        default:
            break;
        }
        if (page)
            u.ContactPageControl->setCurrentWidget(page);
        // ApplyModelLimits has already run, so a control it disabled is passed over here, while
        // its page is still shown.
        if (control && control->isEnabled() && control->focusPolicy() != Qt::NoFocus)
            control->setFocus(Qt::OtherFocusReason);
    } catch (...) {
        CallLogger.Log("Exception - VCardEditForm.FormShow: initial focus");
    }

    if (Phonebook) {
        // A model number set on the editor goes before the connected phone's. With neither, 0 is
        // passed on to the picture size functions.
        const int model = ModelNumber != 0 ? ModelNumber : (Phone ? int(Phone->GetModelNumber()) : 0);
        // A tooltip breaks its plain text at "\n".
        u.StretchPhotoButton->setToolTip(tr("Picture size is bigger than standard photo size.") + u'\n'
                                         + tr("Click to stretch picture to") + u' '
                                         + QString::number(GetContactPictureWidth(model)) + u'x'
                                         + QString::number(GetContactPictureHeight(model)));
    }
    CallLogger.Log("VCardEditForm.FormShow - Finish");
}

bool TVCardEditForm::FormCloseQuery(int result)
{
    // Only a rejection with unsaved changes asks. An accepted result comes after the changes were
    // applied and passes straight through.
    if (result != QDialog::Rejected || !Modified)
        return true;
    return AskUser(QMessageBox::Question, tr("Are you sure you want to cancel changes?"),
                   int(QMessageBox::Yes | QMessageBox::No) | SafeDefaultButton)
           == QMessageBox::Yes;
}

void TVCardEditForm::FormClose()
{
    // Runs for OK and Cancel alike, before QDialog::done hides the window. The picture and the
    // list of deleted fields are dropped here, so they must have been applied by then.
    CallLogger.Log("VCardEditForm.FormClose - Start");
    try {
        PhonePicture.reset();
    } catch (...) {
        // Whatever the picture's end, the window closes.
    }
    CallLogger.Log("VCardEditForm.FormClose - 1");
    DeletedFields.clear();
    CallLogger.Log("VCardEditForm.FormClose - 2");
    SaveWindowPosition();
    CallLogger.Log("VCardEditForm.FormClose - Finish");
}

void TVCardEditForm::FormDestroy()
{
    CallLogger.Log("VCardEditForm.FormDestroy - Start");
    // The shared pointer is cleared only if it still names this window. A second editor created in
    // the meantime has put itself there and must stay reachable.
    if (VCardEditForm == this)
        VCardEditForm = nullptr;
    CallLogger.Log("VCardEditForm.FormDestroy - Finish");
}

void TVCardEditForm::SetModified(bool modified)
{
    Modified = modified;
    // The mark is added once however often this is called: "Contact" becomes "Contact (*)" and
    // stays so. Clearing takes the same four characters off again.
    const QString mark = QStringLiteral(" (*)");
    QString caption = windowTitle();
    if (modified && !caption.endsWith(mark))
        caption += mark;
    if (!modified) {
        // Clearing the modified state also forgets a changed picture; setting it leaves the
        // picture's flag to whoever changed the picture.
        PictureChanged = false;
        if (caption.endsWith(mark))
            caption.chop(mark.size());
    }
    setWindowTitle(caption);
}

// ---- position and font ----

void TVCardEditForm::SaveWindowPosition()
{
    Zandrel::RegIniFile ini(QString::fromLatin1(ProgramRegistryKey));
    // pos() includes the window frame, and so does move(), which reads these values back. Mixing
    // in geometry() would shift the window a little at each opening.
    ini.WriteInteger(PositionSection, LeftValue, pos().x());
    ini.WriteInteger(PositionSection, TopValue, pos().y());
    QString error;
    // A failed write is only logged: losing the position is no reason to keep the window from
    // closing.
    if (!ini.UpdateFile(&error))
        CallLogger.Log(QStringLiteral("VCardEditForm.SaveWindowPosition: ") + error);
}

void TVCardEditForm::LoadWindowPosition()
{
    const Zandrel::RegIniFile ini(QString::fromLatin1(ProgramRegistryKey), Zandrel::HKEY_CURRENT_USER,
                                  Zandrel::RegAccess::ReadOnly);
    // A missing value falls back to the present coordinate, so without a kept position the window
    // stays where it is.
    move(ini.ReadInteger(PositionSection, LeftValue, pos().x()), ini.ReadInteger(PositionSection, TopValue, pos().y()));
    // A place kept from a larger screen, or from the narrower English window,
    // may run past this screen's edge, and the buttons with it. The font and
    // the model's fields just set size the window only once its layout runs:
    // run it now, so that the width kept inside is the one it shows with.
    if (layout())
        layout()->activate();
    KeepInsideScreen(this);
}

void TVCardEditForm::ApplyFont()
{
    const QFont main = host_.MainFont();
    // Takes over the family and size only, so a widget keeps its own weight, slant and underline.
    // A font set in pixels reports a point size of -1, and then the pixel size is copied instead.
    const auto nameAndSize = [&main](QWidget *widget) {
        QFont font = widget->font();
        font.setFamily(main.family());
        if (main.pointSizeF() > 0)
            font.setPointSizeF(main.pointSizeF());
        else if (main.pixelSize() > 0)
            font.setPixelSize(main.pixelSize());
        widget->setFont(font);
    };
    // The lists' rows take their height from the font they draw with.
    for (const TEditorNumberList &list : std::as_const(numberLists_)) {
        nameAndSize(list.List);
        nameAndSize(list.List->header());
    }
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        nameAndSize(edit);
    for (QPlainTextEdit *memo : findChildren<QPlainTextEdit *>())
        nameAndSize(memo);
    nameAndSize(ui_->NotesListBox);
    for (QLabel *label : findChildren<QLabel *>()) {
        // Labels take the family alone and keep the size they were designed with.
        QFont font = label->font();
        font.setFamily(main.family());
        label->setFont(font);
    }
}

// ---- buttons and keys ----

bool TVCardEditForm::ApplyButtonClick(bool closing)
{
    // Stays false if ApplyChanges throws, so an exception and a plain refusal end in the same
    // message and the same false. Callers close or move on only after true.
    bool applied = false;
    try {
        applied = ApplyChanges();
    } catch (...) {
        CallLogger.Log("Exception - VCardEditForm.ApplyButtonClick");
    }
    if (!applied) {
        AskUser(QMessageBox::Critical, tr("Error applying changes!"), QMessageBox::Ok);
        return false;
    }
    // Only a window that stays open shows the rebuilt summary.
    if (!closing && ui_->ContactPageControl->currentWidget() == ui_->SheetSummary)
        UpdateSummary();
    return true;
}

void TVCardEditForm::RevertButtonClick()
{
    // Sets the contact already shown once more, and does so without asking, even when there are
    // unsaved changes.
    SetContact(Entry);
}

void TVCardEditForm::PrevButtonClick()
{
    MoveToSibling(-1);
}

void TVCardEditForm::NextButtonClick()
{
    MoveToSibling(1);
}

void TVCardEditForm::MoveToSibling(int step)
{
    TPhonebookGrid *grid = OwnerGrid();
    if (!grid || !grid->GridModel())
        return;
    // A failed move leaves the editor on the contact it shows.
    try {
        // Yes saves before moving, and No moves on without saving.
        if (Modified) {
            const int answer = AskUser(QMessageBox::Warning,
                                       tr("Contact information was changed. Do you want to save the changes?"),
                                       int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel));
            // Cancel, or closing the box without a choice, gives neither answer and keeps the
            // editor on this contact with its changes.
            if (answer != QMessageBox::Yes && answer != QMessageBox::No)
                return;
            // When saving fails, the user has seen the error, and moving on would lose what was
            // typed.
            if (answer == QMessageBox::Yes && !ApplyButtonClick(false))
                return;
        }
        // Looked up only after saving, since a changed name may sort the contact elsewhere or let
        // the filter hide a row. The result may be -1, and the null check on the target catches
        // that.
        const int row = VisibleSiblingRow(*grid, step);
        const TPhonebookRow *target = grid->GridModel()->RowAt(row);
        if (!target)
            return;
        const QModelIndex index = grid->GridModel()->index(row, std::max(0, grid->currentIndex().column()));
        // The grid's current row moves before the contact is set, because VisibleSiblingRow
        // measures from that row, both for the buttons' state and for the next step.
        grid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        grid->scrollTo(index);
        SetContact(target->Entry);
    } catch (...) {
        CallLogger.Log("Exception - VCardEditForm.MoveToSibling");
    }
}

void TVCardEditForm::UpdatePrevNext()
{
    const TPhonebookGrid *grid = OwnerGrid();
    // Without a grid or a contact both buttons are disabled, and the && below then keeps the null
    // grid from being dereferenced.
    const bool walk = grid && Entry;
    // Row 0 is a valid neighbour, so the test is >= 0; only -1 means there is none.
    ui_->PrevButton->setEnabled(walk && VisibleSiblingRow(*grid, -1) >= 0);
    ui_->NextButton->setEnabled(walk && VisibleSiblingRow(*grid, 1) >= 0);
}

// ---- events ----

void TVCardEditForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Qt sends a show event again when the window is hidden and reshown, or restored after being
    // minimised. The flag keeps FormShow from moving the window and the focus a second time.
    if (!formShown_) {
        formShown_ = true;
        FormShow();
    }
}

void TVCardEditForm::resizeEvent(QResizeEvent *event)
{
    // Before the first show nothing is corrected here; LoadWindowPosition does that itself once
    // the size is settled.
    QDialog::resizeEvent(event);
    // The window sizes itself to its controls: one that grows once shown
    // (a longer label, a larger font) keeps its buttons on the screen.
    if (formShown_ && isVisible())
        KeepInsideScreen(this);
}

void TVCardEditForm::done(int result)
{
    // QDialog routes accept, reject, Esc and the title bar's close button through done(), so this
    // one check covers them all. Returning early leaves the window open and its state untouched.
    if (!FormCloseQuery(result))
        return;
    FormClose();
    QDialog::done(result);
}

bool TVCardEditForm::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sits on the memos and the name and company edits, and acts on key presses alone;
    // other events go on as usual.
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (qobject_cast<QPlainTextEdit *>(watched)) {
        // A memo would take Esc as typing; here it means Cancel.
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            done(QDialog::Rejected);
            return true;
        }
    } else if (qobject_cast<QLineEdit *>(watched)) {
        // Key_Enter is the one on the numeric keypad. The key is swallowed even when OK is
        // disabled or applying failed; passed on, it would reach the dialog's default button and
        // apply a second time.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (ui_->OkButton->isEnabled() && ApplyButtonClick(true))
                done(QDialog::Accepted);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
