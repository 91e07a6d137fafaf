#include "bridges/widgets_bridge.h"

WidgetsBridge &WidgetsBridge::instance()
{
    static WidgetsBridge bridge;
    return bridge;
}

QCoro::Task<> WidgetsBridge::init()
{
    co_return;
}

QCoro::Task<> WidgetsBridge::publish(std::optional<QString>, int, const Translate &)
{
    co_return;
}
