// The contact editor's window: its control tables, life cycle, buttons,
// keys and remembered position.

#include "windows/phonebook/VCardEdit.h"

#include "ui_VCardEdit.h"

#include "link/media/Bitmap.h"
#include "windows/phonebook/Phonebook.h"

#include <algorithm>

// A QPointer goes null by itself once the form object is gone, so code reading this global finds
// either a live editor or null. The constructor stores each new form here, so a second editor
// takes the place of the first.
QPointer<TVCardEditForm> VCardEditForm;

// The order of the steps counts: setupUi creates the widgets, and BuildControlTables then stores
// pointers to them. FormCreate comes last, when the controls, tables and global are all in place.
TVCardEditForm::TVCardEditForm(QWidget *parent) : QDialog(parent), ui_(std::make_unique<Ui::TVCardEditForm>())
{
    ui_->setupUi(this);
    BuildControlTables();
    CreateLabelsMenu();
    CreateNumberListMenus();
    VCardEditForm = this;
    FormCreate();
}

TVCardEditForm::~TVCardEditForm()
{
    // The body runs before members such as ui_ are destroyed, so FormDestroy can still reach the
    // controls.
    FormDestroy();
}

TPhonebookForm *TVCardEditForm::PhonebookOwner() const
{
    // The cast gives null both when there is no owner and when the owner is of another class, so
    // callers have to test the result.
    return qobject_cast<TPhonebookForm *>(OwnerForm.data());
}

void TVCardEditForm::BuildControlTables()
{
    auto &u = *ui_;
    // Each call adds one row, and the table order is simply the order of the calls: the eleven
    // calls before the address blocks fill indexes 0 to 10.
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
    // The initialisers are positional: seven controls, then their seven labels in the same order.
    // The labels share one type and the controls all convert to QWidget, so two swapped entries
    // would still compile and pair a control with the wrong label.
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
    // Each block gives seven entries, 21 in all: General lands at indexes 11 to 17, Home at 18 to
    // 24 and Business at 25 to 31.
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
    // These three share one kind, so the kind alone doesn't identify the control; the location has
    // to be compared too.
    field(u.CGeneralAddressMemo, u.CGeneralAddressLabel, FieldKind::OneLineAddress, FieldLocation::General);
    field(u.CHomeAddressMemo, u.CHomeAddressLabel, FieldKind::OneLineAddress, FieldLocation::Home);
    field(u.COfficeAddressMemo, u.COfficeAddressLabel, FieldKind::OneLineAddress, FieldLocation::Business);

    // The tag is stored as given and is not the position in the table: the pager list has tag 12
    // but follows the list with tag 17.
    const auto list = [this](TContactNumberList *view, THoverLabel *caption, int tag, TFieldKind kind, int location,
                             QWidget *page) { numberLists_.append({view, caption, tag, kind, location, page}); };
    constexpr int Any = FieldLocation::Any;
    // Telephone, mobile and fax have one list per location, nine in all. The lists after them hold
    // their kind for all locations and carry Any.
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

    for (const auto &entry : std::as_const(numberLists_)) {
        entry.List->SetHost(this);
        // The list keeps its exact kind here, while the length kind below is folded by KindOfList.
        // The car telephone list, for one, gets CarTelephone here and Telephone there.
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
    const auto it = std::find_if(numberLists_.cbegin(), numberLists_.cend(),
                                 [list](const TEditorNumberList &entry) { return entry.List == list; });
    // The result points into numberLists_, so it must not be kept across a change to that table. A
    // list that isn't in the table gives null.
    return it == numberLists_.cend() ? nullptr : &*it;
}

TEditorNumberList *TVCardEditForm::NumberListFor(TFieldKind kind, int location)
{
    // The range test relies on the values of the enumeration: the kinds from Telephone to Fax must
    // stay together, with Mobile among them and no kind that has a single list.
    const bool perLocation = kind >= FieldKind::Telephone && kind <= FieldKind::Fax;
    for (auto &entry : numberLists_) {
        // The video-call list is recognised by its widget because it serves two kinds, whichever
        // of them its entry holds at the time.
        const bool sameKind = entry.Kind == kind
                              || (entry.List == ui_->VideoCallsTree
                                  && (kind == FieldKind::VideoCall || kind == FieldKind::WebCall));
        // The location decides only for the per-location kinds: Fax with Home finds HomeFaxesTree,
        // while Email with Home finds EmailsTree just as Email with Business does. A telephone at
        // a location without a list of its own gives null.
        if (sameKind && (!perLocation || entry.Location == location))
            return &entry;
    }
    return nullptr;
}

// ---- life cycle: the first cut; the full behaviour follows ----

void TVCardEditForm::FormCreate()
{
    // Without a contact the form starts with no entry, an empty queue of deleted fields and no
    // modified mark.
    SetContact(nullptr);
}

void TVCardEditForm::FormDestroy()
{
    // If another editor has been created since, the global points to that one and must survive the
    // end of this form.
    if (VCardEditForm == this)
        VCardEditForm = nullptr;
}

void TVCardEditForm::SetModified(bool modified)
{
    // The flag and the title mark change together here, so setting Modified directly would leave
    // the title out of step.
    Modified = modified;
    const QString mark = QStringLiteral(" (*)");
    QString caption = windowTitle();
    // The test keeps repeated calls from piling up marks: "Contact" becomes "Contact (*)" and
    // stays so on the next call with true.
    if (modified && !caption.endsWith(mark))
        caption += mark;
    if (!modified) {
        // Clearing the modified state also forgets a changed picture, so PictureChanged must be
        // read before this is called with false. A call with true leaves it alone.
        PictureChanged = false;
        // The chop takes off the mark's four characters, and only where the mark is present, so a
        // plain title loses nothing.
        if (caption.endsWith(mark))
            caption.chop(mark.size());
    }
    setWindowTitle(caption);
}

void TVCardEditForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
}

void TVCardEditForm::done(int result)
{
    QDialog::done(result);
}

bool TVCardEditForm::eventFilter(QObject *watched, QEvent *event)
{
    return QDialog::eventFilter(watched, event);
}
