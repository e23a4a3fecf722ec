// The fake platform server as a program for the local run: listens on
// 127.0.0.1 and prints its base URL as the first line on stdout.

#include "devserver/chat_bot.h"
#include "devserver/chat_service.h"
#include "devserver/dev_server.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vlk_devserver"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Fake platform API server on 127.0.0.1"));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port to listen on (0 picks a free one)."),
                                        QStringLiteral("port"), QStringLiteral("0"));
    parser.addOption(portOption);
    const QCommandLineOption imFolderOption(
        QStringLiteral("im-folder"),
        QStringLiteral("Keep the messaging service's accounts, messages and files in this folder."),
        QStringLiteral("dir"));
    parser.addOption(imFolderOption);
    const QCommandLineOption imAppKeyOption(
        QStringLiteral("im-appkey"),
        QStringLiteral("Serve only this application key in the messaging service (repeat for more; default: any)."),
        QStringLiteral("key"));
    parser.addOption(imAppKeyOption);
    parser.process(app);

    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    if (!portOk || port > 65535) {
        std::fprintf(stderr, "vlk_devserver: bad port \"%s\"\n",
                     qPrintable(parser.value(portOption)));
        return 2;
    }

    devserver::DevServer server;
    // Nothing here reads the log of what arrived.
    server.setRequestLogKept(false);
    if (parser.isSet(imFolderOption) && !server.chatService().setFolder(parser.value(imFolderOption))) {
        std::fprintf(stderr, "vlk_devserver: cannot use the messaging folder \"%s\"\n",
                     qPrintable(parser.value(imFolderOption)));
        return 1;
    }
    server.chatService().serveOnly(parser.values(imAppKeyOption));
    // The service account answers, so that every kind of chat message can be tried.
    devserver::ChatBot bot(server.chatService());
    if (!server.start(quint16(port))) {
        std::fprintf(stderr, "vlk_devserver: cannot listen on 127.0.0.1:%u\n", port);
        return 1;
    }
    std::printf("VLK_API_BASE=%s\n", qPrintable(server.baseUrl()));
    std::fflush(stdout);
    return app.exec();
}
