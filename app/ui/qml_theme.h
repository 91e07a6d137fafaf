#pragma once

#include "ui/theme.h"

#include <QColor>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The app's one theme (buildTheme) for the views, as the QML singleton `Theme`.
class QmlTheme : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Theme)
    QML_SINGLETON
    Q_PROPERTY(QVariantMap scheme READ scheme CONSTANT)  // role name -> colour
    Q_PROPERTY(QColor background READ background CONSTANT)
    Q_PROPERTY(QColor topBar READ topBar CONSTANT)
    Q_PROPERTY(QColor card READ card CONSTANT)
    Q_PROPERTY(qreal cardRadius READ cardRadius CONSTANT)
    Q_PROPERTY(QColor filledButton READ filledButton CONSTANT)
    Q_PROPERTY(qreal buttonMinSize READ buttonMinSize CONSTANT)
    Q_PROPERTY(qreal buttonRadius READ buttonRadius CONSTANT)
    Q_PROPERTY(QColor fieldFill READ fieldFill CONSTANT)
    Q_PROPERTY(qreal fieldRadius READ fieldRadius CONSTANT)
    Q_PROPERTY(QColor muted READ muted CONSTANT)  // grey of secondary texts

public:
    explicit QmlTheme(QObject *parent = nullptr);

    QVariantMap scheme() const { return m_scheme; }
    QColor background() const { return QColor::fromRgba(m_theme.background); }
    QColor topBar() const { return QColor::fromRgba(m_theme.topBar); }
    QColor card() const { return QColor::fromRgba(m_theme.card); }
    qreal cardRadius() const { return m_theme.cardRadius; }
    QColor filledButton() const { return QColor::fromRgba(m_theme.filledButton); }
    qreal buttonMinSize() const { return m_theme.buttonMinSize; }
    qreal buttonRadius() const { return m_theme.buttonRadius; }
    QColor fieldFill() const { return QColor::fromRgba(m_theme.fieldFill); }
    qreal fieldRadius() const { return m_theme.fieldRadius; }
    QColor muted() const { return QColor(0x9e, 0x9e, 0x9e); }

private:
    Theme m_theme;
    QVariantMap m_scheme;
};
