#include "catalogue/editioncatalogue.h"
#include "removal/removalrun.h"
#include "tests/support/machine.h"
#include "tests/support/machinekeys.h"
#include "tests/support/registrysandbox.h"
#include "tests/support/testpackages.h"

#include <QtTest>

// Whole removal runs on a stand-in machine with the stand-in installer: what is started, what
// is deleted, in which order, and what the run reports.
class tst_RemovalRun : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void oneEditionStepByStep();
    void suiteStepByStep();
    void wholeRuns_data();
    void wholeRuns();
    void failures_data();
    void failures();
    void keyFailuresAreReported();

private:
    // A snapshot taken when a step finishes: the step, the sandbox's keys at that moment, and the
    // number of installer calls made so far.
    struct StepTaken
    {
        RemovalObserver::Step step;
        QStringList keys;
        int installerCalls;
    };
    // What a run reported: every step finished, with the machine's keys at that moment, each
    // installer's outcome that was no plain success, and each key that could not be removed.
    class Recorder : public RemovalObserver
    {
    public:
        // Only a reference is kept, so the sandbox must outlive the recorder.
        explicit Recorder(const RegistrySandbox &sandbox)
            : m_sandbox(sandbox)
        {
        }
        void installerFinished(const InstallerOutcome &outcome, qint64) override;
        void keyRemoved(const KeyRemoval &removal) override;
        void stepFinished(const QString &, RemovalObserver::Step step) override;

        // Filled in the order the run reports; outcomes holds describe() strings.
        QList<StepTaken> steps;
        QStringList outcomes;
        KeyRemovals keyFailures;

    private:
        const RegistrySandbox &m_sandbox;
    };
    // Runs the removal of the given editions with a recorder listening.
    static void run(Recorder &recorder, const QStringList &languageCodes);
};

using namespace MachineKeys;
using namespace TestPackages;

namespace {

// Every key one edition leaves behind, its settings subkeys included.
QStringList editionKeys(const QString &languageCode)
{
    // Order matters: the first three are the settings keys (Recent included), the fourth is the
    // uninstall entry and the fifth is the products entry. oneEditionStepByStep slices the list
    // with mid(0, 3) and mid(0, 4) to match the step order.
    return { machineSettings + "\\" + tag(languageCode),
             machineSettings + "\\" + tag(languageCode) + "\\Recent",
             userSettings + "\\" + tag(languageCode), uninstall + "\\" + code(languageCode),
             products + "\\" + packed(languageCode) };
}

QStringList suiteKeys()
{
    // Uninstall entry first, products entry second, which is the order suiteStepByStep checks.
    return { uninstall + "\\" + suiteCode, products + "\\" + suiteProductKey };
}

// A machine with every edition and the suite installed, their settings, the bootstrapper
// (when a tag is given, under the given key name) and decoys that must survive every run.
QStringList installedMachine(const QString &bootstrapperTag,
                             const QString &bootstrapperKey = bootstrapperName)
{
    // Machine::installed gets the tag only under the normal key name. For any other name, a
    // separately named key is added instead, so at most one key carries the tag.
    Machine machine
        = Machine::installed(bootstrapperKey == bootstrapperName ? bootstrapperTag : QString());
    if (bootstrapperKey != bootstrapperName)
        machine.extraLines << "[" + uninstall + "\\" + bootstrapperKey + "]"
                           << "\"PeldaLanguage\"=\"" + bootstrapperTag + "\""
                           << "";
    return machine.lines();
}

// An outcome as the tables write it: "PELDA+ 2015 FRA: failed 67".
QString describe(const InstallerOutcome &outcome)
{
    // Indexed by outcome.status, so these entries must stay in the order of InstallerOutcome's
    // statuses.
    static const char *const statuses[]
        = { "succeeded", "not installed", "restart",     "another installation",
            "failed",    "crashed",       "not started", "timed out" };
    // The exit code is appended only for Failed and AnotherInstallation, giving for example
    // "PELDA+ 2015 FRA: failed 67".
    return outcome.displayName + ": " + statuses[outcome.status]
        + (outcome.status == InstallerOutcome::Failed
                   || outcome.status == InstallerOutcome::AnotherInstallation
               ? " " + QString::number(outcome.exitCode)
               : QString());
}

} // namespace

