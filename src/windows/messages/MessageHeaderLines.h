#pragma once
// What the message view shows of a message above and beside its content:
// the header lines (From, To, Cc, Bcc, Subject) as mini-HTML, the texts of
// the information panel of short and smart messages, and the photo of the
// contact who sent it (the whole text of a joined message is
// services/messages/MessageSaveText's). Widget-free.

#include <QImage>
#include <QString>

class IContactsService;
class T7650Messages;
class TMessageData;

struct TMessageHeaderLines
{
    // "<B>From:</B> sender<tab><B>To:</B> ..."; empty without any of them.
    QString FromToCc;
    // Only beside a non-empty FromToCc.
    QString Subject;
};
TMessageHeaderLines MessageHeaderLinesOf(const TMessageData *entry);

struct TMessageInfoTexts
{
    QString Description;
    QString Details;
    // "%1 bytes  (%2 symbols)", both summed over the joined messages.
    QString Size;
    QString Received;
    // The name of the folder holding the message.
    QString Location;
    // "Short message", "Bio message"; empty for other kinds.
    QString Type;
};
TMessageInfoTexts MessageInfoTextsOf(const TMessageData &entry, const T7650Messages &messages);
// The size and the date and time as wide as a message's come: what the
// details keep room for.
TMessageInfoTexts WidestMessageInfoTexts();

// The picture of the last contact whose first, middle and last names all
// occur in `text` with only blanks left around them; null when none does.
QImage FindContactPicture(const IContactsService *contacts, const QString &text);
