#include "platform/window_activation.h"

#include "core/build_settings.h"
#include "platform/wayland_activation.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QWindow>
#include <xcb/xcb.h>

using namespace Qt::StringLiterals;

using namespace std::chrono_literals;

namespace {

// A compositor answers at once; one that does not must not hold the window.
constexpr auto ownTokenPatience = 500ms;

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, false, uint16_t(strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return found;
}

// The X server time at which the user acted, from a startup id's "_TIME<time>" part; 0 (the
// current time) when it has none.
uint32_t userTime(const QString &startupId)
{
    static const QRegularExpression time(u"_TIME([0-9]+)$"_s);
    return time.match(startupId).captured(1).toUInt();
}

void sendToRoot(xcb_connection_t *connection, xcb_window_t root, uint32_t mask,
                const xcb_client_message_event_t &event)
{
    xcb_send_event(connection, false, root, mask, reinterpret_cast<const char *>(&event));
}

// Tells whoever watches startups (the launcher, the window manager) that the one of `id`
// is complete: a "remove" message of the startup notification protocol, broadcast on the
// root window in pieces of 20 bytes.
void completeStartup(xcb_connection_t *connection, xcb_window_t root, xcb_window_t from,
                     const QString &id)
{
    QString quoted = id;
    quoted.replace(u'\\', u"\\\\"_s).replace(u'"', u"\\\""_s);
    const QByteArray message = u"remove: ID=\"%1\""_s.arg(quoted).toUtf8() + '\0';
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 8;
    event.window = from;
    event.type = atom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = atom(connection, "_NET_STARTUP_INFO");
    for (qsizetype at = 0; at < message.size(); at += 20) {
        memset(event.data.data8, 0, sizeof event.data.data8);
        memcpy(event.data.data8, message.constData() + at, std::min<qsizetype>(20, message.size() - at));
        sendToRoot(connection, root, XCB_EVENT_MASK_PROPERTY_CHANGE, event);
        event.type = more;
    }
}

// False when this is no X11 application.
bool activateOnX11(QWindow &window, const QString &startupId)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    const auto target = xcb_window_t(window.winId());
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const QByteArray id = startupId.toUtf8();
    const uint32_t time = userTime(startupId);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, target,
                        atom(connection, "_NET_STARTUP_ID"), atom(connection, "UTF8_STRING"), 8,
                        uint32_t(id.size()), id.constData());
    if (time != 0) {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, target,
                            atom(connection, "_NET_WM_USER_TIME"), XCB_ATOM_CARDINAL, 32, 1, &time);
    }
    xcb_client_message_event_t activate{};
    activate.response_type = XCB_CLIENT_MESSAGE;
    activate.format = 32;
    activate.window = target;
    activate.type = atom(connection, "_NET_ACTIVE_WINDOW");
    activate.data.data32[0] = 1;  // asked by an application, for its user
    activate.data.data32[1] = time;
    sendToRoot(connection, root,
               XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT, activate);
    completeStartup(connection, root, target, startupId);
    xcb_flush(connection);
    return true;
}

} // namespace

void activateWindow(QWindow &window, const ActivationToken &token)
{
    if (!token.startupId.isEmpty() && activateOnX11(window, token.startupId))
        return;
    // Qt's Wayland activation takes the token from the environment, and clears it there. Qt
    // asks for a token of its own only for a window that has the focus already.
    if (QGuiApplication::platformName().startsWith(u"wayland")) {
        const QString xdgToken = !token.xdgToken.isEmpty() || window.isActive()
            ? token.xdgToken
            : ownActivationToken(QString::fromLatin1(appId), ownTokenPatience);
        if (!xdgToken.isEmpty())
            qputenv("XDG_ACTIVATION_TOKEN", xdgToken.toUtf8());
    }
    window.requestActivate();
}

ActivationToken desktopActivationToken(const QString &token)
{
    if (QGuiApplication::platformName().startsWith(u"wayland"))
        return {token, {}};
    return {{}, token};
}
