// Output files on Windows: every folder from the volume's root down is opened below the one
// before with NtCreateFile (its RootDirectory the folder above) and FILE_OPEN_REPARSE_POINT, so
// that a symbolic link or junction is opened as itself and refused, and its owner and access
// list are checked on the handle; the file itself is opened, created and renamed relative to the
// last folder's handle. Nothing is resolved by path once a folder has been checked.

#include "platform/outputfile.h"

#include "platform/kernelhandle_win.h"
#include "platform/platform.h"
#include "platform/windowsaccount_win.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>
#include <winternl.h>

#include <string>
#include <vector>

namespace {

// Memory the system allocated with LocalAlloc.
class LocalMemory
{
public:
    ~LocalMemory() { LocalFree(m_memory); }
    PSECURITY_DESCRIPTOR *receive() { return &m_memory; }
    PSECURITY_DESCRIPTOR get() const { return m_memory; }

private:
    PSECURITY_DESCRIPTOR m_memory = nullptr;
};

QString systemError(DWORD error)
{
    return qt_error_string(int(error));
}

std::wstring wide(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

QString folderOf(const QString &absolutePath)
{
    return QFileInfo(absolutePath).path();
}

// The process's own account.
struct Account
{
    std::vector<char> user = WindowsAccount::processUser(); // a TOKEN_USER

    PSID sid() const
    {
        return user.empty() ? nullptr : reinterpret_cast<const TOKEN_USER *>(user.data())->User.Sid;
    }
};

// TrustedInstaller, which owns the system's own folders (C:\Windows, C:\Program Files).
bool isTrustedInstaller(PSID sid)
{
    PSID installer = nullptr;
    if (!ConvertStringSidToSidW(L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464",
                                &installer))
        return false;
    const bool equal = EqualSid(sid, installer);
    LocalFree(installer);
    return equal;
}

bool isTrusted(PSID sid, const Account &account)
{
    return IsWellKnownSid(sid, WinLocalSystemSid)
        || IsWellKnownSid(sid, WinBuiltinAdministratorsSid) || isTrustedInstaller(sid)
        || (account.sid() && EqualSid(sid, account.sid()));
}

// Who may do what with a file or folder, read from its handle: its owner, and the first other
// account (not SYSTEM, the Administrators, TrustedInstaller or this one) granted a right to
// change it beyond adding entries, to add entries, or anything at all.
struct Access
{
    QString problem; // the owner or access list cannot be read, or the owner is not trusted
    QString changer;
    QString creator;
    bool othersGranted = false;
};

Access accessOf(HANDLE handle, const Account &account)
{
    Access access;
    PSID owner = nullptr;
    PACL dacl = nullptr;
    LocalMemory descriptor;
    const DWORD status = GetSecurityInfo(handle, SE_FILE_OBJECT,
                                         OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                         &owner, nullptr, &dacl, nullptr, descriptor.receive());
    if (status != ERROR_SUCCESS)
        access.problem
            = QStringLiteral("its owner and access cannot be read: %1").arg(systemError(status));
    else if (!owner || !isTrusted(owner, account))
        access.problem
            = QStringLiteral("it belongs to %1, not to SYSTEM, the Administrators group, "
                             "TrustedInstaller or the account that runs this program")
                  .arg(owner ? WindowsAccount::name(owner) : QStringLiteral("nobody"));
    if (!access.problem.isEmpty())
        return access;
    if (!dacl) {
        access.changer = QStringLiteral("everyone (it has no access list)");
        return access;
    }
    const ACCESS_MASK adding
        = FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY | FILE_WRITE_EA | FILE_WRITE_ATTRIBUTES;
    const ACCESS_MASK changing = adding | FILE_DELETE_CHILD | DELETE | WRITE_DAC | WRITE_OWNER
        | GENERIC_WRITE | GENERIC_ALL;
    for (DWORD index = 0; index < dacl->AceCount; ++index) {
        void *entry = nullptr;
        if (!GetAce(dacl, index, &entry))
            continue;
        const auto *ace = static_cast<const ACCESS_ALLOWED_ACE *>(entry);
        PSID sid = const_cast<DWORD *>(&ace->SidStart);
        if ((ace->Header.AceType != ACCESS_ALLOWED_ACE_TYPE
             && ace->Header.AceType != ACCESS_ALLOWED_CALLBACK_ACE_TYPE)
            || (ace->Header.AceFlags & INHERIT_ONLY_ACE) || isTrusted(sid, account))
            continue;
        access.othersGranted = true;
        if ((ace->Mask & changing & ~adding) && access.changer.isEmpty())
            access.changer = WindowsAccount::name(sid);
        else if ((ace->Mask & adding) && access.creator.isEmpty())
            access.creator = WindowsAccount::name(sid);
    }
    return access;
}

// Full control for SYSTEM and the Administrators group, nothing for anyone else, and nothing
// inherited from the folder; a folder hands the same to what is created in it. Only an elevated
// process: a standard user's own run keeps the access it would have had.
class PrivateAccess
{
public:
    explicit PrivateAccess(bool folder)
    {
        const wchar_t *sddl
            = folder ? L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)" : L"D:P(A;;FA;;;SY)(A;;FA;;;BA)";
        if (Platform::isElevated())
            ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1,
                                                                 m_descriptor.receive(), nullptr);
    }
    PSECURITY_DESCRIPTOR descriptor() const { return m_descriptor.get(); }

private:
    LocalMemory m_descriptor;
};

