#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTranslator>

#include <functional>

class LangNotifier;
class QQmlEngine;

// A text made in the language shown each time it is asked for: what stays on screen while the
// language changes (a notice, say) is made again.
using LiveText = std::function<QString()>;

// The app's texts in the language of the moment, as Qt's translators give them to qsTrId() in
// the views and qtTrId() in C++: the catalogue of the current language over the English one,
// both installed on the application, so that what a catalogue lacks reads in English, and a
// language without a catalogue (a code stored by hand) reads in English throughout. They are
// swapped when the language changes; then the views of every engine that follows retranslate
// their texts, and `changed` tells the texts made in C++ to be made again. One at a time is
// alive in a process: translators are the application's.
class Translations : public QObject {
    Q_OBJECT

public:
    explicit Translations(LangNotifier &lang, QObject *parent = nullptr);
    ~Translations() override;

    // The languages with a catalogue ("fr", "en", "de"), in the order the settings offer them.
    static QStringList languages();
    // The language a system speaking `code` starts in: its own when it has a catalogue, else
    // French.
    static QString startingLanguage(const QString &code);

    // The views `engine` makes follow every change of language from now on.
    void follow(QQmlEngine &engine);

signals:
    // The new language's texts are in place and the views have theirs.
    void changed();

private:
    void load(const QString &lang);

    QTranslator m_english;
    QTranslator m_current;  // not installed for English nor a language without a catalogue
    QList<QPointer<QQmlEngine>> m_engines;
};
