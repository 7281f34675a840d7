/*
 * Runs the command-line program against a sandboxed registry file and checks what list and remove
 * print, which exit code they return and that they leave the registry untouched. Each test seeds a
 * RegistrySandbox with registry lines, often built from a Machine, and snapshots its bytes. It
 * then calls runCli, which returns the exit code and the stdout and stderr lines. Afterwards it
 * compares the bytes again and, in most tests, checks that installerCalls() is empty. Each `_data`
 * function adds columns that the matching test fetches by the same names, and Qt Test runs that
 * test once per row.
 */
#include "catalogue/editioncatalogue.h"
#include "tests/support/clirunner.h"
#include "tests/support/machine.h"
#include "tests/support/machinekeys.h"
#include "tests/support/registrysandbox.h"
#include "tests/support/testpackages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>

// remedor-cli list, and what list and remove do with a registry that cannot be read: what it
// prints, and that nothing is written.
class tst_CliList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void damagedRegistry_data();
    void damagedRegistry();
    void listJson_data();
    void listJson();
    void listTable();
    void helpAll();
};

using namespace CliRunner;
using namespace MachineKeys;
using namespace TestPackages;

void tst_CliList::damagedRegistry_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("folder"); // a folder where the file should be, not a bad file

    // Each of the five command lines gets two rows: one with a file that fails to parse and one
    // with a folder at the registry path. The " (a folder)" suffix keeps all ten row names
    // distinct.
    for (bool folder : { false, true }) {
        const QString how = folder ? " (a folder)" : "";
        QTest::newRow(qPrintable("list" + how)) << QStringList { "list" } << folder;
        QTest::newRow(qPrintable("list --json" + how))
            << QStringList { "list", "--json" } << folder;
        QTest::newRow(qPrintable("remove" + how)) << QStringList { "remove", "DEU" } << folder;
        QTest::newRow(qPrintable("remove --all --force --all-users" + how))
            << QStringList { "remove", "--all", "--force", "--all-users" } << folder;
        QTest::newRow(qPrintable("dry run" + how))
            << QStringList { "remove", "--all", "--dry-run" } << folder;
    }
}

// A stand-in file that does not parse, or that is there but cannot be read: the program says
// so, exits 1603, starts nothing and leaves the file as it was.
void tst_CliList::damagedRegistry()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, folder);

    RegistrySandbox sandbox;
    // The damaged bytes are a full installed machine that differs only in the shortened dword
    // spelling, so the read failure comes from that one change.
    QByteArray damaged = RegistrySandbox::encode(Machine::installed().lines(), false);
    damaged.replace("dword:00000001", "dword:1");
    if (folder) {
        // In the folder case the expected bytes are cleared, so the final comparison requires
        // registryBytes() to report nothing for the folder.
        damaged.clear();
        QVERIFY(QDir().mkpath(sandbox.registryPath()));
    } else {
        sandbox.writeRegistryBytes(damaged);
    }

    const Run run = runCli(arguments);
    // Where an exit status keeps only its low eight bits, 1603 arrives as 1603 & 0xff = 67, so the
    // exit code is compared with the masked value.
    QVERIFY2(run.exitCode == (failure & 0xff), qPrintable(cliState(run)));
    // Empty stdout means no partial listing or plan is printed before the error.
    QVERIFY2(run.out.isEmpty(), qPrintable(cliState(run)));
    const QString message = run.error.join('\n');
    QVERIFY2(message.contains("The registry cannot be read: " + sandbox.registryPath()),
             qPrintable(message));
    QCOMPARE(sandbox.registryBytes(), damaged);
    QCOMPARE(sandbox.installerCalls(), QStringList());
}

void tst_CliList::listJson_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QStringList>("uninstallEntries");
    QTest::addColumn<QStringList>("machineSettings");
    QTest::addColumn<QStringList>("userSettings");
    QTest::addColumn<bool>("bootstrapperPresent");
    QTest::addColumn<QString>("bootstrapperLanguage");

    const Machine full = Machine::installed();
    // The edition codes come first and the suite last, the order listJson expects in the array.
    const QStringList packages = allCodes() << suite;
    // Here every package is installed and has an uninstall entry, while settings exist only for
    // the editions.
    QTest::newRow("everything installed")
        << full.lines() << packages << packages << allCodes() << allCodes() << true << "de-DE";
    QTest::newRow("empty machine") << QStringList() << QStringList() << QStringList()
                                   << QStringList() << QStringList() << false << "";

    // Leftovers, some of them spelled otherwise than the run would delete them: installed
    // reads Windows Installer's registration in any case, the keys only exactly.
    const Machine partial { { "DEU", suite },
                            { "FRA", suite },
                            { "DEU", "ITA" },
                            { "JPN" },
                            "xx-XX",
                            {
                                "[" + products + "\\" + packed("KOR").toLower() + "]",
                                "",
                                "[" + uninstall + "\\" + code("PLK").toLower() + "]",
                                "",
                                "[" + machineSettings + "\\RU-ru]",
                                "",
                                "[" + userSettings + "\\tr-tr]",
                                "",
                            } };
    QTest::newRow("leftovers") << partial.lines() << QStringList { "FRA", "KOR", suite }
                               << QStringList { "DEU", suite } << QStringList { "DEU", "ITA" }
                               << QStringList { "JPN" } << true << "xx-XX";
    // The bootstrapper key exists only in lower case, and the row expects it absent with an empty
    // language, so this key is also matched exactly.
    QStringList bootstrapperInOtherCase;
    bootstrapperInOtherCase << "[" + uninstall + "\\" + bootstrapperName.toLower() + "]"
                            << "\"PeldaLanguage\"=\"de-DE\""
                            << "";
    QTest::newRow("bootstrapper entry in other case")
        << bootstrapperInOtherCase << QStringList() << QStringList() << QStringList()
        << QStringList() << false << "";
}

