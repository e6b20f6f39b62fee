#pragma once
// Folders of the source tree that tests read: the data the program ships with
// (its reference files and templates) and the expected outputs kept beside a
// folder of tests.
#include <QString>

namespace kalvor::testsupport {

inline const QString kSourceData = QStringLiteral(KALVOR_SOURCE_DIR "/data");

// The expected outputs of the tests of a folder of tests/ ("reports/social"),
// with a slash at the end.
inline QString GoldenFolder(const QString& testFolder)
{
    return QStringLiteral(KALVOR_SOURCE_DIR "/tests/") + testFolder + QStringLiteral("/golden/");
}

} // namespace kalvor::testsupport
