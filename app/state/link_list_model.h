#pragma once

#include <QAbstractListModel>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class DetailsNotifier;

// A list of links as views show it: each row's link, its platform's label ("Video", in the
// language shown, for a video file's) and icon, its place (1-based), whether it is the one
// playing, the video's title, author and picture as far as they are known and shown ("" and an
// empty address otherwise), and its byline, the author beside the platform's label. The list
// that owns the links (the queue, the history) changes them through the steps below, each told
// to views as it happens: a move moves one delegate, an insertion adds one, and nothing is
// rebuilt. Details that arrive change their rows only.
class LinkListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application for its views")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        LinkRole = Qt::UserRole + 1,
        PlatformLabelRole,
        PlatformIconRole,
        PositionRole,
        CurrentRole,
        TitleRole,
        AuthorRole,
        ThumbnailRole,
        BylineRole,
    };
    Q_ENUM(Role)

    int count() const { return int(m_links.size()); }
    const QStringList &links() const { return m_links; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Tells views the rows' labels again, in the language shown now.
    void relabel();

signals:
    void countChanged();

protected:
    LinkListModel(DetailsNotifier &details, QStringList links, QObject *parent = nullptr);

    // `links` in at `row`.
    void insertLinks(int row, const QStringList &links);
    // The rows `first` to `last`, both included.
    void removeLinks(int first, int last);
    // The row at `from` to `to`, its place once moved.
    void moveLink(int from, int to);
    // Every row replaced by `links`, the one at `current` playing.
    void resetLinks(const QStringList &links, int current);

    // The row marked as playing, -1 for none. It stays with its link as rows come, go and move
    // around it; removing it leaves none.
    int currentRow() const { return m_current; }
    void setCurrentRow(int row);

private:
    void detailsChanged(const QString &link);
    // Rows from `first` on took new places.
    void placesChangedFrom(int first);
    void rowsChanged(int first, int last, const QList<int> &roles);

    DetailsNotifier &m_details;
    QStringList m_links;
    int m_current = -1;
};
