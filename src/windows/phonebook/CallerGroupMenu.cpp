#include "windows/phonebook/CallerGroupMenu.h"

#include "contacts/model/CallerGroups.h"
#include "link/phone/Phone.h"

#include <QCollator>

#include <algorithm>
#include <exception>

QList<TCallerGroupMenuItem> CallerGroupMenuItems(const TSymbianCallerGroupList *groups, const QLocale &locale)
{
    QList<TCallerGroupMenuItem> items;
    if (!groups)
        return items;
    for (int i = 0; i < groups->Count(); ++i) {
        const TSymbianCallerGroup *group = groups->GetGroup(i);
        items.append({group->Name(), group->ID()});
    }
    // Names in any script: the locale's order, not that of their codes.
    const QCollator collator(locale);
    std::stable_sort(items.begin(), items.end(), [&collator](const auto &a, const auto &b) {
        return collator.compare(a.Name, b.Name) < 0;
    });
    return items;
}

QList<TPhoneMenuItem> PhoneMenuItems(const IPhoneList &phones, const IPhone *shown)
{
    QList<TPhoneMenuItem> items;
    for (int i = 0; i < phones.Count(); ++i) {
        IPhone *phone = phones.GetPhone(i);
        if (!phone || phone == shown)
            continue;
        try {
            items.append({phone->GetAlias() + QStringLiteral(" [") + phone->GetPhoneModel() + u']', phone});
        } catch (const std::exception &) {
            // One phone whose data are in a bad state must not cost the
            // user the others.
        }
    }
    return items;
}

QString MenuItemText(const QString &name)
{
    QString text = name;
    return text.replace(u'&', QStringLiteral("&&"));
}
