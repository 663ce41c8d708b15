/*
 * Works out, from a snapshot of facts, which items of two context menus are visible, enabled and
 * captioned, using only the model's support tables and the translations besides. LocationMenuState
 * turns the list tag into a field kind and asks for each location whether the model keeps it,
 * while NumberMenuState decides mostly from the tag itself. Both fill a fresh state item by item
 * and set Show last, because it sums up what the items came to. No call leaves state behind for
 * another.
 */
#include "windows/phonebook/editor/ContactNumberMenus.h"

#include "contacts/model/PhoneNumber.h"
#include "link/core/ModelTables.h"

#include <QCoreApplication>

namespace {

// The context of this file's texts in the language files.
struct NumberMenuTexts
{
    Q_DECLARE_TR_FUNCTIONS(TVCardEditForm)
};

bool SupportedAnywhere(TFieldKind kind, int model)
{
    return IsKindSupportedAnywhere(kind, model);
}

bool IsMobileListTag(int listTag)
{
    return listTag == NumberListTag::GenMobilePhones || listTag == NumberListTag::HomeMobilePhones ||
           listTag == NumberListTag::BusMobilePhones;
}

// These two phone families keep their default numbers to themselves: the
// editor offers no default-number commands for them.
bool HasNoDefaultMarks(int model)
{
    return IsModel9300Or9500(model) || IsModel7700Or7710(model);
}

} // namespace

bool IsKindSupportedAnywhere(TFieldKind kind, int model)
{
    // Some phones keep a kind only at the general location, which a
    // question for "any location" does not find.
    for (int location : {FieldLocation::General, FieldLocation::Home, FieldLocation::Business}) {
        if (TSymbianPhoneNumber::IsFieldSupported(kind, location, model))
            return true;
    }
    return false;
}

bool HasLocationMenu(int listTag)
{
    return listTag == NumberListTag::Emails || listTag == NumberListTag::WebPages ||
           listTag == NumberListTag::VideoCalls || listTag == NumberListTag::InternetPhones;
}

bool HasNumberMenu(int listTag)
{
    // The e-mail tag passes here and in HasLocationMenu too. NumberMenuState enables no mark for
    // it, so its Show still ends false. Tag 0, for no list, falls below the range.
    return listTag >= NumberListTag::GenPhones && listTag <= NumberListTag::AssistantPhones &&
           listTag != NumberListTag::Notes && listTag != NumberListTag::WebPages &&
           listTag != NumberListTag::VideoCalls && listTag != NumberListTag::InternetPhones;
}

bool IsPhoneListTag(int listTag)
{
    // Relies on the nine tags from 1 to 9 being consecutive; a tag of another sort numbered among
    // them would count as a phone list.
    return listTag >= NumberListTag::GenPhones && listTag <= NumberListTag::BusFaxes;
}

TFieldKind LocationMenuKind(int listTag, int model)
{
    switch (listTag) {
    case NumberListTag::Emails:
        return FieldKind::Email;
    case NumberListTag::WebPages:
        return FieldKind::WebAddress;
    case NumberListTag::InternetPhones:
        return FieldKind::InternetTelephone;
    case NumberListTag::VideoCalls:
        // With neither kind supported the answer is still the video-call kind, and the callers'
        // own support checks then leave the items disabled.
        if (!SupportedAnywhere(FieldKind::VideoCall, model) && SupportedAnywhere(FieldKind::WebCall, model))
            return FieldKind::WebCall;
        return FieldKind::VideoCall;
    default:
        return FieldKind::Unknown;
    }
}

QString MarkCaption(const QString &caption, const QString &value)
{
    // "Default &Call number" with the value "123" gives "Default &Call number (123)".
    return value.isEmpty() ? caption : caption + QStringLiteral(" (") + value + QLatin1Char(')');
}

