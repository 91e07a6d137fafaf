#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

std::optional<bool> SystemClipboard::holdsText()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

std::optional<QString> SystemClipboard::text()
{
    return QGuiApplication::clipboard()->text();
}
