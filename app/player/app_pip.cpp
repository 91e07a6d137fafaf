#include "player/app_pip.h"

#include "platform/preference_store.h"

#include <QGuiApplication>
#include <QScreen>

using namespace std::chrono_literals;

AppPip::AppPip(PreferenceStore *prefs, QObject *parent) : QObject(parent), m_prefs(prefs)
{
    if (m_prefs)
        m_autoOnMinimise = m_prefs->boolean(QString::fromLatin1(autoKey)).value_or(false);
    m_resized.setSingleShot(true);
    m_resized.setInterval(200ms);
    connect(&m_resized, &QTimer::timeout, this, &AppPip::keepShape);
}

void AppPip::setWindow(QWindow *window)
{
    m_window = window;
    if (!window)
        return;
    for (auto changed : {&QWindow::widthChanged, &QWindow::heightChanged}) {
        connect(window, changed, this, [this] {
            if (m_inPip)
                m_resized.start();
        });
    }
}

void AppPip::setAutoOnMinimise(bool on)
{
    if (on == m_autoOnMinimise)
        return;
    m_autoOnMinimise = on;
    if (m_prefs)
        m_prefs->setBoolean(QString::fromLatin1(autoKey), on);
    emit autoOnMinimiseChanged();
}

bool AppPip::autoOffered() const
{
    return QGuiApplication::platformName() == u"xcb";
}

void AppPip::setAutoPip(bool enabled, bool portrait)
{
    m_autoEnabled = enabled;
    m_portrait = portrait;
}

QSize AppPip::sizeFor(bool portrait, int longest)
{
    const int shortest = (longest * 9 + 8) / 16;
    return portrait ? QSize(shortest, longest) : QSize(longest, shortest);
}

QRect AppPip::placeFor(const QRect &room, QSize size, const std::optional<QRect> &left)
{
    QRect place(QPoint(), size);
    if (left && room.contains(left->center())) {
        place.moveCenter(left->center());
        // Whole on the screen, as far as it fits.
        place.moveLeft(std::clamp(place.left(), room.left(), std::max(room.left(), room.right() - size.width() + 1)));
        place.moveTop(std::clamp(place.top(), room.top(), std::max(room.top(), room.bottom() - size.height() + 1)));
        return place;
    }
    place.moveBottomRight(room.bottomRight() - QPoint(cornerMargin, cornerMargin));
    return place;
}

void AppPip::enter(bool portrait)
{
    if (!m_window || m_inPip)
        return;
    m_before = {m_window->flags(), m_window->windowStates() & ~Qt::WindowMinimized,
                m_window->geometry(), m_window->minimumSize()};
    m_shownPortrait = portrait;
    const std::optional<QRect> left = rememberedPlace ? rememberedPlace() : std::nullopt;
    const int longest = left ? std::max(shortestLong, std::max(left->width(), left->height())) : longSide;
    const QSize size = sizeFor(portrait, longest);
    const QScreen *screen = m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
    const QRect place = placeFor(screen ? screen->availableGeometry() : QRect(QPoint(), size), size, left);

    m_inPip = true;
    emit inPipChanged(true);
    m_window->setMinimumSize(sizeFor(portrait, shortestLong));
    m_window->setFlags(m_before.flags | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    m_window->showNormal();
    m_window->setGeometry(place);
}

void AppPip::leave()
{
    if (!m_inPip)
        return;
    m_resized.stop();
    m_inPip = false;
    emit inPipChanged(false);
    if (!m_window)
        return;
    m_window->setFlags(m_before.flags);
    m_window->setMinimumSize(m_before.minimum);
    m_window->setGeometry(m_before.geometry);
    if (m_before.states.testFlag(Qt::WindowMaximized))
        m_window->showMaximized();
    else
        m_window->showNormal();
}

void AppPip::startMove()
{
    if (m_window && m_inPip)
        m_window->startSystemMove();
}

void AppPip::startResize(Qt::Edges edges)
{
    if (m_window && m_inPip)
        m_window->startSystemResize(edges);
}

void AppPip::keepShape()
{
    if (!m_window || !m_inPip)
        return;
    const QSize now = m_window->size();
    const QSize shaped = sizeFor(m_shownPortrait, std::max(shortestLong, std::max(now.width(), now.height())));
    if (now != shaped)
        m_window->resize(shaped);
}
