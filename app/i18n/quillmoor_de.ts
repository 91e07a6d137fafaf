<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name></name>
    <message id="home">
        <source>Home</source>
        <extracomment>The link back to the home screen, at the top of every other screen</extracomment>
        <translation>Startseite</translation>
    </message>
    <message id="history">
        <source>History</source>
        <extracomment>The history screen&apos;s title, and the name of its button in the top bar</extracomment>
        <translation>Verlauf</translation>
    </message>
    <message id="settings">
        <source>Settings</source>
        <extracomment>The settings screen&apos;s title, and the name of its button in the top bar</extracomment>
        <translation>Einstellungen</translation>
    </message>
    <message id="errorTitle">
        <source>This video can&apos;t be played</source>
        <extracomment>Over a video that cannot play, before why</extracomment>
        <translation>Dieses Video kann nicht abgespielt werden</translation>
    </message>
    <message id="openOriginal">
        <source>Open original</source>
        <extracomment>A button: opens the video on its own site, in the browser</extracomment>
        <translation>Original öffnen</translation>
    </message>
    <message id="tryAgain">
        <source>Try again</source>
        <extracomment>A button under a video that failed: loads it again</extracomment>
        <translation>Erneut versuchen</translation>
    </message>
    <message id="cancel">
        <source>Cancel</source>
        <extracomment>Under a video that failed: stops the countdown to the next video</extracomment>
        <translation>Abbrechen</translation>
    </message>
    <message id="nothing">
        <source>Nothing yet.</source>
        <extracomment>Where there is nothing to show: the player with no link, the history before anything was watched</extracomment>
        <translation>Noch nichts.</translation>
    </message>
    <message id="metaTitle">
        <source>Not supported yet</source>
        <extracomment>The player on a Facebook or Instagram link</extracomment>
        <translation>Noch nicht unterstützt</translation>
    </message>
    <message id="metaBody">
        <source>Facebook and Instagram links aren&apos;t supported by Quillmoor yet. TikTok and YouTube work today.</source>
        <extracomment>Under &quot;Not supported yet&quot;</extracomment>
        <translation>Links von Facebook und Instagram unterstützt Quillmoor noch nicht. TikTok und YouTube funktionieren schon heute.</translation>
    </message>
    <message id="next">
        <source>Next</source>
        <extracomment>A button: the next video of the queue</extracomment>
        <translation>Nächstes</translation>
    </message>
    <message id="liveSoon">
        <source>TikTok lives are coming soon. Open them in TikTok meanwhile.</source>
        <extracomment>The player on a TikTok live</extracomment>
        <translation>TikTok-Livestreams kommen bald. Öffnen Sie sie bis dahin in TikTok.</translation>
    </message>
    <message id="loadingVideo">
        <source>Loading the video</source>
        <extracomment>What a screen reader says of the spinner while a video&apos;s page loads</extracomment>
        <translation>Video wird geladen</translation>
    </message>
    <message id="pipBack">
        <source>Back to the window</source>
        <extracomment>The mini player&apos;s button back to the app&apos;s window</extracomment>
        <translation>Zurück zum Fenster</translation>
    </message>
    <message id="pause">
        <source>Pause</source>
        <extracomment>The player&apos;s button that pauses the video</extracomment>
        <translation>Pause</translation>
    </message>
    <message id="resume">
        <source>Play</source>
        <extracomment>The player&apos;s button that plays a paused video</extracomment>
        <translation>Wiedergabe</translation>
    </message>
    <message id="startOver">
        <source>Start over</source>
        <extracomment>A button beside &quot;Resumed at 1:05&quot;: plays the video from its start</extracomment>
        <translation>Von vorn</translation>
    </message>
    <message id="speed">
        <source>Speed</source>
        <extracomment>The player&apos;s choice of playback speed, as a screen reader and its tooltip name it</extracomment>
        <translation>Geschwindigkeit</translation>
    </message>
    <message id="scFullScreen">
        <source>Full screen</source>
        <extracomment>Also the tooltip of the player&apos;s full-screen button</extracomment>
        <translation>Vollbild</translation>
    </message>
    <message id="queue">
        <source>Play queue</source>
        <extracomment>The queue of links that play one after another: the home screen&apos;s button to it, the queue screen&apos;s title, the player&apos;s button to it</extracomment>
        <translation>Warteschlange</translation>
    </message>
    <message id="historyHint">
        <source>The last 10 videos you watched. Tap &quot;Add&quot; to put one back in your queue.</source>
        <extracomment>Under the history screen&apos;s title. &quot;Add&quot; is the button of each row.</extracomment>
        <translation>Die letzten 10 angesehenen Videos. Klicken Sie auf „Hinzufügen“, um eines wieder in die Warteschlange zu stellen.</translation>
    </message>
    <message id="heroTitle">
        <source>Paste a video or LIVE link</source>
        <extracomment>The home screen&apos;s title. A LIVE is a TikTok live.</extracomment>
        <translation>Video- oder LIVE-Link einfügen</translation>
    </message>
    <message id="tagline">
        <source>Your TikTok and YouTube videos, in a simple, honest player.</source>
        <extracomment>Under the home screen&apos;s title</extracomment>
        <translation>Ihre TikTok- und YouTube-Videos in einem einfachen, ehrlichen Player.</translation>
    </message>
    <message id="pastePlay">
        <source>Paste &amp; play</source>
        <extracomment>The home screen&apos;s large button: pastes the copied link and plays it</extracomment>
        <translation>Einfügen und abspielen</translation>
    </message>
    <message id="pastePlaySub">
        <source>Copy a link in TikTok or YouTube, then tap here.</source>
        <extracomment>Under &quot;Paste &amp; play&quot;</extracomment>
        <translation>Kopieren Sie einen Link in TikTok oder YouTube und klicken Sie dann hier.</translation>
    </message>
    <message id="clipReady">
        <source>A link is copied. Play it now?</source>
        <extracomment>A banner on the home screen while the clipboard holds text</extracomment>
        <translation>Ein Link wurde kopiert. Jetzt abspielen?</translation>
    </message>
    <message id="orType">
        <source>or paste / type your links here</source>
        <extracomment>Over the home screen&apos;s link field, under the &quot;Paste &amp; play&quot; button</extracomment>
        <translation>oder Links hier einfügen / eingeben</translation>
    </message>
    <message id="pasteHint">
        <source>Paste a TikTok, YouTube or video link</source>
        <extracomment>The placeholder of the home screen&apos;s link field</extracomment>
        <translation>TikTok-, YouTube- oder Video-Link einfügen</translation>
    </message>
    <message id="play">
        <source>Play</source>
        <extracomment>The home screen&apos;s button: plays the links in the field</extracomment>
        <translation>Abspielen</translation>
    </message>
    <message id="paste">
        <source>Paste</source>
        <extracomment>A button: puts the copied text in the link field</extracomment>
        <translation>Einfügen</translation>
    </message>
    <message id="shareFrom">
        <source>Or share a link from TikTok or YouTube.</source>
        <extracomment>Under the home screen&apos;s buttons: the TikTok and YouTube apps can share links to this one</extracomment>
        <translation>Oder teilen Sie einen Link aus TikTok oder YouTube.</translation>
    </message>
    <message id="queueLeft" numerus="yes">
        <source>Play queue (%n left)</source>
        <extracomment>The home screen&apos;s card to the queue, with how many of its links follow the one playing</extracomment>
        <translation>
            <numerusform>Warteschlange (noch %n)</numerusform>
            <numerusform>Warteschlange (noch %n)</numerusform>
        </translation>
    </message>
    <message id="recent">
        <source>Recent</source>
        <extracomment>The title over the links watched last, on the home screen</extracomment>
        <translation>Zuletzt angesehen</translation>
    </message>
    <message id="clear">
        <source>Clear</source>
        <extracomment>A button: empties the list above it (the recent links, the queue)</extracomment>
        <translation>Leeren</translation>
    </message>
    <message id="howTitle">
        <source>How it works</source>
        <extracomment>The home screen&apos;s card for newcomers, shown until a link was watched</extracomment>
        <translation>So funktioniert es</translation>
    </message>
    <message id="how1">
        <source>In TikTok or YouTube: Share → Copy link.</source>
        <extracomment>A step of &quot;How it works&quot;. &quot;Share&quot; and &quot;Copy link&quot; are the menu items of the TikTok and YouTube apps.</extracomment>
        <translation>In TikTok oder YouTube: Teilen → Link kopieren.</translation>
    </message>
    <message id="how2">
        <source>Come back here: Paste, then Play.</source>
        <extracomment>A step of &quot;How it works&quot;. &quot;Paste&quot; and &quot;Play&quot; are the home screen&apos;s buttons.</extracomment>
        <translation>Kommen Sie hierher zurück: Einfügen, dann Abspielen.</translation>
    </message>
    <message id="how3">
        <source>The badges say what really works for that video.</source>
        <extracomment>A step of &quot;How it works&quot;. The badges are the ones under the player (PiP, Audio, Lock, Seek).</extracomment>
        <translation>Die Badges zeigen, was bei diesem Video wirklich funktioniert.</translation>
    </message>
    <message id="add">
        <source>Add</source>
        <extracomment>A button: adds the link to the end of the queue</extracomment>
        <translation>Hinzufügen</translation>
    </message>
    <message id="nowPlaying">
        <source>playing</source>
        <extracomment>In a queue row, after its place and platform (&quot;2. YouTube · playing&quot;): the row that plays now</extracomment>
        <translation>läuft</translation>
    </message>
    <message id="remove">
        <source>Remove</source>
        <extracomment>A queue row&apos;s button that takes it out of the queue</extracomment>
        <translation>Entfernen</translation>
    </message>
    <message id="premiumLaunchShort">
        <source>Premium · free at launch</source>
        <extracomment>A badge beside the queue screen&apos;s title: the queue is a Premium feature, free while the app is new</extracomment>
        <translation>Premium · zur Einführung kostenlos</translation>
    </message>
    <message id="queueHint">
        <source>Add up to 10 links, one by one: they play one after another. Drag to reorder.</source>
        <extracomment>Under the queue screen&apos;s title</extracomment>
        <translation>Fügen Sie bis zu 10 Links einzeln hinzu: Sie werden nacheinander abgespielt. Zum Umsortieren ziehen.</translation>
    </message>
    <message id="queueAddHint">
        <source>Paste a TikTok or YouTube link</source>
        <extracomment>The placeholder of the queue screen&apos;s link field</extracomment>
        <translation>TikTok- oder YouTube-Link einfügen</translation>
    </message>
    <message id="queueEmpty">
        <source>Your queue is empty. Add a first link above.</source>
        <extracomment>The queue screen with no link in its queue</extracomment>
        <translation>Ihre Warteschlange ist leer. Fügen Sie oben einen ersten Link hinzu.</translation>
    </message>
    <message id="playQueue">
        <source>Play queue</source>
        <extracomment>The queue screen&apos;s button: plays the queue from its first link</extracomment>
        <translation>Warteschlange abspielen</translation>
    </message>
    <message id="premium">
        <source>Premium</source>
        <extracomment>The title of the settings&apos; card about the paid tier</extracomment>
        <translation>Premium</translation>
    </message>
    <message id="premiumLaunch">
        <source>Multi-link queue included free during launch.</source>
        <extracomment>In the settings, under &quot;Premium&quot;</extracomment>
        <translation>Die Warteschlange für mehrere Links ist zur Einführung kostenlos dabei.</translation>
    </message>
    <message id="weeklySetting">
        <source>Sunday reminder</source>
        <extracomment>A switch in the settings: a desktop notification every Sunday evening</extracomment>
        <translation>Sonntagserinnerung</translation>
    </message>
    <message id="weeklySettingSub">
        <source>A small reminder to share your links to Quillmoor</source>
        <extracomment>Under the &quot;Sunday reminder&quot; switch</extracomment>
        <translation>Eine kleine Erinnerung, Ihre Links mit Quillmoor zu teilen</translation>
    </message>
    <message id="detailsSetting">
        <source>Show titles and pictures</source>
        <extracomment>A switch in the settings: the queue and the history show each video&apos;s title and picture</extracomment>
        <translation>Titel und Bilder anzeigen</translation>
    </message>
    <message id="detailsSettingSub">
        <source>Quillmoor then asks YouTube and TikTok for the title and picture of each video you add.</source>
        <extracomment>Under the &quot;Show titles and pictures&quot; switch</extracomment>
        <translation>Quillmoor fragt dann bei YouTube und TikTok Titel und Bild jedes hinzugefügten Videos ab.</translation>
    </message>
    <message id="autoPipSetting">
        <source>Keep playing in a small window when minimised</source>
        <extracomment>A switch in the settings: a video goes on in a small window of its own when the main window is minimised</extracomment>
        <translation>Beim Minimieren in einem kleinen Fenster weiterspielen</translation>
    </message>
    <message id="language">
        <source>Language</source>
        <extracomment>The settings&apos; card that chooses the language</extracomment>
        <translation>Sprache</translation>
    </message>
    <message id="aboutTitle">
        <source>About &amp; privacy</source>
        <extracomment>The title of the settings&apos; card about the app</extracomment>
        <translation>Info und Datenschutz</translation>
    </message>
    <message id="about">
        <source>Quillmoor downloads nothing and bypasses no protection: it plays each platform&apos;s official player.</source>
        <extracomment>In the settings, under &quot;About &amp; privacy&quot;</extracomment>
        <translation>Quillmoor lädt nichts herunter und umgeht keinen Schutz: Es verwendet den offiziellen Player der jeweiligen Plattform.</translation>
    </message>
    <message id="website">
        <source>Website</source>
        <translation>Website</translation>
    </message>
    <message id="privacy">
        <source>Privacy</source>
        <extracomment>The product&apos;s page about privacy</extracomment>
        <translation>Datenschutz</translation>
    </message>
    <message id="terms">
        <source>Terms</source>
        <extracomment>The product&apos;s page of its terms of use</extracomment>
        <translation>Nutzungsbedingungen</translation>
    </message>
    <message id="scHelp">
        <source>Keyboard shortcuts</source>
        <extracomment>The title of the sheet that lists the keyboard shortcuts, and of the settings&apos; row that opens it</extracomment>
        <translation>Tastenkürzel</translation>
    </message>
    <message id="close">
        <source>Close</source>
        <extracomment>Closes the list of keyboard shortcuts</extracomment>
        <translation>Schließen</translation>
    </message>
    <message id="video">
        <source>Video</source>
        <extracomment>What a row of the queue or the history says a link is when it is a video file&apos;s (where the others say &quot;YouTube&quot; or &quot;TikTok&quot;)</extracomment>
        <translation>Video</translation>
    </message>
    <message id="weeklyTitle">
        <source>Videos to watch?</source>
        <extracomment>The title of the Sunday reminder, a desktop notification at 18:00 every Sunday</extracomment>
        <translation>Videos zum Anschauen?</translation>
    </message>
    <message id="weeklyBody">
        <source>In TikTok or YouTube: Share → Quillmoor. They play one after another.</source>
        <extracomment>The text of the Sunday reminder. &quot;Share&quot; is the menu of the TikTok and YouTube apps, &quot;Quillmoor&quot; the app as it is listed there.</extracomment>
        <translation>In TikTok oder YouTube: Teilen → Quillmoor. Sie werden nacheinander abgespielt.</translation>
    </message>
    <message id="widgetPaste">
        <source>Paste &amp; play</source>
        <extracomment>A home-screen widget&apos;s button: pastes the copied link and plays it</extracomment>
        <translation>Einfügen und abspielen</translation>
    </message>
    <message id="widgetLast">
        <source>Last</source>
        <extracomment>A home-screen widget: over the link watched last</extracomment>
        <translation>Zuletzt</translation>
    </message>
    <message id="widgetQueue">
        <source>waiting</source>
        <extracomment>A home-screen widget: beside the number of links waiting in the queue</extracomment>
        <translation>wartend</translation>
    </message>
    <message id="widgetEmpty">
        <source>Copy a TikTok or YouTube link, then tap here.</source>
        <extracomment>A home-screen widget, before anything was watched</extracomment>
        <translation>Kopieren Sie einen TikTok- oder YouTube-Link und tippen Sie dann hier.</translation>
    </message>
    <message id="ytNote">
        <source>YouTube doesn&apos;t allow background play outside its own app: Quillmoor respects that rule.</source>
        <extracomment>Under a YouTube video</extracomment>
        <translation>YouTube erlaubt keine Wiedergabe im Hintergrund außerhalb der eigenen App: Quillmoor hält sich an diese Regel.</translation>
    </message>
    <message id="ttNote">
        <source>TikTok&apos;s embedded player plays at normal speed only, and stops when you leave the app.</source>
        <extracomment>Under a TikTok video: its player has no speed of its own, and stops when the window is left</extracomment>
        <translation>Der eingebettete TikTok-Player spielt nur in normaler Geschwindigkeit und stoppt, wenn Sie die App verlassen.</translation>
    </message>
    <message id="genericNote">
        <source>Direct video file: your system&apos;s own player is used.</source>
        <extracomment>Under a video file&apos;s video, played by the web engine&apos;s own player</extracomment>
        <translation>Direkte Videodatei: Der Player Ihres Systems wird verwendet.</translation>
    </message>
    <message id="pipShort">
        <source>PiP</source>
        <extracomment>A badge under the player: picture in picture (the video in a small window of its own)</extracomment>
        <translation>BiB</translation>
    </message>
    <message id="audioShort">
        <source>Audio</source>
        <extracomment>A badge under the player: the sound goes on with the window in the background</extracomment>
        <translation>Audio</translation>
    </message>
    <message id="lockShort">
        <source>Lock</source>
        <extracomment>A badge under the player: playing on with the screen locked</extracomment>
        <translation>Sperre</translation>
    </message>
    <message id="seekShort">
        <source>Seek</source>
        <extracomment>A badge under the player: moving about in the video</extracomment>
        <translation>Spulen</translation>
    </message>
    <message id="available">
        <source>available</source>
        <extracomment>What a screen reader says of a badge under the player: &quot;PiP: available&quot;</extracomment>
        <translation>verfügbar</translation>
    </message>
    <message id="unavailable">
        <source>unavailable</source>
        <extracomment>What a screen reader says of a badge under the player: &quot;PiP: unavailable&quot;</extracomment>
        <translation>nicht verfügbar</translation>
    </message>
    <message id="nextCount" numerus="yes">
        <source>Next (%n)</source>
        <extracomment>The player&apos;s button to the next video of the queue, with how many follow the one playing</extracomment>
        <translation>
            <numerusform>Nächstes (%n)</numerusform>
            <numerusform>Nächstes (%n)</numerusform>
        </translation>
    </message>
    <message id="errorUnavailable">
        <source>It may have been removed or made private. Open it on the site to check.</source>
        <extracomment>The video&apos;s site says it is gone or private</extracomment>
        <translation>Es wurde vielleicht entfernt oder auf privat gestellt. Öffnen Sie es auf der Website, um das zu prüfen.</translation>
    </message>
    <message id="errorEmbedding">
        <source>Its owner doesn&apos;t let it play in other apps. Open it on the site to watch it.</source>
        <extracomment>The video&apos;s owner does not let other apps embed it</extracomment>
        <translation>Der Eigentümer erlaubt die Wiedergabe in anderen Apps nicht. Öffnen Sie es auf der Website, um es anzusehen.</translation>
    </message>
    <message id="errorFormat">
        <source>Its format can&apos;t be played here. Open the original to watch it elsewhere.</source>
        <translation>Das Format kann hier nicht abgespielt werden. Öffnen Sie das Original, um es anderswo anzusehen.</translation>
    </message>
    <message id="errorNetwork">
        <source>The video or its player could not be loaded. Check your connection, then try again.</source>
        <translation>Das Video oder sein Player konnte nicht geladen werden. Prüfen Sie Ihre Verbindung und versuchen Sie es dann erneut.</translation>
    </message>
    <message id="errorBadQuery">
        <source>The player can&apos;t play this link. Open the original instead.</source>
        <translation>Der Player kann diesen Link nicht abspielen. Öffnen Sie stattdessen das Original.</translation>
    </message>
    <message id="errorAutoplay">
        <source>The player refused to start. Try again, or open the original.</source>
        <extracomment>The web engine did not let the video start by itself</extracomment>
        <translation>Der Player hat den Start verweigert. Versuchen Sie es erneut oder öffnen Sie das Original.</translation>
    </message>
    <message id="errorNotFound">
        <source>This video wasn&apos;t found on its server.</source>
        <extracomment>The server of a video file or stream answered that it has no such video</extracomment>
        <translation>Dieses Video wurde auf seinem Server nicht gefunden.</translation>
    </message>
    <message id="errorRefused">
        <source>Its server refused to send this video.</source>
        <extracomment>The server of a video file or stream refused it (it answered &quot;forbidden&quot;)</extracomment>
        <translation>Der Server hat die Übertragung dieses Videos verweigert.</translation>
    </message>
    <message id="errorServer">
        <source>Its server couldn&apos;t send this video just now. Try again later.</source>
        <extracomment>The server of a video file or stream failed</extracomment>
        <translation>Der Server konnte dieses Video gerade nicht senden. Versuchen Sie es später erneut.</translation>
    </message>
    <message id="errorNoCors">
        <source>This server doesn&apos;t let other apps play its stream.</source>
        <extracomment>The server of a stream does not let pages of other sites read it (no CORS headers)</extracomment>
        <translation>Dieser Server erlaubt anderen Apps nicht, seinen Stream abzuspielen.</translation>
    </message>
    <message id="errorOther">
        <source>Something went wrong in the player. Try again, or open the original.</source>
        <extracomment>Any other failure of the player</extracomment>
        <translation>Im Player ist etwas schiefgelaufen. Versuchen Sie es erneut oder öffnen Sie das Original.</translation>
    </message>
    <message id="nextIn" numerus="yes">
        <source>Next video in %n s</source>
        <extracomment>Under a video that failed: the countdown, in seconds, before the next video of the queue plays</extracomment>
        <translation>
            <numerusform>Nächstes Video in %n s</numerusform>
            <numerusform>Nächstes Video in %n s</numerusform>
        </translation>
    </message>
    <message id="resumedAt">
        <source>Resumed at %1</source>
        <extracomment>Beside the player&apos;s buttons for a few seconds: the video started where it was left, at %1 (minutes and seconds: &quot;1:05&quot;)</extracomment>
        <translation>Fortgesetzt bei %1</translation>
    </message>
    <message id="queueEnd">
        <source>End of the queue.</source>
        <extracomment>A notice: the last video of the queue has played, or Next was asked for after it</extracomment>
        <translation>Ende der Warteschlange.</translation>
    </message>
    <message id="invalid">
        <source>That&apos;s not a recognised link. Try a TikTok, YouTube or video file link.</source>
        <extracomment>Under a link field: what was typed, pasted or copied holds no link the app plays</extracomment>
        <translation>Dieser Link wird nicht erkannt. Versuchen Sie es mit einem TikTok-, YouTube- oder Videodatei-Link.</translation>
    </message>
    <message id="clipDenied">
        <source>Paste was blocked. Allow it, or paste by hand in the field.</source>
        <extracomment>Under the home screen&apos;s link field: the system did not let the app read the clipboard</extracomment>
        <translation>Das Einfügen wurde blockiert. Erlauben Sie es oder fügen Sie den Link manuell in das Feld ein.</translation>
    </message>
    <message id="clipEmpty">
        <source>Nothing to paste: copy a link first (Share → Copy link).</source>
        <extracomment>Under the home screen&apos;s link field, after Paste with nothing copied. &quot;Share&quot; and &quot;Copy link&quot; are the menu items of the TikTok and YouTube apps.</extracomment>
        <translation>Nichts zum Einfügen: Kopieren Sie zuerst einen Link (Teilen → Link kopieren).</translation>
    </message>
    <message id="clipNoLink">
        <source>The copied text has no video link.</source>
        <translation>Der kopierte Text enthält keinen Video-Link.</translation>
    </message>
    <message id="queueFull">
        <source>The queue is full (10 links max).</source>
        <extracomment>The queue holds ten links at most</extracomment>
        <translation>Die Warteschlange ist voll (höchstens 10 Links).</translation>
    </message>
    <message id="added">
        <source>Added to the queue.</source>
        <extracomment>A notice, after Add on a row of the history</extracomment>
        <translation>Zur Warteschlange hinzugefügt.</translation>
    </message>
    <message id="engineVersion">
        <source>Web engine: Chromium %1, security patches to %2</source>
        <extracomment>Under the version in the settings: the web engine the videos play in. %1 is the version of Chromium it is made of, %2 the version of Chromium whose security fixes it has.</extracomment>
        <translation>Web-Engine: Chromium %1, Sicherheitskorrekturen bis %2</translation>
    </message>
    <message id="scPastePlay">
        <source>Paste the copied link and play it</source>
        <translation>Kopierten Link einfügen und abspielen</translation>
    </message>
    <message id="scPlayPause">
        <source>Play or pause</source>
        <translation>Abspielen oder pausieren</translation>
    </message>
    <message id="scSeekBack">
        <source>Back 5 seconds</source>
        <translation>5 Sekunden zurückspulen</translation>
    </message>
    <message id="scSeekForward">
        <source>Forward 5 seconds</source>
        <translation>5 Sekunden vorspulen</translation>
    </message>
    <message id="scSeekBackFar">
        <source>Back 10 seconds</source>
        <translation>10 Sekunden zurückspulen</translation>
    </message>
    <message id="scSeekForwardFar">
        <source>Forward 10 seconds</source>
        <translation>10 Sekunden vorspulen</translation>
    </message>
    <message id="scSeekToTenth">
        <source>Go to 0 % … 90 % of the video</source>
        <extracomment>The digit keys 0 to 9 go to that tenth of the video</extracomment>
        <translation>Zu 0 % … 90 % des Videos springen</translation>
    </message>
    <message id="scSeekToStart">
        <source>Go to the start</source>
        <translation>Zum Anfang springen</translation>
    </message>
    <message id="scSeekToEnd">
        <source>Go to the end</source>
        <translation>Zum Ende springen</translation>
    </message>
    <message id="scFaster">
        <source>Faster</source>
        <extracomment>Playback speed</extracomment>
        <translation>Schneller</translation>
    </message>
    <message id="scSlower">
        <source>Slower</source>
        <extracomment>Playback speed</extracomment>
        <translation>Langsamer</translation>
    </message>
    <message id="scMute">
        <source>Sound off or on</source>
        <translation>Ton aus- oder einschalten</translation>
    </message>
    <message id="scNext">
        <source>Next video</source>
        <translation>Nächstes Video</translation>
    </message>
    <message id="scPip">
        <source>Picture in picture</source>
        <extracomment>The video in a small window of its own, over the other windows</extracomment>
        <translation>Bild-im-Bild</translation>
    </message>
    <message id="scLeave">
        <source>Leave full screen or picture in picture, or go back</source>
        <translation>Vollbild oder Bild-im-Bild verlassen oder zurückgehen</translation>
    </message>
    <message id="scBack">
        <source>Go back</source>
        <extracomment>To the screen before</extracomment>
        <translation>Zurück</translation>
    </message>
    <message id="scFocusLink">
        <source>Type or paste a link</source>
        <translation>Link eingeben oder einfügen</translation>
    </message>
    <message id="scQuit">
        <source>Quit Quillmoor</source>
        <translation>Quillmoor beenden</translation>
    </message>
    <message id="scPlayLink">
        <source>Play the link typed in a link field (Shift+Enter: a new line)</source>
        <extracomment>Enter plays; Shift+Enter starts a new line in the field</extracomment>
        <translation>Den in ein Linkfeld eingegebenen Link abspielen (Umschalt+Eingabe: neue Zeile)</translation>
    </message>
    <message id="scPressButton">
        <source>Press the button that has the focus</source>
        <translation>Die fokussierte Schaltfläche drücken</translation>
    </message>
    <message id="pausedBody">
        <source>Click to resume in Quillmoor.</source>
        <extracomment>The text of the desktop notification shown when a video was paused because the window was minimised; clicking it brings the window back and plays on</extracomment>
        <translation>Zum Fortsetzen in Quillmoor klicken.</translation>
    </message>
    <message id="pausedBodyQueue" numerus="yes">
        <source>Click to resume. %n video(s) waiting in your queue.</source>
        <extracomment>The same, with how many videos of the queue follow the paused one</extracomment>
        <translation>
            <numerusform>Zum Fortsetzen klicken. %n Video wartet in Ihrer Warteschlange.</numerusform>
            <numerusform>Zum Fortsetzen klicken. %n Videos warten in Ihrer Warteschlange.</numerusform>
        </translation>
    </message>
    <message id="pausedTitle">
        <source>Playback paused</source>
        <extracomment>The title of the desktop notification shown when a video was paused because the window was minimised</extracomment>
        <translation>Wiedergabe pausiert</translation>
    </message>
    <message id="pausedTitleVideo">
        <source>Paused: %1</source>
        <extracomment>The same, with the paused video&apos;s title (%1)</extracomment>
        <translation>Pausiert: %1</translation>
    </message>
    <message id="saveFailed">
        <source>Your changes can&apos;t be saved: %1</source>
        <extracomment>A notice: the preferences could not be written to the disk; %1 is the system&apos;s own words for why (in the system&apos;s language)</extracomment>
        <translation>Ihre Änderungen können nicht gespeichert werden: %1</translation>
    </message>
    <message id="queueCleared">
        <source>Queue cleared.</source>
        <extracomment>A notice, after Clear on the queue screen took the queue&apos;s links but the one playing</extracomment>
        <translation>Warteschlange geleert.</translation>
    </message>
    <message id="undo">
        <source>Undo</source>
        <extracomment>The button of the &quot;Queue cleared.&quot; notice, which puts the links back</extracomment>
        <translation>Rückgängig</translation>
    </message>
</context>
</TS>
