#include "platform/systemerror.h"

#include <windows.h>

QString SystemError::message(long errorCode)
{
    wchar_t *buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, DWORD(errorCode), 0, reinterpret_cast<wchar_t *>(&buffer), 0, nullptr);
    QString text = QString::fromWCharArray(buffer, int(length)).trimmed();
    LocalFree(buffer);
    const QString number = QStringLiteral("error %1").arg(errorCode);
    return text.isEmpty() ? number : QStringLiteral("%1 (%2)").arg(text, number);
}
