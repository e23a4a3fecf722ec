// The settings file reader fed arbitrary file contents. Beyond crashes: what
// it reads survives a round trip (written back and read again, the same
// values), and a key set afterwards is there after the next read.
#include "platform/core/settings_store.h"

#include <QCborValue>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("settings.cbor"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    QVariantMap read;
    {
        std::unique_ptr<platform::SettingsStore> store = platform::SettingsStore::openFile(path);
        read = store->dictionaryRepresentation();
        for (const QString &key : store->keys()) {
            (void)store->stringForKey(key);
            (void)store->integerForKey(key);
            (void)store->doubleForKey(key);
            (void)store->boolForKey(key);
        }
        store->setObject(QStringLiteral("13800138000"), QStringLiteral("fuzz-marker"));
        if (!store->synchronize())
            std::abort();
    }
    {
        std::unique_ptr<platform::SettingsStore> again = platform::SettingsStore::openFile(path);
        QVariantMap expected = read;
        expected.insert(QStringLiteral("fuzz-marker"), QStringLiteral("13800138000"));
        // Compared as written (a NaN equals itself there).
        const auto written = [](const QVariantMap &map) { return QCborValue::fromVariant(map).toCbor(); };
        if (written(again->dictionaryRepresentation()) != written(expected))
            std::abort();
    }
    // An unreadable file is kept aside; none may pile up between inputs.
    QDir dir(folder.path());
    for (const QString &name : dir.entryList(QDir::Files))
        dir.remove(name);
    return 0;
}