void tst_RemovalRun::Recorder::installerFinished(const InstallerOutcome &outcome, qint64)
{
    // Plain successes are left out, so a run where everything succeeds leaves outcomes empty, as
    // in the "slow" row.
    if (outcome.status != InstallerOutcome::Succeeded)
        outcomes.append(describe(outcome));
}

void tst_RemovalRun::Recorder::keyRemoved(const KeyRemoval &removal)
{
    if (removal.isFailure())
        keyFailures.append(removal);
}

void tst_RemovalRun::Recorder::stepFinished(const QString &, RemovalObserver::Step step)
{
    // Read when the step finishes, so the snapshot shows exactly what that step and the steps
    // before it removed.
    steps.append({ step, m_sandbox.keys(), int(m_sandbox.installerCalls().size()) });
}

void tst_RemovalRun::run(Recorder &recorder, const QStringList &languageCodes)
{
    // The run's callback asks by display name, so language codes are mapped to display names
    // first.
    QStringList chosen;
    for (const QString &languageCode : languageCodes)
        chosen.append(EditionCatalogue::displayNameForLanguage(languageCode));
    RemovalRun removal({ &recorder });
    removal.run([&chosen](const QString &displayName) { return chosen.contains(displayName); });
}

// The installer first, then the settings keys, the uninstall entry and the installer's
// products entry, each heard as a step once it is done.
void tst_RemovalRun::oneEditionStepByStep()
{
    RegistrySandbox sandbox;
    sandbox.writeRegistry(installedMachine(QStringLiteral("fr-FR")));
    sandbox.setInstallerResults(QStringLiteral("*=1603")); // fails and leaves every key
    // Each step's expected keys are expressed as this snapshot minus what has gone. The failing
    // installer removes nothing itself.
    const QStringList before = sandbox.keys();
    const QStringList deu = editionKeys(QStringLiteral("DEU"));

    Recorder recorder(sandbox);
    run(recorder, { QStringLiteral("DEU") });
    const QList<StepTaken> &steps = recorder.steps;
    // Four steps: the fr-FR tag does not match the ticked DEU, so the suite is not due and the
    // installer runs once.
    QCOMPARE(steps.size(), 4);
    QCOMPARE(steps[0].step, RemovalObserver::Step::Installer);
    QCOMPARE(sandbox.installerCalls().first(), commandFor(QStringLiteral("DEU")));
    QCOMPARE(steps[0].installerCalls, 1);
    QCOMPARE(steps[0].keys, before);

    auto without = [&](const QStringList &gone) {
        QStringList keys = before;
        for (const QString &key : gone)
            keys.removeAll(key);
        return keys;
    };
    QCOMPARE(steps[1].step, RemovalObserver::Step::SettingsKeys);
    // mid(0, 3) is both machine settings keys and the user settings key; mid(0, 4) adds the
    // uninstall entry.
    QCOMPARE(steps[1].keys, without(deu.mid(0, 3)));
    QCOMPARE(steps[2].step, RemovalObserver::Step::UninstallEntry);
    QCOMPARE(steps[2].keys, without(deu.mid(0, 4)));
    QCOMPARE(steps[3].step, RemovalObserver::Step::ProductsEntry);
    QCOMPARE(steps[3].keys, without(deu));
    QCOMPARE(sandbox.installerCalls().size(), 1);
}

void tst_RemovalRun::suiteStepByStep()
{
    RegistrySandbox sandbox;
    // A de-DE tag makes the suite due once DEU is ticked.
    sandbox.writeRegistry(installedMachine(QStringLiteral("de-DE")));
    sandbox.setInstallerResults(QStringLiteral("*=1603"));
    const QString bootstrapper = uninstall + "\\" + bootstrapperName;

    Recorder recorder(sandbox);
    run(recorder, { QStringLiteral("DEU") });
    const QList<StepTaken> &steps = recorder.steps;
    using S = RemovalObserver::Step;
    QList<S> kinds;
    for (const StepTaken &step : steps)
        kinds.append(step.step);
    // The suite has no settings step, and its bootstrapper entry is the last step of the run.
    QCOMPARE(
        kinds,
        (QList<S> { S::Installer, S::SettingsKeys, S::UninstallEntry, S::ProductsEntry,
                    S::Installer, S::UninstallEntry, S::ProductsEntry, S::BootstrapperEntry }));

    QCOMPARE(sandbox.installerCalls(),
             (QStringList { commandFor(QStringLiteral("DEU")), commandFor(suite) }));
    // steps[4] is the suite's installer step, so both calls have been made by then.
    QCOMPARE(steps[4].installerCalls, 2);
    QVERIFY(steps[4].keys.contains(suiteKeys()[0]));
    QVERIFY(!steps[5].keys.contains(suiteKeys()[0]));
    QVERIFY(steps[5].keys.contains(suiteKeys()[1]));
    QVERIFY(!steps[6].keys.contains(suiteKeys()[1]));
    QVERIFY(steps[6].keys.contains(bootstrapper)); // the bootstrapper key goes last
    QVERIFY(!steps[7].keys.contains(bootstrapper));
    QVERIFY(!sandbox.hasKey(bootstrapper));
    // Only the children go; the settings parent stays.
    QVERIFY(sandbox.hasKey(machineSettings));
}

