#include "main.h"

#include <QGuiApplication>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

int main(int argc, char *argv[])
{
    // Shares the GL context the web player needs; the web engine itself starts only when the
    // first player is shown.
    QtWebEngineQuick::initialize();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("quillmoor"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Quillmoor"));
    QGuiApplication::setApplicationVersion(QStringLiteral(QUILLMOOR_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("quillmoor"));
    return runQuillmoor(app);
}
