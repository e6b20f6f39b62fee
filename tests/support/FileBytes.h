#pragma once
// A file the program wrote, read back whole for a test to compare.
#include <QByteArray>
#include <QFile>
#include <QString>

namespace kalvor::testsupport {

// The file's bytes; empty when it cannot be opened.
inline QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace kalvor::testsupport
