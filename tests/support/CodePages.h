#pragma once
// Text in the code pages the program's files are written in, for the bytes a
// test expects: Windows' (windows-1251) and DOS's (cp866).
#include "platform/CodePage.h"

#include <QByteArray>
#include <QString>

namespace kalvor::testsupport {

// The text in windows-1251; a string literal is read as UTF-8.
inline QByteArray Ansi(const QString& text) { return codepage::toCp1251(text); }

// The text in cp866.
inline QByteArray Oem(const QString& text) { return codepage::toCp866(text); }

} // namespace kalvor::testsupport
