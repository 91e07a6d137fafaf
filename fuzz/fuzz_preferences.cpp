// The preference loader on any file: open() never fails; it keeps the file when it is a JSON
// object and reads every value by its type without undefined behaviour, and otherwise moves it
// aside whole, so that no byte of what the user had is lost. The queue loads from it within
// its bounds: at most ten links, and a position that is one of theirs or none.
#include "platform/preference_store.h"
#include "state/details_notifier.h"
#include "state/queue.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <cstdlib>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir folder;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QDir dir(folder.path());
    for (const QString &name : dir.entryList(QDir::Files))
        dir.remove(name);
    const QString path = dir.filePath(QStringLiteral("preferences.json"));
    {
        QFile file(path);
        require(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }

    PreferenceStore store(path);
    store.open();
    const QStringList files = dir.entryList(QDir::Files);
    require(files.size() == 1);
    require(contents(dir.filePath(files.first())) == bytes);
    // Kept exactly when it holds a JSON object; then each of its values reads as each type.
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    require((files.first() == QStringLiteral("preferences.json")) == document.isObject());
    for (const QString &key : document.object().keys()) {
        (void)store.string(key);
        (void)store.stringList(key);
        (void)store.integer(key);
        (void)store.boolean(key);
        (void)store.number(key);
        (void)store.object(key);
    }
    DetailsNotifier details(store);
    const QueueNotifier queue(store, details);
    const QueueState &loaded = queue.value();
    require(loaded.items.size() <= QueueNotifier::capacity);
    require(loaded.index >= -1 && loaded.index < loaded.items.size());
    require(loaded.left() >= 0 && loaded.left() <= loaded.items.size());
    return 0;
}
