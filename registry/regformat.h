#ifndef REGFORMAT_H
#define REGFORMAT_H

#include "registry/registrysubtree.h"

#include <QByteArray>
#include <QLatin1String>
#include <QString>

// The registry editor's export format ("Windows Registry Editor Version 5.00"), as this program
// writes it: UTF-16LE with a byte order mark and CR LF line ends, each key a "[path]" line, its
// values and a blank line, names and strings quoted with the editor's escapes. `reg import`
// takes it back. The registry stand-in reads the same format.
class RegFormat
{
public:
    // The first line of every such file, without its line end.
    static QLatin1String versionLine()
    {
        return QLatin1String("Windows Registry Editor Version 5.00");
    }
    static QLatin1String lineEnd() { return QLatin1String("\r\n"); }
    // The byte order mark and the first line, in the file's encoding.
    static QByteArray fileStart();
    static QByteArray encoded(const QString &text);

    // The keys as the registry editor exports them.
    static QString exportText(const RegistrySubtree &subtree);
    // One value as "name"=data: strings that an import gives back byte for byte as text,
    // DWORDs as dword:, anything else as hex data, which keeps every byte.
    static QString valueLine(const RegistryValue &value);
    // Text between double quotes, with a backslash before each backslash and double quote.
    static QString quoted(QString text);

private:
    static QString hexData(const QString &start, const QByteArray &data);
};

#endif // REGFORMAT_H
