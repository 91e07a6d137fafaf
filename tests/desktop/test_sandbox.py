"""The program as an ordinary user runs it, with the web engine's sandbox on (tests/support/
as_test_user makes such a user when the suite runs as root): it starts, a clip plays, each page
process is sandboxed (seccomp and, where the system allows them, a user namespace of its own)
and what the app keeps is that user's alone."""

import os
import signal
import stat
import subprocess
import unittest

from desktop import DesktopTest, playerctl, wait_until

CLIP = "clip-sound-60s.webm"
APP_FOLDERS = [os.path.join(os.environ[base], "quillmoor") for base in
               ("XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME")]


def descendants(pid):
    """Every process under `pid`."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as status:
                    parent = int(status.read().rsplit(")", 1)[1].split()[1])
            except OSError:
                continue
            children.setdefault(parent, []).append(int(entry))
    found, pending = [], [pid]
    while pending:
        for child in children.get(pending.pop(), []):
            found.append(child)
            pending.append(child)
    return found


def command_line(pid):
    """A process's command line as one text (the web engine's processes rewrite theirs so)."""
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as file:
            return file.read().replace(b"\0", b" ").decode(errors="replace")
    except OSError:
        return ""


def seccomp(pid):
    with open(f"/proc/{pid}/status") as status:
        return next(line.split()[1] for line in status if line.startswith("Seccomp:"))


def user_namespaces():
    return subprocess.run(["unshare", "--user", "true"], capture_output=True).returncode == 0


class Sandbox(DesktopTest):
    notifications = False

    def test_a_clip_plays_in_a_sandboxed_engine_and_the_files_are_the_users(self):
        self.assertNotEqual(os.geteuid(), 0, "an ordinary user")
        self.assertNotIn("QTWEBENGINE_DISABLE_SANDBOX", os.environ)
        app = self.start(self.media.url(CLIP))
        wait_until(lambda: playerctl("status") == "Playing", 60, "the clip playing")
        wait_until(lambda: float(playerctl("position") or 0) >= 2, 30, "the clip going on")
        wait_until(lambda: app.title() == f"{CLIP} — Quillmoor", 20, "the window titled")

        renderers = [pid for pid in descendants(app.process.pid)
                     if " --type=renderer " in command_line(pid)]
        self.assertTrue(renderers, "the page runs in a process of its own")
        own_namespace = os.readlink("/proc/self/ns/user")
        for pid in renderers:
            self.assertEqual(seccomp(pid), "2", "filtered system calls")
            if user_namespaces():
                self.assertNotEqual(os.readlink(f"/proc/{pid}/ns/user"), own_namespace)

        self.assertEqual(app.stop(signal.SIGTERM), 0)
        told = "user namespaces are not available" in app.output()
        self.assertEqual(told, not user_namespaces(), app.output()[-2000:])
        kept = 0
        for folder in APP_FOLDERS:
            for where, folders, files in os.walk(folder):
                for path in [where] + [os.path.join(where, name) for name in files]:
                    info = os.lstat(path)
                    self.assertEqual(info.st_uid, os.getuid(), path)
                    wanted = 0o700 if stat.S_ISDIR(info.st_mode) else 0o600
                    self.assertEqual(stat.S_IMODE(info.st_mode), wanted, path)
                    kept += 1
        self.assertGreater(kept, 4, "the preferences, the window's place and their folders")


if __name__ == "__main__":
    unittest.main()
