#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The translate function of one language: the text of `key` in that language, else in
// English, else the key itself. A function keeps the language it was made for.
class Translate {
public:
    Translate();  // English
    explicit Translate(QString lang) : m_lang(std::move(lang)) {}
    QString operator()(const QString &key) const;
    QString lang() const { return m_lang; }

private:
    QString m_lang;
};

// Every key of the string table, in table order.
QStringList stringKeys();

class LangNotifier;

// The translate function of the current language; a new one each time the language changes.
class Translator : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application")
    Q_PROPERTY(QString lang READ lang NOTIFY changed)
    // Every key's text in the current language, for bindings that follow language changes.
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY changed)

public:
    explicit Translator(LangNotifier &lang, QObject *parent = nullptr);

    Translate value() const { return m_value; }
    QString lang() const { return m_value.lang(); }
    Q_INVOKABLE QString t(const QString &key) const { return m_value(key); }
    QVariantMap texts() const { return m_texts; }

signals:
    void changed();

private:
    void setLanguage(const QString &lang);

    Translate m_value;
    QVariantMap m_texts;
};
