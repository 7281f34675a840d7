/*
 * Checks removal against randomly generated machines: for each of forty seeds, MachineGenerator
 * builds a registry file from shuffled key blocks and picks random ticks, and the test works out
 * on its own which keys the rules remove. The same block list writes the file and drives the
 * expectation, and fileOf re-encodes the kept blocks the same way, so the whole file can be
 * compared byte for byte after the run. Installer calls, key count and the run record are compared
 * as well. Every random draw comes from one generator, so a seed always rebuilds the same machine,
 * encoding and ticks.
 */
#include "catalogue/editioncatalogue.h"
#include "removal/packedproductcode.h"
#include "removal/removalrun.h"
#include "tests/support/machinekeys.h"
#include "tests/support/registrysandbox.h"

#include <QRandomGenerator>
#include <QtTest>

// Random machines and random ticks: after a run exactly the keys that the removal rules name
// are gone, and every other byte of the registry file is as it was.
class tst_RemovalProperty : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void randomMachines_data();
    void randomMachines();
};

using namespace MachineKeys;

namespace {

// One package the run can take on: an edition from the catalogue, or the suite.
struct Package
{
    QString displayName;
    QString productCode;
    QString localeTag; // empty for the suite
};

// Lists every catalogue edition in catalogue order, then the suite. randomMachines relies on the
// suite being last when it takes packages().last().
QList<Package> packages()
{
    QList<Package> list;
    for (const Edition &e : EditionCatalogue::editions())
        list.append({ EditionCatalogue::displayName(e), QLatin1String(e.productCode),
                      QLatin1String(e.localeTag) });
    list.append(
        { EditionCatalogue::suiteDisplayName(), EditionCatalogue::suiteProductCode(), QString() });
    return list;
}

// One key's lines: its name line, some values, a blank line.
struct Block
{
    QString path;
    QString text;
};

// Seeded with the row number. build, the encoding draw and the tick draws all use the same
// sequence, so changing the order or number of draws changes every generated machine.
class MachineGenerator
{
public:
    explicit MachineGenerator(quint32 number)
        : m_random(number)
    {
    }

    // bounded(100) gives 0 to 99, so chance(30) is true for 30 of the 100 values, chance(0) is
    // never true and chance(100) always is.
    bool chance(int percent) { return int(m_random.bounded(100)) < percent; }
    int bounded(int limit) { return int(m_random.bounded(limit)); }

    QString hexDigits(int count)
    {
        QString digits;
        for (int i = 0; i < count; ++i)
            digits += QLatin1Char("0123456789ABCDEF"[bounded(16)]);
        return digits;
    }

    // The exact spelling, mostly; sometimes a name that differs only in letter case.
    QString spelling(const QString &name)
    {
        // If lower case leaves the name unchanged, upper case is tried instead. A name without
        // letters comes back unchanged either way, so it is always an exact spelling.
        if (chance(80))
            return name;
        const QString lower = name.toLower();
        return lower != name ? lower : name.toUpper();
    }

    // Adds zero to three values, each of a random kind, with lines ending in CRLF. The hex(7) kind
    // continues onto a second line after a trailing backslash, and the text kind holds an escaped
    // backslash and escaped quotes.
    QString values()
    {
        QString text;
        const int count = bounded(4);
        for (int i = 0; i < count; ++i) {
            const QString name = QStringLiteral("Value%1").arg(i);
            switch (bounded(5)) {
            case 0:
                text += "\"" + name + "\"=\"text " + hexDigits(6) + " \\\\ \\\"q\\\"\"\r\n";
                break;
            case 1:
                text += "\"" + name + "\"=dword:" + hexDigits(8) + "\r\n";
                break;
            case 2:
                text += "\"" + name + "\"=hex:01,02," + hexDigits(2) + "\r\n";
                break;
            case 3:
                text += "\"" + name
                    + "\"=hex(7):61,00,00,00,62,00,00,00,00,00,61,00,00,00,62,00,00,00,00,\\\r\n  "
                      "00,00,00\r\n";
                break;
            default:
                text += "@=\"default\"\r\n";
                break;
            }
        }
        return text;
    }

    void addKey(const QString &path)
    {
        QString text = "[" + path + "]\r\n" + values() + "\r\n";
        // The comment line follows the blank line but is part of this block's text, so it stays or
        // goes with the key.
        if (chance(10))
            text += "; note\r\n";
        m_blocks.append({ path, text });
    }

