"""What the player says of a video agrees with itself and fits: a note speaks only of what the
badges show unavailable, and at the window's smallest size every control and text of the player
is within the window, none on top of another."""

import json
import os
import unittest

from desktop import DesktopTest, extents, node_name, role_of, states, wait_until

YOUTUBE = "https://www.youtube.com/watch?v=dQw4w9WgXcQ"
TIKTOK = "https://www.tiktok.com/@someone/video/7234567890123456789"

# What a note must not deny when its badge says available, in each language.
PIP_WORDS = {"en": "picture in picture", "fr": "image dans l'image", "de": "bild-im-bild"}
SPEED_WORDS = {"en": "speed", "fr": "vitesse", "de": "geschwindigkeit"}
BADGES = {"en": ("PiP", "Audio", "Lock", "Seek"), "fr": ("PiP", "Audio", "Verrou", "Avance"),
          "de": ("BiB", "Audio", "Sperre", "Spulen")}


def set_language(language):
    folder = os.path.join(os.environ["XDG_CONFIG_HOME"], "quillmoor")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "preferences.json"), "w") as file:
        json.dump({"lang": language}, file)


class PlayerTexts(DesktopTest):
    notifications = False

    def test_notes_agree_with_the_badges_and_fit_the_smallest_window(self):
        for language in ("en", "fr", "de"):
            for name, link in (("a file", self.media.url("clip-60s.webm")), ("YouTube", YOUTUBE),
                               ("TikTok", TIKTOK)):
                with self.subTest(language=language, link=name):
                    set_language(language)
                    app = self.start(link)
                    try:
                        self.check(app, language)
                    finally:
                        self.end(app)

    def check(self, app, language):
        badges = wait_until(lambda: (lambda found: found if len(found) == 4 else None)(
            [node for node in app.nodes("panel") if node_name(node).split(":")[0] in BADGES[language]]),
            30, "the four badges")
        available = {node_name(node).split(":")[0] for node in badges
                     if node_name(node).endswith((": available", ": disponible", ": verfügbar"))}
        speed = app.node("combo box")
        # The note: the text right under the badges.
        below = extents(badges[0])[1] + extents(badges[0])[3]
        note = min((node for node in app.nodes("label") if extents(node)[1] >= below),
                   key=lambda node: extents(node)[1])
        note = node_name(note)
        if BADGES[language][0] in available:
            self.assertNotIn(PIP_WORDS[language], note.lower())
        if "enabled" not in states(speed):
            self.assertIn(SPEED_WORDS[language], note.lower(), "the note says why the speed is fixed")

        # In a window of the usual size the controls are one line.
        self.assertEqual(len({extents(node)[1] for node in app.nodes("push button")
                              if node_name(node) in ("Next", "Suivant", "Nächstes", "Play queue", "File de lecture",
                                                     "Warteschlange")}
                             | {extents(speed)[1]}), 1, "one line of controls")

        app.resize(360, 480)
        frame = app.node("frame")
        wait_until(lambda: extents(frame)[2] == 360, 10, "the smallest window")
        left, _, width, _ = extents(frame)
        controls = wait_until(lambda: (lambda shown: shown if all(
            left <= box[0] and box[0] + box[2] <= left + width for _, box in shown) else None)(
                self.shown(app)), 10, "every control within the window")
        pressable = [(name, box) for name, box in controls if name[0] in ("push button", "combo box")]
        for index, (first, a) in enumerate(pressable):
            for second, b in pressable[index + 1:]:
                overlap = (a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and
                           a[1] < b[1] + b[3] and b[1] < a[1] + a[3])
                self.assertFalse(overlap, f"{first} on top of {second}")

    def shown(self, app):
        found = []
        for node in app.nodes():
            box = extents(node)
            if box and box[2] > 0 and role_of(node) in ("push button", "combo box", "label", "panel"):
                found.append(((role_of(node), node_name(node)), box))
        return found


if __name__ == "__main__":
    unittest.main()