// An output of this account's that others are granted anything of gets the private access list,
// set through a second handle on the same file (ReOpenFile), never by its name.
bool makePrivate(HANDLE handle, bool folder)
{
    PrivateAccess access(folder);
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    PACL dacl = nullptr;
    if (!access.descriptor() || !accessOf(handle, Account()).othersGranted
        || !GetSecurityDescriptorDacl(access.descriptor(), &present, &dacl, &defaulted))
        return false;
    KernelHandle writer(ReOpenFile(handle, WRITE_DAC | READ_CONTROL,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS));
    return writer.isValid()
        && SetSecurityInfo(writer.get(), SE_FILE_OBJECT,
                           DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr,
                           nullptr, dacl, nullptr)
        == ERROR_SUCCESS;
}

QString identityOf(const BY_HANDLE_FILE_INFORMATION &info)
{
    return QStringLiteral("%1:%2:%3")
        .arg(info.dwVolumeSerialNumber)
        .arg(info.nFileIndexHigh)
        .arg(info.nFileIndexLow);
}

bool isMissing(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// How NtCreateFile is asked to open one name below a folder's handle.
struct Request
{
    ACCESS_MASK access = READ_CONTROL | FILE_READ_ATTRIBUTES;
    ULONG share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    ULONG disposition = FILE_OPEN;
    ULONG options = FILE_DIRECTORY_FILE;
    PSECURITY_DESCRIPTOR security = nullptr; // of what it creates
};

// Opens name below the folder above (with no folder, name is an NT path: "\??\C:\"), never
// following a reparse point. The system's error, or 0; *created says whether it is new.
DWORD openBelow(HANDLE above, const std::wstring &name, const Request &request,
                KernelHandle &handle, bool *created = nullptr)
{
    UNICODE_STRING text;
    text.Buffer = const_cast<wchar_t *>(name.c_str());
    text.Length = USHORT(name.size() * sizeof(wchar_t));
    text.MaximumLength = text.Length;
    OBJECT_ATTRIBUTES attributes;
    InitializeObjectAttributes(&attributes, &text, OBJ_CASE_INSENSITIVE, above, request.security);
    IO_STATUS_BLOCK status = {};
    HANDLE opened = nullptr;
    const NTSTATUS result = NtCreateFile(
        &opened, request.access | SYNCHRONIZE, &attributes, &status, nullptr, FILE_ATTRIBUTE_NORMAL,
        request.share, request.disposition,
        request.options | FILE_OPEN_REPARSE_POINT | FILE_SYNCHRONOUS_IO_NONALERT, nullptr, 0);
    if (result < 0)
        return RtlNtStatusToDosError(result);
    handle.reset(opened);
    if (created)
        *created = status.Information == FILE_CREATED;
    return 0;
}

// The NT path of the volume's root ("\??\C:\", "\??\UNC\server\share\") and the names of the
// folders below it.
std::wstring splitPath(const QString &absolutePath, QStringList *names)
{
    const QString native = QDir::toNativeSeparators(absolutePath);
    *names = native.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    if (!native.startsWith(QLatin1String("\\\\")))
        return L"\\??\\" + names->takeFirst().toStdWString() + L"\\";
    const QString server = names->isEmpty() ? QString() : names->takeFirst();
    const QString share = names->isEmpty() ? QString() : names->takeFirst();
    return (QStringLiteral("\\??\\UNC\\%1\\%2\\").arg(server, share)).toStdWString();
}

// Renames the file over target, relative to the handle of target's folder; where the system
// takes no folder handle for a rename (Wine answers "invalid parameter"), by target's full
// path, which the folder rule keeps out of other accounts' reach.
bool renameInto(HANDLE file, HANDLE folder, const QString &target, DWORD *error)
{
    QStringList names;
    const std::wstring root = splitPath(target, &names);
    for (const bool relative : { true, false }) {
        const std::wstring name = relative ? wide(QFileInfo(target).fileName())
                                           : root + wide(names.join(QLatin1Char('\\')));
        std::vector<BYTE> buffer(sizeof(FILE_RENAME_INFO) + name.size() * sizeof(wchar_t));
        auto *rename = reinterpret_cast<FILE_RENAME_INFO *>(buffer.data());
        rename->ReplaceIfExists = TRUE;
        rename->RootDirectory = relative ? folder : nullptr;
        rename->FileNameLength = DWORD(name.size() * sizeof(wchar_t));
        std::copy(name.begin(), name.end(), rename->FileName);
        if (SetFileInformationByHandle(file, FileRenameInfo, rename, DWORD(buffer.size())))
            return true;
        *error = GetLastError();
        if (*error != ERROR_INVALID_PARAMETER)
            return false;
    }
    return false;
}

// A folder on the way to an output: only SYSTEM, the Administrators, TrustedInstaller or this
// account may change it; others may at most add entries, as in C:\ and C:\ProgramData, where
// they cannot rename or delete what others made. *adding says whether they may.
QString chainBreak(HANDLE handle, const QString &folder, bool *adding, bool volumeRoot = false)
{
    BY_HANDLE_FILE_INFORMATION info = {};
    if (!GetFileInformationByHandle(handle, &info))
        return systemError(GetLastError());
    // A volume's root is the volume itself, never a link; its drive letter is the system's name
    // for it (Wine's drive letters are links to Unix folders, and show as such).
    if (!volumeRoot && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return QStringLiteral("the folder %1 on its path is a symbolic link or junction")
            .arg(folder);
    const Access access = accessOf(handle, Account());
    *adding = !access.creator.isEmpty();
    if (!access.problem.isEmpty())
        return QStringLiteral("the folder %1 on its path: %2").arg(folder, access.problem);
    if (!access.changer.isEmpty())
        return QStringLiteral("%1 may change the folder %2 on its path (write it, rename or delete "
                              "its entries, or change its access)")
            .arg(access.changer, folder);
    return QString();
}

// What the handle is, checked against the rules: not a link, the kind expected, one hard link,
// and (unless created now) the program's own.
QString ruleBreak(HANDLE handle, bool folder, bool created, BY_HANDLE_FILE_INFORMATION *info)
{
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, info))
        return folder ? QStringLiteral("it is not a folder") : QStringLiteral("it is not a file");
    if (info->dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return QStringLiteral("it is a symbolic link or junction (a reparse point)");
    const bool isFolder = info->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
    if (isFolder != folder)
        return folder ? QStringLiteral("it is not a folder") : QStringLiteral("it is not a file");
    if (!folder && info->nNumberOfLinks > 1)
        return QStringLiteral("it has %1 hard links: other names reach the same file")
            .arg(info->nNumberOfLinks);
    // An existing one is used only when SYSTEM, the Administrators group, TrustedInstaller or
    // this account owns it and nobody else may change it (as OpenSSH treats its own files).
    const Access access = created ? Access() : accessOf(handle, Account());
    const QString writer = access.changer.isEmpty() ? access.creator : access.changer;
    return !access.problem.isEmpty() ? access.problem
        : writer.isEmpty()           ? QString()
                                     : QStringLiteral("%1 may write it").arg(writer);
}

// What the last folder of a chain is: the folder of an output file, in which others must not
// add entries; or an output itself (the installers' folder), held to the rules of one, made
// private (when madePrivate is given) and held without FILE_SHARE_DELETE, so that it cannot be
// renamed while it is open.
enum class Last { FileFolder, Output };

// Opens folder from the volume's root down, each folder below the one before, creating missing
// ones private when create is true and checking each once it is there, created or not.
QString openChain(const QString &folder, KernelHandle &handle, bool create,
                  Last last = Last::FileFolder, bool *madePrivate = nullptr,
                  QString *missing = nullptr)
{
    QStringList names;
    const std::wstring root = splitPath(folder, &names);
    PrivateAccess access(true);
    Request request;
    request.access |= FILE_TRAVERSE;
    DWORD error = openBelow(nullptr, root, request, handle);
    bool adding = false;
    QString why = error
        ? systemError(error)
        : chainBreak(handle.get(), QString::fromStdWString(root.substr(4)), &adding, true);
    QString reached = QString::fromStdWString(root.substr(4));
    for (qsizetype i = 0; why.isEmpty() && i < names.size(); ++i) {
        const bool output = last == Last::Output && i + 1 == names.size();
        reached
            += (reached.endsWith(QLatin1Char('\\')) ? QString() : QStringLiteral("\\")) + names[i];
        request.disposition = create ? FILE_OPEN_IF : FILE_OPEN;
        request.security = access.descriptor();
        if (output)
            request.share = FILE_SHARE_READ | FILE_SHARE_WRITE;
        // The folder above is closed once its child is open.
        error = openBelow(handle.get(), names[i].toStdWString(), request, handle);
        if (isMissing(error) && missing) {
            for (const QString &name : names.mid(i))
                *missing = OutputFile::childIdentity(*missing, name);
            return QString();
        }
        if (error)
            return systemError(error);
        BY_HANDLE_FILE_INFORMATION info = {};
        if (output && madePrivate)
            *madePrivate = makePrivate(handle.get(), true);
        why = output ? ruleBreak(handle.get(), true, false, &info)
                     : chainBreak(handle.get(), reached, &adding);
    }
    if (why.isEmpty() && last == Last::FileFolder && adding)
        why = QStringLiteral("its folder %1 lets others add entries: an output goes in a folder "
                             "of its own below it")
                  .arg(QDir::toNativeSeparators(folder));
    return why;
}

bool writeAll(HANDLE handle, const QByteArray &bytes, bool atEnd, DWORD *error)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        OVERLAPPED at = {};
        if (atEnd) { // each write at the end of the file, wherever that is now
            at.Offset = 0xFFFFFFFF;
            at.OffsetHigh = 0xFFFFFFFF;
        }
        DWORD written = 0;
        const DWORD chunk = DWORD(qMin<qsizetype>(bytes.size() - done, 1 << 20));
        if (!WriteFile(handle, bytes.constData() + done, chunk, &written, atEnd ? &at : nullptr)
            || written == 0) {
            *error = written == 0 && GetLastError() == ERROR_SUCCESS ? ERROR_DISK_FULL
                                                                     : GetLastError();
            return false;
        }
        done += written;
    }
    return true;
}