void tst_RemovalRun::wholeRuns_data()
{
    QTest::addColumn<QString>("bootstrapperTag"); // null: no bootstrapper key
    QTest::addColumn<QString>("bootstrapperKey");
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<bool>("suiteDue");
    QTest::addColumn<int>("timeLimitMs");

    QStringList all;
    for (const Edition &e : EditionCatalogue::editions())
        all.append(QLatin1String(e.languageCode));
    QStringList allButGerman = all;
    allButGerman.removeAll(QStringLiteral("DEU"));

    QTest::newRow("language ticked")
        << "de-DE" << bootstrapperName << QStringList { "CHS", "DEU", "TRK" } << true << -1;
    QTest::newRow("language not ticked")
        << "de-DE" << bootstrapperName << allButGerman << false << -1;
    QTest::newRow("no bootstrapper")
        << QString() << bootstrapperName << QStringList { "DEU" } << false << -1;
    // A key name in another case is not read as the bootstrapper, so the suite is kept and no
    // language is recorded.
    QTest::newRow("bootstrapper in other case")
        << "de-DE" << bootstrapperName.toLower() << QStringList { "DEU" } << false << -1;
    QTest::newRow("unknown tag") << "de-AT" << bootstrapperName << QStringList { "DEU" } << false
                                 << -1;
    QTest::newRow("empty tag") << "" << bootstrapperName << QStringList { "DEU" } << false << -1;
    QTest::newRow("tag in other case")
        << "DE-de" << bootstrapperName << QStringList { "DEU" } << true << -1;
    QTest::newRow("all fifteen") << "zh-CN" << bootstrapperName << all << true << -1;
    // A limit of 0 has already passed when the first package comes up, so nothing is started, yet
    // every ticked package and the due suite still appear in the record.
    QTest::newRow("time limit passed before the first package")
        << "de-DE" << bootstrapperName << QStringList { "DEU", "FRA" } << true << 0;
}

