"""A video with sound playing: the desktop sees one media player, the app's, whichever player
its media keys, sound menu and playerctl pick."""

import unittest

from desktop import DesktopTest, players, playerctl, run, wait_until


class OneMediaPlayer(DesktopTest):

    def test_a_video_with_sound_is_one_player_on_the_bus(self):
        self.start(self.media.url("clip-sound-60s.webm"))
        wait_until(lambda: playerctl("status") == "Playing", 60, "the clip playing")
        # Its sound has been out for a while: the web engine would have shown itself by now.
        wait_until(lambda: float(playerctl("position") or 0) >= 3, 30, "three seconds played")
        self.assertEqual(players(), ["quillmoor"])
        # playerctl without a player name takes the first it finds: the app's.
        self.assertEqual(run("playerctl", "metadata", "xesam:title", check=False), "clip-sound-60s.webm")


if __name__ == "__main__":
    unittest.main()
