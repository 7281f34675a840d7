#ifndef MACHINE_H
#define MACHINE_H

#include <QString>
#include <QStringList>

// A stand-in machine, described by what it holds: each list names packages by language
// code (or "suite") whose key of that kind exists. Decoys that no run may touch are always
// there.
struct Machine
{
    QStringList uninstallEntries;
    QStringList productsEntries;
    QStringList machineSettings;
    QStringList userSettings;
    QString bootstrapperTag; // null: no bootstrapper entry
    QStringList extraLines;

    // Every edition and the suite, with their settings and the bootstrapper's entry.
    static Machine installed(const QString &bootstrapperTag = QStringLiteral("de-DE"));

    // A user profile of the profile list, its hive in that folder.
    void addProfile(const QString &sid, const QString &folder);

    // The registry file's lines, for RegistrySandbox::writeRegistry.
    QStringList lines() const;
};

#endif // MACHINE_H
