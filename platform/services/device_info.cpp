/*
 * Keeps an optional system-version override and a vendor identity cached in known(). The identity
 * is read from the JSON file at vendorIdFilePath() on first use, or made and written when the file
 * is absent or invalid. setVendorIdFilePath() clears the cache so that the next read uses the new
 * path.
 */
#include "platform/services/device_info.h"

#include "platform/core/private_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUuid>

Q_LOGGING_CATEGORY(lcDeviceInfo, "vlk.services.device")

namespace platform {

using namespace Qt::StringLiterals;

namespace {

QString &installed()
{
    static QString version;
    return version;
}

QString &vendorFile()
{
    static QString path;
    return path;
}

struct VendorIdentity
{
    QString identifier;
    QString password;
};

// The identity of the file in use, once read or made (empty until then, and
// while it cannot be kept).
VendorIdentity &known()
{
    static VendorIdentity identity;
    return identity;
}

bool isIdentifier(const QString &text)
{
    // Requires a parsable UUID already in upper case, so a lower-case identifier is rejected and
    // the file is made again.
    return !QUuid::fromString(text).isNull() && text == text.toUpper();
}

bool isPassword(const QString &text)
{
    // Exactly 32 lower-case hexadecimal digits, the form the generator below produces.
    static const QRegularExpression pattern(u"^[0-9a-f]{32}$"_s);
    return pattern.match(text).hasMatch();
}

// Reads the file, or makes it when absent; a file that holds no identifier is
// replaced. Empty when it cannot be kept.
VendorIdentity readOrMakeVendorIdentity()
{
    const QString path = vendorIdFilePath();
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        // Reads at most 4096 bytes. Invalid JSON yields an empty object, which fails both checks
        // and leads to a new identity, as does a file that cannot be opened.
        const QJsonObject object = QJsonDocument::fromJson(file.read(4096)).object();
        VendorIdentity read{object.value(u"identifier"_s).toString(), object.value(u"password"_s).toString()};
        if (isIdentifier(read.identifier) && isPassword(read.password))
            return read;
        qCWarning(lcDeviceInfo) << "the vendor identifier file holds no identifier; a new one is made:" << path;
    }
    quint32 words[4];
    // Four 32-bit words give 16 random bytes, which toHex() turns into the 32 lower-case digits
    // that isPassword() expects.
    QRandomGenerator::system()->fillRange(words);
    VendorIdentity made{QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(),
                        QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex())};
    if (!makePrivateFolder(QFileInfo(path).absolutePath())) {
        qCWarning(lcDeviceInfo) << "cannot make the folder of the vendor identifier file" << path;
        return {};
    }
    // QSaveFile replaces the file only on commit, so a failed write leaves the previous file as it
    // was.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) {
        qCWarning(lcDeviceInfo) << "cannot write the vendor identifier file" << path;
        return {};
    }
    // Owner read and write only (0600).
    out.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    out.write(QJsonDocument(QJsonObject{{u"identifier"_s, made.identifier}, {u"password"_s, made.password}})
                  .toJson(QJsonDocument::Compact));
    if (!out.commit()) {
        qCWarning(lcDeviceInfo) << "cannot write the vendor identifier file" << path;
        return {};
    }
    return made;
}

// The file is read once: the identity is the same for the whole run.
const VendorIdentity &vendorIdentity()
{
    VendorIdentity &identity = known();
    // An empty identifier means either never read or the last attempt failed, so a failure is
    // retried on the next call.
    if (identity.identifier.isEmpty())
        identity = readOrMakeVendorIdentity();
    return identity;
}

} // namespace

QString systemVersion()
{
    // An empty override falls back to kDefaultSystemVersion.
    return installed().isEmpty() ? QString::fromLatin1(kDefaultSystemVersion) : installed();
}

void setSystemVersion(const QString &version)
{
    installed() = version;
}

QString identifierForVendor()
{
    return vendorIdentity().identifier;
}

QString vendorVisitorPassword()
{
    return vendorIdentity().password;
}

QString vendorIdFilePath()
{
    if (!vendorFile().isEmpty())
        return vendorFile();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u"/vlicai/vendor_id"_s;
}

void setVendorIdFilePath(const QString &path)
{
    vendorFile() = path;
    // Clearing the cached identity makes the next identifierForVendor() read or make the file at
    // the new path.
    known() = {};
}

} // namespace platform
