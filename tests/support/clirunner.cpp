#include "tests/support/clirunner.h"

#include "tests/support/registrysandbox.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonValue>
#include <QThread>
#include <QtDebug>

#include <sys/stat.h>

namespace CliRunner {

QStringList outputLines(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes).split('\n', Qt::SkipEmptyParts);
}

Run runCli(const QStringList &arguments)
{
    QProcess cli;
    startCli(cli, arguments);
    return finished(cli);
}

void startCli(QProcess &cli, const QStringList &arguments)
{
    cli.start(QStringLiteral(REMEDOR_CLI), arguments);
}

Run finished(QProcess &cli)
{
    if (!cli.waitForFinished(120000))
        qWarning("remedor-cli did not finish: %s", qPrintable(cli.errorString()));
    return { cli.exitCode(), cli.exitStatus() == QProcess::NormalExit,
             outputLines(cli.readAllStandardOutput()), outputLines(cli.readAllStandardError()) };
}

bool startUntilInstallerRuns(QProcess &cli, const RegistrySandbox &sandbox,
                             const QStringList &arguments)
{
    startCli(cli, arguments);
    if (!cli.waitForStarted())
        return false;
    QElapsedTimer clock;
    clock.start();
    while (sandbox.installerCalls().isEmpty()) {
        if (clock.hasExpired(30000) || cli.state() == QProcess::NotRunning)
            return false;
        QThread::msleep(5);
    }
    return true;
}

bool freeze(RegistrySandbox &sandbox, QString *why)
{
    QFile lock(sandbox.registryPath() + ".lock");
    lock.open(QIODevice::WriteOnly);
    return sandbox.freezeRegistryFolder(why);
}

QString finishedLine(int code)
{
    return QStringLiteral("Finished with exit code %1: ").arg(code);
}

QString cliState(const Run &run)
{
    return QStringLiteral("exit %1; out:\n%2\nerror:\n%3")
        .arg(run.exitCode)
        .arg(run.out.join('\n'), run.error.join('\n'));
}

QStringList linesStartingWith(const QStringList &lines, const QString &prefix)
{
    QStringList found;
    for (const QString &line : lines) {
        const qsizetype at = line.indexOf(prefix);
        if (at >= 0)
            found.append(line.mid(at + prefix.size()));
    }
    return found;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

QJsonObject validReport(const QString &fileName)
{
    QProcess validator;
    validator.start(
        "/usr/bin/python3",
        { "-c",
          "import json, sys, jsonschema; "
          "jsonschema.validate(json.load(open(sys.argv[1])), json.load(open(sys.argv[2])))",
          fileName, REMEDOR_REPORT_SCHEMA });
    if (!validator.waitForFinished(60000) || validator.exitCode() != 0) {
        qWarning("%s", validator.readAllStandardError().constData());
        return {};
    }
    QFile file(fileName);
    file.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(file.readAll()).object();
}

QStringList field(const QJsonArray &objects, const QString &name)
{
    QStringList values;
    for (const QJsonValue &object : objects)
        values << object[name].toString();
    return values;
}

int mode(const QString &path)
{
    struct stat status = {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : -1;
}

QStringList folderState(const QString &folder)
{
    QStringList state;
    QDirIterator entries(folder,
                         QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        if (path.endsWith(".reg.lock")) // the run lock's, taken before the outputs are looked at
            continue;
        struct stat status = {};
        ::lstat(QFile::encodeName(path).constData(), &status);
        QFile file(path);
        const bool plain = S_ISREG(status.st_mode) && file.open(QIODevice::ReadOnly);
        state << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(path)
                     .arg(status.st_mode, 0, 8)
                     .arg(status.st_uid)
                     .arg(QFileInfo(path).symLinkTarget(),
                          QString::fromLatin1((plain ? file.readAll() : QByteArray()).toHex()));
    }
    state.sort();
    return state;
}

} // namespace CliRunner
