#pragma once
// The names the contact benchmarks make their synthetic contacts of: Latin
// names and names in other scripts, so that sorting and matching meet both.

#include <QRandomGenerator>

#include <cstddef>

namespace BenchNames {

inline const char *const LatinFirst[] = {"Anna", "Bernd", "Carla", "Dieter", "Eva", "Frank", "Greta", "Hans",
                                         "Ines", "Jonas", "Karin", "Lukas", "Maria", "Niklas", "Olga", "Paul"};
inline const char *const LatinLast[] = {"Meyer", "Schmidt", "Keller", "Wagner", "Becker", "Hoffmann", "Schulz",
                                        "Koch", "Richter", "Klein", "Wolf", "Neumann", "Braun", "Lange"};
inline const char *const OtherFirst[] = {"Анна", "Борис", "Ελένη", "Νίκος", "美咲", "太郎", "Ирина", "Γιώργος"};
inline const char *const OtherLast[] = {"Иванова", "Петров", "Παπαδοπούλου", "Γεωργίου", "佐藤", "鈴木", "Смирнова"};

template <typename T, std::size_t N>
const T &Pick(QRandomGenerator &random, const T (&values)[N])
{
    return values[random.bounded(int(N))];
}

} // namespace BenchNames
