#include "platform/core/settings_store.h"

#include "platform/core/private_folder.h"
#include "platform/core/values.h"
#include "platform/core/values_p.h"

#include <QCborMap>
#include <QCborValue>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcSettings, "vlk.settings")

namespace platform {

namespace {

// Integers of every width are kept as 64-bit ones, lists of texts as lists,
// and reply values (JSON) as the plain values they carry, so that a value
// reads back with the same type before and after a reopen.
QVariant normalised(const QVariant &value)
{
    if (integerKind(value.typeId()) != IntegerKind::None)
        return QVariant::fromValue(integerValue(value));
    switch (value.typeId()) {
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::QJsonValue:
        return toSettingsValue(value.toJsonValue());
    case QMetaType::QJsonObject:
        return toSettingsValue(QJsonValue(value.toJsonObject()));
    case QMetaType::QJsonArray:
        return toSettingsValue(QJsonValue(value.toJsonArray()));
    case QMetaType::Nullptr:
        return {};
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        QVariantList list = value.toList();
        for (QVariant &item : list) {
            // Inside a list a null keeps its place.
            if (item.typeId() != QMetaType::Nullptr)
                item = normalised(item);
        }
        return list;
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it) {
            if (it->typeId() != QMetaType::Nullptr)
                *it = normalised(*it);
        }
        return map;
    }
    default:
        return value;
    }
}

bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

class MemorySettingsStore final : public SettingsStore
{
protected:
    bool persist(const QVariantMap &) override { return true; }
};

class FileSettingsStore final : public SettingsStore
{
public:
    explicit FileSettingsStore(QString path) : m_path(std::move(path)) { load(); }
    ~FileSettingsStore() override
    {
        if (m_dirty)
            synchronize();
    }

protected:
    bool persist(const QVariantMap &values) override;
    void changed() override;

private:
    void load();
    bool ensureFolder() const;

    QString m_path;
    bool m_flushQueued = false;
    QObject m_flushContext;
};

bool FileSettingsStore::ensureFolder() const
{
    return makePrivateFolder(QFileInfo(m_path).absolutePath());
}

void FileSettingsStore::load()
{
    QFile file(m_path);
    if (!file.exists())
        return;
    QCborParserError error;
    QCborValue root;
    const bool opened = file.open(QIODevice::ReadOnly);
    if (opened)
        root = QCborValue::fromCbor(file.readAll(), &error);
    file.close();
    if (opened && error.error == QCborError::NoError && root.isMap()) {
        const QVariantMap map = root.toMap().toVariantMap();
        for (auto it = map.begin(); it != map.end(); ++it) {
            const QVariant v = normalised(it.value());
            if (v.isValid())
                m_values.insert(it.key(), v);
        }
        return;
    }
    // Keep the unreadable file for inspection instead of overwriting it, and
    // start empty. The log names the files only, never their contents.
    const QString aside = m_path + QStringLiteral(".corrupt-")
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
    const bool moved = QFile::rename(m_path, aside);
    qCWarning(lcSettings).noquote() << "unreadable settings file" << m_path
                                    << (moved ? QStringLiteral("kept as %1").arg(aside)
                                              : QStringLiteral("could not be moved aside"));
}

bool FileSettingsStore::persist(const QVariantMap &values)
{
    if (!ensureFolder())
        return false;
    // QSaveFile writes a temporary file and renames it over the old one on
    // commit, so a crash or a failed write leaves the previous content whole.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray bytes = QCborValue::fromVariant(values).toCbor();
    // A short write leaves the save file uncommitted: it is discarded.
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

void FileSettingsStore::changed()
{
    // Batch the writes of one event (a sign-in writes a dozen keys) into one
    // file write; synchronize() and the destructor flush at once.
    if (m_flushQueued)
        return;
    m_flushQueued = true;
    QMetaObject::invokeMethod(
        &m_flushContext,
        [this] {
            m_flushQueued = false;
            if (m_dirty)
                synchronize();
        },
        Qt::QueuedConnection);
}

std::unique_ptr<SettingsStore> &standardHolder()
{
    static std::unique_ptr<SettingsStore> store;
    return store;
}

} // namespace

SettingsStore::SettingsStore() = default;
SettingsStore::~SettingsStore() = default;

void SettingsStore::changed() {}

SettingsStore &SettingsStore::standard()
{
    auto &holder = standardHolder();
    if (!holder)
        holder = inMemory();
    return *holder;
}

void SettingsStore::setStandard(std::unique_ptr<SettingsStore> store)
{
    standardHolder() = std::move(store);
}

std::unique_ptr<SettingsStore> SettingsStore::inMemory()
{
    return std::make_unique<MemorySettingsStore>();
}

std::unique_ptr<SettingsStore> SettingsStore::openFile(const QString &path)
{
    return std::make_unique<FileSettingsStore>(path);
}

QString SettingsStore::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/settings.cbor");
}

QVariant SettingsStore::objectForKey(const QString &key) const
{
    return m_values.value(key);
}

void SettingsStore::setObject(const QVariant &value, const QString &key)
{
    const QVariant v = normalised(value);
    if (!v.isValid()) {
        removeObjectForKey(key);
        return;
    }
    // The same value again changes nothing: no file write (launch sets
    // several keys that a returning user already has).
    const auto found = m_values.constFind(key);
    if (found != m_values.constEnd() && found->typeId() == v.typeId() && *found == v)
        return;
    m_values.insert(key, v);
    m_dirty = true;
    changed();
}

void SettingsStore::removeObjectForKey(const QString &key)
{
    if (m_values.remove(key) == 0)
        return;
    m_dirty = true;
    changed();
}

bool SettingsStore::boolForKey(const QString &key) const
{
    return boolValue(m_values.value(key));
}

qint64 SettingsStore::integerForKey(const QString &key) const
{
    return integerValue(m_values.value(key));
}

double SettingsStore::doubleForKey(const QString &key) const
{
    return doubleValue(m_values.value(key));
}

QString SettingsStore::stringForKey(const QString &key) const
{
    const QVariant v = m_values.value(key);
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    if (isNumber(v))
        return describe(v);
    return {};
}

QByteArray SettingsStore::dataForKey(const QString &key) const
{
    const QVariant v = m_values.value(key);
    return v.typeId() == QMetaType::QByteArray ? v.toByteArray() : QByteArray();
}

void SettingsStore::setBool(bool value, const QString &key)
{
    setObject(value, key);
}

void SettingsStore::setInteger(qint64 value, const QString &key)
{
    setObject(QVariant::fromValue(value), key);
}

void SettingsStore::setDouble(double value, const QString &key)
{
    setObject(value, key);
}

bool SettingsStore::contains(const QString &key) const
{
    return m_values.contains(key);
}

QStringList SettingsStore::keys() const
{
    return m_values.keys();
}

QVariantMap SettingsStore::dictionaryRepresentation() const
{
    return m_values;
}

bool SettingsStore::synchronize()
{
    if (!m_dirty)
        return true;
    if (!persist(m_values))
        return false;
    m_dirty = false;
    return true;
}

} // namespace platform