    // The two draws are independent, so Recent\Deep can appear without a Recent block. Such a key
    // then exists only through its subkey.
    void addKeyWithSubkeys(const QString &path)
    {
        addKey(path);
        if (chance(50))
            addKey(path + "\\Recent");
        if (chance(25))
            addKey(path + "\\Recent\\Deep");
    }

    // Returns the blocks in random order. bootstrapperTag receives the recorded tag only when the
    // bootstrapper key is spelled exactly, and is empty otherwise.
    QList<Block> build(QString *bootstrapperTag)
    {
        m_blocks.clear();
        if (chance(70))
            addKey(machineSettings);
        for (const Package &package : packages()) {
            if (chance(60)) {
                addKeyWithSubkeys(uninstall + "\\" + spelling(package.productCode));
                addKey(products + "\\"
                       + spelling(PackedProductCode::fromProductCode(package.productCode)));
            }
            if (!package.localeTag.isEmpty() && chance(50))
                addKeyWithSubkeys(machineSettings + "\\" + spelling(package.localeTag));
            if (!package.localeTag.isEmpty() && chance(50))
                addKeyWithSubkeys(userSettings + "\\" + spelling(package.localeTag));
        }
        // Zero to three sets of decoy keys under the same parents, with random names that the
        // removal rules are not meant to name.
        for (int i = bounded(4); i > 0; --i) {
            addKey(uninstall + "\\{" + hexDigits(8) + "-0000-0000-0000-" + hexDigits(12) + "}");
            addKey(products + "\\" + hexDigits(32));
            addKey(machineSettings + "\\xx-" + hexDigits(2));
        }

        *bootstrapperTag = QString();
        if (chance(75)) {
            const QStringList tags
                = { "de-DE", "ZH-cn", "en-US", "tr-TR", "ja-JP", "de-AT", "", "pt_BR" };
            const QString name = chance(85) ? bootstrapperName : bootstrapperName.toLower();
            QString tag = tags.at(bounded(int(tags.size())));
            // indexes editions 0 to 14, so it needs at least fifteen editions in the catalogue.
            if (chance(50))
                tag = QString::fromLatin1(EditionCatalogue::editions()[bounded(15)].localeTag);
            m_blocks.append({ uninstall + "\\" + name,
                              "[" + uninstall + "\\" + name + "]\r\n\"PeldaLanguage\"=\"" + tag
                                  + "\"\r\n\r\n" });
            // A lower-cased key name is not the bootstrapper key the run reads, so the tag stays
            // empty and the suite is not expected to go.
            if (name == bootstrapperName)
                *bootstrapperTag = tag;
        }

        // Fisher–Yates shuffle: each position from the last down to 1 is swapped with a random
        // index from 0 to i. kept keeps this order, so fileOf(kept) is the expected file.
        for (qsizetype i = m_blocks.size() - 1; i > 0; --i)
            m_blocks.swapItemsAt(i, bounded(int(i) + 1));
        return m_blocks;
    }

private:
    QRandomGenerator m_random;
    QList<Block> m_blocks;
};

// The compare ignores letter case, and the separator in the prefix keeps siblings apart. Example:
// key …\de-DE matches …\de-DE and …\de-DE\Recent, but not …\de-DEX.
bool isAtOrBelow(const QString &path, const QString &key)
{
    return path.compare(key, Qt::CaseInsensitive) == 0
        || path.startsWith(key + "\\", Qt::CaseInsensitive);
}

} // namespace

void tst_RemovalProperty::randomMachines_data()
{
    QTest::addColumn<quint32>("machine");
    for (quint32 number = 1; number <= 40; ++number)
        QTest::addRow("machine %u", number) << number;
}

