// Built into every module by zandrel_module(): the interface version the
// module was built for, which the loader checks before it uses the module.

#include "platform/ProgramModule.h"

#include <QtGlobal>

#include <type_traits>

#ifndef ZANDREL_MODULE_VERSION
#error "zandrel_module() gives every module its ZANDREL_MODULE_VERSION"
#endif

extern "C" Q_DECL_EXPORT const char *ZandrelModuleVersion()
{
    return ZANDREL_MODULE_VERSION;
}

static_assert(std::is_same_v<decltype(&ZandrelModuleVersion), TProgramModuleVersionFunction>);
