#ifndef WINDOWSACCOUNT_WIN_H
#define WINDOWSACCOUNT_WIN_H

#include <QString>

#include <vector>

#include <windows.h>

// The accounts behind security identifiers, as Windows names them. Windows only.
class WindowsAccount
{
public:
    // "NT AUTHORITY\SYSTEM", "CONTOSO\admin"; the SID itself ("S-1-5-21-…") when no name can
    // be found for it (a deleted account), so that a message always names someone.
    static QString name(PSID sid);
    // The TOKEN_USER of the process's token, whose User.Sid is the running account; empty when
    // the token cannot be read.
    static std::vector<char> processUser();
};

#endif // WINDOWSACCOUNT_WIN_H
