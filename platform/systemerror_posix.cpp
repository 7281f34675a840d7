#include "platform/systemerror.h"

#include <cstring>

QString SystemError::message(long errorCode)
{
    return QStringLiteral("%1 (error %2)")
        .arg(QString::fromLocal8Bit(std::strerror(int(errorCode))))
        .arg(errorCode);
}
