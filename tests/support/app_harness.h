#pragma once

#include "main.h"
#include "support/notify_without_bus.h"
#include "platform/preference_store.h"
#include "state.h"
#include "support/fake_clipboard.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

// The whole app on a fresh preference store, an English system, a fake clipboard and no
// notification bus, its main window loaded. Only one exists at a time (the app's root is the QML singleton).
struct AppHarness {
    explicit AppHarness(Endpoints endpoints = {})
        : prefs(dir.filePath(QStringLiteral("preferences.json"))),
          state(prefs, QLocale(QStringLiteral("en_US"))),
          notify(notifyWithoutBus(dir.path())),
          app(state, clipboard, *notify, std::move(endpoints))
    {
        prefs.open();
        loadMainWindow(engine);
    }

    QQuickWindow *window() const
    {
        const auto roots = engine.rootObjects();
        return roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.first());
    }

    // The top screen of the navigation stack.
    QQuickItem *screen() const
    {
        auto *stack = window()->findChild<QQuickItem *>(QStringLiteral("screens"));
        return stack ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
    }

    // Returns once screens stopped sliding in and out.
    void waitForScreens() const
    {
        auto *stack = window()->findChild<QQuickItem *>(QStringLiteral("screens"));
        QTRY_VERIFY(!stack->property("busy").toBool());
    }

    // Clicks the middle of `item`, once screens are in place.
    void click(QQuickItem *item) const
    {
        QVERIFY(item);
        waitForScreens();
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window(), Qt::LeftButton, {}, centre.toPoint());
    }

    // Saves a picture of the window in <build>/screenshots, once screens stopped sliding.
    void screenshot(const QString &name) const
    {
        QDir().mkpath(QStringLiteral(QUILLMOOR_SCREENSHOTS));
        waitForScreens();
        QVERIFY(window()->grabWindow().save(QStringLiteral(QUILLMOOR_SCREENSHOTS "/") + name));
    }

    // An item of the top screen, by object name, also among items that repeaters made.
    template <typename T = QQuickItem>
    T *find(const QString &objectName) const
    {
        return screen() ? qobject_cast<T *>(findItem(screen(), objectName)) : nullptr;
    }

    static QQuickItem *findItem(QQuickItem *item, const QString &objectName)
    {
        if (item->objectName() == objectName)
            return item;
        for (QQuickItem *child : item->childItems()) {
            if (QQuickItem *found = findItem(child, objectName))
                return found;
        }
        return nullptr;
    }

    QTemporaryDir dir;
    PreferenceStore prefs;
    StateContainer state;
    FakeClipboard clipboard;
    std::unique_ptr<Notify> notify;
    QuillmoorApp app;
    QQmlApplicationEngine engine;
};
