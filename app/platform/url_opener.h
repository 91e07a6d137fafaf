#pragma once

#include <QUrl>
#include <functional>

// Opens a web page outside the app, where the desktop opens web pages (normally the default
// browser). Only http and https addresses are opened: the addresses come from stored or
// pasted text. False when refused or when the desktop could not open it.
bool openWebPage(const QUrl &url);

// How screens open pages; tests record the addresses instead.
using UrlOpener = std::function<bool(const QUrl &)>;