// An open of a file below its folder's handle. Not FILE_NON_DIRECTORY_FILE: a folder at the
// name is opened, and then refused as not a file.
Request fileRequest(ACCESS_MASK access, ULONG disposition)
{
    Request request;
    request.access = access;
    request.disposition = disposition;
    request.options = 0;
    return request;
}

} // namespace

class OutputFile::Handle
{
public:
    KernelHandle handle;
};

OutputFile::OutputFile()
    : d(std::make_unique<Handle>())
{
}

OutputFile::~OutputFile() = default;

QByteArray OutputFile::lineEnd()
{
    return QByteArrayLiteral("\r\n");
}

// Names that differ in letter case only are one file.
QString OutputFile::childIdentity(const QString &folderIdentity, const QString &name)
{
    return folderIdentity + QLatin1Char('\\') + name.toLower();
}

QString OutputFile::inspect(const QString &path, QString *identity)
{
    const QString file = absolute(path);
    KernelHandle folder;
    const QString why = openChain(folderOf(file), folder, false);
    if (!why.isEmpty())
        return why;
    KernelHandle handle;
    const DWORD error
        = openBelow(folder.get(), wide(QFileInfo(file).fileName()),
                    fileRequest(READ_CONTROL | FILE_READ_ATTRIBUTES, FILE_OPEN), handle);
    BY_HANDLE_FILE_INFORMATION info = {};
    if (isMissing(error) && GetFileInformationByHandle(folder.get(), &info)) {
        if (identity)
            *identity = childIdentity(identityOf(info), QFileInfo(file).fileName());
        return QString();
    }
    if (error)
        return systemError(error);
    const QString broken = ruleBreak(handle.get(), false, false, &info);
    if (broken.isEmpty() && identity)
        *identity = identityOf(info);
    return broken;
}

