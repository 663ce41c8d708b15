// The postal-address format of the options reaches the contacts of every
// known phone through the main window, past a phone that fails.

#include "contacts/ContactsRegistration.h"
#include "contacts/phone/n7650pbk.h"
#include "link/phone/n7650Phone.h"
#include "options/OptionsModel.h"
#include "shell/Main.h"
#include "support/shell/ShellFakes.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// A phone whose data are damaged: asking for its services throws.
class TBrokenPhone : public TFakePhone
{
public:
    using TFakePhone::TFakePhone;
    int ServiceCount() const override { throw std::runtime_error("damaged phone"); }
};

// Known phones of several kinds.
class TMixedPhoneList : public IPhoneList
{
public:
    int Count() const override { return int(Phones.size()); }
    IPhone *GetPhone(int index) const override
    {
        return index >= 0 && index < Count() ? Phones[size_t(index)].get() : nullptr;
    }

    std::vector<std::unique_ptr<IPhone>> Phones;
};

TEST(AddressFormatTest, ReachesEveryPhonesContactsPastOneThatFails)
{
    ClearProgramSettings();
    RegisterContactsService();
    TFakeShell shell;
    TMixedPhoneList phones;
    auto first = std::make_unique<TSymbianPhone>();
    auto last = std::make_unique<TSymbianPhone>();
    T7650Phonebook *firstContacts = PhoneContacts(*first);
    T7650Phonebook *lastContacts = PhoneContacts(*last);
    ASSERT_NE(firstContacts, nullptr);
    ASSERT_NE(lastContacts, nullptr);
    phones.Phones.push_back(std::move(first));
    phones.Phones.push_back(std::make_unique<TBrokenPhone>(shell.Log, QStringLiteral("350000000000201")));
    // A phone whose contacts service is no contact container.
    phones.Phones.push_back(std::make_unique<TFakePhone>(shell.Log, QStringLiteral("350000000000202")));
    phones.Phones.push_back(std::move(last));
    shell.Services.Phones = &phones;

    TMainForm form(shell.Services);
    TOptionsModel &options = OptionsModel();
    options.SetHost(&form);
    const QString before = AddressFormat;
    const auto restore = qScopeGuard([&] {
        options.SetHost(nullptr);
        AddressFormat = before;
    });

    const QString format = QStringLiteral("%Street, %City, %PostalCode, %Country");
    options.Phonebook.AddressFormat = format;
    options.ApplyPhonebookOptions();
    EXPECT_EQ(firstContacts->AddressFormat(), format);
    EXPECT_EQ(lastContacts->AddressFormat(), format);

    // A format without the parts every address needs is the container's to
    // refuse: the one before stays.
    options.Phonebook.AddressFormat = QStringLiteral("%City only");
    options.ApplyPhonebookOptions();
    EXPECT_EQ(firstContacts->AddressFormat(), format);
    EXPECT_EQ(lastContacts->AddressFormat(), format);
}

} // namespace
