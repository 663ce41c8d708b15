#pragma once
// What the phonebook window shows differently from one phone model to the
// next: the birthday and web-call columns, the speed-dial panel's shape and
// the longest company name. Decided from the model number alone, so the
// window applies it whenever the phone changes.

#include <QString>

// The model stores the kind in at least one location (general, home,
// business, or the "any" lookup). A kind the model keeps only at home or
// at work still needs its column and its saved width.
bool IsFieldSupportedAnywhere(int kind, int modelNumber);

struct TPhonebookModelLayout
{
    // The birthday column, the birthdays button and the birthdays panel:
    // only where the model keeps a birthday in the general location.
    bool BirthdayColumnVisible = false;

    // The web-call column shows internet calls (31) where the model has
    // them, else video calls (33); hidden when it has neither.
    bool WebCallColumnVisible = false;
    // The kind the web-call column and the "Type" menu's web-call item
    // stand for, with its translated caption ("Web call" or "Video call").
    int WebCallKind = 0;
    QString WebCallCaption;

    // Speed dial 1 can be assigned: the panel shows dials 1 to 9 in three
    // rows of three (188 pixels high); otherwise 2 to 9 in two rows of four
    // (133 pixels).
    bool SpeedDial1Visible = false;
    int SpeedDialsPanelHeight = 0;
    int SpeedDialRows = 0;
    int SpeedDialColumns = 0;
    int FirstSpeedDial = 0;

    // The longest company name the model takes; 0 for no limit.
    int CompanyMaxLength = 0;
};

TPhonebookModelLayout PhonebookModelLayout(int modelNumber);
