// The run of the program named in an opening's token, and whether a run of
// this machine still goes on: read from the system's table of processes
// (/proc), the process of the id found there started when the token says.
#include "platform/DbServerRun.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>
#include <QString>
#include <QSysInfo>

#include <sys/types.h>
#include <unistd.h>

#include <atomic>

namespace kalvor::db::detail {

namespace {

// The token's parts, in its order: the machine and user, the process's id,
// its start, the opening's number.
constexpr int kMarkSize = 12;
constexpr int kPidSize = 6; // a process id is below 2^22 on Linux
constexpr int kStartSize = 8;
constexpr int kOpeningSize = 6;
constexpr int kTokenSize = kMarkSize + kPidSize + kStartSize + kOpeningSize;

QByteArray digest(const QByteArray& what, int size)
{
    return QCryptographicHash::hash(what, QCryptographicHash::Sha256).toHex().left(size);
}

QByteArray firstLine(const char* path)
{
    QFile file(QString::fromLatin1(path));
    return file.open(QIODevice::ReadOnly) ? file.readLine().trimmed() : QByteArray();
}

// This machine (its system's id, which two machines of one name do not
// share, and its name) and the system's user, the same from run to run.
const QByteArray& workstationMark()
{
    static const QByteArray mark =
        digest(firstLine("/etc/machine-id") + '\n' + QSysInfo::machineHostName().toUtf8() + "\nuid " +
                   QByteArray::number(::getuid()),
               kMarkSize);
    return mark;
}

// When the process of that id started, as a digest of the machine's boot
// and the process's start since it: empty when no such process runs (none
// of that id, or one that has ended and waits to be reaped).
QByteArray processStart(pid_t pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray stat = file.readAll();
    // The fields after the process's name (in parentheses, which may hold
    // anything): its state first, its start (clock ticks since the boot)
    // the twentieth.
    const qsizetype name = stat.lastIndexOf(')');
    const QList<QByteArray> fields = name < 0 ? QList<QByteArray>() : stat.mid(name + 2).split(' ');
    if (fields.size() < 20 || fields[0] == "Z" || fields[0] == "X")
        return {};
    static const QByteArray boot = firstLine("/proc/sys/kernel/random/boot_id");
    return digest(boot + ' ' + fields[19], kStartSize);
}

QByteArray pidText(pid_t pid) { return QByteArray::number(qulonglong(pid), 16).rightJustified(kPidSize, '0'); }

// This run: its process's id and start (empty when the system's table of
// processes cannot be read, so that no run of this machine can be told
// gone).
const QByteArray& thisRun()
{
    static const QByteArray run = [] {
        const QByteArray start = processStart(::getpid());
        return start.isEmpty() ? QByteArray() : pidText(::getpid()) + start;
    }();
    return run;
}

} // namespace

QByteArray newOpeningToken()
{
    // Openings of a run are numbered from a random start, so that two
    // runs' openings differ even where their runs cannot be told apart.
    static std::atomic<quint32> opening{QRandomGenerator::system()->generate()};
    const QByteArray run = thisRun().isEmpty()
                               ? QByteArray::number(QRandomGenerator::system()->generate64(), 16)
                                     .rightJustified(kPidSize + kStartSize, '0')
                                     .right(kPidSize + kStartSize)
                               : thisRun();
    const QByteArray number =
        QByteArray::number(opening.fetch_add(1) & 0xffffffu, 16).rightJustified(kOpeningSize, '0');
    return workstationMark() + run + number;
}

TokenRun runOfToken(const QByteArray& token)
{
    if (token.size() != kTokenSize || !token.startsWith(workstationMark()))
        return TokenRun::Elsewhere;
    const QByteArray run = token.mid(kMarkSize, kPidSize + kStartSize);
    if (run == thisRun())
        return TokenRun::ThisRun;
    bool number = false;
    const pid_t pid = pid_t(run.left(kPidSize).toUInt(&number, 16));
    if (!number || pid <= 0)
        return TokenRun::Elsewhere;
    // Without the table of processes no run of this machine is known gone.
    if (thisRun().isEmpty())
        return TokenRun::RunningHere;
    return processStart(pid) == run.mid(kPidSize) ? TokenRun::RunningHere : TokenRun::GoneHere;
}

} // namespace kalvor::db::detail
