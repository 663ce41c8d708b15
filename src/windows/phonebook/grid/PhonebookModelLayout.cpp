/*
 * Fills one layout value from the field tables and the model's phonebook kind. The call kinds are
 * looked for in every location through IsFieldSupportedAnywhere, while the birthday is asked for
 * in one location only.
 */
#include "windows/phonebook/grid/PhonebookModelLayout.h"

#include "contacts/model/FieldKinds.h"
#include "contacts/model/PhoneNumber.h"
#include "link/core/ModelTables.h"

#include <QCoreApplication>

bool IsFieldSupportedAnywhere(int kind, int modelNumber)
{
    // Any is itself passed as a location, so the walk includes it; the first hit ends it.
    for (int location = FieldLocation::General; location <= FieldLocation::Any; ++location) {
        if (TSymbianPhoneNumber::IsFieldSupported(kind, location, modelNumber))
            return true;
    }
    return false;
}

TPhonebookModelLayout PhonebookModelLayout(int modelNumber)
{
    TPhonebookModelLayout layout;
    layout.BirthdayColumnVisible =
        TSymbianPhoneNumber::IsFieldSupported(FieldKind::Birthday, FieldLocation::General, modelNumber);

    const bool webCalls = IsFieldSupportedAnywhere(FieldKind::WebCall, modelNumber);
    layout.WebCallColumnVisible = webCalls || IsFieldSupportedAnywhere(FieldKind::VideoCall, modelNumber);
    // Web calls win when the model has both kinds. With neither, the kind still reads VideoCall,
    // so it means something only while WebCallColumnVisible is true.
    layout.WebCallKind = webCalls ? FieldKind::WebCall : FieldKind::VideoCall;
    layout.WebCallCaption = webCalls ? QCoreApplication::translate("TPhonebookForm", "Web call")
                                     : QCoreApplication::translate("TPhonebookForm", "Video call");

    layout.SpeedDial1Visible = GetPhonebookKind(modelNumber) == 1;
    if (layout.SpeedDial1Visible) {
        layout.SpeedDialsPanelHeight = 188;
        layout.SpeedDialRows = 3;
        layout.SpeedDialColumns = 3;
        layout.FirstSpeedDial = 1;
    } else {
        layout.SpeedDialsPanelHeight = 133;
        layout.SpeedDialRows = 2;
        layout.SpeedDialColumns = 4;
        layout.FirstSpeedDial = 2;
    }

    layout.CompanyMaxLength = TSymbianPhoneNumber::MaxLengthOf(FieldKind::Company, modelNumber);
    return layout;
}
