#include "platform/wayland_activation.h"

#include "xdg-activation-v1-client-protocol.h"

#include <QDeadlineTimer>
#include <cstring>
#include <poll.h>
#include <wayland-client.h>

namespace {

struct Asking {
    xdg_activation_v1 *activation = nullptr;
    QByteArray token;
    bool done = false;
};

void global(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t)
{
    auto *asking = static_cast<Asking *>(data);
    if (std::strcmp(interface, xdg_activation_v1_interface.name) == 0) {
        asking->activation = static_cast<xdg_activation_v1 *>(
            wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
    }
}

void globalRemoved(void *, wl_registry *, uint32_t) {}

const wl_registry_listener registryListener{global, globalRemoved};

void tokenDone(void *data, xdg_activation_token_v1 *, const char *token)
{
    auto *asking = static_cast<Asking *>(data);
    asking->token = token;
    asking->done = true;
}

const xdg_activation_token_v1_listener tokenListener{tokenDone};

// Reads and runs the compositor's events until `finished` or the deadline; false on a broken
// connection or the deadline.
template <typename Finished>
bool dispatchUntil(wl_display *display, QDeadlineTimer deadline, Finished finished)
{
    while (!finished()) {
        while (wl_display_prepare_read(display) != 0) {
            if (wl_display_dispatch_pending(display) < 0)
                return false;
            if (finished())
                return true;
        }
        if (wl_display_flush(display) < 0) {
            wl_display_cancel_read(display);
            return false;
        }
        pollfd readable{wl_display_get_fd(display), POLLIN, 0};
        const int ready = ::poll(&readable, 1, int(deadline.remainingTime()));
        if (ready <= 0) {
            wl_display_cancel_read(display);
            return false;
        }
        if (wl_display_read_events(display) < 0 || wl_display_dispatch_pending(display) < 0)
            return false;
    }
    return true;
}

} // namespace

QString ownActivationToken(const QString &appId, std::chrono::milliseconds patience)
{
    wl_display *display = wl_display_connect(nullptr);
    if (!display)
        return {};
    const QDeadlineTimer deadline(patience);
    Asking asking;
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &asking);
    bool sync = false;
    wl_callback *roundTrip = wl_display_sync(display);
    static const wl_callback_listener synced{[](void *data, wl_callback *, uint32_t) {
        *static_cast<bool *>(data) = true;
    }};
    wl_callback_add_listener(roundTrip, &synced, &sync);
    dispatchUntil(display, deadline, [&] { return sync; });
    wl_callback_destroy(roundTrip);
    if (asking.activation) {
        xdg_activation_token_v1 *token = xdg_activation_v1_get_activation_token(asking.activation);
        xdg_activation_token_v1_add_listener(token, &tokenListener, &asking);
        xdg_activation_token_v1_set_app_id(token, appId.toUtf8().constData());
        xdg_activation_token_v1_commit(token);
        dispatchUntil(display, deadline, [&] { return asking.done; });
        xdg_activation_token_v1_destroy(token);
        xdg_activation_v1_destroy(asking.activation);
    }
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return QString::fromUtf8(asking.token);
}
