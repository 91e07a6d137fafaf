#include "state/translations.h"

#include "core/build_settings.h"
#include "state/state.h"

#include <QCoreApplication>
#include <QQmlEngine>

using namespace Qt::StringLiterals;

namespace {

QString catalogue(const QString &lang)
{
    return u":/i18n/quillmoor_%1.qm"_s.arg(lang);
}

} // namespace

Translations::Translations(LangNotifier &lang, QObject *parent) : QObject(parent)
{
    if (!m_english.load(catalogue(u"en"_s)))
        qWarning("quillmoor: the English texts are missing from the build");
    QCoreApplication::installTranslator(&m_english);
    load(lang.value());
    connect(&lang, &LangNotifier::changed, this, [this, &lang] {
        load(lang.value());
        for (const QPointer<QQmlEngine> &engine : std::as_const(m_engines)) {
            if (engine)
                engine->retranslate();
        }
        emit changed();
    });
}

Translations::~Translations()
{
    QCoreApplication::removeTranslator(&m_current);
    QCoreApplication::removeTranslator(&m_english);
}

QStringList Translations::languages()
{
    return QString::fromUtf8(languagesSetting).split(u';', Qt::SkipEmptyParts);
}

QString Translations::startingLanguage(const QString &code)
{
    return languages().contains(code) ? code : u"fr"_s;
}

void Translations::follow(QQmlEngine &engine)
{
    m_engines.removeAll(nullptr);
    if (!m_engines.contains(&engine))
        m_engines.append(&engine);
}

void Translations::load(const QString &lang)
{
    QCoreApplication::removeTranslator(&m_current);
    if (lang != u"en" && languages().contains(lang) && m_current.load(catalogue(lang)))
        QCoreApplication::installTranslator(&m_current);
}
