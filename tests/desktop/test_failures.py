"""Videos that cannot play, told by what went wrong: the real program, its error line read as a
screen reader reads it, and the media controls (playerctl)."""

import re
import unittest

from desktop import DesktopTest, MediaServer, playerctl

NOT_FOUND = "This video wasn't found on its server."
NO_CORS = "This server doesn't let other apps play its stream."
NETWORK = "The video or its player could not be loaded. Check your connection, then try again."
# Nothing resolves but loopback, whatever network the machine has: the platforms' servers
# cannot be reached, as without internet.
OFFLINE = {"QTWEBENGINE_CHROMIUM_FLAGS": '--host-resolver-rules="MAP * ~NOTFOUND, EXCLUDE 127.0.0.1"'}


class Failures(DesktopTest):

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
        app.node("label", re.compile(r"^TikTok's embedded player can't go picture in picture"), 60)
        app.node("label", NETWORK, 4)
        self.assertNotEqual(playerctl("status"), "Playing")


if __name__ == "__main__":
    unittest.main()
