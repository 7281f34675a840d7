// Output files on POSIX systems: every folder from the root down is opened below the one before
// with O_NOFOLLOW and checked with fstat (as OpenSSH's StrictModes checks the folders above its
// files), and the file itself is opened, created or renamed relative to the last of them.

#include "platform/outputfile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

// A file descriptor, closed whichever way the function that opened it returns.
class Descriptor
{
public:
    Descriptor() = default;
    explicit Descriptor(int fd)
        : m_fd(fd)
    {
    }
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int get() const { return m_fd; }
    bool isValid() const { return m_fd >= 0; }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd = -1;
};

QString systemError(int error)
{
    return qt_error_string(error);
}

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

QString folderOf(const QString &absolutePath)
{
    return QFileInfo(absolutePath).path();
}

QByteArray nameOf(const QString &absolutePath)
{
    return encoded(QFileInfo(absolutePath).fileName());
}

QString identityOf(const struct stat &status)
{
    return QStringLiteral("%1:%2").arg(quint64(status.st_dev)).arg(quint64(status.st_ino));
}

QString userName(uid_t uid)
{
    struct passwd entry = {};
    struct passwd *found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name);
    return QStringLiteral("user %1").arg(uid);
}

// An existing file or folder may be used only when it is the running user's own and nobody
// else may write it (as OpenSSH treats its own files). A character device (/dev/null,
// /dev/full) keeps nothing anyone could read back or plant.
QString ruleBreak(const struct stat &status, bool folder)
{
    const bool device = !folder && S_ISCHR(status.st_mode);
    if (folder && !S_ISDIR(status.st_mode))
        return QStringLiteral("it is not a folder");
    if (!folder && !S_ISREG(status.st_mode) && !device)
        return QStringLiteral("it is not a file");
    if (!folder && !device && status.st_nlink > 1)
        return QStringLiteral("it has %1 hard links: other names reach the same file")
            .arg(quint64(status.st_nlink));
    if (status.st_uid != ::geteuid())
        return QStringLiteral("it belongs to %1, not to %2, who runs this program")
            .arg(userName(status.st_uid), userName(::geteuid()));
    if (!device && (status.st_mode & (S_IWGRP | S_IWOTH)))
        return QStringLiteral("users other than its owner may write it (mode %1)")
            .arg(status.st_mode & 07777, 4, 8, QLatin1Char('0'));
    return QString();
}

// The file at path, not followed if it is a link: its status, or why it cannot be used.
// *missing tells a file that is not there, which is no reason.
QString inspectEntry(int folder, const QByteArray &name, bool expectFolder, struct stat *status,
                     bool *missing)
{
    *missing = false;
    if (::fstatat(folder, name.constData(), status, AT_SYMLINK_NOFOLLOW) != 0) {
        *missing = errno == ENOENT;
        return *missing ? QString() : systemError(errno);
    }
    if (S_ISLNK(status->st_mode))
        return QStringLiteral("it is a symbolic link");
    return ruleBreak(*status, expectFolder);
}

bool writeAll(int fd, const QByteArray &bytes, int *error)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            *error = written < 0 ? errno : ENOSPC;
            return false;
        }
        done += written;
    }
    return true;
}

QString allowedOwners()
{
    return ::geteuid() == 0 ? QStringLiteral("root")
                            : QStringLiteral("root or %1").arg(userName(::geteuid()));
}

QString modeOf(const struct stat &status)
{
    return QStringLiteral("mode %1").arg(status.st_mode & 07777, 4, 8, QLatin1Char('0'));
}

bool othersMayWrite(const struct stat &status)
{
    return status.st_mode & (S_IWGRP | S_IWOTH);
}

// A folder on the way to an output: only root or this account may change it. A folder that
// others may add to but not rename in (the sticky bit, as /tmp) is passed only on the way to
// one that is private; belowShared says that this is that step.
QString chainBreak(const struct stat &status, const QString &folder, bool belowShared)
{
    if (!S_ISDIR(status.st_mode))
        return QStringLiteral("%1 on its path is not a folder").arg(folder);
    if (status.st_uid != 0 && status.st_uid != ::geteuid())
        return QStringLiteral("the folder %1 on its path belongs to %2; only %3 may own the "
                              "folders above an output")
            .arg(folder, userName(status.st_uid), allowedOwners());
    if (belowShared && (status.st_mode & 077))
        return QStringLiteral("the folder %1 lies in a folder anyone may write, so others may "
                              "have nothing of it, but they have (%2)")
            .arg(folder, modeOf(status));
    if (othersMayWrite(status) && !(status.st_mode & S_ISVTX))
        return QStringLiteral("users other than its owner may write the folder %1 on its path "
                              "(%2)")
            .arg(folder, modeOf(status));
    return QString();
}

