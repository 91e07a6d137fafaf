#pragma once

#include <QString>
#include <QCoro/QCoroTask>
#include <functional>
#include <optional>

// The seam through which home-screen widgets would get the app's state and ask it to open a
// route. No desktop the app runs on has such widgets, so both operations complete at once and
// do nothing, and no route request ever arrives.
class WidgetsBridge {
public:
    // What the widgets would say, in the language shown when they are published.
    struct Texts {
        QString pastePlay;  // the button that pastes a copied link and plays it
        QString last;       // over the most recent link
        QString waiting;    // beside how many links wait in the queue
        QString empty;      // when there is nothing to show yet
    };
    static Texts texts();

    // The process's instance, made on first use.
    static WidgetsBridge &instance();

    QCoro::Task<> init();
    // `lastUrl`: the most recent link of the history; `queueLeft`: how many queue entries
    // follow the current one; `texts`: the widgets' texts.
    QCoro::Task<> publish(std::optional<QString> lastUrl, int queueLeft, Texts texts);

    // Opens a route path such as "/paste"; set by the app's root.
    std::function<void(const QString &)> onRoute;
};
