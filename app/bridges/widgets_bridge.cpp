#include "bridges/widgets_bridge.h"

#include <QCoreApplication>

WidgetsBridge &WidgetsBridge::instance()
{
    static WidgetsBridge bridge;
    return bridge;
}

QCoro::Task<> WidgetsBridge::init()
{
    co_return;
}

WidgetsBridge::Texts WidgetsBridge::texts()
{
    return {
        //: A home-screen widget's button: pastes the copied link and plays it
        //% "Paste & play"
        .pastePlay = qtTrId("widgetPaste"),
        //: A home-screen widget: over the link watched last
        //% "Last"
        .last = qtTrId("widgetLast"),
        //: A home-screen widget: beside the number of links waiting in the queue
        //% "waiting"
        .waiting = qtTrId("widgetQueue"),
        //: A home-screen widget, before anything was watched
        //% "Copy a TikTok or YouTube link, then tap here."
        .empty = qtTrId("widgetEmpty"),
    };
}

QCoro::Task<> WidgetsBridge::publish(std::optional<QString>, int, Texts)
{
    co_return;
}
