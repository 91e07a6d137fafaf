#include "platform/screen_saver_inhibitor.h"

#include "core/build_settings.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

using namespace Qt::StringLiterals;

namespace {

QDBusMessage screenSaverCall(const QString &method, const QVariantList &arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(
        u"org.freedesktop.ScreenSaver"_s, u"/org/freedesktop/ScreenSaver"_s,
        u"org.freedesktop.ScreenSaver"_s, method);
    message.setArguments(arguments);
    return message;
}

} // namespace

ScreenSaverInhibitor::ScreenSaverInhibitor(MediaControls &controls, QDBusConnection bus,
                                           QObject *parent)
    : QObject(parent), m_controls(controls), m_bus(std::move(bus))
{
    connect(&controls, &MediaControls::changed, this, &ScreenSaverInhibitor::follow);
    follow();
}

ScreenSaverInhibitor::~ScreenSaverInhibitor()
{
    m_wanted = false;
    release();
}

void ScreenSaverInhibitor::follow()
{
    m_wanted = m_controls.status() == MediaControls::Status::Playing;
    if (m_wanted)
        inhibit();
    else
        release();
}

void ScreenSaverInhibitor::inhibit()
{
    if (m_cookie || m_asking || !m_bus.isConnected())
        return;
    m_asking = true;
    const QVariantList arguments{QString::fromUtf8(appName), u"Playing a video"_s};
    auto *watcher = new QDBusPendingCallWatcher(
        m_bus.asyncCall(screenSaverCall(u"Inhibit"_s, arguments)), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        m_asking = false;
        const QDBusPendingReply<uint> reply = *watcher;
        if (reply.isError())
            return;  // no screensaver service: nothing to hold off
        m_cookie = reply.value();
        // The player may have stopped, or started again, while the answer was on its way.
        follow();
    });
}

void ScreenSaverInhibitor::release()
{
    if (!m_cookie)
        return;
    m_bus.asyncCall(screenSaverCall(u"UnInhibit"_s, {*m_cookie}));
    m_cookie.reset();
}
