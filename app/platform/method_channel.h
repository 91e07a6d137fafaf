#pragma once

#include <QCoroTask>
#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

// What a call over a method channel gives back: the other side's value (texts, lists of texts
// or null) or, when the call failed, an error message.
struct MethodReply {
    QVariant value;
    std::optional<QString> error;

    bool ok() const { return !error.has_value(); }
};

// Answers the calls that arrive on one side of a channel. It reports a failure by throwing a
// std::exception, whose message becomes the caller's error.
using MethodHandler = std::function<QCoro::Task<QVariant>(QString method, QVariant arguments)>;

class MethodChannel;

// The method channels of one app, by name, between the app's code and the native code of the
// platform. Each channel has two sides, and each side may install a handler for the calls of
// the other. The hub must outlive every channel end taken from it.
class MethodChannelHub {
public:
    enum class Side { app, native };

    // The given side's end of the channel `name`.
    MethodChannel channel(const QString &name, Side side);

private:
    friend class MethodChannel;

    struct Handlers {
        MethodHandler app;
        MethodHandler native;
    };
    QHash<QString, Handlers> m_channels;
};

// One side's end of a named channel: installs this side's handler and calls the other side.
class MethodChannel {
public:
    MethodChannel(MethodChannelHub &hub, QString name, MethodChannelHub::Side side);

    const QString &name() const { return m_name; }

    // Replaces this side's handler; an empty one removes it.
    void setHandler(MethodHandler handler);

    // Calls `method` on the other side. The handler runs at once, up to its first wait. Fails
    // with "no handler for <name>" when the other side installed none.
    QCoro::Task<MethodReply> invoke(QString method, QVariant arguments = {}) const;

private:
    MethodHandler &handler(MethodChannelHub::Side side) const;

    MethodChannelHub &m_hub;
    QString m_name;
    MethodChannelHub::Side m_side;
};