// Why the step from one folder to the next failed: a link, which O_NOFOLLOW with O_DIRECTORY
// stops at, gets a sentence of its own.
QString stepError(int error, int above, const QByteArray &name, const QString &folder, bool itself)
{
    struct stat status = {};
    if (error != ENOTDIR || ::fstatat(above, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0
        || !S_ISLNK(status.st_mode))
        return systemError(error);
    if (itself)
        return QStringLiteral("it is a symbolic link");
    return QStringLiteral("its folder %1 is reached through a link (it is really %2)")
        .arg(folder, QFileInfo(folder).canonicalFilePath());
}

// An output of this account that others may read is made theirs no more.
bool makePrivate(int fd, const struct stat &status)
{
    return status.st_uid == ::geteuid() && (status.st_mode & 077)
        && ::fchmod(fd, status.st_mode & 07700) == 0;
}

// What the last folder of a chain is: the folder of an output file, which must not be one that
// anyone may add to; or an output itself (the installers' folder), held to the rules of one and
// made private (when madePrivate is given).
enum class Last { FileFolder, Output };

// Opens folder (absolute and tidy) from the root down, each folder below the one before and
// never through a link, creating missing ones private when create is true and checking each
// once it is there. With missing, the walk ends at the first folder not there, and *missing
// holds the rest of the path ("/a/b").
QString openChain(const QString &folder, Descriptor &fd, bool create, Last last = Last::FileFolder,
                  bool *madePrivate = nullptr, QString *missing = nullptr)
{
    fd.reset(::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat status = {};
    if (!fd.isValid() || ::fstat(fd.get(), &status) != 0)
        return systemError(errno);
    QString why = chainBreak(status, QStringLiteral("/"), false);
    QString reached;
    const QStringList names = folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; why.isEmpty() && i < names.size(); ++i) {
        const bool shared = othersMayWrite(status);
        const bool output = last == Last::Output && i + 1 == names.size();
        reached += QLatin1Char('/') + names[i];
        const QByteArray name = encoded(names[i]);
        const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
        int next = ::openat(fd.get(), name.constData(), flags);
        if (next < 0 && errno == ENOENT && create) {
            if (::mkdirat(fd.get(), name.constData(), 0700) != 0 && errno != EEXIST)
                return systemError(errno);
            next = ::openat(fd.get(), name.constData(), flags);
        }
        if (next < 0 && errno == ENOENT && missing) {
            *missing = QLatin1Char('/') + names.mid(i).join(QLatin1Char('/'));
            return QString();
        }
        if (next < 0)
            return stepError(errno, fd.get(), name, folder, output);
        fd.reset(next);
        if (::fstat(fd.get(), &status) != 0)
            return systemError(errno);
        if (output && madePrivate && makePrivate(fd.get(), status)) {
            *madePrivate = true;
            ::fstat(fd.get(), &status);
        }
        why = output ? ruleBreak(status, true) : chainBreak(status, reached, shared);
    }
    if (why.isEmpty() && last == Last::FileFolder && othersMayWrite(status))
        why = QStringLiteral("its folder %1 may be written by others (%2): an output goes in a "
                             "folder of its own below it")
                  .arg(folder, modeOf(status));
    return why;
}

} // namespace

class OutputFile::Handle
{
public:
    Descriptor fd;
};

OutputFile::OutputFile()
    : d(std::make_unique<Handle>())
{
}

OutputFile::~OutputFile() = default;

QByteArray OutputFile::lineEnd()
{
    return QByteArrayLiteral("\n");
}

QString OutputFile::childIdentity(const QString &folderIdentity, const QString &name)
{
    return folderIdentity + QLatin1Char('/') + name;
}

// A file not there yet must be one the folder takes: faccessat() asks without creating one.
QString OutputFile::inspect(const QString &path, QString *identity)
{
    const QString file = absolute(path);
    Descriptor folder;
    const QString why = openChain(folderOf(file), folder, false);
    if (!why.isEmpty())
        return why;
    struct stat status = {};
    bool missing = false;
    const QString broken = inspectEntry(folder.get(), nameOf(file), false, &status, &missing);
    if (!broken.isEmpty())
        return broken;
    if (missing && ::faccessat(folder.get(), ".", W_OK, AT_EACCESS) != 0)
        return systemError(errno);
    if (identity && missing) {
        struct stat folderStatus = {};
        ::fstat(folder.get(), &folderStatus);
        *identity = childIdentity(identityOf(folderStatus), QFileInfo(file).fileName());
    } else if (identity) {
        *identity = identityOf(status);
    }
    return QString();
}

