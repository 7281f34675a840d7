// The run lock on Windows: a mutex that runs in every session (a deployment agent's as SYSTEM in
// session 0, an administrator's wizard on the desktop) meet. Windows releases a mutex whose owner
// ended without releasing it; the next run then takes it as abandoned, which is not a reason to
// stop.
//
// Any user may create a mutex in Global\ without privilege, first: one they hold, one whose
// access list shuts SYSTEM out, or an object of another kind under its name would stop every run.
// The mutex therefore lives in a private namespace whose boundary holds the Administrators group:
// only a token with that group (an administrator's, SYSTEM's) can create or open the namespace,
// and what a user made under any name is elsewhere. Its handle stays open while the mutex is
// held: with its last handle the namespace goes, and the mutex's name in it. Both are for SYSTEM
// and the Administrators only. A system without private namespaces (Wine) gets the mutex in
// Global\ as before, which keeps its runs apart as well.

#include "platform/runlock.h"

#include "platform/kernelhandle_win.h"
#include "platform/systemerror.h"

#include <windows.h>

#include <sddl.h>

#include <memory>

namespace {

constexpr wchar_t namespaceAlias[] = L"Remedor";
constexpr wchar_t privateMutexName[] = L"Remedor\\OneRunAtATime";
constexpr wchar_t globalMutexName[] = L"Global\\Remedor.OneRunAtATime";

// Protected DACL: full access for SYSTEM and the Administrators group, nothing for others.
constexpr wchar_t adminsOnly[] = L"D:P(A;;GA;;;SY)(A;;GA;;;BA)";

using LocalMemory = std::unique_ptr<void, decltype(&LocalFree)>;
using Boundary = std::unique_ptr<void, decltype(&DeleteBoundaryDescriptor)>;

// The call that failed and the system's reason; no call: none failed.
struct Failure
{
    const char *call = nullptr;
    DWORD error = ERROR_SUCCESS;
};

Failure lastError(const char *call)
{
    return { call, GetLastError() };
}

// A boundary only a token with the Administrators group satisfies; none, with no failure, where
// the system cannot make boundary descriptors (Wine 8's is a stub that returns none).
Boundary administratorsBoundary(Failure &failure)
{
    Boundary none(nullptr, &DeleteBoundaryDescriptor);
    Boundary boundary(CreateBoundaryDescriptorW(namespaceAlias, 0), &DeleteBoundaryDescriptor);
    if (!boundary)
        return none;
    BYTE sid[SECURITY_MAX_SID_SIZE] = {};
    DWORD size = sizeof sid;
    if (!CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, sid, &size)) {
        failure = lastError("CreateWellKnownSid");
        return none;
    }
    HANDLE grown = boundary.release(); // adding may move it
    const bool added = AddSIDToBoundaryDescriptor(&grown, sid);
    failure = added ? Failure() : lastError("AddSIDToBoundaryDescriptor");
    boundary.reset(grown);
    if (!added)
        return none;
    return boundary;
}

// Created by the first run, opened by a later one while a run holds it; gone again if that run
// ended in between, and then created anew.
HANDLE openNamespace(HANDLE boundary, SECURITY_ATTRIBUTES &attributes, Failure &failure)
{
    HANDLE handle = nullptr;
    for (int attempt = 0; attempt < 3; ++attempt) {
        handle = CreatePrivateNamespaceW(&attributes, boundary, namespaceAlias);
        failure = handle ? Failure() : lastError("CreatePrivateNamespaceW");
        if (failure.error == ERROR_ALREADY_EXISTS) {
            handle = OpenPrivateNamespaceW(boundary, namespaceAlias);
            failure = handle ? Failure() : lastError("OpenPrivateNamespaceW");
        }
        if (failure.error != ERROR_FILE_NOT_FOUND && failure.error != ERROR_PATH_NOT_FOUND)
            break;
    }
    return handle;
}

// The private namespace's handle; none, with no failure, where the system has none to offer.
HANDLE privateNamespace(SECURITY_ATTRIBUTES &attributes, Failure &failure)
{
    const Boundary boundary = administratorsBoundary(failure);
    const HANDLE handle = boundary ? openNamespace(boundary.get(), attributes, failure) : nullptr;
    if (failure.error == ERROR_CALL_NOT_IMPLEMENTED || failure.error == ERROR_NOT_SUPPORTED)
        failure = Failure();
    return handle;
}

} // namespace

RunLock::Outcome RunLock::acquire()
{
    release();
    const auto failed = [this](const Failure &failure) {
        release();
        m_error = QStringLiteral("%1 failed: %2")
                      .arg(QLatin1String(failure.call), SystemError::message(long(failure.error)));
        return Outcome::Failed;
    };
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(adminsOnly, SDDL_REVISION_1,
                                                              &descriptor, nullptr))
        return failed(lastError("ConvertStringSecurityDescriptorToSecurityDescriptorW"));
    const LocalMemory freed(descriptor, &LocalFree);
    SECURITY_ATTRIBUTES attributes = { sizeof attributes, descriptor, FALSE };
    Failure failure;
    const HANDLE space = privateNamespace(attributes, failure);
    m_namespace = space ? reinterpret_cast<qintptr>(space) : -1;
    if (failure.call)
        return failed(failure);
    KernelHandle mutex(
        CreateMutexW(&attributes, FALSE, space ? privateMutexName : globalMutexName));
    if (!mutex.isValid())
        return failed(lastError("CreateMutexW"));
    switch (WaitForSingleObject(mutex.get(), 0)) {
    case WAIT_OBJECT_0:
    case WAIT_ABANDONED:
        m_handle = reinterpret_cast<qintptr>(mutex.release());
        m_description = space ? QStringLiteral("the private namespace Remedor, for administrators "
                                               "and SYSTEM only")
                              : QStringLiteral("the global mutex Global\\Remedor.OneRunAtATime "
                                               "(this system offers no private namespaces)");
        return Outcome::Held;
    case WAIT_TIMEOUT:
        release();
        return Outcome::Busy;
    default:
        return failed(lastError("WaitForSingleObject"));
    }
}

void RunLock::release()
{
    if (m_handle != -1) {
        const KernelHandle mutex(reinterpret_cast<HANDLE>(m_handle));
        ReleaseMutex(mutex.get());
    }
    if (m_namespace != -1)
        ClosePrivateNamespace(reinterpret_cast<HANDLE>(m_namespace), 0); // not destroyed: shared
    m_handle = -1;
    m_namespace = -1;
    m_description.clear();
}