// The run itself, read back from its record: each package taken on in catalogue order, or
// passed over once the time limit has passed, and every key it took on by its full path (the
// stand-in installer removes its own entries before the run comes to them).
void tst_RemovalRun::wholeRuns()
{
    QFETCH(QString, bootstrapperTag);
    QFETCH(QString, bootstrapperKey);
    QFETCH(QStringList, ticked);
    QFETCH(bool, suiteDue);
    QFETCH(int, timeLimitMs);

    RegistrySandbox sandbox;
    sandbox.writeRegistry(installedMachine(bootstrapperTag, bootstrapperKey));
    const QStringList before = sandbox.keys();
    RemovalOptions options;
    options.timeLimitMs = timeLimitMs;
    RemovalRun removal;
    removal.setOptions(options);
    QStringList chosen;
    for (const QString &languageCode : ticked)
        chosen.append(EditionCatalogue::displayNameForLanguage(languageCode));
    // Completed is expected even when the time limit stops every package.
    QCOMPARE(removal.run([&](const QString &name) { return chosen.contains(name); }),
             RemovalRun::Ending::Completed);
    // Any negative limit counts as no limit here.
    const bool started = timeLimitMs < 0;

    QStringList expectedCalls;
    QStringList names;
    QStringList gone;
    for (const Edition &e : EditionCatalogue::editions()) { // catalogue order, whatever the ticks
        if (!ticked.contains(QLatin1String(e.languageCode)))
            continue;
        expectedCalls.append(commandFor(QLatin1String(e.languageCode)));
        names.append(EditionCatalogue::displayName(e));
        gone += editionKeys(QLatin1String(e.languageCode));
    }
    if (suiteDue) {
        expectedCalls.append(commandFor(suite));
        names.append(EditionCatalogue::suiteDisplayName());
        gone += suiteKeys();
        gone.append(uninstall + "\\" + bootstrapperKey);
    }
    QCOMPARE(sandbox.installerCalls(), started ? expectedCalls : QStringList());

    QStringList expectedKeys = before;
    for (const QString &key : std::as_const(gone))
        QVERIFY2(!started || expectedKeys.removeAll(key) == 1, qPrintable(key));
    QCOMPARE(sandbox.keys(), expectedKeys);

    const RunRecord &record = removal.record();
    QStringList recorded;
    QStringList takenKeys;
    for (const RunRecord::Package &package : record.packages()) {
        recorded.append(package.displayName);
        // When nothing started, every recorded package has notAttempted set and no outcome, and
        // the reverse when packages were started.
        QCOMPARE(package.notAttempted.has_value(), !started);
        QCOMPARE(package.outcome.has_value(), started);
        for (const RunRecord::Key &key : package.keys)
            takenKeys.append(key.outcome == RunRecord::Key::Failed ? "failed: " + key.path
                                                                   : key.path);
    }
    QCOMPARE(recorded, names);
    // Recent subkeys are not recorded separately because they go with their parent.
    gone.removeIf([](const QString &key) { return key.endsWith("\\Recent"); }); // went with it
    takenKeys.sort();
    gone.sort();
    QCOMPARE(takenKeys, started ? gone : QStringList());
    QCOMPARE(record.suite().decision,
             !suiteDue     ? RunRecord::Suite::Kept
                 : started ? RunRecord::Suite::Attempted
                           : RunRecord::Suite::NotAttempted);
    // The recorded language is the tag only when the bootstrapper key has its exact name;
    // otherwise it is null.
    QCOMPARE(record.suite().recordedLanguage,
             bootstrapperKey == bootstrapperName ? bootstrapperTag : QString());
}

void tst_RemovalRun::failures_data()
{
    QTest::addColumn<RegistrySandbox::Installer>("installer");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("results");
    QTest::addColumn<int>("delay");
    QTest::addColumn<QStringList>("outcomes"); // every one that was no plain success

    const auto standIn = RegistrySandbox::Installer::StandIn;
    // Three packages are due in every row: DEU, FRA and the suite, which the de-DE tag brings in.
    const QStringList notStarted = { "PELDA+ 2015 DEU: not started", "PELDA+ 2015 FRA: not started",
                                     "PELDA+ 2015: not started" };
    QTest::newRow("no installer") << RegistrySandbox::Installer::None << true << "" << 0
                                  << notStarted;
    QTest::newRow("installer that cannot be started")
        << RegistrySandbox::Installer::Unstartable << true << "" << 0 << notStarted;
    QTest::newRow("exit 1603") << standIn << true << "{6B41C7D2-B002-1036-B102-7E93A0C5D814}=1603"
                               << 0 << QStringList { "PELDA+ 2015 FRA: failed 67" };
    QTest::newRow("exit 1618") << standIn << true << "{6B41C7D2-B002-1036-B102-7E93A0C5D814}=1618"
                               << 0 << QStringList { "PELDA+ 2015 FRA: another installation 82" };
    QTest::newRow("crash") << standIn << true << "{6B41C7D2-B002-1031-B102-7E93A0C5D814}=crash" << 0
                           << QStringList { "PELDA+ 2015 DEU: crashed" };
    QTest::newRow("slow") << standIn << true << "" << 1200 << QStringList();
    QTest::newRow("restart") << standIn << true << "*=+3010" << 0
                             << QStringList { "PELDA+ 2015 DEU: restart",
                                              "PELDA+ 2015 FRA: restart", "PELDA+ 2015: restart" };
    QTest::newRow("restart initiated")
        << standIn << true << "{6B41C7D2-B002-0000-B002-7E93A0C5D814}=+1641" << 0
        << QStringList { "PELDA+ 2015: restart" };
    QTest::newRow("failure and restart")
        << standIn << true
        << "{6B41C7D2-B002-1031-B102-7E93A0C5D814}=+3010,{6B41C7D2-B002-0000-B002-7E93A0C5D814}="
           "1603"
        << 0 << QStringList { "PELDA+ 2015 DEU: restart", "PELDA+ 2015: failed 67" };
    // The machine then holds only the bootstrapper key, so the suite is still due while no package
    // is installed.
    QTest::newRow("not installed")
        << standIn << false << "" << 0
        << QStringList { "PELDA+ 2015 DEU: not installed", "PELDA+ 2015 FRA: not installed",
                         "PELDA+ 2015: not installed" };
}

