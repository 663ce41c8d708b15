// The registered sections, filled by the libraries that own them.

#include "shell/SectionRegistry.h"

#include <QMap>

#include <algorithm>

namespace {

// Keeps the registered sections in one map by key, built at its first use, so libraries can
// register in whatever order they start. Entries are shared and const: a caller's pointer stays
// valid after its section is replaced or removed.
QMap<int, std::shared_ptr<const TSectionRegistration>> &Sections()
{
    static QMap<int, std::shared_ptr<const TSectionRegistration>> sections;
    return sections;
}

} // namespace

void RegisterSection(TSectionRegistration section)
{
    const int key = section.Key;
    Sections().insert(key, std::make_shared<const TSectionRegistration>(std::move(section)));
}

void RemoveSection(int key)
{
    Sections().remove(key);
}

std::shared_ptr<const TSectionRegistration> RegisteredSection(int key)
{
    return Sections().value(key);
}

QList<std::shared_ptr<const TSectionRegistration>> RegisteredSections()
{
    QList<std::shared_ptr<const TSectionRegistration>> all = Sections().values();
    // The map hands out ascending keys, and the stable sort keeps them so among equal places.
    std::stable_sort(all.begin(), all.end(), [](const auto &a, const auto &b) { return a->MenuPlace < b->MenuPlace; });
    return all;
}
