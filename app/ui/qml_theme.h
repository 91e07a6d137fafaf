#pragma once

#include "ui/theme.h"

#include <QColor>
#include <QObject>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The app's one theme (buildTheme) for the views, as the QML singleton `Theme`: views take
// every colour and repeated size from here.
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
    Q_PROPERTY(QColor accent READ accent CONSTANT)
    Q_PROPERTY(QColor accentGradientEnd READ accentGradientEnd CONSTANT)
    Q_PROPERTY(QColor onAccent READ onAccent CONSTANT)
    Q_PROPERTY(QColor muted READ muted CONSTANT)
    Q_PROPERTY(QColor success READ success CONSTANT)
    Q_PROPERTY(QColor premium READ premium CONSTANT)
    Q_PROPERTY(QColor danger READ danger CONSTANT)
    Q_PROPERTY(QColor video READ video CONSTANT)
    Q_PROPERTY(qreal smallRadius READ smallRadius CONSTANT)
    Q_PROPERTY(qreal playerRadius READ playerRadius CONSTANT)
    Q_PROPERTY(qreal columnWidth READ columnWidth CONSTANT)
    Q_PROPERTY(qreal margin READ margin CONSTANT)
    Q_PROPERTY(qreal spacing READ spacing CONSTANT)
    Q_PROPERTY(qreal gap READ gap CONSTANT)
    Q_PROPERTY(qreal controlSpacing READ controlSpacing CONSTANT)
    Q_PROPERTY(qreal smallText READ smallText CONSTANT)
    Q_PROPERTY(qreal titleText READ titleText CONSTANT)
    Q_PROPERTY(qreal thumbnailWidth READ thumbnailWidth CONSTANT)
    Q_PROPERTY(qreal thumbnailHeight READ thumbnailHeight CONSTANT)

public:
    explicit QmlTheme(QObject *parent = nullptr);

    QVariantMap scheme() const { return m_scheme; }
    QColor background() const { return color(m_theme.background); }
    QColor topBar() const { return color(m_theme.topBar); }
    QColor card() const { return color(m_theme.card); }
    qreal cardRadius() const { return m_theme.cardRadius; }
    QColor filledButton() const { return color(m_theme.filledButton); }
    qreal buttonMinSize() const { return m_theme.buttonMinSize; }
    qreal buttonRadius() const { return m_theme.buttonRadius; }
    QColor fieldFill() const { return color(m_theme.fieldFill); }
    qreal fieldRadius() const { return m_theme.fieldRadius; }
    QColor accent() const { return color(m_theme.accent); }
    QColor accentGradientEnd() const { return color(m_theme.accentGradientEnd); }
    QColor onAccent() const { return color(m_theme.onAccent); }
    QColor muted() const { return color(m_theme.muted); }
    QColor success() const { return color(m_theme.success); }
    QColor premium() const { return color(m_theme.premium); }
    QColor danger() const { return color(m_theme.danger); }
    QColor video() const { return color(m_theme.video); }
    qreal smallRadius() const { return m_theme.smallRadius; }
    qreal playerRadius() const { return m_theme.playerRadius; }
    qreal columnWidth() const { return m_theme.columnWidth; }
    qreal margin() const { return m_theme.margin; }
    qreal spacing() const { return m_theme.spacing; }
    qreal gap() const { return m_theme.gap; }
    qreal controlSpacing() const { return m_theme.controlSpacing; }
    qreal smallText() const { return m_theme.smallText; }
    qreal titleText() const { return m_theme.titleText; }
    qreal thumbnailWidth() const { return m_theme.thumbnailWidth; }
    qreal thumbnailHeight() const { return m_theme.thumbnailHeight; }

    // `color` with the given opacity (0 to 1), for tints and overlays.
    Q_INVOKABLE static QColor faded(const QColor &color, qreal opacity);
    // The app's outlined Material icon of that name (ui/icons/<name>.svg).
    Q_INVOKABLE static QUrl iconUrl(const QString &name);

private:
    static QColor color(QRgb argb) { return QColor::fromRgba(argb); }

    AppTheme m_theme;
    QVariantMap m_scheme;
};
