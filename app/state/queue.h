#pragma once

#include "state/link_list_model.h"

#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <optional>

class PreferenceStore;

// One snapshot of the play queue: the links in play order and the position of the current one
// (-1 when there is none).
struct QueueState {
    QStringList items;
    int index = -1;

    // The entry at `index`, when `index` is a position of `items`.
    std::optional<QString> current() const;
    // How many entries follow the current one (0 for an empty queue).
    int left() const;

    bool operator==(const QueueState &) const = default;
};

// The persistent play queue of at most ten links, and the list model its views show: every
// change is told to them as the rows it moves, adds or removes, then as `changed`, and both
// the list and the position are stored.
class QueueNotifier : public LinkListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The queue is owned by the application")
    Q_PROPERTY(QStringList items READ items NOTIFY changed)
    Q_PROPERTY(QString current READ currentText NOTIFY changed)  // "" when there is none
    Q_PROPERTY(bool hasCurrent READ hasCurrent NOTIFY changed)
    Q_PROPERTY(int left READ left NOTIFY changed)
    Q_PROPERTY(bool canUndoClear READ canUndoClear NOTIFY canUndoClearChanged)

public:
    static constexpr int capacity = 10;

    // What clear() keeps.
    enum class Keep { nothing, current };

    // Loads the stored queue: its first ten links, and the stored position when it is one of
    // theirs; any other stored position (negative, past the end, not a whole number) is none.
    QueueNotifier(PreferenceStore &prefs, DetailsNotifier &details, QObject *parent = nullptr);

    QueueState value() const { return {links(), currentRow()}; }
    QStringList items() const { return links(); }
    // The current position; index(row) is still the model's index of a row.
    int index() const { return currentRow(); }
    using LinkListModel::index;
    QString currentText() const { return value().current().value_or(QString()); }
    bool hasCurrent() const { return value().current().has_value(); }
    int left() const { return value().left(); }

    // Appends a link; refused (false) when the queue is full. Adding to an empty queue makes
    // the link current.
    Q_INVOKABLE bool add(const QString &link);
    // Replaces the queue by the first ten links, the first one current.
    Q_INVOKABLE void start(const QStringList &links);
    // Moves to the following entry; false at the end of the queue.
    Q_INVOKABLE bool next();
    // Makes the entry at `position` current (clamped to the queue).
    Q_INVOKABLE void playAt(int position);
    // Removes one entry, keeping the same entry current where it can. False, and nothing
    // changes, for a position outside the queue.
    Q_INVOKABLE bool removeAt(int position);
    // Moves the entry at `from` so that it ends at `to` (counted without the moved entry);
    // the current link stays current. False, and nothing changes, for positions outside.
    Q_INVOKABLE bool reorder(int from, int to);
    // Empties the queue, but for its current entry with Keep::current. What went can be put
    // back by undoClear() until the queue changes again.
    void clear(Keep keep = Keep::nothing);
    // Puts back the queue as it was before the last clear(), its position too; false when it
    // changed since (or nothing was cleared).
    bool undoClear();
    bool canUndoClear() const { return m_beforeClear.has_value(); }

signals:
    void changed();
    void canUndoClearChanged();

private:
    // Makes the entry at `wantedIndex` current (clamped, none in an empty queue), then
    // publishes.
    void commit(int wantedIndex);
    // Tells the change and stores the queue.
    void publish();
    void setBeforeClear(std::optional<QueueState> queue);

    PreferenceStore &m_prefs;
    std::optional<QueueState> m_beforeClear;  // what the last clear() took, until a change
};
