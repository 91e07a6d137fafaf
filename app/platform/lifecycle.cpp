#include "platform/lifecycle.h"

#include <QGuiApplication>

Lifecycle::Lifecycle(QObject *parent) : QObject(parent)
{
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            &Lifecycle::applicationStateChanged);
    m_hidden.setSingleShot(true);
    m_hidden.setInterval(hiddenAfter);
    connect(&m_hidden, &QTimer::timeout, this, [this] {
        if (m_window && !m_window->isExposed() && m_window->visibility() != QWindow::FullScreen) {
            m_hiddenByExposure = true;
            pause();
        }
    });
}

void Lifecycle::watchWindow(QWindow *window)
{
    m_window = window;
    connect(window, &QWindow::visibilityChanged, this, &Lifecycle::windowVisibilityChanged);
    // Only Wayland needs the window's exposure to tell that it is hidden.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        window->installEventFilter(this);
}

bool Lifecycle::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Expose)
        exposureChanged();
    return false;
}

void Lifecycle::applicationStateChanged(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationActive) {
        m_paused = false;
        m_hiddenByExposure = false;
        emit changed(State::resumed);
    } else if (state == Qt::ApplicationInactive && !m_paused) {
        emit changed(State::inactive);
    }
}

void Lifecycle::windowVisibilityChanged()
{
    const bool hidden = !m_window || m_window->visibility() == QWindow::Minimized
                        || m_window->visibility() == QWindow::Hidden;
    if (hidden) {
        pause();
    } else if (m_paused && !m_hiddenByExposure) {
        // Restored without the focus (a window manager that keeps it elsewhere): back from the
        // background all the same.
        m_paused = false;
        emit changed(State::resumed);
    }
}

void Lifecycle::exposureChanged()
{
    if (!m_window->isExposed()) {
        if (!m_paused && !m_hidden.isActive())
            m_hidden.start();
        return;
    }
    m_hidden.stop();
    // Shown again without the focus (a workspace switched back): back from the background all
    // the same.
    if (m_hiddenByExposure) {
        m_paused = false;
        m_hiddenByExposure = false;
        emit changed(State::resumed);
    }
}

void Lifecycle::pause()
{
    if (m_paused)
        return;
    m_paused = true;
    emit changed(State::paused);
}
