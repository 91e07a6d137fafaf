#include "platform/window_memory.h"

#include "core/private_files.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <optional>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

struct Placement {
    QRect normal;
    bool maximized = false;
    std::optional<QRect> pip;
};

// A rectangle stored as {x, y, width, height}, in reason; nothing when it is not one.
std::optional<QRect> rectangleOf(const QJsonObject &stored)
{
    for (const char *key : {"x", "y", "width", "height"}) {
        if (!stored.value(QLatin1StringView(key)).isDouble())
            return std::nullopt;
    }
    const auto number = [&](const char *key) {
        return int(std::clamp(stored.value(QLatin1StringView(key)).toDouble(), -100000.0, 100000.0));
    };
    const QRect rect(number("x"), number("y"), number("width"), number("height"));
    if (rect.width() <= 0 || rect.height() <= 0)
        return std::nullopt;
    return rect;
}

QJsonObject objectOf(const QRect &rect)
{
    return {{u"x"_s, rect.x()}, {u"y"_s, rect.y()}, {u"width"_s, rect.width()}, {u"height"_s, rect.height()}};
}

std::optional<Placement> load(const QString &filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonObject stored = QJsonDocument::fromJson(file.read(4096)).object();
    const std::optional<QRect> normal = rectangleOf(stored);
    if (!normal)
        return std::nullopt;
    return Placement{*normal, stored.value(u"maximized"_s).toBool(),
                     rectangleOf(stored.value(u"pip"_s).toObject())};
}

// Centred on the primary screen, no larger than it shows.
QRect centred(QSize size)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QRect(QPoint(0, 0), size);
    const QRect room = screen->availableGeometry();
    size = size.boundedTo(room.size() * 9 / 10);
    QRect rect(QPoint(0, 0), size);
    rect.moveCenter(room.center());
    return rect;
}

// Whether some screen shows the window's top edge, where it is taken to be moved.
bool onSomeScreen(const QRect &rect)
{
    const QRect top(rect.left(), rect.top(), rect.width(), std::min(rect.height(), 48));
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect seen = screen->availableGeometry().intersected(top);
        if (seen.width() >= 48 && seen.height() >= 8)
            return true;
    }
    return false;
}

} // namespace

WindowMemory::WindowMemory(QString filePath, QObject *parent)
    : QObject(parent), m_filePath(std::move(filePath))
{
    m_pending.setSingleShot(true);
    m_pending.setInterval(500ms);
    connect(&m_pending, &QTimer::timeout, this, &WindowMemory::save);
}

WindowMemory::~WindowMemory()
{
    if (m_pending.isActive())
        save();
}

QString WindowMemory::defaultPath()
{
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    const QString base = QDir::isAbsolutePath(state) ? state
                                                      : QDir::homePath() + u"/.local/state"_s;
    return base + u"/quillmoor/window.json"_s;
}

void WindowMemory::restoreAndShow(QWindow *window)
{
    m_window = window;
    const std::optional<Placement> stored = load(m_filePath);
    m_normal = stored ? stored->normal : centred(firstSize);
    if (!onSomeScreen(m_normal))
        m_normal = centred(m_normal.size());
    m_maximized = stored && stored->maximized;
    if (stored && stored->pip && onSomeScreen(*stored->pip))
        m_pip = stored->pip;
    window->setGeometry(m_normal);
    if (m_maximized)
        window->showMaximized();
    else
        window->show();

    for (auto changed : {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged,
                         &QWindow::heightChanged})
        connect(window, changed, this, &WindowMemory::follow);
    connect(window, &QWindow::windowStateChanged, this, &WindowMemory::follow);
}

void WindowMemory::follow()
{
    if (!m_window)
        return;
    const Qt::WindowStates states = m_window->windowStates();
    // Full screen and minimised are passing states; what they leave is what counts.
    if (states & (Qt::WindowFullScreen | Qt::WindowMinimized))
        return;
    if (m_inPip) {
        m_pip = m_window->geometry();
        m_pending.start();
        return;
    }
    m_maximized = states.testFlag(Qt::WindowMaximized);
    if (!m_maximized)
        m_normal = m_window->geometry();
    m_pending.start();
}

void WindowMemory::save()
{
    m_pending.stop();
    QJsonObject placement = objectOf(m_normal);
    placement.insert(u"maximized"_s, m_maximized);
    if (m_pip)
        placement.insert(u"pip"_s, objectOf(*m_pip));
    // A window that comes back centred is all a failed write costs.
    writePrivateFile(m_filePath, QJsonDocument(placement).toJson());
}