// A folder not there yet is created with its missing parents: the nearest one there must obey
// the rules of the folders above an output.
QString OutputFile::inspectFolder(const QString &path, QString *identity)
{
    KernelHandle handle;
    QString missing;
    const QString why = openChain(absolute(path), handle, false, Last::Output, nullptr, &missing);
    BY_HANDLE_FILE_INFORMATION info = {};
    if (why.isEmpty() && identity && GetFileInformationByHandle(handle.get(), &info))
        *identity = identityOf(info) + missing;
    return why;
}

bool OutputFile::open(const QString &path, bool create)
{
    close();
    m_path = absolute(path);
    m_madePrivate = false;
    KernelHandle folder;
    const QString why = openChain(folderOf(m_path), folder, false);
    if (!why.isEmpty())
        return fail(why);
    PrivateAccess access(false);
    Request request = fileRequest(GENERIC_READ | GENERIC_WRITE | READ_CONTROL,
                                  create ? FILE_OPEN_IF : FILE_OPEN);
    request.share = FILE_SHARE_READ;
    request.security = access.descriptor();
    bool created = false;
    const DWORD error
        = openBelow(folder.get(), wide(QFileInfo(m_path).fileName()), request, d->handle, &created);
    if (error)
        return fail(systemError(error));
    BY_HANDLE_FILE_INFORMATION info = {};
    const QString broken = ruleBreak(d->handle.get(), false, created, &info);
    if (!broken.isEmpty()) {
        close();
        return fail(broken);
    }
    m_madePrivate = !created && makePrivate(d->handle.get(), false);
    return true;
}

