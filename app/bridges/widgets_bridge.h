#pragma once

#include <QString>
#include <QCoro/QCoroTask>
#include <functional>
#include <optional>

class Translate;

// The seam through which home-screen widgets would get the app's state and ask it to open a
// route. No desktop the app runs on has such widgets, so both operations complete at once and
// do nothing, and no route request ever arrives.
class WidgetsBridge {
public:
    // The process's instance, made on first use.
    static WidgetsBridge &instance();

    QCoro::Task<> init();
    // `lastUrl`: the most recent link of the history; `queueLeft`: how many queue entries
    // follow the current one; `t`: the translate function for the widgets' texts.
    QCoro::Task<> publish(std::optional<QString> lastUrl, int queueLeft, const Translate &t);

    // Opens a route path such as "/paste"; set by the app's root.
    std::function<void(const QString &)> onRoute;
};
