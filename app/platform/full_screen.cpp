#include "platform/full_screen.h"

FullScreen::FullScreen(QObject *parent) : QObject(parent)
{
    m_settling.setSingleShot(true);
    m_settling.setInterval(settleTime);
    connect(&m_settling, &QTimer::timeout, this, &FullScreen::settled);
}

void FullScreen::setWindow(QWindow *window)
{
    if (m_window)
        disconnect(m_window, nullptr, this, nullptr);
    m_window = window;
    if (window)
        connect(window, &QWindow::windowStateChanged, this, &FullScreen::windowStateChanged);
}

void FullScreen::enter()
{
    if (!m_window || m_active)
        return;
    m_before = m_window->windowStates() & ~(Qt::WindowMinimized | Qt::WindowFullScreen);
    m_reached = false;
    setActive(true);
    m_window->showFullScreen();
}

void FullScreen::leave()
{
    if (!m_active)
        return;
    m_settling.stop();
    m_reached = false;
    setActive(false);
    if (!m_window)
        return;
    if (m_before.testFlag(Qt::WindowMaximized))
        m_window->showMaximized();
    else
        m_window->showNormal();
}

void FullScreen::windowStateChanged(Qt::WindowState state)
{
    // The window system answers a request later, and may pass through other states on its
    // way: once the window was full screen, another state that lasts means it was taken out.
    if (state == Qt::WindowFullScreen) {
        m_settling.stop();
        // Back in full screen after it seemed to be taken out: the window system was only
        // slow to say where the window is, and the app follows it.
        if (m_reached)
            setActive(true);
        m_reached = true;
    } else if (m_active && m_reached) {
        m_settling.start();
    }
}

void FullScreen::settled()
{
    if (m_window && !m_window->windowStates().testFlag(Qt::WindowFullScreen))
        setActive(false);
}

void FullScreen::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    emit activeChanged();
}
