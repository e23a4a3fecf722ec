#pragma once
// The settings store: the stand-in for the platform's user defaults. Values
// are kept as they were set (a number stays a number, a text a text) and read
// back as objects or through the platform's cross-type readings.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <memory>

namespace platform {

class SettingsStore
{
    Q_DISABLE_COPY_MOVE(SettingsStore)
public:
    virtual ~SettingsStore();

    // The process-wide store used by every screen. In memory until the
    // application installs a file-backed one at start-up.
    static SettingsStore &standard();
    static void setStandard(std::unique_ptr<SettingsStore> store);

    // An empty store that lives in memory only (tests).
    static std::unique_ptr<SettingsStore> inMemory();
    // A store kept in `path` (mode 0600, folder 0700, written atomically).
    // An unreadable file is kept aside as "<path>.corrupt-<time>", logged once,
    // and the store starts empty.
    static std::unique_ptr<SettingsStore> openFile(const QString &path);
    // "<application data folder>/settings.cbor"
    [[nodiscard]] static QString defaultFilePath();

    // The value as it was set; an invalid QVariant when the key is absent.
    [[nodiscard]] QVariant objectForKey(const QString &key) const;
    // Stores bool, integer, double, text, bytes, lists and maps as they are.
    // An invalid value removes the key.
    void setObject(const QVariant &value, const QString &key);
    void removeObjectForKey(const QString &key);

    // Cross-type readings: a number or a numeric text reads by its value;
    // bytes, lists and maps read false / 0; absent reads false / 0.
    [[nodiscard]] bool boolForKey(const QString &key) const;
    [[nodiscard]] qint64 integerForKey(const QString &key) const;
    [[nodiscard]] double doubleForKey(const QString &key) const;
    // A text as it is, a number in its text form; anything else a null QString.
    [[nodiscard]] QString stringForKey(const QString &key) const;
    [[nodiscard]] QByteArray dataForKey(const QString &key) const;

    void setBool(bool value, const QString &key);
    void setInteger(qint64 value, const QString &key);
    void setDouble(double value, const QString &key);

    [[nodiscard]] bool contains(const QString &key) const;
    [[nodiscard]] QStringList keys() const;
    [[nodiscard]] QVariantMap dictionaryRepresentation() const;

    // Writes pending changes to the backend; true when nothing failed.
    bool synchronize();

protected:
    SettingsStore();
    virtual bool persist(const QVariantMap &values) = 0;
    // Called after every change of m_values (the file store batches writes).
    virtual void changed();
    QVariantMap m_values;
    bool m_dirty = false;
};

} // namespace platform
