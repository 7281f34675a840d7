#include "tests/support/machine.h"

#include "tests/support/machinekeys.h"
#include "tests/support/testpackages.h"

using namespace MachineKeys;
using namespace TestPackages;

Machine Machine::installed(const QString &bootstrapperTag)
{
    const QStringList packages = allCodes() << suite;
    return { packages, packages, allCodes(), allCodes(), bootstrapperTag, {} };
}

void Machine::addProfile(const QString &sid, const QString &folder)
{
    extraLines << "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion"
                  "\\ProfileList\\"
            + sid + "]"
               << "\"ProfileImagePath\"=\"" + folder + "\""
               << "";
}

QStringList Machine::lines() const
{
    QStringList lines
        = { "[" + MachineKeys::machineSettings + "]", "\"InstallDir\"=\"C:\\\\PELDA\"", "" };
    for (const QString &package : uninstallEntries)
        lines << "[" + uninstall + "\\" + code(package) + "]"
              << "\"DisplayName\"=\"" + package + "\""
              << "";
    for (const QString &package : productsEntries)
        lines << "[" + products + "\\" + packed(package) + "]"
              << "";
    for (const QString &language : machineSettings)
        lines << "[" + MachineKeys::machineSettings + "\\" + tag(language) + "]"
              << "\"Skin\"=dword:00000001"
              << ""
              << "[" + MachineKeys::machineSettings + "\\" + tag(language) + "\\Recent]"
              << "";
    for (const QString &language : userSettings)
        lines << "[" + MachineKeys::userSettings + "\\" + tag(language) + "]"
              << "\"Window\"=hex:01,02"
              << "";
    if (!bootstrapperTag.isNull())
        lines << "[" + bootstrapperKey() + "]"
              << "\"PeldaLanguage\"=\"" + bootstrapperTag + "\""
              << "";
    // Decoys that no run may touch.
    lines << "[" + uninstall + "\\{0D5E1A2B-3C4D-4E5F-8A9B-0C1D2E3F4A5B}]"
          << ""
          << "[" + products + "\\B5A4F3E2D1C0B9A8F7E6D5C4B3A2F1E0]"
          << ""
          << "[" + MachineKeys::machineSettings + "\\xx-XX]"
          << ""
          << "[" + MachineKeys::userSettings + "\\de-DE-old]"
          << "";
    return lines + extraLines;
}
