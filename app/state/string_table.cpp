/*
 * Holds the interface's texts in English and French and looks them up by key. A constant table is
 * the single source: it is turned once into one hash per language, which Translate searches,
 * falling back to English and then to the key itself. Translator follows the language cell: at
 * each change it makes a new Translate, resolves every key of the table through it and then emits
 * its signal. A text with a placeholder such as "{n}" comes out with the placeholder still in it,
 * and the caller fills it in.
 */
#include "state/string_table.h"

#include "state/state.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace {

// One text in each language. The fields are filled by position in the table, so their order here
// has to match the order there: key, English, French. Another language needs a field here, a text
// in each row and its own hash in textsByLanguage(). The entries are plain pointers to literals,
// so the table can be constexpr and no QString is made before one is asked for.
struct Entry {
    // Has to be unique in the table. With a key used twice, the later row's texts would replace
    // the earlier ones in the hashes, while stringKeys() would list the key twice.
    const char16_t *key;
    // Also what any language without its own texts shows, so a gap here would leave the bare key
    // on screen in such a language.
    const char16_t *en;
    // Placeholders have to be spelled exactly as in the English text, since the caller looks for
    // the same "{n}", "{time}" or "{title}" whatever the language.
    const char16_t *fr;
};

// Both languages have every key. "{n}" in pausedBodyQueue is replaced by its caller.
constexpr Entry table[] = {
    {u"pastePlay", u"Paste & play",
     u"Coller et lire"},
    {u"pastePlaySub", u"Copy a link in TikTok or YouTube, then tap here.",
     u"Copiez un lien dans TikTok ou YouTube, puis touchez ici."},
    {u"clipReady", u"A link is copied. Play it now?",
     u"Un lien est copié. Le lire maintenant ?"},
    {u"clipEmpty", u"Nothing to paste: copy a link first (Share → Copy link).",
     u"Rien à coller : copiez d'abord un lien (Partager → Copier le lien)."},
    {u"clipNoLink", u"The copied text has no video link.",
     u"Le texte copié ne contient pas de lien vidéo."},
    {u"clipDenied", u"Paste was blocked. Allow it, or paste by hand in the field.",
     u"Le collage a été refusé. Autorisez-le, ou collez à la main dans le champ."},
    {u"orType", u"or paste / type your links here",
     u"ou collez / tapez vos liens ici"},
    {u"queueHint", u"Add up to 10 links, one by one: they play one after another. Drag to reorder.",
     u"Ajoutez jusqu'à 10 liens, un par un : ils se lisent à la suite. Glissez pour réordonner."},
    {u"queueAddHint", u"Paste a TikTok or YouTube link",
     u"Coller un lien TikTok ou YouTube"},
    {u"queueFull", u"The queue is full (10 links max).",
     u"La file est pleine (10 liens maximum)."},
    {u"queueEmpty", u"Your queue is empty. Add a first link above.",
     u"Votre file est vide. Ajoutez un premier lien ci-dessus."},
    {u"nowPlaying", u"playing",
     u"en cours"},
    {u"remove", u"Remove",
     u"Retirer"},
    {u"playQueue", u"Play queue",
     u"Lire la file"},
    {u"premiumLaunchShort", u"Premium · free at launch",
     u"Premium · offert au lancement"},
    {u"widgetPaste", u"Paste & play",
     u"Coller et lire"},
    {u"widgetLast", u"Last",
     u"Dernier"},
    {u"widgetQueue", u"waiting",
     u"en attente"},
    {u"widgetEmpty", u"Copy a TikTok or YouTube link, then tap here.",
     u"Copiez un lien TikTok ou YouTube, puis touchez ici."},
    {u"pausedTitle", u"Playback paused",
     u"Lecture en pause"},
    {u"pausedBody", u"Click to resume in Quillmoor.",
     u"Cliquez pour reprendre dans Quillmoor."},
    {u"pausedBodyQueue", u"Click to resume. {n} video(s) waiting in your queue.",
     u"Cliquez pour reprendre. {n} vidéo(s) en attente dans la file."},
    {u"weeklyTitle", u"Videos to watch?",
     u"Des vidéos à regarder ?"},
    {u"weeklyBody", u"In TikTok or YouTube: Share → Quillmoor. They play one after another.",
     u"Dans TikTok ou YouTube : Partager → Quillmoor. Elles se lisent à la suite."},
    {u"weeklySetting", u"Sunday reminder",
     u"Rappel du dimanche"},
    {u"weeklySettingSub", u"A small reminder to share your links to Quillmoor",
     u"Un petit rappel pour partager vos liens vers Quillmoor"},
    {u"heroTitle", u"Paste a video or LIVE link",
     u"Collez un lien vidéo ou LIVE"},
    {u"shareFrom", u"Or share a link from TikTok or YouTube.",
     u"Ou partagez un lien depuis TikTok ou YouTube."},
    {u"left", u"left",
     u"restants"},
    {u"home", u"Home",
     u"Accueil"},
    {u"next", u"Next",
     u"Suivant"},
    {u"pause", u"Pause",
     u"Pause"},
    {u"resume", u"Play",
     u"Lecture"},
    {u"queueEnd", u"End of the queue.",
     u"Fin de la file."},
    {u"queueCleared", u"Queue cleared.",
     u"File vidée."},
    {u"undo", u"Undo",
     u"Annuler"},
    {u"nothing", u"Nothing yet.",
     u"Rien pour le moment."},
    {u"history", u"History",
     u"Historique"},
    {u"historyHint", u"The last 10 videos you watched. Tap \"Add\" to put one back in your queue.",
     u"Les 10 dernières vidéos regardées. Touchez « Ajouter » pour les remettre dans la file."},
    {u"add", u"Add",
     u"Ajouter"},
    {u"added", u"Added to the queue.",
     u"Ajouté à la file."},
    {u"pipShort", u"PiP",
     u"PiP"},
    {u"audioShort", u"Audio",
     u"Audio"},
    {u"lockShort", u"Lock",
     u"Verrou"},
    {u"seekShort", u"Seek",
     u"Avance"},
    {u"aboutTitle", u"About & privacy",
     u"À propos et confidentialité"},
    {u"premiumLaunch", u"Multi-link queue included free during launch.",
     u"File multi-liens incluse gratuitement pendant le lancement."},
    {u"tagline", u"Your TikTok and YouTube videos, in a simple, honest player.",
     u"Vos vidéos TikTok et YouTube, dans un lecteur simple et honnête."},
    {u"pasteHint", u"Paste a TikTok, YouTube or video link",
     u"Collez un lien TikTok, YouTube ou vidéo"},
    {u"paste", u"Paste",
     u"Coller"},
    {u"play", u"Play",
     u"Lire"},
    {u"recent", u"Recent",
     u"Récents"},
    {u"clear", u"Clear",
     u"Effacer"},
    {u"howTitle", u"How it works",
     u"Comment ça marche"},
    {u"how1", u"In TikTok or YouTube: Share → Copy link.",
     u"Dans TikTok ou YouTube : Partager → Copier le lien."},
    {u"how2", u"Come back here: Paste, then Play.",
     u"Revenez ici : Coller, puis Lire."},
    {u"how3", u"The badges say what really works for that video.",
     u"Les badges disent ce qui marche vraiment pour cette vidéo."},
    {u"invalid", u"That's not a recognised link. Try a TikTok, YouTube or video file link.",
     u"Ce n'est pas un lien reconnu. Essayez un lien TikTok, YouTube ou un fichier vidéo."},
    {u"pip", u"Picture in picture",
     u"Image dans l'image"},
    {u"audio", u"Background audio",
     u"Audio en arrière-plan"},
    {u"lock", u"Lock screen",
     u"Écran verrouillé"},
    {u"seek", u"Seek",
     u"Avancer / reculer"},
    {u"available", u"available",
     u"disponible"},
    {u"unavailable", u"unavailable",
     u"indisponible"},
    {u"ytNote", u"YouTube doesn't allow background play outside its own app: Quillmoor respects that rule.",
     u"YouTube interdit la lecture en arrière-plan hors de son application : Quillmoor respecte cette règle."},
    {u"ttNote", u"TikTok's embedded player plays at normal speed only, and stops when you leave the app.",
     u"Le lecteur TikTok intégré ne lit qu'à vitesse normale et s'arrête quand vous quittez l'app."},
    {u"genericNote", u"Direct video file: your system's own player is used.",
     u"Fichier vidéo direct : le lecteur du système est utilisé."},
    {u"liveSoon", u"TikTok lives are coming soon. Open them in TikTok meanwhile.",
     u"Les directs TikTok arrivent bientôt. Ouvrez-les dans TikTok en attendant."},
    {u"metaTitle", u"Not supported yet",
     u"Pas encore pris en charge"},
    {u"metaBody", u"Facebook and Instagram links aren't supported by Quillmoor yet. TikTok and YouTube work today.",
     u"Les liens Facebook et Instagram ne sont pas encore pris en charge par Quillmoor. TikTok et YouTube fonctionnent dès aujourd'hui."},
    {u"back", u"Back",
     u"Retour"},
    {u"openOriginal", u"Open original",
     u"Ouvrir l'original"},
    {u"queue", u"Play queue",
     u"File de lecture"},
    {u"queueLocked", u"Chain several links without pasting again after every video.",
     u"Enchaînez plusieurs liens sans les recoller à chaque fin de vidéo."},
    {u"premiumSoon", u"Premium tier: coming soon.",
     u"Palier Premium : bientôt disponible."},
    {u"premium", u"Premium",
     u"Premium"},
    {u"settings", u"Settings",
     u"Réglages"},
    {u"language", u"Language",
     u"Langue"},
    {u"privacy", u"Privacy",
     u"Confidentialité"},
    {u"terms", u"Terms",
     u"Conditions"},
    {u"website", u"Website",
     u"Site web"},
    {u"about", u"Quillmoor downloads nothing and bypasses no protection: it plays each platform's official player.",
     u"Quillmoor ne télécharge rien et ne contourne aucune protection : il lit les lecteurs officiels de chaque plateforme."},
    // The player's error state; "{n}" in nextIn is replaced by its caller.
    {u"errorTitle", u"This video can't be played",
     u"Impossible de lire cette vidéo"},
    {u"errorUnavailable", u"It may have been removed or made private. Open it on the site to check.",
     u"Elle a peut-être été supprimée ou rendue privée. Ouvrez-la sur le site pour vérifier."},
    {u"errorEmbedding", u"Its owner doesn't let it play in other apps. Open it on the site to watch it.",
     u"Son auteur ne permet pas de la lire dans d'autres applications. Ouvrez-la sur le site pour la regarder."},
    {u"errorFormat", u"Its format can't be played here. Open the original to watch it elsewhere.",
     u"Son format ne peut pas être lu ici. Ouvrez l'original pour la regarder ailleurs."},
    {u"errorNetwork", u"The video or its player could not be loaded. Check your connection, then try again.",
     u"La vidéo ou son lecteur n'a pas pu être chargé. Vérifiez votre connexion, puis réessayez."},
    {u"errorBadQuery", u"The player can't play this link. Open the original instead.",
     u"Le lecteur ne peut pas lire ce lien. Ouvrez plutôt l'original."},
    {u"errorAutoplay", u"The player refused to start. Try again, or open the original.",
     u"Le lecteur a refusé de démarrer. Réessayez, ou ouvrez l'original."},
    {u"errorOther", u"Something went wrong in the player. Try again, or open the original.",
     u"Un problème est survenu dans le lecteur. Réessayez, ou ouvrez l'original."},
    // What the app found out from a video's own server about why it failed.
    {u"errorNotFound", u"This video wasn't found on its server.",
     u"Cette vidéo est introuvable sur son serveur."},
    {u"errorRefused", u"Its server refused to send this video.",
     u"Son serveur a refusé d'envoyer cette vidéo."},
    {u"errorServer", u"Its server couldn't send this video just now. Try again later.",
     u"Son serveur n'a pas pu envoyer cette vidéo pour le moment. Réessayez plus tard."},
    {u"errorNoCors", u"This server doesn't let other apps play its stream.",
     u"Ce serveur ne permet pas à d'autres applications de lire son flux."},
    // What a screen reader hears of the spinner while a video's page loads.
    {u"loadingVideo", u"Loading the video",
     u"Chargement de la vidéo"},
    {u"tryAgain", u"Try again",
     u"Réessayer"},
    {u"nextIn", u"Next video in {n} s",
     u"Vidéo suivante dans {n} s"},
    {u"cancel", u"Cancel",
     u"Annuler"},
    // Keyboard shortcuts: the sheet's title and what each does.
    {u"scHelp", u"Keyboard shortcuts",
     u"Raccourcis clavier"},
    {u"scPastePlay", u"Paste the copied link and play it",
     u"Coller le lien copié et le lire"},
    {u"scPlayPause", u"Play or pause",
     u"Lire ou mettre en pause"},
    {u"scSeekBack", u"Back 5 seconds",
     u"Reculer de 5 secondes"},
    {u"scSeekForward", u"Forward 5 seconds",
     u"Avancer de 5 secondes"},
    {u"scSeekBackFar", u"Back 10 seconds",
     u"Reculer de 10 secondes"},
    {u"scSeekForwardFar", u"Forward 10 seconds",
     u"Avancer de 10 secondes"},
    {u"scSeekToTenth", u"Go to 0 % … 90 % of the video",
     u"Aller à 0 % … 90 % de la vidéo"},
    {u"scSeekToStart", u"Go to the start",
     u"Aller au début"},
    {u"scSeekToEnd", u"Go to the end",
     u"Aller à la fin"},
    {u"scFaster", u"Faster",
     u"Plus vite"},
    {u"scSlower", u"Slower",
     u"Moins vite"},
    {u"scMute", u"Sound off or on",
     u"Couper ou remettre le son"},
    {u"scNext", u"Next video",
     u"Vidéo suivante"},
    {u"scFullScreen", u"Full screen",
     u"Plein écran"},
    {u"scPip", u"Picture in picture",
     u"Image dans l'image"},
    {u"scLeave", u"Leave full screen or picture in picture, or go back",
     u"Quitter le plein écran ou l'image dans l'image, ou revenir"},
    {u"scBack", u"Go back",
     u"Revenir"},
    {u"scFocusLink", u"Type or paste a link",
     u"Taper ou coller un lien"},
    {u"scPlayLink", u"Play the link typed in a link field (Shift+Enter: a new line)",
     u"Lire le lien tapé dans un champ de lien (Maj+Entrée : nouvelle ligne)"},
    {u"scPressButton", u"Press the button that has the focus",
     u"Activer le bouton qui a le focus"},
    {u"scQuit", u"Quit Quillmoor",
     u"Quitter Quillmoor"},
    {u"close", u"Close",
     u"Fermer"},
    // The settings' About: "{chromium}" and "{patches}" are Chromium version numbers.
    {u"engineVersion", u"Web engine: Chromium {chromium}, security patches to {patches}",
     u"Moteur web : Chromium {chromium}, correctifs de sécurité jusqu'à {patches}"},
    // Titles and pictures of videos; "{title}" in pausedTitleVideo is replaced by its caller.
    {u"detailsSetting", u"Show titles and pictures",
     u"Afficher les titres et les images"},
    {u"detailsSettingSub", u"Quillmoor then asks YouTube and TikTok for the title and picture of each video you add.",
     u"Quillmoor demande alors à YouTube et TikTok le titre et l'image de chaque vidéo ajoutée."},
    {u"pausedTitleVideo", u"Paused: {title}",
     u"En pause : {title}"},
    // Picture in picture: the mini player's way back, and the setting that starts it.
    {u"pipBack", u"Back to the window",
     u"Revenir à la fenêtre"},
    {u"autoPipSetting", u"Keep playing in a small window when minimised",
     u"Continuer dans une petite fenêtre quand la fenêtre est réduite"},
    // Resuming a video where it was left ("{time}" is replaced by its caller), and its speed.
    {u"resumedAt", u"Resumed at {time}",
     u"Reprise à {time}"},
    {u"startOver", u"Start over",
     u"Recommencer"},
    {u"speed", u"Speed",
     u"Vitesse"},
    // Preferences the disk did not take; "{reason}" is the system's word for why.
    {u"saveFailed", u"Your changes can't be saved: {reason}",
     u"Vos modifications ne peuvent pas être enregistrées : {reason}"},
};

