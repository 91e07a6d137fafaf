// Load on the service's two paths, from a second process: wrk (scripts/setup installs it)
// drives this process's QuillmoorService on 127.0.0.1 for a fixed time per run, over keep-alive
// connections, and reports requests per second and the latency median and 99th percentile.
//
//   /player              the player page, from the resources
//   /resolve_link warm   one short link, resolved before the run: every answer from the cache
//   /resolve_link cold   a new short link every request: each one is followed to a stand-in
//                        short-link host on loopback (in this process, so the figures include
//                        the stand-in's work too; out there a cold link costs a DNS lookup, a
//                        TLS handshake and a round trip to the short-link host on top)
//
// Run:  build/bench/bench_service [seconds per run, default 5] [connections, default 16]
#include "service/quillmoor_service.h"
#include "support/redirect_stand_in.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QByteArray fullAddress = "https://www.tiktok.com/@bench/video/7301234567890123456";

// Every request a link never asked before; one wrk thread, so one counter.
const QByteArray coldScript = R"(
counter = 0
request = function()
  counter = counter + 1
  return wrk.format(nil, "/resolve_link?url=http%3A%2F%2Fvm.tiktok.com%2Fcold" .. counter)
end
)";

struct Figures {
    QString requestsPerSecond = u"?"_s;
    QString median = u"?"_s;
    QString p99 = u"?"_s;
    QString problems;  // what wrk flagged: errors, non-2xx answers
};

QString captured(const QString &text, const QString &pattern)
{
    return QRegularExpression(pattern, QRegularExpression::MultilineOption).match(text).captured(1);
}

// Runs wrk while this process's event loop keeps serving.
Figures load(const QUrl &url, int seconds, int connections, const QString &script = {})
{
    QStringList arguments{u"-t1"_s, u"-c%1"_s.arg(connections), u"-d%1s"_s.arg(seconds),
                          u"--latency"_s, u"--timeout"_s, u"10s"_s};
    if (!script.isEmpty())
        arguments << u"-s"_s << script;
    arguments << url.toString();
    QProcess wrk;
    QEventLoop loop;
    QObject::connect(&wrk, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&wrk, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    wrk.start(u"wrk"_s, arguments);
    loop.exec();
    const QString out = QString::fromUtf8(wrk.readAllStandardOutput());
    if (wrk.exitStatus() != QProcess::NormalExit || wrk.exitCode() != 0) {
        std::fprintf(stderr, "wrk failed (is it installed? scripts/setup installs it):\n%s%s\n",
                     qPrintable(out), wrk.readAllStandardError().constData());
        std::exit(1);
    }
    Figures figures;
    figures.requestsPerSecond = captured(out, u"^Requests/sec:\\s*(\\S+)"_s);
    figures.median = captured(out, u"^\\s*50%\\s*(\\S+)"_s);
    figures.p99 = captured(out, u"^\\s*99%\\s*(\\S+)"_s);
    figures.problems = QStringList{captured(out, u"^\\s*(Socket errors:.*)$"_s),
                                   captured(out, u"^\\s*(Non-2xx or 3xx responses:.*)$"_s)}
                           .join(u' ')
                           .trimmed();
    return figures;
}

// The one warm link, resolved once so that the run finds it in the cache.
bool warm(const QUrl &url)
{
    QNetworkAccessManager network;
    const std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(url)));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    return reply->readAll().contains(fullAddress);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const int seconds = arguments.value(1, u"5"_s).toInt();
    const int connections = arguments.value(2, u"16"_s).toInt();

    RedirectStandIn standIn;
    standIn.otherwise = {301, fullAddress};
    ResolveUpstream upstream;
    upstream.lookup = [](const QString &, QObject *, auto done) {
        done({QHostAddress::LocalHost});
    };
    // The stand-in is on loopback.
    upstream.isForbidden = [](const QHostAddress &) { return false; };
    upstream.httpPort = standIn.port();
    QuillmoorService server(std::move(upstream));
    if (!server.listen()) {
        std::fprintf(stderr, "cannot listen: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    const QString base = server.baseUrl().toString();
    const QUrl warmLink(base + u"/resolve_link?url=http%3A%2F%2Fvm.tiktok.com%2FZMwarm%2F"_s);
    if (!warm(warmLink)) {
        std::fprintf(stderr, "the warm link did not resolve\n");
        return 1;
    }
    QTemporaryFile script;
    if (!script.open() || script.write(coldScript) != coldScript.size() || !script.flush())
        return 1;

    std::printf("%d s per run, %d connections, one wrk thread\n", seconds, connections);
    std::printf("%-22s %12s %10s %10s\n", "path", "requests/s", "median", "p99");
    const auto report = [](const char *name, const Figures &figures) {
        std::printf("%-22s %12s %10s %10s %s\n", name, qPrintable(figures.requestsPerSecond),
                    qPrintable(figures.median), qPrintable(figures.p99),
                    qPrintable(figures.problems));
        std::fflush(stdout);
    };
    report("/player", load(QUrl(base + u"/player"_s), seconds, connections));
    report("/resolve_link warm", load(warmLink, seconds, connections));
    const int before = int(standIn.asked.size());
    report("/resolve_link cold",
           load(QUrl(base + u"/resolve_link"_s), seconds, connections, script.fileName()));
    std::printf("cold run: %d short links followed upstream\n", int(standIn.asked.size()) - before);
    return 0;
}
