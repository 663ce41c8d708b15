/*
 * Checks the helpers that build the contacts window's menus: caller groups sorted by name, menu
 * text with its ampersands kept, and the captions of the other phones. The group tests fill a real
 * TSymbianCallerGroupList and compare the resulting names and tags. The phone test runs on small
 * in-memory implementations of IPhone and IPhoneList, where a phone can be told to throw when
 * asked for its model. Items are matched to phones by pointer, so the list has to outlive the
 * items taken from it.
 */
#include "windows/phonebook/CallerGroupMenu.h"

#include "contacts/model/CallerGroups.h"
#include "link/phone/Phone.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

TEST(CallerGroupMenu, GroupsAreOrderedAsTheLocaleOrdersNames)
{
    TSymbianCallerGroupList groups;
    const char *names[] = {"Работа", "Zeta", "адрес", "alpha", "Друзья", "Family", "Zeta"};
    // Identifiers start at 1, so a name's tag is its array index plus one: "alpha" at index 3 gets
    // 4, and the two "Zeta" entries get 2 and 7.
    for (int i = 0; i < int(std::size(names)); ++i)
        groups.NewGroup(i + 1, QString::fromUtf8(names[i]), true);

    QStringList order;
    QList<int> tags;
    // The locale is passed explicitly so that the expected order does not depend on the settings
    // of the machine running the test.
    for (const TCallerGroupMenuItem &item : CallerGroupMenuItems(&groups, QLocale(QLocale::English))) {
        order << item.Name;
        tags << item.Tag;
    }
    // Letter case does not decide before the letters do, and Cyrillic names
    // are not ordered by their codes (which put "Д" before "а").
    EXPECT_EQ(order, (QStringList{QStringLiteral("alpha"), QStringLiteral("Family"), QStringLiteral("Zeta"),
                                  QStringLiteral("Zeta"), QStringLiteral("адрес"), QStringLiteral("Друзья"),
                                  QStringLiteral("Работа")}));
    // Each item carries its own group's identifier; equal names keep the
    // list's order.
    EXPECT_EQ(tags, (QList<int>{4, 6, 2, 7, 3, 5, 1}));
}

TEST(CallerGroupMenu, NoListNoItems)
{
    EXPECT_TRUE(CallerGroupMenuItems(nullptr).isEmpty());
    TSymbianCallerGroupList empty;
    EXPECT_TRUE(CallerGroupMenuItems(&empty).isEmpty());
}

TEST(CallerGroupMenu, AmpersandsStayInTheMenuText)
{
    // Qt menus read a single ampersand as the mark of a shortcut letter and show a doubled one as
    // a plain ampersand, so the text must be doubled to appear unchanged.
    EXPECT_EQ(MenuItemText(QStringLiteral("Tom & Jerry")), QStringLiteral("Tom && Jerry"));
}

// A known phone as the menus see it: alias and model, or a failure.
class TMenuPhone : public IPhone
{
public:
    TMenuPhone(QString alias, QString model, bool fails = false)
        : Alias(std::move(alias)), Model(std::move(model)), Fails(fails)
    {
    }

    QString GetIMEI() override { return QString(); }
    QString GetAlias() const override { return Alias; }
    QString GetPhoneModel() override
    {
        // The failure comes as an exception, not as an empty model, so PhoneMenuItems has to catch
        // it and go on to the phones that follow.
        if (Fails)
            throw std::runtime_error("no model information");
        return Model;
    }
    QString GetModel() override { return QString(); }
    QString GetSW() override { return QString(); }
    QString GetSWDate() override { return QString(); }
    qint32 GetModelNumber() const override { return 0; }
    QString GetNetworkText() const override { return QString(); }
    bool IsWinCE() const override { return false; }
    bool IsLocked() const override { return false; }
    void SetLocked(bool) override {}
    QString GetPassword() const override { return QString(); }
    bool IsConnected() const override { return false; }
    bool InTransaction() const override { return false; }
    bool IsBusy() const override { return false; }
    void Disconnect() override {}
    bool HasDataDir() const override { return false; }
    bool IsDataLoaded() const override { return false; }
    void LoadData(bool) override {}
    bool IsModified() const override { return false; }
    void SetTree(TNodeTree *) override {}
    void BuildPhoneTree() override {}
    // This returns a reference, so the empty node list has to be a member that lives as long as
    // the phone.
    const TPhoneNodes &Nodes() const override { return nodes_; }
    void UpdateNodeCaption() override {}
    void UpdatePhoneTree(const TTreeChange &) override {}
    int ServiceCount() const override { return 0; }
    TPhoneService *ServiceAt(int) const override { return nullptr; }

    QString Alias;
    QString Model;
    bool Fails;

private:
    TPhoneNodes nodes_;
};

class TMenuPhoneList : public IPhoneList
{
public:
    int Count() const override { return int(Phones.size()); }
    IPhone *GetPhone(int index) const override
    {
        // An index outside the list gives null. The pointer returned stays owned by Phones.
        return index >= 0 && index < Count() ? Phones[size_t(index)].get() : nullptr;
    }

    std::vector<std::unique_ptr<TMenuPhone>> Phones;
};

TEST(CallerGroupMenu, OtherPhonesAreOfferedByAliasAndModel)
{
    TMenuPhoneList phones;
    phones.Phones.push_back(std::make_unique<TMenuPhone>(QStringLiteral("Work"), QStringLiteral("Nokia 6600")));
    phones.Phones.push_back(std::make_unique<TMenuPhone>(QStringLiteral("Home"), QStringLiteral("Sony Ericsson P800")));
    phones.Phones.push_back(std::make_unique<TMenuPhone>(QStringLiteral("Broken"), QString(), true));
    phones.Phones.push_back(std::make_unique<TMenuPhone>(QStringLiteral("Дача"), QStringLiteral("Nokia N70")));

    // Of four phones, index 1 is the one shown and index 2 throws, which leaves 0 and 3 in list
    // order. With no phone shown, only the throwing one drops out and three remain.
    const QList<TPhoneMenuItem> items = PhoneMenuItems(phones, phones.GetPhone(1));
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].Caption, QStringLiteral("Work [Nokia 6600]"));
    EXPECT_EQ(items[0].Phone, phones.GetPhone(0));
    EXPECT_EQ(items[1].Caption, QStringLiteral("Дача [Nokia N70]"));
    EXPECT_EQ(items[1].Phone, phones.GetPhone(3));

    // Without a phone shown every working phone is offered.
    EXPECT_EQ(PhoneMenuItems(phones, nullptr).size(), 3);
}

} // namespace
