// A module with one function, for the loader's tests: built by
// zandrel_module() in the program's version and in another, and once as a
// plain shared library that tells no version.

#include <QtGlobal>

extern "C" Q_DECL_EXPORT int ZandrelProbeAnswer()
{
    return 42;
}
