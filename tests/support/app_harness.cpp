#include "support/app_harness.h"

#include "bridges/widgets_bridge.h"
#include "shell/main_window.h"
#include "state/router.h"
#include "support/notify_without_bus.h"

#include <QDir>
#include <QPainter>
#include <QScreen>
#include <QTest>

using namespace Qt::StringLiterals;

AppHarness::AppHarness(Endpoints endpoints, const QString &preferences)
    : prefs(preferences.isEmpty() ? dir.filePath(u"preferences.json"_s) : preferences),
      state(prefs, QLocale(u"en_US"_s)),
      notify(notifyWithoutBus(dir.path())),
      app(state, clipboard, *notify, WidgetsBridge::instance(),
          [this](const QUrl &url) {
              opened.append(url);
              return true;
          },
          std::move(endpoints), dir.filePath(u"cache"_s))
{
    loadMainWindow(engine, app, Router::screenFor(app.router()->top()), [](QQuickWindow *window) {
        if (window)
            window->show();
    });
    if (!QTest::qWaitFor([this] { return screen() != nullptr; }, 20000))
        qWarning("the main window made no screens");
}

QQuickWindow *AppHarness::window() const
{
    const auto roots = engine.rootObjects();
    return roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.first());
}

QQuickItem *AppHarness::screen() const
{
    QQuickWindow *shown = window();
    auto *stack = shown ? shown->findChild<QQuickItem *>(u"screens"_s) : nullptr;
    return stack ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
}

PlayerState *AppHarness::player() const
{
    QQuickItem *top = screen();
    return top ? top->property("player").value<PlayerState *>() : nullptr;
}

bool AppHarness::videoPlays()
{
    const PlayerState *shown = player();
    return shown && !shown->loading() && state.playingProvider().value();
}

void AppHarness::waitForScreens() const
{
    auto *stack = window()->findChild<QQuickItem *>(u"screens"_s);
    QTRY_VERIFY(!stack->property("busy").toBool());
}

// Scrolls the screens that hold the item until it shows, as a user would before clicking it.
void AppHarness::scrollIntoView(QQuickItem *item)
{
    for (QQuickItem *outer = item->parentItem(); outer; outer = outer->parentItem()) {
        if (!outer->inherits("QQuickFlickable"))
            continue;
        auto *content = outer->property("contentItem").value<QQuickItem *>();
        const qreal top = item->mapToItem(content, QPointF()).y();
        const qreal bottom = top + item->height();
        const qreal shownFrom = outer->property("contentY").toReal();
        if (top < shownFrom)
            outer->setProperty("contentY", top);
        else if (bottom > shownFrom + outer->height())
            outer->setProperty("contentY", bottom - outer->height());
    }
}

void AppHarness::click(QQuickItem *item) const
{
    QVERIFY(item);
    waitForScreens();
    scrollIntoView(item);
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window(), Qt::LeftButton, {}, centre.toPoint());
}

namespace {

QString screenshotPath(const QString &name)
{
    const QString folder = QString::fromUtf8(QUILLMOOR_SCREENSHOTS);
    QDir().mkpath(folder);
    return folder + u'/' + name;
}

} // namespace

void AppHarness::screenshot(const QString &name) const
{
    waitForScreens();
    QVERIFY(window()->grabWindow().save(screenshotPath(name)));
}

void AppHarness::screenshotOfScreen(const QString &name) const
{
    waitForScreens();
    // The test's screen shows nothing but the window, on black.
    const QRect room = window()->screen()->geometry();
    QImage screen(room.size(), QImage::Format_RGB32);
    screen.fill(Qt::black);
    QPainter(&screen).drawImage(window()->geometry().topLeft() - room.topLeft(), window()->grabWindow());
    QVERIFY(screen.save(screenshotPath(name)));
}

QQuickItem *AppHarness::findItem(QQuickItem *item, const QString &objectName)
{
    if (item->objectName() == objectName)
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = findItem(child, objectName))
            return found;
    }
    return nullptr;
}
