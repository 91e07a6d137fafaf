#include "player/web_engine_warm_up.h"

#include "player/player_view_io.h"

#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWebEngineProfile>
#include <QQuickWindow>
#include <utility>

WebEngineWarmUp::WebEngineWarmUp(QUrl playerBase, QObject *parent)
    : QObject(parent), m_playerBase(std::move(playerBase))
{
}

void WebEngineWarmUp::setWindow(QQuickWindow *window)
{
    m_window = window;
    if (m_requested)
        warmAfterNextFrame();
}

void WebEngineWarmUp::request()
{
    if (std::exchange(m_requested, true) || m_warmed)
        return;
    if (m_window)
        warmAfterNextFrame();
}

void WebEngineWarmUp::warmAfterNextFrame()
{
    if (!m_window || m_warmed)
        return;
    // Queued: frameSwapped may come from the render thread, and the engine starts on this one.
    const QPointer<QQuickWindow> window = m_window;
    connect(m_window, &QQuickWindow::frameSwapped, this, [this, window] {
        if (QQmlEngine *engine = window ? qmlEngine(window) : nullptr)
            warmNow(*engine);
    }, static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    m_window->update();
}

void WebEngineWarmUp::warmNow(QQmlEngine &engine)
{
    if (std::exchange(m_warmed, true))
        return;
    // The default profile is the one every view uses; making it starts the engine.
    QQuickWebEngineProfile::defaultProfile();

    QQmlComponent component(&engine);
    component.setData("import QtWebEngine\nWebEngineView {}", QUrl());
    QObject *view = component.create();
    if (!view)
        return;
    view->setParent(this);
    QQmlEngine::setObjectOwnership(view, QQmlEngine::CppOwnership);
    m_view = view;
    const QMetaObject *type = view->metaObject();
    connect(view, type->property(type->indexOfProperty("loading")).notifySignal(), this,
            metaObject()->method(metaObject()->indexOfSlot("viewLoadingChanged()")));
    view->setProperty("url", emptyPlayerPage(m_playerBase));
}

void WebEngineWarmUp::viewLoadingChanged()
{
    if (m_view && !m_view->property("loading").toBool())
        m_view->deleteLater();
}
