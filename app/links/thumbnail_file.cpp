#include "links/thumbnail_file.h"

#include "core/private_files.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

bool writeThumbnail(const QByteArray &bytes, QSize size, const QString &path)
{
    // Only the formats pictures of videos come in: nothing that renders (SVG) or that a
    // plug-in reads from a less tested decoder.
    static const QByteArrayList formats{"jpeg", "png", "webp", "gif"};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QSize source = reader.size();
    if (!formats.contains(reader.format()) || source.isEmpty()
        || source.width() > maxThumbnailSource || source.height() > maxThumbnailSource)
        return false;
    const QImage image = reader.read();
    if (image.isNull())
        return false;

    // Fills the row's box: scaled until both sides cover it, the middle kept.
    const QImage scaled = image.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    const QImage picture = scaled.copy(QRect(QPoint((scaled.width() - size.width()) / 2,
                                                    (scaled.height() - size.height()) / 2),
                                             size));
    QByteArray png;
    QBuffer out(&png);
    return out.open(QIODevice::WriteOnly) && picture.save(&out, "PNG")
           && writePrivateFile(path, png);
}
