#include "platform/lifecycle.h"

#include <QGuiApplication>

Lifecycle::Lifecycle(QObject *parent) : QObject(parent)
{
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            &Lifecycle::applicationStateChanged);
}

void Lifecycle::watchWindow(QWindow *window)
{
    m_window = window;
    connect(window, &QWindow::visibilityChanged, this, &Lifecycle::windowVisibilityChanged);
}

void Lifecycle::applicationStateChanged(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationActive) {
        m_paused = false;
        emit changed(State::resumed);
    } else if (state == Qt::ApplicationInactive && !m_paused) {
        emit changed(State::inactive);
    }
}

void Lifecycle::windowVisibilityChanged()
{
    const bool hidden = !m_window || m_window->visibility() == QWindow::Minimized
                        || m_window->visibility() == QWindow::Hidden;
    if (hidden && !m_paused) {
        m_paused = true;
        emit changed(State::paused);
    }
}
