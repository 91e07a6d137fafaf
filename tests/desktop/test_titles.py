"""The window's title as task switchers and compositor rules see it: the app's name at home,
the video's on the player, and the mini player's own, exactly as documented for window rules."""

import unittest

from desktop import DesktopTest, keys, playerctl, wait_until

CLIP = "clip-sound-60s.webm"


class Titles(DesktopTest):
    notifications = False

    def test_home_player_and_mini_player_titles(self):
        app = self.start()
        self.assertEqual(wait_until(app.title, 30, "the window"), "Quillmoor")
        self.assertEqual(app.later_start(self.media.url(CLIP))[0], 0)
        wait_until(lambda: playerctl("status") == "Playing", 30, "the clip playing")
        wait_until(lambda: app.title() == f"{CLIP} — Quillmoor", 20, "the player's title")
        app.focus()
        keys("p")
        wait_until(lambda: app.title() == "Quillmoor — picture in picture", 20,
                   f"the mini player's title (it is {app.title()!r})")
        keys("p")
        wait_until(lambda: app.title() == f"{CLIP} — Quillmoor", 20, "the player's title again")


if __name__ == "__main__":
    unittest.main()
