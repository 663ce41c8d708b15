#pragma once
// What the phone's own error codes mean, for messages that tell the user
// why the phone refused a request. The agent answers with the Symbian error
// code of the step that failed (0 or negative); the services pass it on,
// and these texts name it.

#include <QString>
#include <QtGlobal>

// The meaning of a Symbian error code (-1 not found, -14 in use, ...);
// "Unknown error" for a code outside the system's range.
QString SymbianErrorText(qint32 code);
// The meaning followed by the code itself, as "In use (phone error -14)".
QString PhoneErrorText(qint32 code);
