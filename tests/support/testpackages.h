#ifndef TESTPACKAGES_H
#define TESTPACKAGES_H

#include "catalogue/editioncatalogue.h"

#include <QString>
#include <QStringList>

// The packages of a stand-in machine, named by language code ("DEU") or "suite", and the keys
// and installer commands a removal run gives each of them.
namespace TestPackages {

inline const QString suite = QStringLiteral("suite");
inline const QString suiteCode = QStringLiteral("{6B41C7D2-B002-0000-B002-7E93A0C5D814}");
inline const QString validCodes
    = QStringLiteral("CHS CHT CSY DEU ENU ESN FRA HUN ITA JPN KOR PLK PTB RUS TRK");

const Edition &edition(const QString &languageCode);
QStringList allCodes();
// A language code, or "suite".
QString code(const QString &package);
QString tag(const QString &languageCode);
// The installer's name for a package: German's and the suite's written out, the others packed.
QString packed(const QString &package);
QString commandFor(const QString &package);
QString bootstrapperKey();
// Every key the machine holds for a package, settings subkeys included; for the suite,
// the bootstrapper's entry too.
QStringList packageKeys(const QString &package);
QStringList names(const QStringList &packages);

} // namespace TestPackages

#endif // TESTPACKAGES_H
