"""The play queue as a person edits it: a row dragged by its handle lands where the stored order
says, every row in its slot under the link field, rows added afterwards too; and Clear while a
clip plays leaves that clip playing, with an Undo on the notice that puts the queue back."""

import collections
import re
import unittest

from desktop import (DesktopTest, centre, click, drag, extents, keys, node_name, playerctl,
                     read_preferences, screenshot, type_text, wait_until, write_preferences)

# A queue row's name: "<title>, <place>. <platform>", and " · playing" on the current one.
ROW = re.compile(r", \d+\. ")

# Where rows belong: the first one's box, the distance from one row to the next, and the top of
# the bar under the list.
Grid = collections.namedtuple("Grid", "x top width height pitch bottom")


def row_names(titles, current):
    return [f"{title}, {place}. Video" + (" · playing" if place - 1 == current else "")
            for place, title in enumerate(titles, 1)]


class QueueScreen(DesktopTest):

    def open_queue(self, titles, current):
        """The program started on its queue screen, over a queue of those video files kept from
        a run before, the one at `current` playing when it ended."""
        write_preferences({"queue": [self.media.url(title) for title in titles],
                           "queue_index": current, "lang": "en"})
        return self.start("--queue")

    def rows(self, app):
        """The rows on screen, top to bottom: [(name, (x, y, width, height))]."""
        return sorted(((node_name(node), extents(node)) for node in app.nodes("list item", ROW)),
                      key=lambda row: row[1][1])

    def measure(self, app, count):
        """The slots of a screen that shows `count` rows as it first drew them, which are
        under the link field and above the bar with Clear."""
        shown = wait_until(lambda: (lambda rows: rows if len(rows) == count else None)(self.rows(app)),
                           30, f"{count} rows")
        (_, (x, top, width, height)), (_, (_, second, _, _)) = shown[0], shown[1]
        _, field_y, _, field_height = extents(app.node("text", ""))
        _, bottom, _, _ = extents(app.node("push button", "Clear"))
        self.assertGreater(top, field_y + field_height, "the rows start under the link field")
        return Grid(x, top, width, height, second - top, bottom)

    def misplaced(self, app, titles, current, grid):
        """How the rows on screen differ from the queue `titles` (the one at `current` playing)
        laid out on `grid`: nothing when each shows once, whole, in the slot of its place."""
        wanted = row_names(titles, current)
        shown = self.rows(app)
        problems = []
        if [name for name, _ in shown] != wanted:
            problems.append(f"rows {[name for name, _ in shown]}, not {wanted}")
        for place, (name, box) in enumerate(shown):
            slot = (grid.x, grid.top + place * grid.pitch, grid.width, grid.height)
            if any(abs(got - want) > 1 for got, want in zip(box, slot)):
                problems.append(f"{name!r} at {box}, not in its slot {slot}")
            if box[1] + box[3] > grid.bottom:
                problems.append(f"{name!r} at {box} cut off by the bar at {grid.bottom}")
        return problems

    def assert_queue(self, app, titles, current, grid):
        """The screen shows the queue `titles` with `current` playing, laid out on `grid`, and
        that is the queue stored."""
        try:
            wait_until(lambda: not self.misplaced(app, titles, current, grid), 10, "rows in place")
        except AssertionError:
            self.fail("\n".join(self.misplaced(app, titles, current, grid)))
        links = [self.media.url(title) for title in titles]
        wait_until(lambda: (read_preferences().get("queue"), read_preferences().get("queue_index"))
                   == (links, current), 10, f"the queue {titles} stored, {current} current")

    def drag_row(self, app, grid, place, to):
        """Drags the row at `place` by its handle (past its Remove button) to the slot of `to`,
        a little past its middle, as a hand does."""
        _, (x, y, width, height) = self.rows(app)[place]
        remove = next(extents(button) for button in app.nodes("push button", "Remove")
                      if y <= centre(button)[1] < y + height)
        start = ((remove[0] + remove[2] + x + width) // 2, y + height // 2)
        distance = (to - place) * grid.pitch + (grid.pitch // 4 if to > place else -grid.pitch // 4)
        drag(start, (start[0], start[1] + distance))

    def test_dragged_rows_land_where_the_queue_says(self):
        titles = ["morning-run.webm", "harbour-lights.webm", "night-train.webm", "forest-walk.webm"]
        app = self.open_queue(titles, 1)
        grid = self.measure(app, len(titles))
        self.assert_queue(app, titles, 1, grid)

        # The first row down to the third place: the playing one moves up to the top.
        self.drag_row(app, grid, 0, 2)
        titles = [titles[1], titles[2], titles[0], titles[3]]
        self.assert_queue(app, titles, 0, grid)
        screenshot("queue-dragged-down.png")

        # The last row up to the top.
        self.drag_row(app, grid, 3, 0)
        titles = titles[3:] + titles[:3]
        self.assert_queue(app, titles, 1, grid)

        # A link added afterwards gets the next slot, whole.
        click(*centre(app.node("text", "")))
        type_text(self.media.url("river-bend.webm"))
        keys("Return")
        titles.append("river-bend.webm")
        self.assert_queue(app, titles, 1, grid)
        screenshot("queue-dragged-and-added.png")

    def test_clear_keeps_the_playing_clip_and_undo_puts_the_queue_back(self):
        titles = ["clip-3s.webm", "clip-sound-60s.webm", "clip-60s.webm", "clip-180s.webm"]
        app = self.open_queue(titles, 1)
        grid = self.measure(app, len(titles))
        click(*centre(app.node("list item", row_names(titles, 1)[1])))
        wait_until(lambda: playerctl("status") == "Playing", 60, "the clip playing")
        # The player's queue button: the queue screen over the player.
        click(*centre(app.node("push button", "Play queue")))
        self.assert_queue(app, titles, 1, grid)

        # The clip plays on, alone in the queue, and the notice offers to put the rest back.
        click(*centre(app.node("push button", "Clear")))
        self.assert_queue(app, ["clip-sound-60s.webm"], 0, grid)
        app.node("label", "Queue cleared.")
        undo = app.node("push button", "Undo")
        self.assertEqual(playerctl("status"), "Playing")
        screenshot("queue-cleared.png")

        click(*centre(undo))
        self.assert_queue(app, titles, 1, grid)
        wait_until(lambda: not app.nodes("push button", "Undo"), 10, "the notice to go")
        self.assertEqual(playerctl("status"), "Playing")


if __name__ == "__main__":
    unittest.main()