// The listing parsed back: the fifteen editions in catalogue order, then the suite with an
// empty code; each field as the machine holds it; nothing written.
void tst_CliList::listJson()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, installed);
    QFETCH(QStringList, uninstallEntries);
    QFETCH(QStringList, machineSettings);
    QFETCH(QStringList, userSettings);
    QFETCH(bool, bootstrapperPresent);
    QFETCH(QString, bootstrapperLanguage);

    RegistrySandbox sandbox;
    sandbox.writeRegistry(lines);
    const QByteArray before = sandbox.registryBytes();

    const Run run = runCli({ "list", "--json" });
    QVERIFY2(run.exitCode == success, qPrintable(cliState(run)));
    QJsonParseError error;
    // runCli hands back stdout as lines, so they are joined with newlines again before JSON
    // parsing.
    const QJsonDocument document = QJsonDocument::fromJson(run.out.join('\n').toUtf8(), &error);
    QVERIFY2(document.isObject(), qPrintable(error.errorString()));
    const QJsonObject listing = document.object();
    // QJsonObject keeps its keys sorted, so this checks the exact set of top-level fields with
    // nothing extra.
    QCOMPARE(listing.keys(), (QStringList { "bootstrapper", "editions" }));

    const QJsonArray editions = listing["editions"].toArray();
    const QStringList packages = allCodes() << suite;
    QCOMPARE(editions.size(), packages.size());
    for (int i = 0; i < packages.size(); ++i) {
        const QString package = packages[i];
        const QJsonObject entry = editions[i].toObject();
        QCOMPARE(entry.keys(),
                 (QStringList { "code", "installed", "machineSettings", "name", "productCode",
                                "uninstallEntry", "userSettings" }));
        // The suite has an empty code and the bare name, while an edition's name carries its code,
        // for example "PELDA+ 2015 DEU".
        QCOMPARE(entry["code"].toString(), package == suite ? QString() : package);
        QCOMPARE(entry["name"].toString(),
                 package == suite ? QStringLiteral("PELDA+ 2015") : "PELDA+ 2015 " + package);
        // The product code is reported for every package, even on the empty machine.
        QCOMPARE(entry["productCode"].toString(), code(package));
        const QStringList fields
            = { "installed", "uninstallEntry", "machineSettings", "userSettings" };
        // fields and holders line up by index, so each flag must equal whether the package appears
        // in the matching data column.
        const QList<QStringList> holders
            = { installed, uninstallEntries, machineSettings, userSettings };
        for (int f = 0; f < fields.size(); ++f) {
            // Checking isBool first keeps a missing or string value from passing as false through
            // toBool().
            QVERIFY2(entry[fields[f]].isBool(), qPrintable(fields[f]));
            QVERIFY2(entry[fields[f]].toBool() == holders[f].contains(package),
                     qPrintable(package + " " + fields[f]));
        }
    }
    const QJsonObject bootstrapper = listing["bootstrapper"].toObject();
    QCOMPARE(bootstrapper.keys(), (QStringList { "language", "present" }));
    QCOMPARE(bootstrapper["present"].toBool(), bootstrapperPresent);
    QVERIFY(bootstrapper["present"].isBool());
    QCOMPARE(bootstrapper["language"].toString(), bootstrapperLanguage);
    // Listing must be read-only, even with leftovers in odd spellings.
    QCOMPARE(sandbox.registryBytes(), before);
    QCOMPARE(sandbox.installerCalls(), QStringList());
}

// The table for people: a heading, a row per package, the bootstrapper.
void tst_CliList::listTable()
{
    RegistrySandbox sandbox;
    Machine machine = Machine::installed();
    // Dropping ITA from user settings and product registration gives its row "no" in both the
    // installed and user settings columns.
    machine.userSettings.removeAll("ITA");
    machine.productsEntries.removeAll("ITA");
    sandbox.writeRegistry(machine.lines());
    const QByteArray before = sandbox.registryBytes();

    const Run run = runCli({ "list" });
    QVERIFY2(run.exitCode == success, qPrintable(cliState(run)));
    // The 18 lines are one heading, fifteen editions, the suite and the bootstrapper line. ITA
    // sits at index 9 and the suite at 16.
    QCOMPARE(run.out.size(), 18);
    QVERIFY(run.out[0].startsWith("Code  Name"));
    // Splitting on runs of two or more spaces keeps names with single spaces, such as "PELDA+ 2015
    // ITA", in one column.
    const auto columns = [](const QString &line) {
        return line.split(QRegularExpression("\\s{2,}"), Qt::SkipEmptyParts);
    };
    QCOMPARE(columns(run.out[9]),
             (QStringList { "ITA", "PELDA+ 2015 ITA", code("ITA"), "no", "yes", "yes", "no" }));
    // The suite row has no code column and shows "-" in place of the two settings flags.
    QCOMPARE(columns(run.out[16]),
             (QStringList { "PELDA+ 2015", suiteCode, "yes", "yes", "-", "-" }));
    QCOMPARE(run.out[17], "Bootstrapper entry: present, language de-DE");
    QCOMPARE(sandbox.registryBytes(), before);
}

void tst_CliList::helpAll()
{
    const Run run = runCli({ "--help-all" });
    QVERIFY2(run.exitCode == success, qPrintable(cliState(run)));
    // The full help is expected to include the exit code section.
    QVERIFY(run.out.contains("Exit codes:"));
}

// QTEST_GUILESS_MAIN gives the test a QCoreApplication. The moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(tst_CliList)
#include "tst_cli_list.moc"
