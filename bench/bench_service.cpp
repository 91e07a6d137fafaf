// Load on the service's two paths, from a second process: wrk (scripts/setup installs it)
// drives this process's QuillmoorService on 127.0.0.1 for a fixed time per run, over keep-alive
// connections, and reports requests per second and the latency median and 99th percentile.
//
//   /player              the player page, from the resources
//   /player (nginx)      the same page served by nginx (one worker, from a file), in the same
//                        run: the yardstick for the first line
//   /resolve_link warm   one short link, resolved before the run: every answer from the cache
//   /resolve_link cold   a new short link every request: each one is followed to a stand-in
//                        short-link host on loopback (in this process, so the figures include
//                        the stand-in's work too; out there a cold link costs a DNS lookup, a
//                        TLS handshake and a round trip to the short-link host on top)
//
// Then the quillmoor-service program under hostile clients:
//   resident memory before, while and after a client sends a 512 MB body (announced with
//   Content-Length) to /player, and how much of it the service let through;
//   how long a connection that sends nothing stays open;
//   fresh requests answered while 520 slow readers hold connections from another address (each
//   pipelines 20 requests for hls.min.js and reads 2 KB every 4 s through a small receive
//   buffer), with the machine's kernel TCP memory (/proc/net/sockstat) at its highest;
//   how many of 2000 connects in a row waited for a SYN retransmit (a full listen queue).
//
// Run:  build/bench/bench_service [seconds per run, default 5] [connections, default 16]
#include "service/quillmoor_service.h"
#include "support/redirect_stand_in.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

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

// nginx serving `page` at /player on a free port of 127.0.0.1, until destroyed.
class Nginx {
public:
    explicit Nginx(const QByteArray &page)
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        m_port = probe.serverPort();
        probe.close();
        const QString dir = m_dir.path();
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                       | QFile::ReadOther | QFile::ExeOther);
        QFile file(dir + u"/index.html"_s);
        file.open(QIODevice::WriteOnly);
        file.write(page);
        file.close();
        QFile config(dir + u"/nginx.conf"_s);
        config.open(QIODevice::WriteOnly);
        // Its workers run as root when it is started as root: the page's folder is private.
        config.write(QByteArray(::geteuid() == 0 ? "user root;\n" : "")
                     + "worker_processes 1;\npid " + dir.toUtf8() + "/nginx.pid;\n"
                     "events { worker_connections 1024; }\n"
                     "http {\n  access_log off;\n  keepalive_requests 1000000;\n"
                     "  server {\n    listen 127.0.0.1:" + QByteArray::number(m_port) + ";\n"
                     "    location = /player { default_type \"text/html; charset=utf-8\"; alias "
                     + dir.toUtf8() + "/index.html; }\n  }\n}\n");
        config.close();
        m_process.start(u"nginx"_s, {u"-p"_s, dir, u"-e"_s, dir + u"/error.log"_s, u"-c"_s,
                                     dir + u"/nginx.conf"_s, u"-g"_s, u"daemon off;"_s});
        QTcpSocket socket;
        m_running = QTest::qWaitFor([&] {
            socket.connectToHost(QHostAddress::LocalHost, m_port);
            return socket.waitForConnected(100);
        }, 10000);
    }
    ~Nginx()
    {
        m_process.terminate();
        m_process.waitForFinished();
    }
    bool running() const { return m_running; }
    QUrl url() const { return QUrl(u"http://127.0.0.1:%1/player"_s.arg(m_port)); }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
    bool m_running = false;
};

// Resident and peak resident memory of a process, in MB.
QPair<qint64, qint64> residentMemory(qint64 pid)
{
    QFile status(u"/proc/%1/status"_s.arg(pid));
    status.open(QIODevice::ReadOnly);
    qint64 resident = -1;
    qint64 peak = -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.first() == "VmRSS:")
            resident = fields.value(1).toLongLong() / 1024;
        else if (fields.first() == "VmHWM:")
            peak = fields.value(1).toLongLong() / 1024;
    }
    return {resident, peak};
}

