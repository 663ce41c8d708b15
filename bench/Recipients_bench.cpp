// The short-message editor's recipients dialog over 10,000 contacts with a
// telephone and a mobile number each, a third of them with Cyrillic or
// Greek names: filling the contacts list (target under 300 ms), sorting it
// by name or number (under 100 ms) and selecting after a typed letter
// (under 50 ms).

#include "BenchSmoke.h"
#include "contacts/model/FieldKinds.h"
#include "contacts/model/PhoneNumberList.h"
#include "contacts/model/PhonebookEntry.h"
#include "contacts/phone/n7650pbk.h"
#include "link/phone/n7650Phone.h"
#include "windows/messages/MessageContSelect.h"

#include <QLineEdit>
#include <QLocale>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace ZANDREL_BENCH_FILE {

const int kRecipientContacts = BenchSize(10000, 100);

// A phone whose contacts service holds the contacts, made once. The
// sorting runs in a real locale's collation, not the C locale's code order
// a build machine may have.
TSymbianPhone &RecipientsPhone()
{
    static TSymbianPhone *phone = [] {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        auto *made = new TSymbianPhone;
        auto service = std::make_unique<T7650Phonebook>();
        const QStringList latin = {"Anna", "Bernd", "Carla", "Daniel", "Erik", "Frida", "Gustav", "Hanna"};
        const QStringList other = {"Анна", "Борис", "Дмитрий", "Ελένη", "Γιώργος", "Жанна"};
        for (int i = 0; i < kRecipientContacts; ++i) {
            auto contact = std::make_unique<TSymbianPhonebookEntry>();
            const QStringList &names = i % 3 == 0 ? other : latin;
            contact->SetFirstName(names.at(i % names.size()));
            contact->SetLastName(names.at((i / 7) % names.size()) + QString::number(i));
            contact->Fields().AddNewField(-1, QString(), QStringLiteral("+3584%1").arg(i * 7919 % 10000000, 7, 10,
                                                                                      QLatin1Char('0')),
                                          0, FieldKind::Telephone, 0, false, 0);
            contact->Fields().AddNewField(-1, QString(), QStringLiteral("+4915%1").arg(i, 8, 10, QLatin1Char('0')), 0,
                                          FieldKind::Mobile, 0, false, 0);
            contact->SetID(i + 1);
            service->AddEntry(std::move(contact), true);
        }
        made->AddService(std::move(service));
        return made;
    }();
    return *phone;
}

template <class F>
double Timed(F &&step)
{
    const auto start = std::chrono::steady_clock::now();
    step();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return took.count();
}

void BM_RecipientsFillContacts(benchmark::State &state)
{
    TSymbianPhone &phone = RecipientsPhone();
    for (auto _ : state) {
        TSelectMsgRecipientsForm dialog;
        dialog.SetPhone(&phone);
        state.SetIterationTime(Timed([&] { dialog.FillContacts(false); }));
        state.counters["rows"] = double(dialog.ContactRows()->rowCount());
    }
    state.counters["target_ms"] = 300;
}
BENCHMARK(BM_RecipientsFillContacts)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_RecipientsSort(benchmark::State &state)
{
    TSelectMsgRecipientsForm dialog;
    dialog.SetPhone(&RecipientsPhone());
    dialog.FillContacts(false);
    int column = 1;
    for (auto _ : state) {
        state.SetIterationTime(Timed([&] { dialog.SortContacts(column); }));
        column = 1 - column;
    }
    state.counters["target_ms"] = 100;
}
BENCHMARK(BM_RecipientsSort)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_RecipientsSearchKeystroke(benchmark::State &state)
{
    TSelectMsgRecipientsForm dialog;
    dialog.SetPhone(&RecipientsPhone());
    dialog.FillContacts(false);
    dialog.show();
    auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("FindEdit"));
    // The last letters of a name met late in the sorted list.
    const QString typed[] = {QStringLiteral("Ж"), QStringLiteral("Жа"), QStringLiteral("h"), QStringLiteral("ha")};
    int turn = 0;
    for (auto _ : state) {
        const QString text = typed[turn++ % 4];
        state.SetIterationTime(Timed([&] { edit->setText(text); }));
    }
    state.counters["target_ms"] = 50;
}
BENCHMARK(BM_RecipientsSearchKeystroke)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
