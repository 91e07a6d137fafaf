"""A video left playing when the window goes out of sight: it pauses and a notice says so in a
desktop's words; a click on the notice brings the window back and the video plays on, also on
Wayland from a notification server that gives no activation token (dunst gives none)."""

import unittest

from desktop import DesktopTest, playerctl, run, wait_until

CLIP = "clip-sound-60s.webm"


class PausedNotice(DesktopTest):

    def test_a_click_on_the_notice_resumes_in_the_window(self):
        app = self.start(self.media.url(CLIP))
        wait_until(lambda: playerctl("status") == "Playing", 60, "the clip playing")
        app.node("push button", "Pause")
        app.hide()
        wait_until(lambda: not app.shown(), 10, "the window out of sight")
        wait_until(lambda: playerctl("status") == "Paused", 10, "the clip paused")
        wait_until(lambda: int(run("dunstctl", "count", "displayed")) == 1, 10, "the notice")

        run("dunstctl", "action", "0")  # the notice's click: its default action
        wait_until(app.shown, 10, "the window back")
        wait_until(lambda: playerctl("status") == "Playing", 10, "the clip playing again")
        # The window shown again withdraws the notice.
        wait_until(lambda: self.desktop.notifications() == [(f"Paused: {CLIP}", "Click to resume in Quillmoor.")],
                   10, "the notice, in a desktop's words, withdrawn")


if __name__ == "__main__":
    unittest.main()