TLocationMenuState LocationMenuState(const TNumberMenuFacts &facts)
{
    TLocationMenuState state;
    const TFieldKind kind = LocationMenuKind(facts.ListTag, facts.Model);
    // The macro only marks the texts for translation; the lookup happens in the loop below. The
    // order must follow the location numbers 0, 1 and 2, which index the array.
    const char *const locationCaptions[] = {QT_TRANSLATE_NOOP("TVCardEditForm", "General"),
                                            QT_TRANSLATE_NOOP("TVCardEditForm", "Home"),
                                            QT_TRANSLATE_NOOP("TVCardEditForm", "Office")};
    bool anyLocation = false;
    for (int location = FieldLocation::General; location <= FieldLocation::Business; ++location) {
        TMenuItemState &item = state.Locations[location];
        item.Caption = NumberMenuTexts::tr(locationCaptions[location]);
        // The row's present location is no move, so a home row (1) on a model with all three
        // locations gets General and Office enabled and Home disabled. A row without a field has
        // -1, which equals none of them.
        item.Enabled = kind != FieldKind::Unknown &&
                       TSymbianPhoneNumber::IsFieldSupported(kind, location, facts.Model) &&
                       facts.RowFieldLocation != location;
        anyLocation = anyLocation || item.Enabled;
    }

    state.DefaultEmail.Visible = facts.ListTag == NumberListTag::Emails && !HasNoDefaultMarks(facts.Model) &&
                                 !IsUIQModel(facts.Model);
    state.DefaultEmail.Enabled = state.DefaultEmail.Visible;
    state.DefaultEmail.Caption =
        MarkCaption(NumberMenuTexts::tr("Default &E-mail address"), facts.DefaultValues[NumberMark::Email]);

    const bool callKind = kind >= FieldKind::Telephone && kind <= FieldKind::Fax;
    state.DefaultVideoCall.Caption = NumberMenuTexts::tr("Default &Video call number");
    // The kind alone is not enough, since LocationMenuKind also falls back to the video-call kind
    // on a model that lacks it.
    state.DefaultVideoCall.Enabled =
        (callKind || kind == FieldKind::VideoCall) && SupportedAnywhere(FieldKind::VideoCall, facts.Model);
    if (state.DefaultVideoCall.Enabled)
        state.DefaultVideoCall.Caption =
            MarkCaption(state.DefaultVideoCall.Caption, facts.DefaultValues[NumberMark::VideoCall]);

    state.DefaultInternetCall.Caption = NumberMenuTexts::tr("Default &Internet call number");
    state.DefaultInternetCall.Enabled = (callKind || kind == FieldKind::InternetTelephone) &&
                                        SupportedAnywhere(FieldKind::InternetTelephone, facts.Model);
    if (state.DefaultInternetCall.Enabled)
        state.DefaultInternetCall.Caption =
            MarkCaption(state.DefaultInternetCall.Caption, facts.DefaultValues[NumberMark::Internet]);

    // Only a possible move opens this menu. If the row already sits at the one supported location,
    // Show stays false even when a default-number item is enabled.
    state.Show = HasLocationMenu(facts.ListTag) && facts.HasFocusedRow && anyLocation;
    return state;
}

TNumberMenuState NumberMenuState(const TNumberMenuFacts &facts)
{
    TNumberMenuState state;
    const int tag = facts.ListTag;
    const auto &values = facts.DefaultValues;

    TMenuItemState &call = state.Marks[NumberMark::Call];
    // Pagers have tag 12, outside the phone range, and are added by name. The video and Internet
    // marks below reuse this result, so it must be set before them.
    call.Enabled = IsPhoneListTag(tag) || tag == NumberListTag::Pagers;
    call.Caption = MarkCaption(NumberMenuTexts::tr("Default &Call number"), values[NumberMark::Call]);

    TMenuItemState &sms = state.Marks[NumberMark::SMS];
    TMenuItemState &mms = state.Marks[NumberMark::MMS];
    // A UIQ phone has no default message numbers.
    sms.Visible = mms.Visible = !IsUIQModel(facts.Model);
    // Visibility is part of the condition, so a hidden item is never left enabled.
    sms.Enabled = mms.Enabled = sms.Visible && IsMobileListTag(tag);
    sms.Caption = MarkCaption(NumberMenuTexts::tr("Default &SMS number"), values[NumberMark::SMS]);
    mms.Caption = MarkCaption(NumberMenuTexts::tr("Default &MMS number"), values[NumberMark::MMS]);

    TMenuItemState &video = state.Marks[NumberMark::VideoCall];
    video.Enabled = (call.Enabled || tag == NumberListTag::VideoCalls) &&
                    SupportedAnywhere(FieldKind::VideoCall, facts.Model);
    video.Caption = NumberMenuTexts::tr("Default &Video call number");
    // A disabled item keeps its bare caption, without the current default's value.
    if (video.Enabled)
        video.Caption = MarkCaption(video.Caption, values[NumberMark::VideoCall]);

    TMenuItemState &internet = state.Marks[NumberMark::Internet];
    internet.Enabled = (call.Enabled || tag == NumberListTag::InternetPhones) &&
                       SupportedAnywhere(FieldKind::InternetTelephone, facts.Model);
    internet.Caption = NumberMenuTexts::tr("Default &Internet call number");
    if (internet.Enabled)
        internet.Caption = MarkCaption(internet.Caption, values[NumberMark::Internet]);

    TMenuItemState &ptt = state.Marks[NumberMark::PTT];
    ptt.Enabled = tag == NumberListTag::PTT && SupportedAnywhere(FieldKind::PushToTalk, facts.Model);
    // These are two separate source texts, each with its own translation: the mnemonic is present
    // only while there is no value to show.
    ptt.Caption = values[NumberMark::PTT].isEmpty() ? NumberMenuTexts::tr("Default &Push to talk")
                                                    : MarkCaption(NumberMenuTexts::tr("Default Push to talk"),
                                                                  values[NumberMark::PTT]);

    bool anyEnabled = false;
    // MMS is left out because it always has the same two flags as SMS, and the e-mail mark because
    // nothing here enables it.
    for (const int mark : {NumberMark::Call, NumberMark::SMS, NumberMark::PTT, NumberMark::VideoCall,
                           NumberMark::Internet}) {
        const TMenuItemState &item = state.Marks[mark];
        anyEnabled = anyEnabled || (item.Visible && item.Enabled);
    }
    // For the families without default marks the items are filled in all the same, and only Show
    // keeps the menu closed.
    state.Show = !HasNoDefaultMarks(facts.Model) && HasNumberMenu(tag) && facts.HasFocusedRow && anyEnabled;
    return state;
}