// A blocking TCP socket from `source` (an address of 127/8) to 127.0.0.1:<port>, each send,
// receive and the connect itself bounded by `limit`; -1 when it could not connect. A receive
// buffer size above 0 is set before connecting, so that the window the client offers is small.
int connectFrom(const char *source, quint16 port, std::chrono::milliseconds limit,
                int receiveBuffer = 0)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const timeval bound{time_t(limit.count() / 1000), suseconds_t(limit.count() % 1000 * 1000)};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &bound, sizeof bound);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
    if (receiveBuffer > 0)
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    ::inet_pton(AF_INET, source, &address.sin_addr);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(port);
    ::inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0
        || ::connect(fd, reinterpret_cast<const sockaddr *>(&server), sizeof server) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The machine's TCP memory as /proc/net/sockstat counts it, in MB.
qint64 kernelTcpMemory()
{
    QFile sockstat(u"/proc/net/sockstat"_s);
    sockstat.open(QIODevice::ReadOnly);
    const QString pages =
        captured(QString::fromLatin1(sockstat.readAll()), u"^TCP:.* mem (\\d+)"_s);
    return pages.toLongLong() * ::sysconf(_SC_PAGESIZE) / (1024 * 1024);
}

// Whether a fresh client gets its answer (all of it, within 3 s) from 127.0.0.1.
bool freshRequestAnswered(quint16 port)
{
    const int fd = connectFrom("127.0.0.1", port, 3s);
    if (fd < 0)
        return false;
    const QByteArray request =
        "GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    QByteArray received;
    if (::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL) == request.size()) {
        char buffer[4096];
        for (ssize_t count; (count = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
            received.append(buffer, count);
    }
    ::close(fd);
    return received.startsWith("HTTP/1.1 200") && received.endsWith("\r\n\r\nok\n");
}

// 520 slow readers from 127.0.0.2 against the service, and 60 fresh requests beside them.
void slowReaders(quint16 port)
{
    constexpr int readers = 520;
    constexpr int pipelined = 20;
    QByteArray requests;
    for (int i = 0; i < pipelined; ++i)
        requests += "GET /player/hls.min.js HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    std::vector<int> slow;
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < readers; ++i) {
        const int fd = connectFrom("127.0.0.2", port, 3s, 2048);
        if (fd < 0)
            continue;
        ::send(fd, requests.constData(), size_t(requests.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
        slow.push_back(fd);
    }
    const qint64 memoryBefore = kernelTcpMemory();
    qint64 memoryHighest = memoryBefore;
    const double setup = std::chrono::duration<double>(Clock::now() - start).count();
    int answered = 0;
    int asked = 0;
    QStringList unanswered;  // when, in seconds since the first slow reader connected
    Clock::time_point nextRead = Clock::now();
    while (asked < 60) {
        if (Clock::now() >= nextRead) {
            char buffer[2048];
            for (const int fd : slow)
                ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
            nextRead += 4s;
        }
        const double at = std::chrono::duration<double>(Clock::now() - start).count();
        if (freshRequestAnswered(port))
            ++answered;
        else
            unanswered.append(QString::number(at, 'f', 1) + u" s"_s);
        ++asked;
        memoryHighest = std::max(memoryHighest, kernelTcpMemory());
        QTest::qSleep(150);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    int open = 0;
    for (const int fd : slow) {
        char byte;
        const ssize_t count = ::recv(fd, &byte, 1, MSG_DONTWAIT | MSG_PEEK);
        open += count > 0 || (count < 0 && errno == EAGAIN) ? 1 : 0;
        ::close(fd);
    }
    QFile tcpMem(u"/proc/sys/net/ipv4/tcp_mem"_s);
    tcpMem.open(QIODevice::ReadOnly);
    const qint64 pressurePages = tcpMem.readAll().simplified().split(' ').value(1).toLongLong();
    std::printf("%d slow readers connected in %.1f s (%d still connected at the end): %d of %d "
                "fresh requests answered by %.1f s (unanswered at: %s); kernel TCP memory "
                "%lld MB once connected, %lld MB at most (pressure at %lld MB)\n",
                int(slow.size()), setup, open, answered, asked, seconds,
                qPrintable(unanswered.isEmpty() ? u"none"_s : unanswered.join(u", "_s)),
                memoryBefore, memoryHighest,
                pressurePages * ::sysconf(_SC_PAGESIZE) / (1024 * 1024));
}

// 2000 connects in a row, each closed at once: how many waited for a SYN retransmit, which a
// listen queue too short for the burst costs (one second each).
void connectBurst(quint16 port)
{
    constexpr int connects = 2000;
    int retransmitted = 0;
    int failed = 0;
    for (int i = 0; i < connects; ++i) {
        const Clock::time_point start = Clock::now();
        const int fd = connectFrom("127.0.0.3", port, 5s);
        if (fd < 0) {
            ++failed;
            continue;
        }
        retransmitted += Clock::now() - start >= 500ms ? 1 : 0;
        ::close(fd);
    }
    std::printf("%d connects in a row: %d waited for a SYN retransmit, %d failed\n", connects,
                retransmitted, failed);
}

// The quillmoor-service program, under a 512 MB body, a silent connection, slow readers and a
// burst of connects.
void hostileClients()
{
    QProcess service;
    service.start(QStringLiteral(QUILLMOOR_SERVICE), {u"--port"_s, u"0"_s});
    service.setReadChannel(QProcess::StandardError);
    QTest::qWaitFor([&] { return service.canReadLine(); }, 10000);
    const QUrl base(QString::fromLatin1(service.readLine().split(' ').last().trimmed()));
    const auto [before, peakBefore] = residentMemory(service.processId());

    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, quint16(base.port()));
    client.waitForConnected();
    constexpr qint64 bodySize = 512LL * 1024 * 1024;
    client.write("POST /player HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: "
                 + QByteArray::number(bodySize) + "\r\n\r\n");
    const QByteArray chunk(1024 * 1024, 'x');
    qint64 sent = 0;
    qint64 during = 0;
    QByteArray received;  // read as it comes: a reset closes the socket with it
    while (sent < bodySize && client.state() == QAbstractSocket::ConnectedState) {
        client.write(chunk);
        client.waitForBytesWritten(1000);
        received += client.readAll();
        sent += chunk.size();
        during = std::max(during, residentMemory(service.processId()).first);
    }
    const QByteArray answer = received.split('\r').first();
    client.abort();
    QTest::qWait(500);
    const auto [after, peak] = residentMemory(service.processId());
    std::printf("quillmoor-service resident memory: %lld MB before, %lld MB at most while the "
                "512 MB body was sent (peak %lld MB), %lld MB after; the client got \"%s\" "
                "having written %lld MB\n",
                before, during, peak, after, answer.constData(), sent / (1024 * 1024));

    QTcpSocket silent;
    silent.connectToHost(QHostAddress::LocalHost, quint16(base.port()));
    silent.waitForConnected();
    QElapsedTimer clock;
    clock.start();
    QTest::qWaitFor([&] { return silent.state() == QAbstractSocket::UnconnectedState; }, 60000);
    std::printf("a connection that sends nothing is closed after %.2f s\n",
                clock.elapsed() / 1000.0);
    std::fflush(stdout);
    slowReaders(quint16(base.port()));
    std::fflush(stdout);
    connectBurst(quint16(base.port()));
    service.terminate();
    service.waitForFinished();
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
    {
        QFile page(u":/player/index.html"_s);
        page.open(QIODevice::ReadOnly);
        const Nginx nginx(page.readAll());
        if (!nginx.running()) {
            std::fprintf(stderr, "nginx did not start (scripts/setup installs it)\n");
            return 1;
        }
        report("/player (nginx)", load(nginx.url(), seconds, connections));
    }
    report("/resolve_link warm", load(warmLink, seconds, connections));
    const int before = int(standIn.asked.size());
    report("/resolve_link cold",
           load(QUrl(base + u"/resolve_link"_s), seconds, connections, script.fileName()));
    std::printf("cold run: %d short links followed upstream\n", int(standIn.asked.size()) - before);
    hostileClients();
    return 0;
}
