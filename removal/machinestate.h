#ifndef MACHINESTATE_H
#define MACHINESTATE_H

#include "registry/registrysession.h"
#include "registry/userhive.h"

#include <QList>
#include <QString>
#include <QStringList>

// What the machine holds of each edition and of the suite, read and never changed: what
// Windows Installer knows, and which of the keys a removal would delete are there, spelled
// exactly as it deletes them. With all users, which editions' settings each user profile
// holds (a hive that is not loaded is loaded only while it is read). One object reads the
// machine in one registry session: each file of the stand-in is read once.
class MachineState
{
public:
    struct Package
    {
        QString code; // "DEU"; empty for the suite
        QString name;
        QString productCode;
        bool installed = false; // by Windows Installer's own account
        bool uninstallEntry = false;
        bool machineSettings = false; // the settings keys are the editions' only
        bool userSettings = false; // the running account's
    };
    struct Profile
    {
        UserHive hive; // how it was reached
        bool readable = false; // userSettings tells what the hive holds
        QStringList userSettings; // the codes of the editions whose settings key it holds
    };

    // In catalogue order, the suite last.
    QList<Package> packages();
    QList<Profile> profiles();

private:
    Package package(const QString &code, const QString &name);
    QStringList userSettingsIn(const QString &hive);

    RegistrySession m_registry;
};

#endif // MACHINESTATE_H
