#include "registry/regformat.h"

#include <QStringEncoder>
#include <QtEndian>

#include <optional>

namespace {

// REG_SZ data that an import of "text" gives back byte for byte: one line of UTF-16 with its
// terminating NUL and no other. Anything else is written as hex(1), which keeps every byte.
std::optional<QString> plainString(const QByteArray &data)
{
    if (data.size() < 2 || data.size() % 2 != 0)
        return std::nullopt;
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(data.constData()),
                                            data.size() / 2 - 1);
    if (text.contains(QChar(0)) || text.contains(QLatin1Char('\r'))
        || text.contains(QLatin1Char('\n')) || RegFormat::encoded(text + QChar(0)) != data)
        return std::nullopt;
    return text;
}

} // namespace

QByteArray RegFormat::fileStart()
{
    return QByteArray("\xFF\xFE") + encoded(versionLine() + lineEnd());
}

QByteArray RegFormat::encoded(const QString &text)
{
    QStringEncoder encoder(QStringEncoder::Utf16LE);
    return encoder(text);
}

QString RegFormat::quoted(QString text)
{
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString RegFormat::exportText(const RegistrySubtree &subtree)
{
    QString text;
    for (const RegistrySubtree::Key &key : subtree.keys) {
        text += QLatin1Char('[') + key.path + QLatin1Char(']') + lineEnd();
        for (const RegistryValue &value : key.values)
            text += valueLine(value) + lineEnd();
        text += lineEnd();
    }
    return text;
}

QString RegFormat::valueLine(const RegistryValue &value)
{
    const QString start
        = (value.name.isEmpty() ? QStringLiteral("@") : quoted(value.name)) + QLatin1Char('=');
    if (value.type == RegistryValue::String) {
        if (const std::optional<QString> text = plainString(value.data))
            return start + quoted(*text);
    }
    if (value.type == RegistryValue::Dword && value.data.size() == sizeof(quint32)) {
        const quint32 number = qFromLittleEndian<quint32>(value.data.constData());
        return start + QStringLiteral("dword:%1").arg(number, 8, 16, QLatin1Char('0'));
    }
    const QString type = value.type == RegistryValue::Binary
        ? QStringLiteral("hex")
        : QStringLiteral("hex(%1)").arg(value.type, 0, 16);
    return hexData(start + type + QLatin1Char(':'), value.data);
}

// Comma-separated pairs of hex digits, wrapped as the registry editor wraps them: a line ends
// in ",\" once it reaches 77 columns, and the next one goes on after two blanks.
QString RegFormat::hexData(const QString &start, const QByteArray &data)
{
    static const char digits[] = "0123456789abcdef";
    QString text;
    QString line = start;
    for (qsizetype i = 0; i < data.size(); ++i) {
        const uchar byte = uchar(data.at(i));
        line += QLatin1Char(digits[byte >> 4]);
        line += QLatin1Char(digits[byte & 0xf]);
        if (i + 1 == data.size())
            break;
        line += QLatin1Char(',');
        if (line.size() >= 77) {
            text += line + QLatin1Char('\\') + lineEnd();
            line = QStringLiteral("  ");
        }
    }
    return text + line;
}
