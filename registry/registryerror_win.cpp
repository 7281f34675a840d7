#include "registry/registryerror.h"

#include "platform/systemerror.h"

#include <windows.h>

KeyRemoval RegistryError::removalAfter(const QString &path, long errorCode)
{
    switch (errorCode) {
    case ERROR_SUCCESS:
        return { path, KeyRemoval::Removed, QString() };
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return { path, KeyRemoval::NotThere, QString() };
    default:
        return { path, KeyRemoval::Failed, SystemError::message(errorCode) };
    }
}
