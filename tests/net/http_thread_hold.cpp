#include "tests/net/http_thread_hold.h"

#include <QCoreApplication>
#include <QThread>
#include <QtCore/private/qmetaobject_p.h>
#include <QtCore/private/qobject_p.h>

#include <atomic>

namespace {

std::atomic<int> g_holdMs{0};
std::atomic<int> g_holds{0};

// Qt's HTTP reply reports the bytes of the request it has just written
// (dataSendProgress) before it goes on to wait for the reply.
void onSignal(QObject *sender, int signalIndex, void **)
{
    const QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        return;
    const QMetaObject *meta = sender->metaObject();
    if (qstrcmp(meta->className(), "QHttpNetworkReply") != 0)
        return;
    if (QMetaObjectPrivate::signal(meta, signalIndex).name() != "dataSendProgress")
        return;
    ++g_holds;
    QThread::msleep(g_holdMs.load());
}

QSignalSpyCallbackSet g_hook{onSignal, nullptr, nullptr, nullptr};

} // namespace

HttpThreadHold::HttpThreadHold(int ms)
{
    g_holdMs = ms;
    g_holds = 0;
    qt_register_signal_spy_callbacks(&g_hook);
}

HttpThreadHold::~HttpThreadHold()
{
    qt_register_signal_spy_callbacks(nullptr);
}

int HttpThreadHold::holds() const
{
    return g_holds.load();
}
