// Prepares the settings store of one of the starts bench/startup.sh measures,
// in the data folder the environment names (as vlk_app finds it):
//   startup_state first       a fresh install: no settings, the guide shows;
//   startup_state advert      a returning user whose home advert is pending;
//   startup_state seen        a returning user who has closed that advert;
//   startup_state signed-in   a signed-in user (the seed user) who has closed
//                             it too; the home page shows the products.
// The advert's flag is the fake server's seed value.
#include "app/guide/ks_guide_manager.h"
#include "devserver/dev_server.h"
#include "invest/browse/browse_names.h"
#include "platform/core/settings_store.h"
#include "server/vlk_user.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QJsonObject>
#include <cstdio>

namespace {

QString key(const char *name)
{
    return QString::fromLatin1(name);
}

QString seedAdvertFlag()
{
    devserver::DevServer server;
    return server.state().value(QStringLiteral("adverts")).toObject().value(QStringLiteral("home")).toObject()
        .value(QStringLiteral("flag")).toString();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("vlicai"));
    QCoreApplication::setApplicationName(QStringLiteral("vlk"));
    const QString start = argc == 2 ? QString::fromLatin1(argv[1]) : QString();
    const QStringList known{QStringLiteral("first"), QStringLiteral("advert"), QStringLiteral("seen"),
                            QStringLiteral("signed-in")};
    if (!known.contains(start)) {
        std::fprintf(stderr, "usage: startup_state first|advert|seen|signed-in\n");
        return 2;
    }
    const QString path = platform::SettingsStore::defaultFilePath();
    QFile::remove(path);
    if (start == QLatin1String("first"))
        return 0;

    auto store = platform::SettingsStore::openFile(path);
    // The guide was shown once; from then on the advert may show.
    store->setObject(QStringLiteral("1"), key(kGuideShowKey));
    store->setBool(true, key(kIsCreatHomePageAdvViewKey));
    if (start != QLatin1String("advert"))
        store->setObject(seedAdvertFlag(), key(invest::kAdvertSignedOutFlagKey));
    if (start == QLatin1String("signed-in")) {
        using namespace session_keys;
        store->setObject(seedAdvertFlag(), key(invest::kAdvertSignedInFlagKey));
        store->setBool(true, key(kLoad));
        store->setObject(QDateTime::currentSecsSinceEpoch(), key(kLastTime));
        store->setObject(QStringLiteral("1001"), key(kUserId));
        store->setObject(QStringLiteral("13800138000"), key(kUserName));
        store->setObject(QStringLiteral("13800138000"), key(kPhone));
    }
    return store->synchronize() ? 0 : 1;
}
