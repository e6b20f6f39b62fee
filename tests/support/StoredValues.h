#pragma once
// Money and dates written as the base keeps them, for the figures a test
// enters: rub(1500.50) for 1,500.50 roubles, date(15, 3, 2011).
#include "values/Values.h"

#include <cstdint>

namespace kalvor::testsupport {

// Roubles in kopecks.
inline double rub(double roubles) { return roubles * 100; }

// The day packed as the base keeps a date (0 for a day out of range).
inline std::uint16_t date(int day, int month, int year) { return PackedDate::make(day, month, year).value; }

} // namespace kalvor::testsupport