// Whatever the installers do, the registrations go, but those of a package Windows Installer
// was too busy to uninstall (1618), and the run reports every package that did not uninstall
// cleanly.
void tst_RemovalRun::failures()
{
    QFETCH(RegistrySandbox::Installer, installer);
    QFETCH(bool, installed);
    QFETCH(QString, results);
    QFETCH(int, delay);
    QFETCH(QStringList, outcomes);

    RegistrySandbox sandbox(installer);
    QStringList machine = installedMachine(QStringLiteral("de-DE"));
    if (!installed) {
        machine.clear();
        machine << "[" + uninstall + "\\" + bootstrapperName + "]"
                << "\"PeldaLanguage\"=\"de-DE\""
                << "";
    }
    sandbox.writeRegistry(machine);
    sandbox.setInstallerResults(results);
    sandbox.setInstallerDelay(delay);
    const QStringList before = sandbox.keys();

    Recorder recorder(sandbox);
    run(recorder, { QStringLiteral("DEU"), QStringLiteral("FRA") });
    QCOMPARE(sandbox.installerCalls().size(),
             installer == RegistrySandbox::Installer::StandIn ? 3 : 0);

    QStringList expectedKeys = before;
    for (const QString &edition : { QStringLiteral("DEU"), QStringLiteral("FRA") }) {
        for (const QString &key : editionKeys(edition))
            expectedKeys.removeAll(results.contains(code(edition) + "=1618") ? QString() : key);
    }
    for (const QString &key : suiteKeys())
        expectedKeys.removeAll(key);
    expectedKeys.removeAll(uninstall + "\\" + bootstrapperName);
    QCOMPARE(sandbox.keys(), expectedKeys);

    QCOMPARE(recorder.outcomes, outcomes);
    // In every row the registry is writable, so no key removal may fail.
    QCOMPARE(recorder.keyFailures.size(), 0);
}

// A registry that refuses every change: each key of the run that is there is reported failed,
// with the reason, and the machine stays exactly as it was.
void tst_RemovalRun::keyFailuresAreReported()
{
    RegistrySandbox sandbox;
    sandbox.writeRegistry(installedMachine(QStringLiteral("de-DE")));
    sandbox.setInstallerResults(QStringLiteral("*=1605")); // nothing to uninstall, keys stay
    const QByteArray before = sandbox.registryBytes();
    QString why;
    // The test is skipped where the folder cannot be made read-only.
    if (!sandbox.freezeRegistryFolder(&why))
        QSKIP(qPrintable(why));

    Recorder recorder(sandbox);
    run(recorder, { QStringLiteral("DEU") });
    QCOMPARE(sandbox.installerCalls().size(), 2); // DEU, then the suite
    QCOMPARE(sandbox.registryBytes(), before);

    const QString cause = sandbox.registryPath() + " could not be saved: ";
    // The order the run reports failures: the edition's settings keys, its uninstall and products
    // entries, then the suite's entries and the bootstrapper key. Recent is absent because it
    // would go with its parent.
    const QStringList expectedKeys = { machineSettings + "\\de-DE",
                                       userSettings + "\\de-DE",
                                       uninstall + "\\" + code(QStringLiteral("DEU")),
                                       products + "\\" + germanProductKey,
                                       uninstall + "\\" + suiteCode,
                                       products + "\\" + suiteProductKey,
                                       uninstall + "\\" + bootstrapperName };
    const KeyRemovals &report = recorder.keyFailures;
    QCOMPARE(report.size(), expectedKeys.size());
    // Matched by position, so the report order must match the run order exactly.
    for (int i = 0; i < expectedKeys.size(); ++i) {
        QCOMPARE(report[i].path, expectedKeys[i]);
        QVERIFY2(report[i].reason.startsWith(cause), qPrintable(report[i].reason));
    }
}

QTEST_GUILESS_MAIN(tst_RemovalRun)
#include "tst_removalrun.moc"
