#pragma once

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// The first rows of a list model, at most `limit`, as a view that shows only those sees them:
// the list's changes are told as they happen to these rows. A row that comes in among them
// pushes the last one out, one that goes lets the next one in, and a row moved in from beyond
// them (or out) comes (or goes) as an insertion (or a removal). A move of several rows at once
// and a change of the whole list's layout are told as a reset.
class FirstRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application for its views")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    FirstRowsModel(QAbstractItemModel &source, int limit, QObject *parent = nullptr);

    int count() const { return m_count; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    // What a change of the list announced is to these rows until it is done.
    enum class Pending { nothing, insertion, removal, move, reset };

    void rowsAboutToBeInserted(int first, int last);
    void rowsAboutToBeRemoved(int first, int last);
    void rowsAboutToBeMoved(int first, int last, int destination);
    void aboutToReset();
    // Ends what was announced; then takes in the list's next rows while there is room.
    void done();
    // Removes the last rows shown, `n` of them, before others take their place.
    void pushOut(int n);

    QAbstractItemModel &m_source;
    int m_limit;
    int m_count;
    Pending m_pending = Pending::nothing;
    int m_pendingRows = 0;  // rows inserted or removed here once the list's change is done
};
