#include "tests/support/testpackages.h"

#include "removal/packedproductcode.h"
#include "tests/support/machinekeys.h"

using namespace MachineKeys;

namespace TestPackages {

const Edition &edition(const QString &languageCode)
{
    for (const Edition &e : EditionCatalogue::editions()) {
        if (languageCode == QLatin1String(e.languageCode))
            return e;
    }
    qFatal("no edition %s", qPrintable(languageCode));
}

QStringList allCodes()
{
    return validCodes.split(' ');
}

QString code(const QString &package)
{
    return package == suite ? suiteCode : QString::fromLatin1(edition(package).productCode);
}

QString tag(const QString &languageCode)
{
    return QString::fromLatin1(edition(languageCode).localeTag);
}

QString packed(const QString &package)
{
    if (package == suite)
        return suiteProductKey;
    return package == "DEU" ? germanProductKey : PackedProductCode::fromProductCode(code(package));
}

QString commandFor(const QString &package)
{
    return QStringLiteral("/X%1 /quiet /passive /norestart KEEPUSERDATA=yes").arg(code(package));
}

QString bootstrapperKey()
{
    return uninstall + "\\" + bootstrapperName;
}

QStringList packageKeys(const QString &package)
{
    QStringList keys = { uninstall + "\\" + code(package), products + "\\" + packed(package) };
    if (package == suite)
        return keys << bootstrapperKey();
    return keys << machineSettings + "\\" + tag(package)
                << machineSettings + "\\" + tag(package) + "\\Recent"
                << userSettings + "\\" + tag(package);
}

QStringList names(const QStringList &packages)
{
    QStringList names;
    for (const QString &package : packages)
        names << (package == suite ? EditionCatalogue::suiteDisplayName()
                                   : EditionCatalogue::displayNameForLanguage(package));
    return names;
}

} // namespace TestPackages
