/*
 * Mirrors the top of another list model by turning each change of that model into one that fits
 * its own shorter row count. A change takes two steps: while the source still has its old rows, a
 * handler begins the matching change here and notes it in m_pending; once the source has changed,
 * done() ends it, updates m_count and takes in rows that now fit. Row contents are not stored but
 * read from the source by row number, so the source must live as long as this model is read.
 */
#include "state/first_rows_model.h"

#include <utility>

FirstRowsModel::FirstRowsModel(QAbstractItemModel &source, int limit, QObject *parent)
    : QAbstractListModel(parent), m_source(source), m_limit(limit),
      m_count(std::min(source.rowCount(), limit))
{
    using Model = QAbstractItemModel;
    connect(&source, &Model::rowsAboutToBeInserted, this,
            [this](const QModelIndex &, int first, int last) {
                rowsAboutToBeInserted(first, last);
            });
    connect(&source, &Model::rowsAboutToBeRemoved, this,
            [this](const QModelIndex &, int first, int last) {
                rowsAboutToBeRemoved(first, last);
            });
    connect(&source, &Model::rowsAboutToBeMoved, this,
            [this](const QModelIndex &, int first, int last, const QModelIndex &, int destination) {
                rowsAboutToBeMoved(first, last, destination);
            });
    connect(&source, &Model::modelAboutToBeReset, this, &FirstRowsModel::aboutToReset);
    connect(&source, &Model::layoutAboutToBeChanged, this, &FirstRowsModel::aboutToReset);
    connect(&source, &Model::rowsInserted, this, &FirstRowsModel::done);
    connect(&source, &Model::rowsRemoved, this, &FirstRowsModel::done);
    connect(&source, &Model::rowsMoved, this, &FirstRowsModel::done);
    connect(&source, &Model::modelReset, this, &FirstRowsModel::done);
    connect(&source, &Model::layoutChanged, this, &FirstRowsModel::done);
    connect(&source, &Model::dataChanged, this,
            [this](const QModelIndex &from, const QModelIndex &to, const QList<int> &roles) {
                // A range that starts past the shown rows is dropped and one that runs past them
                // is cut: with 5 rows shown, a change of rows 3 to 9 is passed on as 3 to 4.
                if (from.row() < m_count) {
                    emit dataChanged(index(from.row()), index(std::min(to.row(), m_count - 1)),
                                     roles);
                }
            });
}

int FirstRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_count;
}

QVariant FirstRowsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    return m_source.data(m_source.index(index.row(), 0), role);
}

QHash<int, QByteArray> FirstRowsModel::roleNames() const
{
    return m_source.roleNames();
}

// Each change is announced here while the list is still as it was, and ended once it has
// changed, so that these rows read the list as it is at every step a view sees.

void FirstRowsModel::rowsAboutToBeInserted(int first, int last)
{
    if (first >= m_limit)
        return;
    // With a limit of 5 and 5 rows shown, rows 3 to 9 coming in give 4 - 3 + 1 = 2. Two rows are
    // pushed out first, so m_count is 3 when the insertion begins and 5 once it is done.
    const int shown = std::min(last, m_limit - 1) - first + 1;
    pushOut(m_count + shown - m_limit);
    beginInsertRows({}, first, first + shown - 1);
    m_pending = Pending::insertion;
    m_pendingRows = shown;
}

void FirstRowsModel::rowsAboutToBeRemoved(int first, int last)
{
    if (first >= m_count)
        return;
    const int shown = std::min(last, m_count - 1) - first + 1;
    beginRemoveRows({}, first, first + shown - 1);
    m_pending = Pending::removal;
    m_pendingRows = shown;
}

void FirstRowsModel::rowsAboutToBeMoved(int first, int last, int destination)
{
    if (first != last) {
        aboutToReset();
        return;
    }
    // Where the row ends, counted once it has moved.
    const int to = destination > first ? destination - 1 : destination;
    if (first < m_limit && to < m_limit) {
        // Qt takes the row to go before, counted before the move, so `destination` is passed and
        // not `to`: row 1 moved behind row 4 has destination 5 and `to` 4.
        beginMoveRows({}, first, first, {}, destination);
        m_pending = Pending::move;
    } else if (first < m_limit) {
        // With a limit of 5, row 2 moved to 6 is a removal here, and done() then adds the row that
        // slid into place 4.
        beginRemoveRows({}, first, first);
        m_pending = Pending::removal;
        m_pendingRows = 1;
    } else if (to < m_limit) {
        pushOut(1);
        beginInsertRows({}, to, to);
        m_pending = Pending::insertion;
        m_pendingRows = 1;
    }
}

void FirstRowsModel::aboutToReset()
{
    beginResetModel();
    m_pending = Pending::reset;
}

void FirstRowsModel::done()
{
    const int before = m_count;
    // Cleared as it is read, so that a later change beyond these rows, which begins nothing here,
    // finds nothing to end.
    switch (std::exchange(m_pending, Pending::nothing)) {
    case Pending::insertion:
        m_count += m_pendingRows;
        endInsertRows();
        break;
    case Pending::removal:
        m_count -= m_pendingRows;
        endRemoveRows();
        break;
    case Pending::move:
        endMoveRows();
        break;
    case Pending::reset:
        m_count = std::min(m_source.rowCount(), m_limit);
        endResetModel();
        break;
    case Pending::nothing:
        break;
    }
    // If rows 1 and 2 of 8 went and the limit is 5, m_count is 3 here and room is 5, so rows 3 and
    // 4 follow as an insertion of their own.
    const int room = std::min(m_source.rowCount(), m_limit);
    if (room > m_count) {
        beginInsertRows({}, m_count, room - 1);
        m_count = room;
        endInsertRows();
    }
    // A removal refilled in full ends with the count it began with and tells no change.
    if (m_count != before)
        emit countChanged();
}

void FirstRowsModel::pushOut(int n)
{
    if (n <= 0)
        return;
    beginRemoveRows({}, m_count - n, m_count - 1);
    m_count -= n;
    endRemoveRows();
    emit countChanged();
}
