"""Quitting while a video plays, every way a person or the desktop does it: the app ends in
order (status 0), says nothing of a paused video, keeps the place the video was at that moment
and leaves no socket behind."""

import json
import os
import signal
import unittest

from desktop import WAYLAND, DesktopTest, keys, playerctl, run, wait_until

CLIP = "clip-180s.webm"  # long enough to be resumed


def mpris_quit(app):
    run("dbus-send", "--session", "--print-reply", "--dest=org.mpris.MediaPlayer2.quillmoor",
        "/org/mpris/MediaPlayer2", "org.mpris.MediaPlayer2.Quit")


def close_window(app):
    """The window's close button, or the desktop's close shortcut: the window is asked to close."""
    if WAYLAND:
        run("swaymsg", f"[pid={app.process.pid}] kill")
    else:
        app.focus()
        keys("alt+F4")  # openbox's binding for Close


def quit_key(app):
    app.focus()
    keys("ctrl+q")


def signal_of(number):
    return lambda app: app.process.send_signal(number)


WAYS = {
    "Ctrl+Q": quit_key,
    "the window closed": close_window,
    "MPRIS Quit": mpris_quit,
    "SIGTERM": signal_of(signal.SIGTERM),
    "SIGINT": signal_of(signal.SIGINT),
    "SIGHUP": signal_of(signal.SIGHUP),
}


def stored_place(link):
    path = os.path.join(os.environ["XDG_CONFIG_HOME"], "quillmoor", "preferences.json")
    with open(path) as file:
        return json.load(file).get("positions", {}).get(link)


def socket_path():
    return os.path.join(os.environ["XDG_RUNTIME_DIR"], "quillmoor", "socket")


class Quit(DesktopTest):

    def test_every_way_of_quitting_ends_in_order(self):
        for index, (way, quit) in enumerate(WAYS.items()):
            place = 40 + 12 * index  # a place of its own, so that the last run's says nothing
            with self.subTest(way=way):
                clip = self.media.url(CLIP)
                app = self.start(clip)
                try:
                    wait_until(lambda: playerctl("status") == "Playing", 60, "the clip playing")
                    wait_until(lambda: os.path.exists(socket_path()), 10, "the single-instance socket")
                    app.node("push button", "Pause")
                    wait_until(lambda: playerctl("metadata", "mpris:length"), 20, "the clip's length")
                    told = len(self.desktop.notifications())
                    # Moved where the app has not saved it yet: the place is what quitting keeps.
                    playerctl("position", str(place))
                    wait_until(lambda: place <= float(playerctl("position") or 0) < place + 10, 20,
                               "the seek")
                    quit(app)
                    self.assertEqual(app.wait_for_exit(30), 0, app.output()[-2000:])
                    self.assertEqual(self.desktop.notifications()[told:], [])
                    self.assertFalse(os.path.exists(socket_path()), "the socket is removed")
                    self.assertAlmostEqual(stored_place(clip) or 0, place, delta=4)
                finally:
                    self.end(app)


if __name__ == "__main__":
    unittest.main()
