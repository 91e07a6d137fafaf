#include "state/link_list_model.h"

#include "core/links.h"
#include "state/details_notifier.h"

#include <QList>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// Which entries of `from` and `to` stay (a longest common subsequence): for each entry of
// `from`, whether it is kept, and for each entry of `to`, whether it was there before. The
// lists are short (a dozen links), so the quadratic table costs nothing.
std::pair<QList<bool>, QList<bool>> keptEntries(const QStringList &from, const QStringList &to)
{
    const qsizetype n = from.size();
    const qsizetype m = to.size();
    QList<QList<int>> length(n + 1, QList<int>(m + 1, 0));
    for (qsizetype i = n - 1; i >= 0; --i) {
        for (qsizetype j = m - 1; j >= 0; --j) {
            length[i][j] = from[i] == to[j] ? length[i + 1][j + 1] + 1
                                            : std::max(length[i + 1][j], length[i][j + 1]);
        }
    }
    QList<bool> keptFrom(n, false);
    QList<bool> keptTo(m, false);
    for (qsizetype i = 0, j = 0; i < n && j < m;) {
        if (from[i] == to[j]) {
            keptFrom[i++] = true;
            keptTo[j++] = true;
        } else if (length[i + 1][j] >= length[i][j + 1]) {
            ++i;
        } else {
            ++j;
        }
    }
    return {keptFrom, keptTo};
}

const QList<int> detailRoles{LinkListModel::TitleRole, LinkListModel::AuthorRole,
                             LinkListModel::ThumbnailRole, LinkListModel::BylineRole};

} // namespace

LinkListModel::LinkListModel(DetailsNotifier &details, QObject *parent)
    : QAbstractListModel(parent), m_details(details)
{
    connect(&details, &DetailsNotifier::detailsChanged, this, &LinkListModel::detailsChanged);
    connect(&details, &DetailsNotifier::enabledChanged, this,
            [this] { everyRowChanged(detailRoles); });
}

int LinkListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant LinkListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QString &link = m_links.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case LinkRole:
        return link;
    case PlatformLabelRole:
        return platformLabel(parseLink(link).platform);
    case PlatformIconRole:
        return platformIcon(parseLink(link).platform);
    case PositionRole:
        return index.row() + 1;
    case CurrentRole:
        return index.row() == m_current;
    case TitleRole:
        return m_details.value(link).title;
    case AuthorRole:
        return m_details.value(link).author;
    case ThumbnailRole: {
        const QString picture = m_details.value(link).thumbnail;
        return picture.isEmpty() ? QUrl() : QUrl::fromLocalFile(picture);
    }
    case BylineRole: {
        const QString author = m_details.value(link).author;
        const QString label = platformLabel(parseLink(link).platform);
        return author.isEmpty() ? label : author + u" · "_s + label;
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> LinkListModel::roleNames() const
{
    return {
        {LinkRole, "link"},
        {PlatformLabelRole, "platformLabel"},
        {PlatformIconRole, "platformIcon"},
        {PositionRole, "position"},
        {CurrentRole, "current"},
        {TitleRole, "title"},
        {AuthorRole, "author"},
        {ThumbnailRole, "thumbnail"},
        {BylineRole, "byline"},
    };
}

void LinkListModel::show(const QStringList &links, int current)
{
    const qsizetype countBefore = m_links.size();
    const auto [kept, arrived] = keptEntries(m_links, links);
    QList<qsizetype> removed;
    for (qsizetype i = 0; i < kept.size(); ++i) {
        if (!kept[i])
            removed.append(i);
    }
    QList<qsizetype> inserted;
    for (qsizetype j = 0; j < arrived.size(); ++j) {
        if (!arrived[j])
            inserted.append(j);
    }

    if (removed.size() == 1 && inserted.size() == 1 && m_links[removed[0]] == links[inserted[0]]) {
        // One entry changed places.
        const int from = int(removed[0]);
        const int to = int(inserted[0]);
        beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
        m_links.move(from, to);
        endMoveRows();
    } else {
        // Every entry that went, from the last; then every new one, from the first: after the
        // removals the rows are the kept entries in order, so each insertion lands in place.
        for (auto it = removed.crbegin(); it != removed.crend(); ++it) {
            beginRemoveRows({}, int(*it), int(*it));
            m_links.removeAt(*it);
            endRemoveRows();
        }
        for (const qsizetype j : std::as_const(inserted)) {
            beginInsertRows({}, int(j), int(j));
            m_links.insert(j, links[j]);
            endInsertRows();
        }
    }

    const bool moved = !removed.isEmpty() || !inserted.isEmpty();
    const bool currentChanged = current != m_current;
    m_current = current;
    // Places and the playing mark follow the rows; a dozen rows are told at once.
    if (moved || currentChanged)
        everyRowChanged({PositionRole, CurrentRole});
    if (m_links.size() != countBefore)
        emit countChanged();
}

void LinkListModel::detailsChanged(const QString &link)
{
    // The same link may stand in several rows of a queue.
    for (int row = 0; row < count(); ++row) {
        if (m_links.at(row) == link)
            emit dataChanged(index(row), index(row), detailRoles);
    }
}

void LinkListModel::everyRowChanged(const QList<int> &roles)
{
    if (!m_links.isEmpty())
        emit dataChanged(index(0), index(count() - 1), roles);
}
