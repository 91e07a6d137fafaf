#pragma once

#include "platform/preference_store.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What is known of a video beyond its address.
struct LinkDetails {
    QString title;
    QString author;
    QString thumbnail;  // absolute path of a picture on disk, "" when there is none

    bool operator==(const LinkDetails &) const = default;
};

// The titles, authors and pictures of links as far as they are known, and whether the user
// wants them shown (on unless turned off). It only holds them: fetching and keeping them on
// disk are the caller's.
class DetailsNotifier : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application")
    Q_PROPERTY(bool enabled READ enabled NOTIFY enabledChanged)

public:
    explicit DetailsNotifier(PreferenceStore &prefs, QObject *parent = nullptr);

    bool enabled() const { return m_enabled; }
    Q_INVOKABLE void setEnabled(bool enabled);

    // What views show of `link`: nothing while switched off; a direct file's title is its file
    // name, YouTube and TikTok videos have what was learned of them.
    LinkDetails value(const QString &link) const;
    // Whether details of `link` were learned, shown or not.
    bool known(const QString &link) const { return m_known.contains(link); }
    // Every link's details as they were learned, shown or not.
    QHash<QString, LinkDetails> learned() const { return m_known; }

    void set(const QString &link, const LinkDetails &details);
    void forget(const QString &link);

signals:
    void enabledChanged();
    // What value(link) answers may have changed.
    void detailsChanged(const QString &link);

private:
    PreferenceStore &m_prefs;
    bool m_enabled;
    QHash<QString, LinkDetails> m_known;
};