bool OutputFile::openFolder(const QString &path)
{
    close();
    m_path = absolute(path);
    m_madePrivate = false;
    const QString why = openChain(m_path, d->handle, true, Last::Output, &m_madePrivate);
    if (!why.isEmpty()) {
        close();
        return fail(why);
    }
    return true;
}

bool OutputFile::isOpen() const
{
    return d->handle.isValid();
}

void OutputFile::close()
{
    d->handle.reset();
}

bool OutputFile::readAll(QByteArray *bytes)
{
    bytes->clear();
    char buffer[65536];
    for (quint64 offset = 0;;) {
        OVERLAPPED at = {};
        at.Offset = DWORD(offset);
        at.OffsetHigh = DWORD(offset >> 32);
        DWORD got = 0;
        if (!ReadFile(d->handle.get(), buffer, sizeof buffer, &got, &at)) {
            if (GetLastError() == ERROR_HANDLE_EOF)
                return true;
            return fail(systemError(GetLastError()));
        }
        if (got == 0)
            return true;
        bytes->append(buffer, got);
        offset += got;
    }
}

qint64 OutputFile::size()
{
    LARGE_INTEGER size = {};
    if (!GetFileSizeEx(d->handle.get(), &size)) {
        fail(systemError(GetLastError()));
        return -1;
    }
    return size.QuadPart;
}

