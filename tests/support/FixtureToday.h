#pragma once
// The day the tests over the fixture base take for today (a ScopedToday): the
// 20th of the fixture's reporting month, 20 March 2026.
#include "support/TestFixture.h"

#include <QDate>

namespace kalvor::testsupport {

inline const QDate kFixtureToday(infobase::FixtureBase::Year, infobase::FixtureBase::Month, 20);

} // namespace kalvor::testsupport
