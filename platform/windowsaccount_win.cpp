#include "platform/windowsaccount_win.h"

#include "platform/kernelhandle_win.h"

#include <sddl.h>

QString WindowsAccount::name(PSID sid)
{
    wchar_t name[256];
    wchar_t domain[256];
    DWORD nameLength = 256;
    DWORD domainLength = 256;
    SID_NAME_USE use;
    if (LookupAccountSidW(nullptr, sid, name, &nameLength, domain, &domainLength, &use)) {
        const QString user = QString::fromWCharArray(name, int(nameLength));
        return domainLength == 0
            ? user
            : QString::fromWCharArray(domain, int(domainLength)) + QLatin1Char('\\') + user;
    }
    wchar_t *text = nullptr;
    if (!ConvertSidToStringSidW(sid, &text))
        return QStringLiteral("an unknown account");
    const QString shown = QString::fromWCharArray(text);
    LocalFree(text);
    return shown;
}

std::vector<char> WindowsAccount::processUser()
{
    KernelHandle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.receive()))
        return {};
    DWORD size = 0;
    GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
    std::vector<char> buffer(size);
    if (size == 0 || !GetTokenInformation(token.get(), TokenUser, buffer.data(), size, &size))
        return {};
    return buffer;
}