using Texts = QHash<QString, QString>;

// The texts as language code, then key, then text. The outer keys are the codes "en" and "fr" in
// lower case, and they have to equal the code a Translate was made with: "FR" or "fr_FR" would not
// be found and would give English.
const QHash<QString, Texts> &textsByLanguage()
{
    // Built by the first call and kept until the program ends; the language guarantees that a
    // static local is initialised once, even if several threads arrive together. It is const, so
    // the references and iterators that callers take from it stay valid.
    static const QHash<QString, Texts> languages = [] {
        Texts en;
        Texts fr;
        for (const Entry &entry : table) {
            // fromUtf16 is given no length, so it reads up to the terminating zero of the literal.
            // It copies the text, and the hashes do not depend on the table afterwards.
            en.insert(QString::fromUtf16(entry.key), QString::fromUtf16(entry.en));
            fr.insert(QString::fromUtf16(entry.key), QString::fromUtf16(entry.fr));
        }
        // The two hashes are implicitly shared by Qt, so putting them in the outer one does not
        // copy their texts.
        return QHash<QString, Texts>{{u"en"_s, en}, {u"fr"_s, fr}};
    }();
    return languages;
}

} // namespace

// Without a language the texts are English, the same language every lookup falls back to.
Translate::Translate() : m_lang(u"en"_s) {}