bool OutputFile::append(const QByteArray &bytes)
{
    DWORD error = 0;
    return writeAll(d->handle.get(), bytes, true, &error) || fail(systemError(error));
}

bool OutputFile::sync()
{
    return FlushFileBuffers(d->handle.get()) || fail(systemError(GetLastError()));
}

bool OutputFile::truncate(qint64 size)
{
    FILE_END_OF_FILE_INFO end = {};
    end.EndOfFile.QuadPart = size;
    return SetFileInformationByHandle(d->handle.get(), FileEndOfFileInfo, &end, sizeof end)
        || fail(systemError(GetLastError()));
}

// Written under a new name of its own in the same folder, created below the folder's handle,
// then renamed over the file through the very handle that wrote it, the target named relative
// to that folder: no name that someone else could have prepared is followed.
QString OutputFile::replace(const QString &path, const QByteArray &bytes)
{
    const QString file = absolute(path);
    const std::wstring name = wide(QFileInfo(file).fileName());
    KernelHandle folder;
    QString why = openChain(folderOf(file), folder, false);
    KernelHandle existing;
    const DWORD missing = why.isEmpty()
        ? openBelow(folder.get(), name, fileRequest(READ_CONTROL | FILE_READ_ATTRIBUTES, FILE_OPEN),
                    existing)
        : 0;
    BY_HANDLE_FILE_INFORMATION info = {};
    if (why.isEmpty() && !missing)
        why = ruleBreak(existing.get(), false, false, &info);
    else if (why.isEmpty() && !isMissing(missing))
        why = systemError(missing);
    if (!why.isEmpty())
        return why;
    existing.reset();

    const std::wstring temporary = wide(QStringLiteral(".%1.%2.tmp")
                                            .arg(QFileInfo(file).fileName())
                                            .arg(QRandomGenerator::system()->generate64(), 0, 16));
    PrivateAccess access(false);
    Request request = fileRequest(GENERIC_WRITE | DELETE, FILE_CREATE);
    request.share = 0;
    request.security = access.descriptor();
    KernelHandle handle;
    DWORD error = openBelow(folder.get(), temporary, request, handle);
    if (error)
        return systemError(error);
    if (!writeAll(handle.get(), bytes, false, &error) || !FlushFileBuffers(handle.get())) {
        error = error ? error : GetLastError();
    } else {
        if (renameInto(handle.get(), folder.get(), file, &error))
            return QString();
    }
    FILE_DISPOSITION_INFO remove = {};
    remove.DeleteFile = TRUE;
    SetFileInformationByHandle(handle.get(), FileDispositionInfo, &remove, sizeof remove);
    return systemError(error);
}
