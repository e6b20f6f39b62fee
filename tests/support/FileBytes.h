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

// The file's bytes; "<missing>" when it cannot be opened, so that no file
// and an empty one read apart.
inline QByteArray WrittenFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace kalvor::testsupport