// Returns the text of a key, and never fails: the chosen language is tried first, then English,
// and an unknown key comes back unchanged. With "fr", the key "next" gives "Suivant". With "de",
// which has no hash here, it gives "Next". A key "foo" gives "foo" in any language, so a
// misspelled key shows up as itself on the screen instead of as an empty text.
QString Translate::operator()(const QString &key) const
{
    const auto &languages = textsByLanguage();
    // The order makes the fallback work: English first would hide every other language. When the
    // language is English already, a missing key is searched twice with the same result.
    for (const QString &lang : {m_lang, u"en"_s}) {
        const auto texts = languages.constFind(lang);
        // A language without texts is not an error; the loop just goes on to English.
        if (texts == languages.cend())
            continue;
        // A key missing from a language that does have texts also leads on to English, so the
        // fallback works key by key and not only for whole languages.
        if (const auto text = texts->constFind(key); text != texts->cend())
            return *text;
    }
    return key;
}

// Lists the keys in the order of the table, which the hashes do not keep. It reads the table
// directly, so it does not cause the hashes to be built, and each call makes a new list that the
// caller may change.
QStringList stringKeys()
{
    QStringList keys;
    for (const Entry &entry : table)
        keys.append(QString::fromUtf16(entry.key));
    return keys;
}

