"""The real program speaks the system's language where it has its texts, and French elsewhere:
a German system starts in German, an English one in English, a Spanish one in French; and a
language chosen in the settings relabels the window at once, the texts made in C++ with the
rest (the web engine's line), as a screen reader reads them."""

import os
import re
import unittest

from desktop import DesktopTest, centre, click, states, wait_until

def system(language, locale):
    """The environment of a desktop session in `locale`, with nothing that says otherwise."""
    return {"LANGUAGE": language, "LANG": f"{locale}.UTF-8", "LC_ALL": "", "LC_MESSAGES": ""}


# The home screen's Play button and the top bar's Settings button, in each language.
PLAY = {"de": "Abspielen", "en": "Play", "fr": "Lire"}
SETTINGS = {"de": "Einstellungen", "en": "Settings", "fr": "Réglages"}
# The settings screen: its link back home, and the web engine's line under the version (made in
# C++).
HOME = {"de": "Startseite", "en": "Home", "fr": "Accueil"}
ENGINE = {"de": "Web-Engine: Chromium ", "en": "Web engine: Chromium ", "fr": "Moteur web : Chromium "}


class Languages(DesktopTest):
    notifications = False

    def setUp(self):
        # A first start: no language chosen yet.
        path = os.path.join(os.environ["XDG_CONFIG_HOME"], "quillmoor", "preferences.json")
        if os.path.exists(path):
            os.remove(path)

    def test_the_system_language_decides_the_first_start(self):
        for language, locale, shown in (("de", "de_DE", "de"), ("en", "en_US", "en"),
                                        ("es", "es_ES", "fr")):
            with self.subTest(system=locale):
                self.setUp()
                app = self.start(env=system(language, locale))
                try:
                    app.node("push button", PLAY[shown], timeout=30)
                    app.node("push button", SETTINGS[shown])
                finally:
                    self.end(app)

    def test_a_language_chosen_relabels_the_window_at_once(self):
        app = self.start(env=system("de", "de_DE"))
        app.node("push button", PLAY["de"], timeout=30)
        click(*centre(app.node("push button", SETTINGS["de"])))
        app.node("push button", HOME["de"])
        for language in ("fr", "en", "de"):
            with self.subTest(language=language):
                click(*centre(app.node("check box", language.upper())))
                app.node("push button", HOME[language])
                app.node("push button", SETTINGS[language])
                # Under the version, at the foot of the screen, scrolled out of sight or not.
                engine = re.compile("^" + re.escape(ENGINE[language]))
                wait_until(lambda: len(app.nodes("label", engine, showing=False)) == 1, 20,
                           f"the web engine's line in {language}")
                for other in HOME:
                    if other != language:
                        self.assertEqual(app.nodes(name=HOME[other]), [], f"{other} left on screen")
                # The other segments are not chosen.
                for other in HOME:
                    self.assertEqual("checked" in states(app.node("check box", other.upper())),
                                     other == language)


if __name__ == "__main__":
    unittest.main()
