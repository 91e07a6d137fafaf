"""What the program keeps of a person's use (the queue, the history, the window's place, the
reminder, the titles and pictures of videos) is theirs alone: after a run with the usual umask
(022) in a home open to others, as `useradd` makes it, whose app folders an earlier version
left open (0755, a 0644 cache in them), every file in the app's folders is 0600 and every
folder 0700, the home and the base folders around them keep their modes, and, when the test
runs as root and may add a user, another user of the machine reads none of it."""

import hashlib
import json
import os
import pwd
import shutil
import stat
import subprocess
import unittest

from desktop import ROOT, DesktopTest, keys, playerctl, wait_until

CLIP = "clip-sound-60s.webm"
# A video an earlier run kept the details of, which no list holds any more.
GONE = "https://www.youtube.com/watch?v=aqz-KE-bpKQ"

BASES = {name: os.environ[name] for name in
         ("XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME")}
FOLDERS = {name: os.path.join(base, "quillmoor") for name, base in BASES.items()}
CACHE = FOLDERS["XDG_CACHE_HOME"]
PICTURES = os.path.join(CACHE, "pictures")
PREFERENCES = os.path.join(FOLDERS["XDG_CONFIG_HOME"], "preferences.json")
WINDOW = os.path.join(FOLDERS["XDG_STATE_HOME"], "window.json")
REMINDER = os.path.join(FOLDERS["XDG_DATA_HOME"], "weekly-reminder.json")
DETAILS = os.path.join(CACHE, "details.json")

# Run as the other user: the paths of its arguments it could read (a file's first byte, a
# folder's names), one a line.
READER = """
import os, sys
for path in sys.argv[1:]:
    try:
        if os.path.isdir(path):
            os.listdir(path)
        else:
            with open(path, "rb") as file:
                file.read(1)
    except OSError:
        continue
    print(path)
"""


def picture_path(link):
    return os.path.join(PICTURES, hashlib.sha1(link.encode()).hexdigest() + ".png")


def mode(path):
    return stat.S_IMODE(os.lstat(path).st_mode)


def load(path):
    try:
        with open(path) as file:
            return json.load(file)
    except (OSError, ValueError):
        return None


class FileModes(DesktopTest):

    def setUp(self):
        # The usual umask, whatever the one the test was started with.
        self.addCleanup(os.umask, os.umask(0o022))
        # A home and base folders other users may enter, as useradd and a first login make them.
        for folder in (ROOT, os.environ["HOME"], *BASES.values()):
            os.chmod(folder, 0o755)
        # The app's folders as an earlier version left them: open to others.
        for folder in (*FOLDERS.values(), PICTURES):
            os.makedirs(folder, exist_ok=True)
            os.chmod(folder, 0o755)

    def seed(self, clip):
        """What an earlier version kept, 0644: a history holding the clip, and the details of
        the clip, with its picture, and of a link no list holds now, which the program drops,
        so that it writes the cache again."""
        from PIL import Image
        with open(PREFERENCES, "w") as file:
            json.dump({"recent": [clip]}, file)
        details = {}
        for link, colour in ((clip, (0x20, 0x40, 0x80)), (GONE, (0x80, 0x40, 0x20))):
            details[link] = {"title": f"A title kept for {link}", "author": "Someone",
                             "picture": True}
            Image.new("RGB", (128, 72), colour).save(picture_path(link))
        with open(DETAILS, "w") as file:
            json.dump(details, file)
        for path in (PREFERENCES, DETAILS, picture_path(clip), picture_path(GONE)):
            os.chmod(path, 0o644)

    def kept(self):
        """Every folder and file under the app's folders, the folders themselves included."""
        paths = []
        for folder in FOLDERS.values():
            for top, _, files in os.walk(folder):
                paths.append(top)
                paths += [os.path.join(top, name) for name in files]
        return paths

    def test_what_the_program_keeps_is_the_users_alone(self):
        clip = self.media.url(CLIP)
        self.seed(clip)
        app = self.start(clip)
        wait_until(lambda: playerctl("status") == "Playing", 60, "the clip playing")
        wait_until(lambda: (load(PREFERENCES) or {}).get("queue") == [clip], 30, "the queue kept")
        wait_until(lambda: (load(DETAILS) or {}).keys() == {clip}, 20,
                   "the cache written again without the link no list holds")
        wait_until(lambda: load(WINDOW), 20, "the window's place kept")
        wait_until(lambda: load(REMINDER), 20, "the reminder kept")

        app.focus()
        keys("ctrl+q")
        self.assertEqual(app.wait_for_exit(30), 0)

        paths = self.kept()
        for path in (PREFERENCES, WINDOW, REMINDER, DETAILS, picture_path(clip)):
            self.assertIn(path, paths)
        self.assertFalse(os.path.exists(picture_path(GONE)))
        with self.subTest("modes"):
            loose = [f"{path} {mode(path):04o}" for path in paths
                     if mode(path) != (0o700 if stat.S_ISDIR(os.lstat(path).st_mode) else 0o600)]
            self.assertEqual(loose, [], "files not 0600 or folders not 0700")
            # Only the app's folders: the home and the base folders are as the user made them.
            for folder in (os.environ["HOME"], *BASES.values()):
                self.assertEqual(mode(folder), 0o755, folder)

        with self.subTest("another user"):
            self.assert_another_user_reads_nothing(paths)

    def assert_another_user_reads_nothing(self, paths):
        if os.geteuid() != 0:
            self.skipTest("only root can be another user")
        if not shutil.which("useradd"):
            self.skipTest("no useradd to make another user with")
        name = f"qm-modes-{os.getpid()}"
        made = subprocess.run(["useradd", "--system", "--user-group", "--no-create-home",
                               "--home-dir", "/nonexistent", "--shell", "/usr/sbin/nologin", name],
                              capture_output=True, text=True, timeout=60)
        if made.returncode != 0:
            self.skipTest(f"useradd {name} failed: {made.stderr.strip()}")
        self.addCleanup(subprocess.run, ["userdel", name], capture_output=True, timeout=60)
        user = pwd.getpwnam(name)
        uid, gid = user.pw_uid, user.pw_gid

        def readable(targets):
            done = subprocess.run(["setpriv", f"--reuid={uid}", f"--regid={gid}", "--clear-groups",
                                   "/usr/bin/python3", "-c", READER, *targets],
                                  capture_output=True, text=True, timeout=60, cwd="/")
            self.assertEqual(done.returncode, 0, done.stderr)
            return done.stdout.splitlines()

        # The other user reaches the base folders, as on a machine whose homes are open ...
        self.assertEqual(readable(list(BASES.values())), list(BASES.values()))
        # ... and nothing of the program's.
        self.assertEqual(readable(paths), [])


if __name__ == "__main__":
    unittest.main()
