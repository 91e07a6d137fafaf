#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

// The largest side, in pixels, of a picture writeThumbnail() reads.
inline constexpr int maxThumbnailSource = 4096;

// Makes a row's picture out of downloaded bytes: read only as JPEG, PNG, WebP or GIF and only
// up to maxThumbnailSource pixels a side, scaled and cropped to fill `size`, and written
// atomically to `path` as PNG, a file of the user's alone in a folder of the user's alone. False, with nothing written, when the bytes are no such
// picture or the file could not be written. Safe on any thread.
bool writeThumbnail(const QByteArray &bytes, QSize size, const QString &path);
