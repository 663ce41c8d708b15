#pragma once
// When the contact editor's number-list menus open and what their items
// show: the location menu of the e-mail, web-page, video-call and
// Internet-phone lists and the default-number menu of the others, from a
// snapshot of the editor's state. Pure functions, so the rules are tested
// without the window.

#include "contacts/model/FieldKinds.h"

#include <QString>

#include <array>

// The tags of the number lists' caption labels, which name the lists.
namespace NumberListTag {
enum : int {
    GenPhones = 1,
    GenMobilePhones = 2,
    GenFaxes = 3,
    HomePhones = 4,
    HomeMobilePhones = 5,
    HomeFaxes = 6,
    BusPhones = 7,
    BusMobilePhones = 8,
    BusFaxes = 9,
    Emails = 10,
    WebPages = 11,
    Pagers = 12,
    Notes = 13,
    VideoCalls = 14,
    InternetPhones = 15,
    ShareView = 16,
    SIP = 17,
    PTT = 18,
    CarPhone = 19,
    AssistantPhones = 20,
};
} // namespace NumberListTag

// The default-for marks by the number the menus and the rows give them.
namespace NumberMark {
enum : int { Call = 1, SMS = 2, MMS = 3, Email = 4, VideoCall = 5, Internet = 6, PTT = 7 };
}

struct TMenuItemState
{
    bool Visible = true;
    bool Enabled = false;
    QString Caption;
};

// What the menus are decided from.
struct TNumberMenuFacts
{
    int Model = 0;
    // The tag of the list the menu was opened from; 0 when it was not
    // opened from a number list.
    int ListTag = 0;
    bool HasFocusedRow = false;
    // The location of the field the focused row shows; -1 for a row
    // without a field.
    int RowFieldLocation = -1;
    // The value of the first row carrying mark n, at index n (empty: none).
    std::array<QString, 8> DefaultValues;
};

struct TLocationMenuState
{
    bool Show = false;
    // General, home and business, by location.
    std::array<TMenuItemState, 3> Locations;
    TMenuItemState DefaultEmail;
    TMenuItemState DefaultVideoCall;
    TMenuItemState DefaultInternetCall;
};

struct TNumberMenuState
{
    bool Show = false;
    // By mark number (index 0 and the e-mail mark unused).
    std::array<TMenuItemState, 8> Marks;
};

// The model keeps the kind at one location at least.
bool IsKindSupportedAnywhere(TFieldKind kind, int model);
bool HasLocationMenu(int listTag);
bool HasNumberMenu(int listTag);
// The lists of telephone, mobile and fax numbers.
bool IsPhoneListTag(int listTag);
// The kind the location menu checks the locations of; 0 for a list without
// that menu. The video-call list takes the video-call kind where the model
// keeps it, else the web-call kind.
TFieldKind LocationMenuKind(int listTag, int model);
// The caption followed by " (value)" when there is a value.
QString MarkCaption(const QString &caption, const QString &value);

TLocationMenuState LocationMenuState(const TNumberMenuFacts &facts);
TNumberMenuState NumberMenuState(const TNumberMenuFacts &facts);
