#ifndef PRODUCTKEYS_H
#define PRODUCTKEYS_H

#include <QString>

// The product's own registry keys, beside the catalogue of its editions: the settings keys
// below which each edition keeps a child named by its locale, and the bootstrapper's uninstall
// entry. Names are exact: the run only ever deletes a child spelled exactly as asked.
class ProductKeys
{
public:
    // The bootstrapper's own entry below Windows' uninstall key; its value PeldaLanguage
    // names the language the product was set up in.
    static QString bootstrapperName()
    {
        return QStringLiteral("{3F1A92C4-7B5E-4D08-9C61-2A8E5B07D3F9}");
    }
    static QString bootstrapperLanguageValue() { return QStringLiteral("PeldaLanguage"); }
    static QString machineSettings()
    {
        return QStringLiteral("HKEY_LOCAL_MACHINE\\") + settingsBelowHive();
    }
    static QString userSettings()
    {
        return QStringLiteral("HKEY_CURRENT_USER\\") + settingsBelowHive();
    }
    // userSettings() as seen in one account's hive below HKEY_USERS.
    static QString userSettingsIn(const QString &userHive)
    {
        return QStringLiteral("HKEY_USERS\\") + userHive + QLatin1Char('\\') + settingsBelowHive();
    }

private:
    static QString settingsBelowHive() { return QStringLiteral("SOFTWARE\\DAWLIX\\PELDA\\2015"); }
};

#endif // PRODUCTKEYS_H
