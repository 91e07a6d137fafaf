"""The keyboard as people use it: Enter in a link field plays the link, Shift+Enter starts a
new line there, and Enter presses the focused button as Space does; the F1 sheet says so."""

import unittest

from desktop import DesktopTest, keys, node_name, playerctl, states, type_text, wait_until

CLIP = "clip-sound-60s.webm"


class Keyboard(DesktopTest):

    def focused(self, app):
        found = [node for node in app.nodes() if "focused" in states(node) and node_name(node)]
        return node_name(found[-1]) if found else None

    def tab_to(self, app, name):
        """Tab through the window until the control named `name` has the focus."""
        for _ in range(40):
            if self.focused(app) == name:
                return
            keys("Tab")
            wait_until(lambda: self.focused(app) is not None, 5, "a control to take the focus")
        self.fail(f"Tab never reached {name!r}")

    def field_text(self, app):
        field = [node for node in app.nodes("text") if "editable" in states(node)][0]
        text = field.queryText()
        return text.getText(0, text.characterCount)

    def test_enter_in_the_link_field_plays_and_shift_enter_starts_a_line(self):
        app = self.start()
        app.node("push button", "Paste & play")
        app.focus()
        keys("ctrl+l")
        type_text(self.media.url(CLIP))
        keys("shift+Return")
        # A line separator, which parts links as any white space does.
        wait_until(lambda: "\u2028" in self.field_text(app), 10, "a new line in the field")
        self.assertEqual(playerctl("status"), "Stopped")
        keys("Return")
        wait_until(lambda: playerctl("status") == "Playing", 30, "the link playing")
        app.node("push button", "Pause")

    def test_enter_and_space_press_the_focused_button(self):
        app = self.start()
        app.node("push button", "Paste & play")
        app.focus()
        for key in ("Return", "space"):
            with self.subTest(key=key):
                self.tab_to(app, "Settings")
                keys(key)
                app.node("label", "Language")  # the settings screen
                keys("alt+Left")
                app.node("push button", "Paste & play")

    def test_the_shortcuts_sheet_names_enter(self):
        app = self.start()
        app.node("push button", "Paste & play")
        app.focus()
        keys("F1")
        for label in ("Play the link typed in a link field (Shift+Enter: a new line)",
                      "Press the button that has the focus"):
            app.node("label", label)


if __name__ == "__main__":
    unittest.main()