// A folder not there yet is created with its missing parents: the nearest one there must obey
// the rules of the folders above an output.
QString OutputFile::inspectFolder(const QString &path, QString *identity)
{
    Descriptor folder;
    QString missing;
    const QString why = openChain(absolute(path), folder, false, Last::Output, nullptr, &missing);
    struct stat status = {};
    if (why.isEmpty() && identity && ::fstat(folder.get(), &status) == 0)
        *identity = identityOf(status) + missing;
    return why;
}

bool OutputFile::open(const QString &path, bool create)
{
    close();
    m_path = absolute(path);
    m_madePrivate = false;
    Descriptor folder;
    const QString why = openChain(folderOf(m_path), folder, false);
    if (!why.isEmpty())
        return fail(why);
    const QByteArray name = nameOf(m_path);
    const int flags = O_RDWR | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY;
    if (create)
        d->fd.reset(::openat(folder.get(), name.constData(), flags | O_CREAT | O_EXCL, 0600));
    const bool created = d->fd.isValid();
    if (!created && create && errno != EEXIST)
        return fail(systemError(errno));
    if (!created)
        d->fd.reset(::openat(folder.get(), name.constData(), flags));
    if (!d->fd.isValid())
        return fail(errno == ELOOP ? QStringLiteral("it is a symbolic link") : systemError(errno));
    struct stat status = {};
    if (::fstat(d->fd.get(), &status) != 0)
        return fail(systemError(errno));
    const QString broken = created ? QString() : ruleBreak(status, false);
    if (!broken.isEmpty()) {
        close();
        return fail(broken);
    }
    m_madePrivate = S_ISREG(status.st_mode) && makePrivate(d->fd.get(), status);
    return true;
}

bool OutputFile::openFolder(const QString &path)
{
    close();
    m_path = absolute(path);
    m_madePrivate = false;
    const QString why = openChain(m_path, d->fd, true, Last::Output, &m_madePrivate);
    if (!why.isEmpty()) {
        close();
        return fail(why);
    }
    return true;
}

bool OutputFile::isOpen() const
{
    return d->fd.isValid();
}

void OutputFile::close()
{
    d->fd.reset();
}

bool OutputFile::readAll(QByteArray *bytes)
{
    bytes->clear();
    char buffer[65536];
    for (off_t offset = 0;;) {
        const ssize_t got = ::pread(d->fd.get(), buffer, sizeof buffer, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return fail(systemError(errno));
        if (got == 0)
            return true;
        bytes->append(buffer, got);
        offset += got;
    }
}

qint64 OutputFile::size()
{
    struct stat status = {};
    if (::fstat(d->fd.get(), &status) != 0) {
        fail(systemError(errno));
        return -1;
    }
    return status.st_size;
}

bool OutputFile::append(const QByteArray &bytes)
{
    int error = 0;
    return writeAll(d->fd.get(), bytes, &error) || fail(systemError(error));
}

bool OutputFile::sync()
{
    return ::fsync(d->fd.get()) == 0 || fail(systemError(errno));
}

bool OutputFile::truncate(qint64 size)
{
    return ::ftruncate(d->fd.get(), off_t(size)) == 0 || fail(systemError(errno));
}

QString OutputFile::replace(const QString &path, const QByteArray &bytes)
{
    const QString file = absolute(path);
    Descriptor folder;
    QString why = openChain(folderOf(file), folder, false);
    if (!why.isEmpty())
        return why;
    const QByteArray name = nameOf(file);
    struct stat status = {};
    bool missing = false;
    why = inspectEntry(folder.get(), name, false, &status, &missing);
    if (why.isEmpty() && !missing && !S_ISREG(status.st_mode))
        why = QStringLiteral("it is not a file");
    if (!why.isEmpty())
        return why;

    // A name of its own beside the file, created here and never followed: nobody can have
    // prepared it.
    const QByteArray temporary = '.' + name + '.'
        + QByteArray::number(QRandomGenerator::system()->generate64(), 16) + ".tmp";
    Descriptor fd(::openat(folder.get(), temporary.constData(),
                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd.isValid())
        return systemError(errno);
    int error = 0;
    if (!writeAll(fd.get(), bytes, &error))
        why = systemError(error);
    else if (::fsync(fd.get()) != 0)
        why = systemError(errno);
    fd.reset();
    if (why.isEmpty()
        && ::renameat(folder.get(), temporary.constData(), folder.get(), name.constData()) != 0)
        why = systemError(errno);
    if (!why.isEmpty()) {
        ::unlinkat(folder.get(), temporary.constData(), 0);
        return why;
    }
    ::fsync(folder.get()); // the new name too survives a crash
    return QString();
}
