#include "ui/qml_theme.h"

using namespace Qt::StringLiterals;

QmlTheme::QmlTheme(QObject *parent) : QObject(parent), m_theme(buildTheme())
{
    for (auto it = m_theme.scheme.cbegin(); it != m_theme.scheme.cend(); ++it)
        m_scheme.insert(it.key(), color(it.value()));
}

QColor QmlTheme::faded(const QColor &color, qreal opacity)
{
    QColor faded = color;
    faded.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    return faded;
}

QUrl QmlTheme::iconUrl(const QString &name)
{
    // Where the QML module keeps its resources (RESOURCE_PREFIX /qt/qml, URI Quillmoor).
    return QUrl(u"qrc:/qt/qml/Quillmoor/ui/icons/"_s + name + u".svg"_s);
}
