#pragma once

#include <QAbstractListModel>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class DetailsNotifier;

// A list of links as views show it: each row's link, its platform's label and icon, its place
// (1-based), whether it is the one playing, the video's title, author and picture as far as
// they are known and shown ("" and an empty address otherwise), and its byline, the author
// beside the platform's label. A new list arrives whole; the model tells views the rows that
// really changed (one row moved, inserted or removed), so that a reorder moves one delegate
// instead of rebuilding them all. Details that arrive change their rows only.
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
    QStringList links() const { return m_links; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

protected:
    explicit LinkListModel(DetailsNotifier &details, QObject *parent = nullptr);

    // Shows `links`, the row at `current` marked as playing (-1 for none).
    void show(const QStringList &links, int current);

private:
    void detailsChanged(const QString &link);
    void everyRowChanged(const QList<int> &roles);

    DetailsNotifier &m_details;
    QStringList m_links;
    int m_current = -1;
};
