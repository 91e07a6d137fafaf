/*
 * Checks how an HTTP request head is parsed, through parseRequestHead(), which takes the bytes
 * received so far and a size limit and reports a complete, refused or incomplete head. There is
 * one table of inputs for each of these states. QTest pairs a test function with the table built
 * by the function of the same name ending in _data, and runs it once per row. A row carries its
 * whole input, so rows share nothing and their order does not matter. A complete head is compared
 * part by part, a refused one by its HTTP status, an incomplete one by its state alone.
 */
#include "service/http_request_head.h"

#include <QTest>

using State = HttpHeadParse::State;
Q_DECLARE_METATYPE(HttpHeadParse::State)

namespace {

// The limit of 8192 bytes given to the parser in every test. The rows near the limit compute their
// padding from it, so they stay on the intended side of it if it changes.
constexpr qsizetype maxSize = 8 * 1024;

} // namespace

class TestHttpRequestHead : public QObject {
    Q_OBJECT

private slots:
    void takesWellFormedHeads_data();
    void takesWellFormedHeads();
    void refuses_data();
    void refuses();
    void waitsForTheRest_data();
    void waitsForTheRest();
};

void TestHttpRequestHead::takesWellFormedHeads_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("query");
    QTest::addColumn<bool>("keepAlive");
    QTest::addColumn<int>("size");  // of the head; -1: all the bytes

    QTest::newRow("GET") << QByteArray("GET /player HTTP/1.1\r\nHost: a\r\n\r\n") << QByteArray("GET")
                         << QByteArray("/player") << QByteArray() << true << -1;
    // A length of 000 is still zero, so there is no body to refuse. The query is expected as sent,
    // with its percent-encoding left in place.
    QTest::newRow("query, fields in any case, spaces around values")
        << QByteArray("HEAD /resolve_link?url=http%3A%2F%2Fvm.tiktok.com%2Fa HTTP/1.1\r\n"
                      "hOST:   a \t\r\nCONTENT-LENGTH: 000\r\nX-Empty:\r\n\r\n")
        << QByteArray("HEAD") << QByteArray("/resolve_link")
        << QByteArray("url=http%3A%2F%2Fvm.tiktok.com%2Fa") << true << -1;
    // Connection is a list compared without regard to case: Close counts although it comes second.
    QTest::newRow("Connection: close")
        << QByteArray("GET / HTTP/1.1\r\nHost: a\r\nConnection: Upgrade, Close\r\n\r\n")
        << QByteArray("GET") << QByteArray("/") << QByteArray() << false << -1;
    // There is no Host here, which HTTP/1.0 permits. The same omission under HTTP/1.1 is refused
    // with 400.
    QTest::newRow("HTTP/1.0 closes by default")
        << QByteArray("GET / HTTP/1.0\r\n\r\n") << QByteArray("GET") << QByteArray("/")
        << QByteArray() << false << -1;
    QTest::newRow("HTTP/1.0 keep-alive")
        << QByteArray("GET / HTTP/1.0\r\nConnection: keep-alive\r\n\r\n") << QByteArray("GET")
        << QByteArray("/") << QByteArray() << true << -1;
    QTest::newRow("another method, left to the routes")
        << QByteArray("DELETE /player HTTP/1.1\r\nHost: a\r\n\r\n") << QByteArray("DELETE")
        << QByteArray("/player") << QByteArray() << true << -1;
    // The size is expected to cover all the bytes, the two leading empty lines included, so that a
    // caller removing that many bytes stands at the next request.
    QTest::newRow("empty lines before")
        << QByteArray("\r\n\r\nGET / HTTP/1.1\r\nHost: a\r\n\r\n") << QByteArray("GET")
        << QByteArray("/") << QByteArray() << true << -1;
    // The first head ends after 17 bytes of request line, 9 of Host and 2 of empty line: 28. What
    // follows belongs to the next request and must not be counted.
    QTest::newRow("a pipelined request after it")
        << QByteArray("GET /a HTTP/1.1\r\nHost: a\r\n\r\nGET /b HTTP/1.1\r\nHost: a\r\n\r\n")
        << QByteArray("GET") << QByteArray("/a") << QByteArray() << true << 28;
    QTest::newRow("HTTP/1.9 taken as 1.1")
        << QByteArray("GET / HTTP/1.9\r\nHost: a\r\n\r\n") << QByteArray("GET") << QByteArray("/")
        << QByteArray() << true << -1;
    // This prefix is 28 bytes, so the padding is 8192 - 28 - 4 = 8160, and with the 4 closing
    // bytes the head is exactly 8192, which is still accepted.
    const QByteArray longest = "GET / HTTP/1.1\r\nHost: a\r\nX: ";
    QTest::newRow("exactly the limit")
        << longest + QByteArray(maxSize - longest.size() - 4, 'v') + "\r\n\r\n" << QByteArray("GET")
        << QByteArray("/") << QByteArray() << true << -1;
}

