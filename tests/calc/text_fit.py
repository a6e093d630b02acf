"""Whether every text a form's dialog shows fits the control that shows it: each text measured with the
awt font metrics of the control's own window and font, against the control's size less the room the
toolkit keeps for bevels and indicators. Each cut text is named with where it was seen."""
import os
import re

import uno


def _read_padding():
    """Pixels a control keeps from its text: a button's bevel and padding, the box of a check box or an
    option button and its gap, a drop-down's arrow button, a frame's inset of its caption. Read from the
    add-in's own source, so the test measures with what the add-in fits to."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "calc",
                        "awt_text_padding.h")
    with open(path, encoding="utf-8") as f:
        return {name: int(px) for name, px in re.findall(r"constexpr int k(\w+)Px = (\d+);", f.read())}


_PADDING = _read_padding()  # a value that is gone fails the import with its name
BUTTON_PADDING = _PADDING["ButtonPadding"]
INDICATOR = _PADDING["Indicator"]
DROP_DOWN_BUTTON = _PADDING["DropDownButton"]
FRAME_INSET = _PADDING["FrameInset"]


def _has(window, interface):
    return window.queryInterface(uno.getTypeByName("com.sun.star.awt." + interface)) is not None


def _plain(caption):
    """A caption as shown: "~" marks the access key, "~~" is a plain "~"."""
    return caption.replace("~~", "\0").replace("~", "").replace("\0", "~")


def _wrapped_lines(font, text, room):
    """Lines a word-wrapping label needs for `text` in `room` pixels; None when a word alone is wider."""
    lines = 0
    for paragraph in text.split("\n"):
        line = ""
        lines += 1
        for word in re.split("[ \u200b]", paragraph):
            candidate = word if not line else line + " " + word
            if font.getStringWidth(candidate) <= room:
                line = candidate
                continue
            if font.getStringWidth(word) > room:
                return None
            lines += 1
            line = word
    return lines


class TextFit:
    def __init__(self):
        self.cuts = []

    def _cut(self, where, what, text, need, room):
        self.cuts.append("%s %s %r needs %d px, has %d" % (where, what, text, need, room))

    def check_window(self, top, where):
        """Every visible control of a dialog (the toolkit's top window of a form)."""
        for w in top.getWindows():
            if not w.isVisible():
                continue
            font = w.getFont(uno.createUnoStruct("com.sun.star.awt.FontDescriptor"))  # its own font
            size = w.getPosSize()
            label = _plain(w.getProperty("Label") or "").rstrip()
            if _has(w, "XFixedText"):
                if label:
                    self._check_label(font, label, size, w.getProperty("MultiLine"), where)
            elif _has(w, "XCheckBox") or _has(w, "XRadioButton"):
                self._check_line(font, label, size.Width - INDICATOR, where, "caption")
            elif _has(w, "XButton"):
                self._check_line(font, label, size.Width - BUTTON_PADDING, where, "button")
            elif _has(w, "XComboBox"):
                self._check_line(font, w.getText(), size.Width - DROP_DOWN_BUTTON, where, "combo text")
            elif _has(w, "XListBox") and w.getProperty("Dropdown"):
                self._check_line(font, w.getSelectedItem(), size.Width - DROP_DOWN_BUTTON, where, "list text")
            elif not _has(w, "XTextComponent") and label:  # a frame's caption
                self._check_line(font, label, size.Width - FRAME_INSET, where, "frame caption")

    def _check_line(self, font, text, room, where, what):
        if not text:
            return
        need = font.getStringWidth(text)
        if need > room:
            self._cut(where, what, text, need, room)

    def _check_label(self, font, text, size, multi_line, where):
        metric = font.getFontMetric()
        line = metric.Ascent + metric.Descent
        if not multi_line or size.Height < 2 * line:  # room for one line only: no wrap helps
            return self._check_line(font, text, size.Width, where, "label")
        lines = _wrapped_lines(font, text, size.Width)
        # The last line's descent may touch the edge by a pixel.
        if lines is None or lines * line - 1 > size.Height:
            self._cut(where, "label height", text, (lines or 0) * line, size.Height)


def top_window(screen, title):
    """The toolkit's top window whose accessible name is `title`."""
    for w in screen.top_windows():
        ctx = w.getAccessibleContext()
        if ctx is not None and ctx.getAccessibleName() == title:
            return w
    raise LookupError("no top window %r" % title)
