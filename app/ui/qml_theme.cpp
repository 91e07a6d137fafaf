#include "ui/qml_theme.h"

QmlTheme::QmlTheme(QObject *parent) : QObject(parent), m_theme(buildTheme())
{
    for (auto it = m_theme.scheme.cbegin(); it != m_theme.scheme.cend(); ++it)
        m_scheme.insert(it.key(), QColor::fromRgba(it.value()));
}
