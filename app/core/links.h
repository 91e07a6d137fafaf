#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// What a pasted, shared or stored link is. The names are also wire values: the player page
// address carries them (see platformName).
enum class Platform { tiktok, youtube, genericVideo, meta, unknown };

struct ParsedLink {
    Platform platform;
    QString url;                // the address as found, trimmed, never rewritten
    std::optional<QString> id;  // the video id, for YouTube and TikTok video or photo links
    bool live = false;
};

// The first "http://" or "https://" address in the text (lower-case scheme only), running up
// to the first white-space character, or nothing.
std::optional<QString> extractUrl(const QString &text);

// Every such address in the text, in order, duplicates included.
QStringList extractUrls(const QString &text);

// Whether the text begins with one of the TikTok and Facebook short-link forms (vt.tiktok.com,
// vm.tiktok.com, tiktok.com/t/ with or without www., fb.watch, over http or https), in any
// ASCII case. A prefix test: what follows the form is not looked at.
bool isShortLink(const QString &link);

// Classifies the first address in the text (or the whole text when there is none). Never fails:
// anything unrecognised is Platform::unknown. Runs in time linear in the text's length.
ParsedLink parseLink(const QString &text);

// The start time a YouTube link carries itself, in seconds: its "t" (or "start") query value, or
// a "t=" fragment, written as seconds ("90", "90s") or in hours, minutes and seconds ("1m30s",
// "1h2m"). Nothing for other links, or for a value of another form.
std::optional<int> linkStartTime(const ParsedLink &link);

QString platformName(Platform platform);   // "tiktok", "youtube", "genericVideo", "meta", "unknown"
QString platformLabel(Platform platform);  // "TikTok", "YouTube", "Video", "Facebook / Instagram", "—"
QString platformIcon(Platform platform);   // Material icon name, drawn in its outlined style

// White space as the link patterns understand it: the ECMAScript set (ASCII blanks, the
// no-break and other Unicode spaces, line and paragraph separators, the byte-order mark).
bool isLinkWhiteSpace(char16_t c);
// The text without white space at either end (the set above, plus U+0085 NEXT LINE).
QString trimmedText(const QString &text);
// Lowers A-Z only: case-insensitive host tests must not fold the Kelvin sign or the long s.
QString asciiLower(const QString &text);
