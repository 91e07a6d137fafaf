"""Videos that cannot play, told by what went wrong, and a place to resume kept until the
player really starts there: the real program, its error line read as a screen reader reads it,
the media controls (playerctl) and the preferences file it writes."""

import json
import os
import re
import time
import unittest

from desktop import DesktopTest, MediaServer, keys, playerctl, wait_until

NOT_FOUND = "This video wasn't found on its server."
NO_CORS = "This server doesn't let other apps play its stream."
NETWORK = "The video or its player could not be loaded. Check your connection, then try again."
RESUMED = re.compile(r"^Resumed at ")
LONG_CLIP = "clip-180s.webm"  # longer than two minutes: only such videos resume
# Nothing resolves but loopback, whatever network the machine has: the platforms' servers
# cannot be reached, as without internet.
OFFLINE = {"QTWEBENGINE_CHROMIUM_FLAGS": '--host-resolver-rules="MAP * ~NOTFOUND, EXCLUDE 127.0.0.1"'}


def preferences_path():
    return os.path.join(os.environ["XDG_CONFIG_HOME"], "quillmoor", "preferences.json")


def stored_preferences():
    with open(preferences_path()) as file:
        return json.load(file)


def position():
    """Where the media controls say the video is, in seconds, or None."""
    try:
        return float(playerctl("position"))
    except ValueError:
        return None


class Failures(DesktopTest):

    def setUp(self):
        self.addCleanup(lambda: os.path.exists(preferences_path()) and os.remove(preferences_path()))

    def server(self, **options):
        media = MediaServer(**options)
        self.addCleanup(media.close)
        return media

    def assert_told(self, app, text, timeout=30):
        """The error line says `text` while the media controls do not say Playing."""
        app.node("label", text, timeout)
        self.assertNotEqual(playerctl("status"), "Playing")

    def test_a_missing_file_is_not_found(self):
        # Without CORS the page cannot read the server's answer; the app asks it itself.
        for cors in (False, True):
            with self.subTest(cors=cors):
                media = self.server(cors=cors)
                media.statuses["gone.webm"] = 404
                app = self.start(media.url("gone.webm"))
                try:
                    self.assert_told(app, NOT_FOUND)
                finally:
                    self.end(app)

    def test_a_stream_its_server_keeps_to_itself(self):
        media = self.server(cors=False)
        app = self.start(media.url("hls-clip.m3u8"))
        self.assert_told(app, NO_CORS)
        self.assertTrue(media.asked_for("hls-clip.m3u8"))

    def test_an_unreachable_platform_is_told_at_once(self):
        app = self.start("https://www.tiktok.com/@someone/video/7312345678901234567", env=OFFLINE)
        # The player screen is there (its note), and the failure follows within a couple of
        # seconds, not after the ten that a player that never answers is given.
        app.node("label", re.compile(r"^TikTok's embedded player plays at normal speed only"), 60)
        app.node("label", NETWORK, 4)
        self.assertNotEqual(playerctl("status"), "Playing")


    def store_place(self, link, seconds):
        os.makedirs(os.path.dirname(preferences_path()), exist_ok=True)
        with open(preferences_path(), "w") as file:
            json.dump({"recent": [link], "positions": {link: seconds}}, file)

    def quit(self, app):
        app.focus()
        keys("ctrl+q")
        self.assertEqual(app.wait_for_exit(), 0)

    def test_a_start_that_cannot_seek_keeps_the_place(self):
        media = self.server(ranges=False)
        link = media.url(LONG_CLIP)
        self.store_place(link, 45)
        app = self.start(link)
        wait_until(lambda: playerctl("status") == "Playing", 60, "the clip playing")
        # It plays from its beginning, as a server that sends the whole file only lets it; the
        # player never says it resumed.
        deadline = time.monotonic() + 30
        while not (lambda at: at is not None and 7 <= at < 30)(position()):
            self.assertEqual(app.nodes("label", RESUMED), [], "no 'Resumed at'")
            self.assertLess(time.monotonic(), deadline, "the clip playing from its beginning")
            time.sleep(0.1)
        self.assertEqual(app.nodes("label", RESUMED), [])
        self.quit(app)
        self.assertEqual(stored_preferences().get("positions"), {link: 45})

    def test_a_start_that_seeks_says_it_resumed(self):
        media = self.server()
        link = media.url(LONG_CLIP)
        self.store_place(link, 45)
        app = self.start(link)
        app.node("label", re.compile(r"^Resumed at 0:45\b"), 60)
        wait_until(lambda: playerctl("status") == "Playing", 20, "the clip playing")
        wait_until(lambda: (lambda at: at is not None and 45 <= at < 60)(position()), 20,
                   "the clip playing from 0:45")


if __name__ == "__main__":
    unittest.main()