void tst_RemovalProperty::randomMachines()
{
    QFETCH(quint32, machine);
    MachineGenerator generator(machine);
    QString bootstrapperTag;
    const QList<Block> blocks = generator.build(&bootstrapperTag);
    // Drawn after build, so the encoding also depends only on the seed.
    const bool utf16 = generator.chance(50);

    QStringList ticked;
    // Draws repeat until at least one edition is ticked. The suite is never ticked directly.
    while (ticked.isEmpty()) {
        for (const Edition &e : EditionCatalogue::editions()) {
            if (generator.chance(30))
                ticked.append(EditionCatalogue::displayName(e));
        }
    }

    // The header, then each block's text. For UTF-16, the bytes FF FE come first, followed by the
    // string's code units in host byte order.
    auto fileOf = [utf16](const QList<Block> &kept) {
        QString text = QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n");
        for (const Block &block : kept)
            text += block.text;
        return utf16 ? QByteArray("\xFF\xFE")
                + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2)
                     : text.toUtf8();
    };

    RegistrySandbox sandbox;
    sandbox.writeRegistryBytes(fileOf(blocks));

    // The rules: a ticked package's four keys go when a key of exactly that name exists;
    // the suite and the bootstrapper key go when the recorded language was ticked.
    auto exactlyPresent = [&](const QString &path) {
        // The second test asks for exact case: a block spelled in another case does not make its
        // key present, but a block below the key, such as a lone Deep, does.
        return std::any_of(blocks.cbegin(), blocks.cend(), [&](const Block &b) {
            return isAtOrBelow(b.path, path) && b.path.startsWith(path); // spelled exactly
        });
    };
    QStringList removed;
    QStringList expectedCalls;
    QList<Package> removedPackages;
    for (const Package &package : packages()) {
        if (ticked.contains(package.displayName))
            removedPackages.append(package);
    }
    const QString language = EditionCatalogue::languageCodeForLocale(bootstrapperTag);
    const bool suiteRemoved = !language.isEmpty()
        && ticked.contains(EditionCatalogue::displayNameForLanguage(language));
    if (suiteRemoved) {
        // The suite goes last, after every edition, so expectedCalls and expectedTaken list the
        // editions first. The bootstrapper key needs no presence check, because the tag is only
        // set when it exists with its exact name.
        removedPackages.append(packages().last());
        removed.append(uninstall + "\\" + bootstrapperName);
    }
    for (const Package &package : std::as_const(removedPackages)) {
        expectedCalls.append("/X" + package.productCode
                             + " /quiet /passive /norestart KEEPUSERDATA=yes");
        QStringList keys
            = { uninstall + "\\" + package.productCode,
                products + "\\" + PackedProductCode::fromProductCode(package.productCode) };
        if (!package.localeTag.isEmpty())
            keys << machineSettings + "\\" + package.localeTag
                 << userSettings + "\\" + package.localeTag;
        // Only keys present with their exact spelling are expected to go. A case variant has to
        // survive the run.
        for (const QString &key : keys) {
            if (exactlyPresent(key))
                removed.append(key);
        }
    }
    QList<Block> kept;
    // A block is dropped when it lies at or below any removed key, so subkeys leave with their
    // parent.
    for (const Block &block : blocks) {
        if (std::none_of(removed.cbegin(), removed.cend(),
                         [&](const QString &key) { return isAtOrBelow(block.path, key); }))
            kept.append(block);
    }

    RemovalRun removal;
    removal.run([&ticked](const QString &name) { return ticked.contains(name); });

    QCOMPARE(sandbox.installerCalls(), expectedCalls);
    QCOMPARE(sandbox.keys().size(), kept.size());
    // Byte equality also shows that comments, value text, block order and encoding are untouched.
    QCOMPARE(sandbox.registryBytes(), fileOf(kept));
    // The record names each package taken on, and each key that went by its path.
    QStringList taken;
    QStringList gone;
    // Failed keys contribute their reason text rather than a path, so any failure breaks the
    // comparison and shows why.
    for (const RunRecord::Package &package : removal.record().packages()) {
        taken.append(package.displayName);
        for (const RunRecord::Key &key : package.keys) {
            if (key.outcome != RunRecord::Key::NotThere)
                gone.append(key.outcome == RunRecord::Key::Removed ? key.path : key.reason);
        }
    }
    QStringList expectedTaken;
    for (const Package &package : std::as_const(removedPackages))
        expectedTaken.append(package.displayName);
    QCOMPARE(taken, expectedTaken);
    // (The stand-in installer removes its own entries before the run comes to them.)
    const QRegularExpression ours(QStringLiteral("DAWLIX|\\{3F1A"));
    // Both lists are filtered by the same pattern and then sorted, because the record follows
    // package order while removed was built in another order.
    removed = removed.filter(ours);
    removed.sort();
    gone.sort();
    QCOMPARE(gone.filter(ours), removed);
}

QTEST_GUILESS_MAIN(tst_RemovalProperty)
#include "tst_removalproperty.moc"
