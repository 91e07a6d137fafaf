"""`quillmoor <link>` from nothing, as a person starts it: the player screen it opens on is the
one a Play from home shows, whole and laid out, its title on the window, and leaving it ends
playing on every way out."""

import re
import unittest

from desktop import (WAYLAND, DesktopTest, busy_machine, centre, click, close_to, extents, keys,
                     playerctl, screenshot, wait_until)

CLIP = "clip-sound-60s.webm"
CLIP_COLOUR = (0x20, 0x40, 0x80)
BADGES = re.compile(r"^(PiP|Audio|Lock|Seek): ")


class FirstStart(DesktopTest):

    def layout(self, app):
        """Where the player screen's parts are: the title line, the four badges, the buttons."""
        return {
            "title": extents(app.node("label", CLIP)),
            "badges": [extents(badge) for badge in app.nodes("panel", BADGES)],
            "pause": extents(app.node("push button", "Pause")),
            "next": extents(app.node("push button", "Next")),
        }

    def assert_whole(self, app, layout):
        badges = layout["badges"]
        self.assertEqual(len(badges), 4, "four badges")
        # One row of four boxes of one size, side by side, across the column.
        self.assertEqual(len({(y, height) for _, y, _, height in badges}), 1, badges)
        self.assertEqual(len({width for _, _, width, _ in badges}), 1, badges)
        for (x, _, width, _), (next_x, _, _, _) in zip(badges, badges[1:]):
            self.assertGreater(next_x, x + width - 1, badges)
        left, right = badges[0][0], badges[-1][0] + badges[-1][2]
        title_x, title_y, title_width, _ = layout["title"]
        self.assertEqual((title_x, title_width), (left, right - left), "the title spans the column")
        self.assertLess(title_y, badges[0][1])
        self.assertGreater(layout["pause"][1], badges[0][1] + badges[0][3])
        # The video takes the room above the title: the column's width, or the height left.
        _, home_y, _, home_height = extents(app.node("push button", "Home"))
        room_width, room_height = right - left, title_y - (home_y + home_height)
        expected = min(room_width, room_height * 16 / 9)
        image = screenshot(window=app.window())
        row = home_y + home_height + room_height // 2
        video = [x for x in range(left, right) if close_to(image.getpixel((x, row)), CLIP_COLOUR)
                 or image.getpixel((x, row)) == (0, 0, 0)]
        self.assertTrue(video, "the video shows")
        self.assertGreater(video[-1] - video[0], expected * 0.9, "the video fills its room")

    def test_the_started_screen_is_the_one_a_later_play_shows(self):
        clip = self.media.url(CLIP)
        with busy_machine() as wrapper:
            app = self.start(clip, wrapper=wrapper)
            wait_until(lambda: playerctl("status") == "Playing", 60, "the clip playing")
            wait_until(lambda: app.title() == f"{CLIP} — Quillmoor", 20, "the window titled")
            started = wait_until(lambda: (lambda l: l if len(l["badges"]) == 4 else None)(self.layout(app)),
                                 20, "the screen's four badges")
        self.assert_whole(app, started)

        # Home, then the same link handed over by a later start: the same screen, laid out alike.
        app.focus()
        keys("alt+Left")
        wait_until(lambda: playerctl("status") == "Stopped", 10, "leaving to end playing")
        self.assertEqual(app.later_start(clip)[0], 0)
        wait_until(lambda: playerctl("status") == "Playing", 30, "the clip playing again")
        self.assertEqual(wait_until(lambda: (lambda l: l if len(l["badges"]) == 4 else None)(self.layout(app))),
                         started)

    def test_leaving_at_once_shows_home(self):
        # On a busy machine the screen is still being made when the page plays: Alt+Left then.
        with busy_machine() as wrapper:
            app = self.start(self.media.url(CLIP), wrapper=wrapper)
            wait_until(lambda: playerctl("status") == "Playing", 60, "the clip playing")
            app.focus()
            keys("alt+Left")
            wait_until(lambda: playerctl("status") == "Stopped", 20, "playing to end")
            app.node("push button", "Paste & play", 30)
        self.assertEqual(app.nodes("push button", "Full screen") + app.nodes("panel", BADGES), [],
                         "the player is gone")
        self.assertEqual(app.title(), "Quillmoor")

    def test_every_way_out_ends_playing(self):
        ways = {
            "Alt+Left": lambda app: keys("alt+Left"),
            "Esc": lambda app: keys("Escape"),
            "MPRIS Stop": lambda app: playerctl("stop"),
        }
        if not WAYLAND:  # no pointer to drive there
            ways["the Home link"] = lambda app: click(*centre(app.node("push button", "Home")))
        for way, leave in ways.items():
            with self.subTest(way=way):
                app = self.start(self.media.url(CLIP))
                try:
                    wait_until(lambda: playerctl("status") == "Playing", 60, "the clip playing")
                    app.node("push button", "Pause")
                    told = len(self.desktop.notifications())
                    app.focus()
                    leave(app)
                    wait_until(lambda: playerctl("status") == "Stopped", 10, "playing to end")
                    app.node("push button", "Paste & play")
                    # Nothing plays that a minimised window would pause.
                    app.minimise()
                    app.restore()
                    app.node("push button", "Paste & play")
                    self.assertEqual(self.desktop.notifications()[told:], [])
                finally:
                    self.end(app)

if __name__ == "__main__":
    unittest.main()
