#pragma once

#include "platform/url_opener.h"

#include <QObject>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <qcorotask.h>

class Notify;
class StateContainer;

// What the settings screen does: the Sunday reminder switch, the titles and pictures switch,
// the language, and the website, privacy and terms pages.
class SettingsState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application for each settings screen")
    Q_PROPERTY(QString versionLine READ versionLine CONSTANT)
    // "Web engine: Chromium <version>, security patches to <version>", in the language shown.
    Q_PROPERTY(QString engineLine READ engineLine NOTIFY engineLineChanged)
    // The languages offered, in order: each a {code, label} ("fr", "FR").
    Q_PROPERTY(QVariantList languages READ languages CONSTANT)

public:
    SettingsState(StateContainer &state, Notify &notify, QUrl website, UrlOpener opener,
                  QObject *parent = nullptr);

    // "Quillmoor <version> · Ostrafell".
    static QString versionLine();
    QString engineLine() const;
    static QVariantList languages();

    // Turning the reminder on first asks for permission (the switch flips once answered);
    // either way the choice is stored, then the reminder cancelled and, when on, scheduled.
    Q_INVOKABLE void setWeekly(bool enabled) { changeWeekly(enabled); }
    QCoro::Task<> changeWeekly(bool enabled);
    // Off, nothing more is asked of YouTube and TikTok and rows show links as they are.
    Q_INVOKABLE void setShowDetails(bool enabled);
    Q_INVOKABLE void setLang(const QString &code);
    // Opens the website with `path` appended ("", "/privacy", "/terms").
    Q_INVOKABLE void openPage(const QString &path) const;

signals:
    void engineLineChanged();

private:
    StateContainer &m_state;
    Notify &m_notify;
    QUrl m_website;
    UrlOpener m_opener;
};