// Takes over the current language at once, without a signal since nothing can be connected yet,
// and then follows the cell. LangNotifier emits only when the code really differs, so choosing the
// same language again does not rebuild the texts.
Translator::Translator(LangNotifier &lang, QObject *parent) : QObject(parent)
{
    setLanguage(lang.value());
    // `this` as the receiver ends the connection when the translator is destroyed. Capturing
    // `lang` by reference is fine for the same kind of reason: the lambda runs only on a signal
    // from `lang`, which therefore still exists.
    connect(&lang, &LangNotifier::changed, this, [this, &lang] {
        // Has to come before the signal, because whoever reacts to `changed` reads the texts
        // straight away and would otherwise get those of the previous language.
        setLanguage(lang.value());
        emit changed();
    });
}

// Replaces the lookup and the ready-made texts together, so both are in the same language when it
// returns. It emits nothing itself: the constructor needs no signal, and the connected lambda
// sends it afterwards.
void Translator::setLanguage(const QString &lang)
{
    // Set before the loop, which resolves each key through it. An unknown code is accepted here
    // and leads to English texts.
    m_value = Translate(lang);
    m_texts.clear();
    // Goes through the whole table and not just the chosen language's hash, so every key gets an
    // entry, with the English text where the language has none. For "de" the result is the
    // complete set of English texts.
    for (const Entry &entry : table) {
        const QString key = QString::fromUtf16(entry.key);
        m_texts.insert(key, m_value(key));
    }
}