void TestHttpRequestHead::takesWellFormedHeads()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, query);
    QFETCH(bool, keepAlive);
    QFETCH(int, size);

    const HttpHeadParse parse = parseRequestHead(bytes, maxSize);

    QCOMPARE(parse.state, State::complete);
    QCOMPARE(parse.head.method, method);
    QCOMPARE(parse.head.path, path);
    QCOMPARE(parse.head.query, query);
    QCOMPARE(parse.head.keepAlive, keepAlive);
    QCOMPARE(parse.size, size < 0 ? bytes.size() : size);
}

void TestHttpRequestHead::refuses_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("status");

    // Valid as far as it goes, with its one Host, so that what a row appends is the reason for the
    // refusal.
    const QByteArray get = "GET /player HTTP/1.1\r\nHost: a\r\n";
    QTest::newRow("a body") << get + "Content-Length: 5\r\n\r\nhello" << 413;
    // The number does not fit in 64 bits. It must still count as a body that is too large, not as
    // a malformed length.
    QTest::newRow("a body of 2^64 + 1 bytes") << get + "Content-Length: 18446744073709551617\r\n\r\n"
                                              << 413;
    QTest::newRow("chunked") << get + "Transfer-Encoding: chunked\r\n\r\n" << 400;
    QTest::newRow("xchunked") << get + "Transfer-Encoding: xchunked\r\n\r\n" << 400;
    QTest::newRow("length and coding") << get + "Content-Length: 0\r\nTransfer-Encoding: chunked\r\n\r\n"
                                       << 400;
    // The contradiction decides: 400, not the 413 that a length of 5 gets by itself.
    QTest::newRow("differing lengths") << get + "Content-Length: 0\r\nContent-Length: 5\r\n\r\n" << 400;
    QTest::newRow("the same length twice")
        << get + "Content-Length: 0\r\nContent-Length: 0\r\n\r\n" << 400;
    QTest::newRow("a list of lengths") << get + "Content-Length: 0, 0\r\n\r\n" << 400;
    QTest::newRow("a signed length") << get + "Content-Length: +0\r\n\r\n" << 400;
    QTest::newRow("an empty length") << get + "Content-Length:\r\n\r\n" << 400;
    // Were the space tolerated, this would be a length of 5 and get 413. The 400 shows that the
    // name itself is refused.
    QTest::newRow("space before the colon") << get + "Content-Length : 5\r\n\r\n" << 400;
    QTest::newRow("folded line") << get + "X-A: b\r\n c\r\n\r\n" << 400;
    QTest::newRow("nameless field") << get + ": b\r\n\r\n" << 400;
    QTest::newRow("control character in a value") << get + "X-A: b\x01\r\n\r\n" << 400;
    // The length is passed because QByteArray would otherwise stop at the NUL and the row would
    // lose the byte it is about.
    QTest::newRow("NUL in a value") << get + QByteArray("X-A: b\0c\r\n\r\n", 13) << 400;
    QTest::newRow("bare LF") << QByteArray("GET / HTTP/1.1\nHost: a\n\n") << 400;
    QTest::newRow("bare CR inside") << QByteArray("GET / HTTP/1.1\r\nHost: a\rX: b\r\n\r\n") << 400;
    // A bare LF is refused as soon as it is seen, without waiting for the end of the head.
    QTest::newRow("bare LF, head unfinished") << QByteArray("GET / HTTP/1.1\nHo") << 400;
    QTest::newRow("no Host") << QByteArray("GET / HTTP/1.1\r\n\r\n") << 400;
    QTest::newRow("two Hosts") << get + "Host: b\r\n\r\n" << 400;
    QTest::newRow("absolute-form target") << QByteArray("GET http://a/player HTTP/1.1\r\nHost: a\r\n\r\n")
                                          << 400;
    QTest::newRow("asterisk target") << QByteArray("OPTIONS * HTTP/1.1\r\nHost: a\r\n\r\n") << 400;
    QTest::newRow("fragment in the target") << QByteArray("GET /a#b HTTP/1.1\r\nHost: a\r\n\r\n")
                                            << 400;
    QTest::newRow("raw byte in the target") << QByteArray("GET /\xc3\xa9 HTTP/1.1\r\nHost: a\r\n\r\n")
                                            << 400;
    QTest::newRow("two spaces") << QByteArray("GET  / HTTP/1.1\r\nHost: a\r\n\r\n") << 400;
    QTest::newRow("space in the target") << QByteArray("GET /a b HTTP/1.1\r\nHost: a\r\n\r\n") << 400;
    QTest::newRow("method not a token") << QByteArray("G(T / HTTP/1.1\r\nHost: a\r\n\r\n") << 400;
    QTest::newRow("lower-case version") << QByteArray("GET / http/1.1\r\nHost: a\r\n\r\n") << 400;
    QTest::newRow("HTTP/0.9 line") << QByteArray("GET /\r\n\r\n") << 400;
    QTest::newRow("HTTP/2.0") << QByteArray("GET / HTTP/2.0\r\nHost: a\r\n\r\n") << 505;
    // The prefix is 31 bytes, so the head is 31 + 3 + 8155 + 4 = 8193 bytes. The request line is
    // finished, hence 431; when the request line itself is too long the status is 414.
    QTest::newRow("head one byte past the limit")
        << get + "X: " + QByteArray(maxSize - get.size() - 6, 'v') + "\r\n\r\n" << 431;
    QTest::newRow("header line without end") << get + QByteArray(maxSize, 'v') << 431;
    QTest::newRow("request line without end") << "GET /" + QByteArray(maxSize, 'a') << 414;
    QTest::newRow("request line past the limit")
        << "GET /" + QByteArray(maxSize, 'a') + " HTTP/1.1\r\nHost: a\r\n\r\n" << 414;
}

