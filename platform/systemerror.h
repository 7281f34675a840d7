#ifndef SYSTEMERROR_H
#define SYSTEMERROR_H

#include <QString>

// The operating system's own words for an error code, with its number, for the sentences the
// programs print: "Access is denied. (error 5)" on Windows, "Permission denied (error 13)"
// elsewhere.
class SystemError
{
public:
    static QString message(long errorCode);
};

#endif // SYSTEMERROR_H
