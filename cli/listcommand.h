#ifndef LISTCOMMAND_H
#define LISTCOMMAND_H

#include "removal/machinestate.h"
#include "removal/removalrun.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Console;
class QJsonObject;

// remedor-cli list [--json] [--all-users]: what the machine holds of each edition and of the
// suite, in catalogue order with the suite last, then the bootstrapper's entry, and with all
// users each user profile's settings. Only reads (a profile's hive that is not loaded is
// loaded for the moment, to be read).
class ListCommand
{
public:
    explicit ListCommand(Console &console);
    int run(bool json, bool allUsers = false);

private:
    using Package = MachineState::Package;
    using Profile = MachineState::Profile;

    void printJson(const QList<Package> &packages, const RemovalRun::Bootstrapper &bootstrapper,
                   const std::optional<QList<Profile>> &profiles);
    void printTable(const QList<Package> &packages, const RemovalRun::Bootstrapper &bootstrapper);
    void printProfiles(const QList<Profile> &profiles);

    Console &m_console;
};

#endif // LISTCOMMAND_H