void TestHttpRequestHead::refuses()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, status);

    const HttpHeadParse parse = parseRequestHead(bytes, maxSize);

    // QCOMPARE leaves the function on failure, so the status is looked at only when the parse was
    // refused.
    QCOMPARE(parse.state, State::refused);
    QCOMPARE(parse.status, status);
}

void TestHttpRequestHead::waitsForTheRest_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("nothing") << QByteArray();
    QTest::newRow("empty lines only") << QByteArray("\r\n\r\n");
    QTest::newRow("part of the request line") << QByteArray("GET /pla");
    // A CR at the very end may be the first half of a CRLF, so it has to wait, while a CR followed
    // by something else is refused.
    QTest::newRow("up to a CR") << QByteArray("GET /player HTTP/1.1\r");
    QTest::newRow("fields unfinished") << QByteArray("GET /player HTTP/1.1\r\nHost: a\r\n\r");
    // 25 bytes and 8162 of padding make 8187, five short of the limit.
    QTest::newRow("long, still under the limit")
        << "GET /player HTTP/1.1\r\nX: " + QByteArray(maxSize - 30, 'v');
}

void TestHttpRequestHead::waitsForTheRest()
{
    QFETCH(QByteArray, bytes);
    // Guards the table itself: a row as long as the limit would no longer be a plain case of
    // waiting.
    QVERIFY(bytes.size() < maxSize);
    QCOMPARE(parseRequestHead(bytes, maxSize).state, State::incomplete);
}

// The parser is called directly on bytes, so no application object or event loop is needed.
QTEST_APPLESS_MAIN(TestHttpRequestHead)
#include "tst_http_request_head.moc"
