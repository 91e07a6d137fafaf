// Link recognition on what users paste: single links of every kind (time per call) and a large
// paste of text with addresses scattered through it (throughput).
#include "core/links.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

const QString typicalLinks[] = {
    u"https://youtu.be/dQw4w9WgXcQ?si=abcdef"_s,
    u"https://www.youtube.com/watch?app=desktop&v=dQw4w9WgXcQ&t=42s"_s,
    u"https://www.tiktok.com/@some.creator/video/7312345678901234567?lang=en"_s,
    u"https://www.tiktok.com/@some.creator/live"_s,
    u"https://cdn.example.org/streams/index.m3u8?token=abc"_s,
    u"https://www.instagram.com/reel/Cabcdef/"_s,
    u"Look at this one! https://example.org/some/page and tell me"_s,
};

void parseTypicalLink(benchmark::State &state)
{
    const QString &link = typicalLinks[state.range(0)];
    for (auto _ : state)
        benchmark::DoNotOptimize(parseLink(link));
    state.SetLabel(link.left(40).toStdString());
}
BENCHMARK(parseTypicalLink)->DenseRange(0, std::size(typicalLinks) - 1);

// A mebibyte of chat-like text: words, now and then an address, a watch address at the end.
QString largePaste(const QString &filler)
{
    QString text;
    while (text.size() < 512 * 1024) // 512 Ki UTF-16 units = 1 MiB
        text += filler;
    return text + u" https://www.youtube.com/watch?x=1&v=dQw4w9WgXcQ"_s;
}

void parseLargePaste(benchmark::State &state, const QString &filler)
{
    const QString text = largePaste(filler);
    for (auto _ : state)
        benchmark::DoNotOptimize(parseLink(text));
    state.SetBytesProcessed(state.iterations() * text.size() * qsizetype(sizeof(QChar)));
}
BENCHMARK_CAPTURE(parseLargePaste, prose, u"lorem ipsum dolor sit amet, "_s);
BENCHMARK_CAPTURE(parseLargePaste, no_white_space,
                  u"https://youtube.com/watch?a&b&"_s);

} // namespace

BENCHMARK_MAIN();
