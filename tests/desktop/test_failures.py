"""Videos that cannot play, told by what went wrong: the real program, its error line read as a
screen reader reads it, and the media controls (playerctl)."""

import re
import unittest

from desktop import DesktopTest, playerctl

NETWORK = "The video or its player could not be loaded. Check your connection, then try again."
# Nothing resolves but loopback, whatever network the machine has: the platforms' servers
# cannot be reached, as without internet.
OFFLINE = {"QTWEBENGINE_CHROMIUM_FLAGS": '--host-resolver-rules="MAP * ~NOTFOUND, EXCLUDE 127.0.0.1"'}


class Failures(DesktopTest):

    def test_an_unreachable_platform_is_told_at_once(self):
        app = self.start("https://www.tiktok.com/@someone/video/7312345678901234567", env=OFFLINE)
        # The player screen is there (its note), and the failure follows within a couple of
        # seconds, not after the ten that a player that never answers is given.
        app.node("label", re.compile(r"^TikTok's embedded player can't go picture in picture"), 60)
        app.node("label", NETWORK, 4)
        self.assertNotEqual(playerctl("status"), "Playing")


if __name__ == "__main__":
    unittest.main()
