// quillmoor-service: the player page and the link-resolving endpoint, for whoever hosts them.
#include "core/build_settings.h"
#include "service/quillmoor_service.h"
#include "core/termination_signals.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <csignal>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// How long answers under way may take to finish once asked to stop.
constexpr auto shutdownGrace = 5s;

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(u"quillmoor-service"_s);
    QCoreApplication::setApplicationVersion(QString::fromLatin1(appVersion));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Serves Quillmoor's player page (GET /player) and its link-resolving endpoint\n"
        "(GET /resolve_link?url=<short link>) over plain HTTP. To serve them publicly, put it\n"
        "behind a reverse proxy that terminates TLS, and build the app with those https bases.\n"
        "GET /healthz answers \"ok\" while it runs. On SIGTERM or SIGINT it stops taking\n"
        "connections, lets answers under way finish for up to 5 seconds, and exits with 0.\n"
        "It writes one line to standard error when it starts and one when it stops."_s);
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption addressOption(
        u"address"_s, u"Address to listen on (default 127.0.0.1)."_s,
        u"address"_s, u"127.0.0.1"_s);
    const QCommandLineOption portOption(
        u"port"_s,
        u"Port to listen on; 0 picks a free one (default 8080)."_s,
        u"port"_s, u"8080"_s);
    parser.addOption(addressOption);
    parser.addOption(portOption);
    parser.process(application);

    const QHostAddress address(parser.value(addressOption));
    bool isPort = false;
    const uint port = parser.value(portOption).toUInt(&isPort);
    if (address.isNull() || !isPort || port > 65535) {
        std::fprintf(stderr,
                     "quillmoor-service: --address takes an IP address, --port 0 to 65535\n");
        return 2;
    }

    QuillmoorService server;
    if (!server.listen(address, quint16(port))) {
        std::fprintf(stderr, "quillmoor-service: cannot listen on %s port %u: %s\n",
                     qPrintable(address.toString()), port, qPrintable(server.errorString()));
        return 1;
    }
    // The bound address, which --port 0 leaves to be found out.
    std::fprintf(stderr, "quillmoor-service: listening on %s\n",
                 qPrintable(server.baseUrl().toString()));

    TerminationSignals termination{SIGTERM, SIGINT};
    int stoppedBy = 0;
    QObject::connect(&termination, &TerminationSignals::received, &application,
                     [&](int signalNumber) {
                         if (stoppedBy != 0)
                             return;
                         stoppedBy = signalNumber;
                         server.stop(shutdownGrace, [] { QCoreApplication::quit(); });
                     });
    const int code = QCoreApplication::exec();
    std::fprintf(stderr, "quillmoor-service: stopped on %s\n",
                 stoppedBy == SIGINT ? "SIGINT" : "SIGTERM");
    return code;
}
