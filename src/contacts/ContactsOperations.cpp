// The messages of the contacts operations' results. Their translation
// context is the contacts service's, where the language packs keep them.

#include "contacts/ContactsOperations.h"

#include <QCoreApplication>

namespace {

// The messages the main window shows for a result, from the language pack.
QString Tr(const char *text)
{
    // The context has to be the same one the QT_TRANSLATE_NOOP markers name, since a translation
    // is looked up by context and source text together. Without a matching translation, Qt gives
    // back the source text itself.
    return QCoreApplication::translate("T7650Phonebook", text);
}

} // namespace

// The text is looked up at each call, so it follows the translators installed at that moment.
// `operation` matters for pbNotNow only; the other codes already say what failed. A new negative
// code needs a case here, or its message comes out empty.
QString PBResultText(int result, int operation)
{
    switch (result) {
    case pbAccessError: return Tr(QT_TRANSLATE_NOOP("T7650Phonebook", "Error accessing entry"));
    case pbMemoryParametersError:
        return Tr(QT_TRANSLATE_NOOP("T7650Phonebook", "Can't read phonebook memory parameters"));
    case pbCheckingConnection:
        return Tr(QT_TRANSLATE_NOOP("T7650Phonebook", "The program is checking connection. Please repeat later."));
    // Anything but a write or a delete gets the reading text, so an operation value not known here
    // is reported as a read.
    case pbNotNow:
        return operation == pbOpWrite    ? Tr(QT_TRANSLATE_NOOP("T7650Phonebook", "Can't write phonebook now"))
               : operation == pbOpDelete ? Tr(QT_TRANSLATE_NOOP("T7650Phonebook", "Can't delete from phonebook now"))
                                         : Tr(QT_TRANSLATE_NOOP("T7650Phonebook", "Can't read phonebook now"));
    case pbNoMemory: return Tr(QT_TRANSLATE_NOOP("T7650Phonebook", "No memory available"));
    case pbInterrupted: return Tr(QT_TRANSLATE_NOOP("T7650Phonebook", "Process was interrupted by user"));
    case pbDeleteCancelled: return Tr(QT_TRANSLATE_NOOP("T7650Phonebook", "Delete operation cancelled by user"));
    case pbOpenDatabaseError: return Tr(QT_TRANSLATE_NOOP("T7650Phonebook", "Error opening contacts database"));
    case pbReadCallerGroupsError: return Tr(QT_TRANSLATE_NOOP("T7650Phonebook", "Error reading caller groups"));
    case pbReadCallerGroupNameError: return Tr(QT_TRANSLATE_NOOP("T7650Phonebook", "Error reading caller group name"));
    case pbWriteCallerGroupNameError: return Tr(QT_TRANSLATE_NOOP("T7650Phonebook", "Error writing caller group name"));
    case pbCreateCallerGroupError: return Tr(QT_TRANSLATE_NOOP("T7650Phonebook", "Error creating caller group"));
    case pbReadSpeedDialError: return Tr(QT_TRANSLATE_NOOP("T7650Phonebook", "Error reading speed dial"));
    case pbWriteSpeedDialError: return Tr(QT_TRANSLATE_NOOP("T7650Phonebook", "Error writing speed dial"));
    case pbDeleteSpeedDialError: return Tr(QT_TRANSLATE_NOOP("T7650Phonebook", "Error deleting speed dial"));
    case pbReadContactError: return Tr(QT_TRANSLATE_NOOP("T7650Phonebook", "Error reading contact"));
    case pbCreateContactError: return Tr(QT_TRANSLATE_NOOP("T7650Phonebook", "Error creating contact"));
    case pbModifyContactError: return Tr(QT_TRANSLATE_NOOP("T7650Phonebook", "Error modifying contact"));
    case pbSaveContactError: return Tr(QT_TRANSLATE_NOOP("T7650Phonebook", "Error saving contact"));
    case pbRemoveFromGroupError:
        return Tr(QT_TRANSLATE_NOOP("T7650Phonebook", "Error removing contact from caller group"));
    case pbAddToGroupError: return Tr(QT_TRANSLATE_NOOP("T7650Phonebook", "Error adding contact to caller group"));
    case pbReadContactsListError: return Tr(QT_TRANSLATE_NOOP("T7650Phonebook", "Error reading contacts list"));
    case pbDeleteContactError: return Tr(QT_TRANSLATE_NOOP("T7650Phonebook", "Error deleting contact"));
    case pbNotReached:
        // The two literals are joined into one before the lookup, so the language pack must hold
        // the message as a single string, with the blank after "your" in it.
        return Tr(QT_TRANSLATE_NOOP("T7650Phonebook", "The phone could not be reached. Nothing was written; your "
                                                      "changes stay marked for the next write."));
    // Success, the positive codes pbFieldNotSent and pbNoReply, and unknown values end here. The
    // empty string lets a caller tell that there is no message for the result.
    default: return QString();
    }
}
