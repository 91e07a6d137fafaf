/*
 * Serves a list of links to views, working out labels, icons and details at the moment a row is
 * read instead of storing them. Because nothing is cached, a change of language or details needs
 * no update of data here, just a dataChanged for the rows and roles concerned. The protected steps
 * change m_links and m_current together between Qt's begin and end calls, so a view that reads a
 * row when the end is told finds both right. Rows whose place shifted are then announced
 * separately.
 */
#include "state/link_list_model.h"

#include "core/links.h"
#include "state/details_notifier.h"

#include <QList>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// The byline belongs here because it contains the author; without it a row would keep its old
// byline when details arrive.
const QList<int> detailRoles{LinkListModel::TitleRole, LinkListModel::AuthorRole,
                             LinkListModel::ThumbnailRole, LinkListModel::BylineRole};

// The platform's name, and "Video" in the language shown for a video file's.
QString labelOf(const QString &link)
{
    const Platform platform = parseLink(link).platform;
    //: What a row of the queue or the history says a link is when it is a video file's (where
    //: the others say "YouTube" or "TikTok")
    //% "Video"
    return platform == Platform::genericVideo ? qtTrId("video") : platformLabel(platform);
}

} // namespace

LinkListModel::LinkListModel(DetailsNotifier &details, QStringList links, QObject *parent)
    : QAbstractListModel(parent), m_details(details), m_links(std::move(links))
{
    connect(&details, &DetailsNotifier::detailsChanged, this, &LinkListModel::detailsChanged);
    connect(&details, &DetailsNotifier::enabledChanged, this,
            [this] { rowsChanged(0, count() - 1, detailRoles); });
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
        return labelOf(link);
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
        // An empty path must give an empty address, which a view can test for, so it does not go
        // through fromLocalFile().
        const QString picture = m_details.value(link).thumbnail;
        return picture.isEmpty() ? QUrl() : QUrl::fromLocalFile(picture);
    }
    case BylineRole: {
        const QString author = m_details.value(link).author;
        const QString label = labelOf(link);
        return author.isEmpty() ? label : author + u" · "_s + label;
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> LinkListModel::roleNames() const
{
    // This replaces the base class's names, so QML reaches the link as `link` and has no
    // `display`.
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

void LinkListModel::insertLinks(int row, const QStringList &links)
{
    const int n = int(links.size());
    if (n == 0)
        return;
    beginInsertRows({}, row, row + n - 1);
    for (int i = 0; i < n; ++i)
        m_links.insert(row + i, links.at(i));
    // A current row at or after `row` is pushed along with its link: with row 2 current, two links
    // inserted at 1 make it 4. With none current, -1 is below any valid row and stays.
    if (m_current >= row)
        m_current += n;
    endInsertRows();
    emit countChanged();
    // After an insertion at the end, row + n equals the count, and the empty range is dropped by
    // rowsChanged().
    placesChangedFrom(row + n);
}

void LinkListModel::removeLinks(int first, int last)
{
    beginRemoveRows({}, first, last);
    m_links.remove(first, last - first + 1);
    // With row 4 current, removing rows 1 to 2 leaves it at 2. A current row inside the range is
    // lost, so a caller that wants another one must choose it afterwards.
    if (m_current > last)
        m_current -= last - first + 1;
    else if (m_current >= first)
        m_current = -1;
    endRemoveRows();
    emit countChanged();
    placesChangedFrom(first);
}

void LinkListModel::moveLink(int from, int to)
{
    if (from == to)
        return;
    // Qt names the row the moved one goes before, counted before the move.
    beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
    // The rows between the two places shift by one towards `from`: moving 1 to 3 takes a current
    // row 2 to 1, and moving 3 to 1 takes it to 3.
    m_links.move(from, to);
    if (m_current == from)
        m_current = to;
    else if (from < m_current && m_current <= to)
        --m_current;
    else if (to <= m_current && m_current < from)
        ++m_current;
    endMoveRows();
    rowsChanged(std::min(from, to), std::max(from, to), {PositionRole});
}

void LinkListModel::resetLinks(const QStringList &links, int current)
{
    // Compared before m_links is replaced, since the old size is gone afterwards.
    const bool countChanges = links.size() != m_links.size();
    beginResetModel();
    m_links = links;
    m_current = current;
    endResetModel();
    if (countChanges)
        emit countChanged();
}

void LinkListModel::setCurrentRow(int row)
{
    if (row == m_current)
        return;
    const int before = std::exchange(m_current, row);
    // Both the row that lost the mark and the one that gained it must be read again; a -1 on
    // either side is ignored by rowsChanged().
    rowsChanged(before, before, {CurrentRole});
    rowsChanged(row, row, {CurrentRole});
}

void LinkListModel::relabel()
{
    rowsChanged(0, count() - 1, {PlatformLabelRole, BylineRole});
}

void LinkListModel::detailsChanged(const QString &link)
{
    // The same link may stand in several rows of a queue.
    for (int row = 0; row < count(); ++row) {
        if (m_links.at(row) == link)
            rowsChanged(row, row, detailRoles);
    }
}

void LinkListModel::placesChangedFrom(int first)
{
    rowsChanged(first, count() - 1, {PositionRole});
}

void LinkListModel::rowsChanged(int first, int last, const QList<int> &roles)
{
    // Callers rely on this check for empty lists, where count() - 1 is -1, and for a missing
    // current row.
    if (first >= 0 && first <= last)
        emit dataChanged(index(first), index(last), roles);
}
