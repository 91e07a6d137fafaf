#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class Translate;

// The link field of a screen that resolves the links typed into it: the field's text, the
// message shown with it, and whether its links are being resolved.
class LinkFieldState : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString input READ input WRITE setInput NOTIFY inputChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)  // "" when there is none
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    QString input() const { return m_input; }
    void setInput(const QString &input);
    QString error() const { return m_error; }
    bool busy() const { return m_busy; }

signals:
    void inputChanged();
    void errorChanged();
    void busyChanged();

protected:
    explicit LinkFieldState(QObject *parent) : QObject(parent) {}

    // Every web address of the field, in order, with the busy flag turned on and the message
    // cleared; nothing, with the "invalid" message and the busy flag untouched, when the field
    // holds no address.
    QStringList startResolving(const Translate &t);
    void setError(const QString &error);
    void setBusy(bool busy);

private:
    QString m_input;
    QString m_error;
    bool m_busy = false;
};
