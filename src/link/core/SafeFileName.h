#pragma once
// The one gate through which a name that came from outside (a phone file name,
// a name stored in a listing or archive) becomes a host file name: it is
// reduced to a single component that cannot climb out of, or name, the folder
// it is joined to.

#include <QString>

// The last component of `name` (after any "/", "\" or ":"), with control
// characters (NUL included) replaced by "_" and leading dots cut so that no
// "." or ".." remains at its start beyond a single dot. Long names are cut to
// a length every host file system takes, keeping a short extension. A name
// with nothing usable left becomes "_", so joining the result to a folder
// never yields the folder itself.
QString SafeFileName(const QString &name);

// True when `name` is already such a component, i.e. SafeFileName leaves it
// unchanged. Names read back from our own files must pass this test before
// they are joined to a folder.
bool IsSafeFileName(const QString &name);
