<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name></name>
    <message id="home">
        <source>Home</source>
        <extracomment>The link back to the home screen, at the top of every other screen</extracomment>
        <translation>Accueil</translation>
    </message>
    <message id="history">
        <source>History</source>
        <extracomment>The history screen&apos;s title, and the name of its button in the top bar</extracomment>
        <translation>Historique</translation>
    </message>
    <message id="settings">
        <source>Settings</source>
        <extracomment>The settings screen&apos;s title, and the name of its button in the top bar</extracomment>
        <translation>Réglages</translation>
    </message>
    <message id="errorTitle">
        <source>This video can&apos;t be played</source>
        <extracomment>Over a video that cannot play, before why</extracomment>
        <translation>Impossible de lire cette vidéo</translation>
    </message>
    <message id="openOriginal">
        <source>Open original</source>
        <extracomment>A button: opens the video on its own site, in the browser</extracomment>
        <translation>Ouvrir l&apos;original</translation>
    </message>
    <message id="tryAgain">
        <source>Try again</source>
        <extracomment>A button under a video that failed: loads it again</extracomment>
        <translation>Réessayer</translation>
    </message>
    <message id="cancel">
        <source>Cancel</source>
        <extracomment>Under a video that failed: stops the countdown to the next video</extracomment>
        <translation>Annuler</translation>
    </message>
    <message id="nothing">
        <source>Nothing yet.</source>
        <extracomment>Where there is nothing to show: the player with no link, the history before anything was watched</extracomment>
        <translation>Rien pour le moment.</translation>
    </message>
    <message id="metaTitle">
        <source>Not supported yet</source>
        <extracomment>The player on a Facebook or Instagram link</extracomment>
        <translation>Pas encore pris en charge</translation>
    </message>
    <message id="metaBody">
        <source>Facebook and Instagram links aren&apos;t supported by Quillmoor yet. TikTok and YouTube work today.</source>
        <extracomment>Under &quot;Not supported yet&quot;</extracomment>
        <translation>Les liens Facebook et Instagram ne sont pas encore pris en charge par Quillmoor. TikTok et YouTube fonctionnent dès aujourd&apos;hui.</translation>
    </message>
    <message id="next">
        <source>Next</source>
        <extracomment>A button: the next video of the queue</extracomment>
        <translation>Suivant</translation>
    </message>
    <message id="liveSoon">
        <source>TikTok lives are coming soon. Open them in TikTok meanwhile.</source>
        <extracomment>The player on a TikTok live</extracomment>
        <translation>Les directs TikTok arrivent bientôt. Ouvrez-les dans TikTok en attendant.</translation>
    </message>
    <message id="loadingVideo">
        <source>Loading the video</source>
        <extracomment>What a screen reader says of the spinner while a video&apos;s page loads</extracomment>
        <translation>Chargement de la vidéo</translation>
    </message>
    <message id="pipBack">
        <source>Back to the window</source>
        <extracomment>The mini player&apos;s button back to the app&apos;s window</extracomment>
        <translation>Revenir à la fenêtre</translation>
    </message>
    <message id="pause">
        <source>Pause</source>
        <extracomment>The player&apos;s button that pauses the video</extracomment>
        <translation>Pause</translation>
    </message>
    <message id="resume">
        <source>Play</source>
        <extracomment>The player&apos;s button that plays a paused video</extracomment>
        <translation>Lecture</translation>
    </message>
    <message id="startOver">
        <source>Start over</source>
        <extracomment>A button beside &quot;Resumed at 1:05&quot;: plays the video from its start</extracomment>
        <translation>Recommencer</translation>
    </message>
    <message id="speed">
        <source>Speed</source>
        <extracomment>The player&apos;s choice of playback speed, as a screen reader and its tooltip name it</extracomment>
        <translation>Vitesse</translation>
    </message>
    <message id="scFullScreen">
        <source>Full screen</source>
        <extracomment>Also the tooltip of the player&apos;s full-screen button</extracomment>
        <translation>Plein écran</translation>
    </message>
    <message id="queue">
        <source>Play queue</source>
        <extracomment>The queue of links that play one after another: the home screen&apos;s button to it, the queue screen&apos;s title, the player&apos;s button to it</extracomment>
        <translation>File de lecture</translation>
    </message>
    <message id="historyHint">
        <source>The last 10 videos you watched. Tap &quot;Add&quot; to put one back in your queue.</source>
        <extracomment>Under the history screen&apos;s title. &quot;Add&quot; is the button of each row.</extracomment>
        <translation>Les 10 dernières vidéos regardées. Touchez « Ajouter » pour les remettre dans la file.</translation>
    </message>
    <message id="heroTitle">
        <source>Paste a video or LIVE link</source>
        <extracomment>The home screen&apos;s title. A LIVE is a TikTok live.</extracomment>
        <translation>Collez un lien vidéo ou LIVE</translation>
    </message>
    <message id="tagline">
        <source>Your TikTok and YouTube videos, in a simple, honest player.</source>
        <extracomment>Under the home screen&apos;s title</extracomment>
        <translation>Vos vidéos TikTok et YouTube, dans un lecteur simple et honnête.</translation>
    </message>
    <message id="pastePlay">
        <source>Paste &amp; play</source>
        <extracomment>The home screen&apos;s large button: pastes the copied link and plays it</extracomment>
        <translation>Coller et lire</translation>
    </message>
    <message id="pastePlaySub">
        <source>Copy a link in TikTok or YouTube, then tap here.</source>
        <extracomment>Under &quot;Paste &amp; play&quot;</extracomment>
        <translation>Copiez un lien dans TikTok ou YouTube, puis touchez ici.</translation>
    </message>
    <message id="clipReady">
        <source>A link is copied. Play it now?</source>
        <extracomment>A banner on the home screen while the clipboard holds text</extracomment>
        <translation>Un lien est copié. Le lire maintenant ?</translation>
    </message>
    <message id="orType">
        <source>or paste / type your links here</source>
        <extracomment>Over the home screen&apos;s link field, under the &quot;Paste &amp; play&quot; button</extracomment>
        <translation>ou collez / tapez vos liens ici</translation>
    </message>
    <message id="pasteHint">
        <source>Paste a TikTok, YouTube or video link</source>
        <extracomment>The placeholder of the home screen&apos;s link field</extracomment>
        <translation>Collez un lien TikTok, YouTube ou vidéo</translation>
    </message>
    <message id="play">
        <source>Play</source>
        <extracomment>The home screen&apos;s button: plays the links in the field</extracomment>
        <translation>Lire</translation>
    </message>
    <message id="paste">
        <source>Paste</source>
        <extracomment>A button: puts the copied text in the link field</extracomment>
        <translation>Coller</translation>
    </message>
    <message id="shareFrom">
        <source>Or share a link from TikTok or YouTube.</source>
        <extracomment>Under the home screen&apos;s buttons: the TikTok and YouTube apps can share links to this one</extracomment>
        <translation>Ou partagez un lien depuis TikTok ou YouTube.</translation>
    </message>
    <message id="queueLeft" numerus="yes">
        <source>Play queue (%n left)</source>
        <extracomment>The home screen&apos;s card to the queue, with how many of its links follow the one playing</extracomment>
        <translation>
            <numerusform>File de lecture (%n restant)</numerusform>
            <numerusform>File de lecture (%n restants)</numerusform>
        </translation>
    </message>
    <message id="recent">
        <source>Recent</source>
        <extracomment>The title over the links watched last, on the home screen</extracomment>
        <translation>Récents</translation>
    </message>
    <message id="clear">
        <source>Clear</source>
        <extracomment>A button: empties the list above it (the recent links, the queue)</extracomment>
        <translation>Effacer</translation>
    </message>
    <message id="howTitle">
        <source>How it works</source>
        <extracomment>The home screen&apos;s card for newcomers, shown until a link was watched</extracomment>
        <translation>Comment ça marche</translation>
    </message>
    <message id="how1">
        <source>In TikTok or YouTube: Share → Copy link.</source>
        <extracomment>A step of &quot;How it works&quot;. &quot;Share&quot; and &quot;Copy link&quot; are the menu items of the TikTok and YouTube apps.</extracomment>
        <translation>Dans TikTok ou YouTube : Partager → Copier le lien.</translation>
    </message>
    <message id="how2">
        <source>Come back here: Paste, then Play.</source>
        <extracomment>A step of &quot;How it works&quot;. &quot;Paste&quot; and &quot;Play&quot; are the home screen&apos;s buttons.</extracomment>
        <translation>Revenez ici : Coller, puis Lire.</translation>
    </message>
    <message id="how3">
        <source>The badges say what really works for that video.</source>
        <extracomment>A step of &quot;How it works&quot;. The badges are the ones under the player (PiP, Audio, Lock, Seek).</extracomment>
        <translation>Les badges disent ce qui marche vraiment pour cette vidéo.</translation>
    </message>
    <message id="add">
        <source>Add</source>
        <extracomment>A button: adds the link to the end of the queue</extracomment>
        <translation>Ajouter</translation>
    </message>
    <message id="nowPlaying">
        <source>playing</source>
        <extracomment>In a queue row, after its place and platform (&quot;2. YouTube · playing&quot;): the row that plays now</extracomment>
        <translation>en cours</translation>
    </message>
    <message id="remove">
        <source>Remove</source>
        <extracomment>A queue row&apos;s button that takes it out of the queue</extracomment>
        <translation>Retirer</translation>
    </message>
    <message id="premiumLaunchShort">
        <source>Premium · free at launch</source>
        <extracomment>A badge beside the queue screen&apos;s title: the queue is a Premium feature, free while the app is new</extracomment>
        <translation>Premium · offert au lancement</translation>
    </message>
    <message id="queueHint">
        <source>Add up to 10 links, one by one: they play one after another. Drag to reorder.</source>
        <extracomment>Under the queue screen&apos;s title</extracomment>
        <translation>Ajoutez jusqu&apos;à 10 liens, un par un : ils se lisent à la suite. Glissez pour réordonner.</translation>
    </message>
    <message id="queueAddHint">
        <source>Paste a TikTok or YouTube link</source>
        <extracomment>The placeholder of the queue screen&apos;s link field</extracomment>
        <translation>Coller un lien TikTok ou YouTube</translation>
    </message>
    <message id="queueEmpty">
        <source>Your queue is empty. Add a first link above.</source>
        <extracomment>The queue screen with no link in its queue</extracomment>
        <translation>Votre file est vide. Ajoutez un premier lien ci-dessus.</translation>
    </message>
    <message id="playQueue">
        <source>Play queue</source>
        <extracomment>The queue screen&apos;s button: plays the queue from its first link</extracomment>
        <translation>Lire la file</translation>
    </message>
    <message id="premium">
        <source>Premium</source>
        <extracomment>The title of the settings&apos; card about the paid tier</extracomment>
        <translation>Premium</translation>
    </message>
    <message id="premiumLaunch">
        <source>Multi-link queue included free during launch.</source>
        <extracomment>In the settings, under &quot;Premium&quot;</extracomment>
        <translation>File multi-liens incluse gratuitement pendant le lancement.</translation>
    </message>
    <message id="weeklySetting">
        <source>Sunday reminder</source>
        <extracomment>A switch in the settings: a desktop notification every Sunday evening</extracomment>
        <translation>Rappel du dimanche</translation>
    </message>
    <message id="weeklySettingSub">
        <source>A small reminder to share your links to Quillmoor</source>
        <extracomment>Under the &quot;Sunday reminder&quot; switch</extracomment>
        <translation>Un petit rappel pour partager vos liens vers Quillmoor</translation>
    </message>
    <message id="detailsSetting">
        <source>Show titles and pictures</source>
        <extracomment>A switch in the settings: the queue and the history show each video&apos;s title and picture</extracomment>
        <translation>Afficher les titres et les images</translation>
    </message>
    <message id="detailsSettingSub">
        <source>Quillmoor then asks YouTube and TikTok for the title and picture of each video you add.</source>
        <extracomment>Under the &quot;Show titles and pictures&quot; switch</extracomment>
        <translation>Quillmoor demande alors à YouTube et TikTok le titre et l&apos;image de chaque vidéo ajoutée.</translation>
    </message>
    <message id="autoPipSetting">
        <source>Keep playing in a small window when minimised</source>
        <extracomment>A switch in the settings: a video goes on in a small window of its own when the main window is minimised</extracomment>
        <translation>Continuer dans une petite fenêtre quand la fenêtre est réduite</translation>
    </message>
    <message id="language">
        <source>Language</source>
        <extracomment>The settings&apos; card that chooses the language</extracomment>
        <translation>Langue</translation>
    </message>
    <message id="aboutTitle">
        <source>About &amp; privacy</source>
        <extracomment>The title of the settings&apos; card about the app</extracomment>
        <translation>À propos et confidentialité</translation>
    </message>
    <message id="about">
        <source>Quillmoor downloads nothing and bypasses no protection: it plays each platform&apos;s official player.</source>
        <extracomment>In the settings, under &quot;About &amp; privacy&quot;</extracomment>
        <translation>Quillmoor ne télécharge rien et ne contourne aucune protection : il lit les lecteurs officiels de chaque plateforme.</translation>
    </message>
    <message id="website">
        <source>Website</source>
        <translation>Site web</translation>
    </message>
    <message id="privacy">
        <source>Privacy</source>
        <extracomment>The product&apos;s page about privacy</extracomment>
        <translation>Confidentialité</translation>
    </message>
    <message id="terms">
        <source>Terms</source>
        <extracomment>The product&apos;s page of its terms of use</extracomment>
        <translation>Conditions</translation>
    </message>
    <message id="scHelp">
        <source>Keyboard shortcuts</source>
        <extracomment>The title of the sheet that lists the keyboard shortcuts, and of the settings&apos; row that opens it</extracomment>
        <translation>Raccourcis clavier</translation>
    </message>
    <message id="close">
        <source>Close</source>
        <extracomment>Closes the list of keyboard shortcuts</extracomment>
        <translation>Fermer</translation>
    </message>
    <message id="video">
        <source>Video</source>
        <extracomment>What a row of the queue or the history says a link is when it is a video file&apos;s (where the others say &quot;YouTube&quot; or &quot;TikTok&quot;)</extracomment>
        <translation>Vidéo</translation>
    </message>
    <message id="weeklyTitle">
        <source>Videos to watch?</source>
        <extracomment>The title of the Sunday reminder, a desktop notification at 18:00 every Sunday</extracomment>
        <translation>Des vidéos à regarder ?</translation>
    </message>
    <message id="weeklyBody">
        <source>In TikTok or YouTube: Share → Quillmoor. They play one after another.</source>
        <extracomment>The text of the Sunday reminder. &quot;Share&quot; is the menu of the TikTok and YouTube apps, &quot;Quillmoor&quot; the app as it is listed there.</extracomment>
        <translation>Dans TikTok ou YouTube : Partager → Quillmoor. Elles se lisent à la suite.</translation>
    </message>
    <message id="widgetPaste">
        <source>Paste &amp; play</source>
        <extracomment>A home-screen widget&apos;s button: pastes the copied link and plays it</extracomment>
        <translation>Coller et lire</translation>
    </message>
    <message id="widgetLast">
        <source>Last</source>
        <extracomment>A home-screen widget: over the link watched last</extracomment>
        <translation>Dernier</translation>
    </message>
    <message id="widgetQueue">
        <source>waiting</source>
        <extracomment>A home-screen widget: beside the number of links waiting in the queue</extracomment>
        <translation>en attente</translation>
    </message>
    <message id="widgetEmpty">
        <source>Copy a TikTok or YouTube link, then tap here.</source>
        <extracomment>A home-screen widget, before anything was watched</extracomment>
        <translation>Copiez un lien TikTok ou YouTube, puis touchez ici.</translation>
    </message>
    <message id="ytNote">
        <source>YouTube doesn&apos;t allow background play outside its own app: Quillmoor respects that rule.</source>
        <extracomment>Under a YouTube video</extracomment>
        <translation>YouTube interdit la lecture en arrière-plan hors de son application : Quillmoor respecte cette règle.</translation>
    </message>
    <message id="ttNote">
        <source>TikTok&apos;s embedded player plays at normal speed only, and stops when you leave the app.</source>
        <extracomment>Under a TikTok video: its player has no speed of its own, and stops when the window is left</extracomment>
        <translation>Le lecteur TikTok intégré ne lit qu&apos;à vitesse normale et s&apos;arrête quand vous quittez l&apos;app.</translation>
    </message>
    <message id="genericNote">
        <source>Direct video file: your system&apos;s own player is used.</source>
        <extracomment>Under a video file&apos;s video, played by the web engine&apos;s own player</extracomment>
        <translation>Fichier vidéo direct : le lecteur du système est utilisé.</translation>
    </message>
    <message id="pipShort">
        <source>PiP</source>
        <extracomment>A badge under the player: picture in picture (the video in a small window of its own)</extracomment>
        <translation>PiP</translation>
    </message>
    <message id="audioShort">
        <source>Audio</source>
        <extracomment>A badge under the player: the sound goes on with the window in the background</extracomment>
        <translation>Audio</translation>
    </message>
    <message id="lockShort">
        <source>Lock</source>
        <extracomment>A badge under the player: playing on with the screen locked</extracomment>
        <translation>Verrou</translation>
    </message>
    <message id="seekShort">
        <source>Seek</source>
        <extracomment>A badge under the player: moving about in the video</extracomment>
        <translation>Avance</translation>
    </message>
    <message id="available">
        <source>available</source>
        <extracomment>What a screen reader says of a badge under the player: &quot;PiP: available&quot;</extracomment>
        <translation>disponible</translation>
    </message>
    <message id="unavailable">
        <source>unavailable</source>
        <extracomment>What a screen reader says of a badge under the player: &quot;PiP: unavailable&quot;</extracomment>
        <translation>indisponible</translation>
    </message>
    <message id="nextCount" numerus="yes">
        <source>Next (%n)</source>
        <extracomment>The player&apos;s button to the next video of the queue, with how many follow the one playing</extracomment>
        <translation>
            <numerusform>Suivant (%n)</numerusform>
            <numerusform>Suivant (%n)</numerusform>
        </translation>
    </message>
    <message id="errorUnavailable">
        <source>It may have been removed or made private. Open it on the site to check.</source>
        <extracomment>The video&apos;s site says it is gone or private</extracomment>
        <translation>Elle a peut-être été supprimée ou rendue privée. Ouvrez-la sur le site pour vérifier.</translation>
    </message>
    <message id="errorEmbedding">
        <source>Its owner doesn&apos;t let it play in other apps. Open it on the site to watch it.</source>
        <extracomment>The video&apos;s owner does not let other apps embed it</extracomment>
        <translation>Son auteur ne permet pas de la lire dans d&apos;autres applications. Ouvrez-la sur le site pour la regarder.</translation>
    </message>
    <message id="errorFormat">
        <source>Its format can&apos;t be played here. Open the original to watch it elsewhere.</source>
        <translation>Son format ne peut pas être lu ici. Ouvrez l&apos;original pour la regarder ailleurs.</translation>
    </message>
    <message id="errorNetwork">
        <source>The video or its player could not be loaded. Check your connection, then try again.</source>
        <translation>La vidéo ou son lecteur n&apos;a pas pu être chargé. Vérifiez votre connexion, puis réessayez.</translation>
    </message>
    <message id="errorBadQuery">
        <source>The player can&apos;t play this link. Open the original instead.</source>
        <translation>Le lecteur ne peut pas lire ce lien. Ouvrez plutôt l&apos;original.</translation>
    </message>
    <message id="errorAutoplay">
        <source>The player refused to start. Try again, or open the original.</source>
        <extracomment>The web engine did not let the video start by itself</extracomment>
        <translation>Le lecteur a refusé de démarrer. Réessayez, ou ouvrez l&apos;original.</translation>
    </message>
    <message id="errorNotFound">
        <source>This video wasn&apos;t found on its server.</source>
        <extracomment>The server of a video file or stream answered that it has no such video</extracomment>
        <translation>Cette vidéo est introuvable sur son serveur.</translation>
    </message>
    <message id="errorRefused">
        <source>Its server refused to send this video.</source>
        <extracomment>The server of a video file or stream refused it (it answered &quot;forbidden&quot;)</extracomment>
        <translation>Son serveur a refusé d&apos;envoyer cette vidéo.</translation>
    </message>
    <message id="errorServer">
        <source>Its server couldn&apos;t send this video just now. Try again later.</source>
        <extracomment>The server of a video file or stream failed</extracomment>
        <translation>Son serveur n&apos;a pas pu envoyer cette vidéo pour le moment. Réessayez plus tard.</translation>
    </message>
    <message id="errorNoCors">
        <source>This server doesn&apos;t let other apps play its stream.</source>
        <extracomment>The server of a stream does not let pages of other sites read it (no CORS headers)</extracomment>
        <translation>Ce serveur ne permet pas à d&apos;autres applications de lire son flux.</translation>
    </message>
    <message id="errorOther">
        <source>Something went wrong in the player. Try again, or open the original.</source>
        <extracomment>Any other failure of the player</extracomment>
        <translation>Un problème est survenu dans le lecteur. Réessayez, ou ouvrez l&apos;original.</translation>
    </message>
    <message id="nextIn" numerus="yes">
        <source>Next video in %n s</source>
        <extracomment>Under a video that failed: the countdown, in seconds, before the next video of the queue plays</extracomment>
        <translation>
            <numerusform>Vidéo suivante dans %n s</numerusform>
            <numerusform>Vidéo suivante dans %n s</numerusform>
        </translation>
    </message>
    <message id="resumedAt">
        <source>Resumed at %1</source>
        <extracomment>Beside the player&apos;s buttons for a few seconds: the video started where it was left, at %1 (minutes and seconds: &quot;1:05&quot;)</extracomment>
        <translation>Reprise à %1</translation>
    </message>
    <message id="queueEnd">
        <source>End of the queue.</source>
        <extracomment>A notice: the last video of the queue has played, or Next was asked for after it</extracomment>
        <translation>Fin de la file.</translation>
    </message>
    <message id="invalid">
        <source>That&apos;s not a recognised link. Try a TikTok, YouTube or video file link.</source>
        <extracomment>Under a link field: what was typed, pasted or copied holds no link the app plays</extracomment>
        <translation>Ce n&apos;est pas un lien reconnu. Essayez un lien TikTok, YouTube ou un fichier vidéo.</translation>
    </message>
    <message id="clipDenied">
        <source>Paste was blocked. Allow it, or paste by hand in the field.</source>
        <extracomment>Under the home screen&apos;s link field: the system did not let the app read the clipboard</extracomment>
        <translation>Le collage a été refusé. Autorisez-le, ou collez à la main dans le champ.</translation>
    </message>
    <message id="clipEmpty">
        <source>Nothing to paste: copy a link first (Share → Copy link).</source>
        <extracomment>Under the home screen&apos;s link field, after Paste with nothing copied. &quot;Share&quot; and &quot;Copy link&quot; are the menu items of the TikTok and YouTube apps.</extracomment>
        <translation>Rien à coller : copiez d&apos;abord un lien (Partager → Copier le lien).</translation>
    </message>
    <message id="clipNoLink">
        <source>The copied text has no video link.</source>
        <translation>Le texte copié ne contient pas de lien vidéo.</translation>
    </message>
    <message id="queueFull">
        <source>The queue is full (10 links max).</source>
        <extracomment>The queue holds ten links at most</extracomment>
        <translation>La file est pleine (10 liens maximum).</translation>
    </message>
    <message id="added">
        <source>Added to the queue.</source>
        <extracomment>A notice, after Add on a row of the history</extracomment>
        <translation>Ajouté à la file.</translation>
    </message>
    <message id="engineVersion">
        <source>Web engine: Chromium %1, security patches to %2</source>
        <extracomment>Under the version in the settings: the web engine the videos play in. %1 is the version of Chromium it is made of, %2 the version of Chromium whose security fixes it has.</extracomment>
        <translation>Moteur web : Chromium %1, correctifs de sécurité jusqu&apos;à %2</translation>
    </message>
    <message id="scPastePlay">
        <source>Paste the copied link and play it</source>
        <translation>Coller le lien copié et le lire</translation>
    </message>
    <message id="scPlayPause">
        <source>Play or pause</source>
        <translation>Lire ou mettre en pause</translation>
    </message>
    <message id="scSeekBack">
        <source>Back 5 seconds</source>
        <translation>Reculer de 5 secondes</translation>
    </message>
    <message id="scSeekForward">
        <source>Forward 5 seconds</source>
        <translation>Avancer de 5 secondes</translation>
    </message>
    <message id="scSeekBackFar">
        <source>Back 10 seconds</source>
        <translation>Reculer de 10 secondes</translation>
    </message>
    <message id="scSeekForwardFar">
        <source>Forward 10 seconds</source>
        <translation>Avancer de 10 secondes</translation>
    </message>
    <message id="scSeekToTenth">
        <source>Go to 0 % … 90 % of the video</source>
        <extracomment>The digit keys 0 to 9 go to that tenth of the video</extracomment>
        <translation>Aller à 0 % … 90 % de la vidéo</translation>
    </message>
    <message id="scSeekToStart">
        <source>Go to the start</source>
        <translation>Aller au début</translation>
    </message>
    <message id="scSeekToEnd">
        <source>Go to the end</source>
        <translation>Aller à la fin</translation>
    </message>
    <message id="scFaster">
        <source>Faster</source>
        <extracomment>Playback speed</extracomment>
        <translation>Plus vite</translation>
    </message>
    <message id="scSlower">
        <source>Slower</source>
        <extracomment>Playback speed</extracomment>
        <translation>Moins vite</translation>
    </message>
    <message id="scMute">
        <source>Sound off or on</source>
        <translation>Couper ou remettre le son</translation>
    </message>
    <message id="scNext">
        <source>Next video</source>
        <translation>Vidéo suivante</translation>
    </message>
    <message id="scPip">
        <source>Picture in picture</source>
        <extracomment>The video in a small window of its own, over the other windows</extracomment>
        <translation>Image dans l&apos;image</translation>
    </message>
    <message id="scLeave">
        <source>Leave full screen or picture in picture, or go back</source>
        <translation>Quitter le plein écran ou l&apos;image dans l&apos;image, ou revenir</translation>
    </message>
    <message id="scBack">
        <source>Go back</source>
        <extracomment>To the screen before</extracomment>
        <translation>Revenir</translation>
    </message>
    <message id="scFocusLink">
        <source>Type or paste a link</source>
        <translation>Taper ou coller un lien</translation>
    </message>
    <message id="scQuit">
        <source>Quit Quillmoor</source>
        <translation>Quitter Quillmoor</translation>
    </message>
    <message id="scPlayLink">
        <source>Play the link typed in a link field (Shift+Enter: a new line)</source>
        <extracomment>Enter plays; Shift+Enter starts a new line in the field</extracomment>
        <translation>Lire le lien tapé dans un champ de lien (Maj+Entrée : nouvelle ligne)</translation>
    </message>
    <message id="scPressButton">
        <source>Press the button that has the focus</source>
        <translation>Activer le bouton qui a le focus</translation>
    </message>
    <message id="pausedBody">
        <source>Click to resume in Quillmoor.</source>
        <extracomment>The text of the desktop notification shown when a video was paused because the window was minimised; clicking it brings the window back and plays on</extracomment>
        <translation>Cliquez pour reprendre dans Quillmoor.</translation>
    </message>
    <message id="pausedBodyQueue" numerus="yes">
        <source>Click to resume. %n video(s) waiting in your queue.</source>
        <extracomment>The same, with how many videos of the queue follow the paused one</extracomment>
        <translation>
            <numerusform>Cliquez pour reprendre. %n vidéo en attente dans la file.</numerusform>
            <numerusform>Cliquez pour reprendre. %n vidéos en attente dans la file.</numerusform>
        </translation>
    </message>
    <message id="pausedTitle">
        <source>Playback paused</source>
        <extracomment>The title of the desktop notification shown when a video was paused because the window was minimised</extracomment>
        <translation>Lecture en pause</translation>
    </message>
    <message id="pausedTitleVideo">
        <source>Paused: %1</source>
        <extracomment>The same, with the paused video&apos;s title (%1)</extracomment>
        <translation>En pause : %1</translation>
    </message>
    <message id="saveFailed">
        <source>Your changes can&apos;t be saved: %1</source>
        <extracomment>A notice: the preferences could not be written to the disk; %1 is the system&apos;s own words for why (in the system&apos;s language)</extracomment>
        <translation>Vos modifications ne peuvent pas être enregistrées : %1</translation>
    </message>
    <message id="queueCleared">
        <source>Queue cleared.</source>
        <extracomment>A notice, after Clear on the queue screen took the queue&apos;s links but the one playing</extracomment>
        <translation>File vidée.</translation>
    </message>
    <message id="undo">
        <source>Undo</source>
        <extracomment>The button of the &quot;Queue cleared.&quot; notice, which puts the links back</extracomment>
        <translation>Annuler</translation>
    </message>
</context>
</TS>
