// The stand-ins' run lock: flock() on "<registry file>.lock", beside the file REMEDOR_REGISTRY
// names, which is the stand-in's whole machine. flock() rather than fcntl(): its lock belongs to
// the open file, so it also holds against a second lock taken in the same process, and the
// system drops it when the process ends, however it ends.
//
// Whoever may write in that folder may have put something at the lock's name first. The file is
// never followed through a link, never written, never truncated and must be a plain file (a FIFO
// or device at the name is no lock); a lock that cannot be taken is a failure, never a licence
// to run unlocked. flock() needs no more than reading: a lock file others may open would let
// them hold every run off, so it must be this account's own (or root's), and is made private.

#include "platform/runlock.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

RunLock::Outcome RunLock::acquire()
{
    release();
    const QString registry = qEnvironmentVariable("REMEDOR_REGISTRY");
    if (registry.isEmpty()) {
        m_description = QStringLiteral("none: no registry file, no machine two runs could share");
        return Outcome::Held;
    }
    const QString path = registry + QStringLiteral(".lock");
    // O_NONBLOCK: a FIFO planted at the name must not hold the open up.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd < 0) {
        m_error = QStringLiteral("%1: %2").arg(path, systemError(errno));
        return Outcome::Failed;
    }
    struct stat status = {};
    const bool plain = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    const bool own = status.st_uid == ::geteuid() || status.st_uid == 0;
    if (!plain || !own || ((status.st_mode & 077) && ::fchmod(fd, 0600) != 0)) {
        m_error = !plain ? QStringLiteral("%1: not a plain file").arg(path)
            : !own       ? QStringLiteral("%1: it belongs to user %2").arg(path).arg(status.st_uid)
                   : QStringLiteral("%1: others may open it, and it cannot be made private: %2")
                         .arg(path, systemError(errno));
        ::close(fd);
        return Outcome::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return Outcome::Busy;
        m_error = QStringLiteral("%1: %2").arg(path, systemError(error));
        return Outcome::Failed;
    }
    m_handle = fd;
    m_description = QStringLiteral("the lock file %1").arg(path);
    return Outcome::Held;
}

void RunLock::release()
{
    m_description.clear();
    if (m_handle < 0)
        return;
    ::close(int(m_handle)); // drops the lock; the file stays for the next run
    m_handle = -1;
}
