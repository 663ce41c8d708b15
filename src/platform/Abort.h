#pragma once
// The silent abort: an exception that ends an operation without a message.
// Whoever catches exceptions to show them lets this one pass unseen.

#include "platform/Exception.h"

namespace Zandrel {

class EAbort : public Exception
{
public:
    EAbort() : Exception(QStringLiteral("Operation aborted")) {}
};

} // namespace Zandrel
