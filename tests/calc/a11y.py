"""The office's windows as a user meets them, through the accessibility API: find top windows and
controls by role and name, read texts, type, press, select."""
import threading
import time

import uno
import unohelper
from com.sun.star.awt import XTopWindowListener


def role(name):
    return uno.getConstantByName("com.sun.star.accessibility.AccessibleRole." + name)


def state(name):
    return uno.getConstantByName("com.sun.star.accessibility.AccessibleStateType." + name)


# A sheet's cells are children too: millions of them. Nothing the tests look for is inside.
_LEAVES = ("TABLE", "DOCUMENT", "DOCUMENT_SPREADSHEET")


def walk(context, depth=0, max_depth=12):
    """Every accessible context below `context` (itself included), depth first, in child order; a
    document's content is not entered."""
    yield context
    if depth >= max_depth or context.getAccessibleRole() in [role(r) for r in _LEAVES]:
        return
    for i in range(context.getAccessibleChildCount()):
        child = context.getAccessibleChild(i)
        if child is None:
            continue
        yield from walk(child.getAccessibleContext(), depth + 1, max_depth)


def find_all(context, role_name, name=None):
    wanted = role(role_name)
    return [c for c in walk(context) if c.getAccessibleRole() == wanted and (name is None or c.getAccessibleName() == name)]


def find(context, role_name, name=None):
    wanted = role(role_name)
    for c in walk(context):
        if c.getAccessibleRole() == wanted and (name is None or c.getAccessibleName() == name):
            return c
    raise LookupError("no %s %r" % (role_name, name))


class _Shown(unohelper.Base, XTopWindowListener):
    """The top windows showing, as the toolkit tells them opened and closed."""

    def __init__(self):
        self.lock = threading.Lock()
        self.windows = []

    def windowOpened(self, event):
        with self.lock:
            if event.Source not in self.windows:
                self.windows.append(event.Source)

    def windowClosed(self, event):
        with self.lock:
            self.windows = [w for w in self.windows if w != event.Source]

    def disposing(self, event):
        self.windowClosed(event)

    def windowClosing(self, event):
        pass

    def windowMinimized(self, event):
        pass

    def windowNormalized(self, event):
        pass

    def windowActivated(self, event):
        pass

    def windowDeactivated(self, event):
        pass


class Screen:
    """Dialogs are found among the top windows the toolkit told shown since the screen was made.
    Asking the toolkit for every top window instead makes it build a peer for each, also for a window
    it is tearing down; on a busy machine that crashed the office."""

    def __init__(self, office):
        self.office = office
        self.toolkit = office.smgr.createInstanceWithContext("com.sun.star.awt.Toolkit", office.ctx)
        self._shown = _Shown()
        self.toolkit.addTopWindowListener(self._shown)

    def close(self):
        self.toolkit.removeTopWindowListener(self._shown)

    def top_windows(self):
        """The top windows shown since the screen was made and still showing."""
        with self._shown.lock:
            return list(self._shown.windows)

    def every_top_window(self):
        """Every top window, asked of the toolkit: for windows that showed before the screen was made,
        such as a document's, while no dialog comes or goes."""
        out = []
        for i in range(self.toolkit.getTopWindowCount()):
            w = self.toolkit.getTopWindow(i)
            if w is not None:
                out.append(w)
        return out

    def dialogs(self):
        """Accessible contexts of the top windows that are dialogs or alerts and showing."""
        out = []
        for w in self.top_windows():
            ctx = w.getAccessibleContext()
            if ctx is None:
                continue
            if ctx.getAccessibleRole() in (role("DIALOG"), role("ALERT"), role("FRAME")):
                states = ctx.getAccessibleStateSet()
                if states.contains(state("SHOWING")) and ctx.getAccessibleRole() != role("FRAME"):
                    out.append(ctx)
        return out

    def wait_dialog(self, title=None, timeout=20):
        deadline = time.time() + timeout
        while time.time() < deadline:
            for d in self.dialogs():
                if title is None or d.getAccessibleName() == title:
                    return d
            time.sleep(0.1)
        raise TimeoutError("no dialog %r; showing: %r" % (
            title, [(d.getAccessibleName(), box_text(d)) for d in self.dialogs()]))

    def wait_gone(self, title, timeout=20):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if not any(d.getAccessibleName() == title for d in self.dialogs()):
                return
            time.sleep(0.1)
        raise TimeoutError("dialog %r stays; showing: %r" % (
            title, [(d.getAccessibleName(), box_text(d)[:200]) for d in self.dialogs()]))


def texts(dialog):
    """The texts a user reads in a dialog: labels and static texts."""
    return [c.getAccessibleName() for c in walk(dialog)
            if c.getAccessibleRole() in (role("LABEL"), role("STATIC"), role("TEXT")) and c.getAccessibleName()]


def box_text(dialog):
    """The message of a message box."""
    out = []
    for c in walk(dialog):
        if c.getAccessibleRole() in (role("LABEL"), role("STATIC"), role("TEXT"), role("PARAGRAPH")):
            name = c.getAccessibleName()
            if not name and hasattr(c, "getText"):
                name = c.getText()
            if name:
                out.append(name)
    return "\n".join(out)


def showing(c):
    return c.getAccessibleStateSet().contains(state("SHOWING"))


def text_fields(dialog):
    """The edit fields a user sees in a dialog, password and multi-line fields included, in tab order."""
    kinds = (role("TEXT"), role("PASSWORD_TEXT"), role("PARAGRAPH"))
    out = []
    for c in walk(dialog):
        if c.getAccessibleRole() in kinds and showing(c):
            out.append(c)
    return out


def set_text(field, text):
    """Types into a field: its own editable text, or that of its paragraph (a multi-line field)."""
    for attempt in range(2):
        for c in walk(field, max_depth=4):
            try:
                c.setText(text)
                return
            except AttributeError:
                continue
        # A multi-line field shows its paragraphs to accessibility once it has the focus.
        for c in walk(field, max_depth=2):
            try:
                c.grabFocus()
            except AttributeError:
                pass
        time.sleep(0.3)
    seen = [(c.getAccessibleRole(), c.getAccessibleName(), c.getAccessibleChildCount()) for c in walk(field, max_depth=3)]
    raise LookupError("the field %r takes no text: %r" % (field.getAccessibleName(), seen))


def press(dialog, label):
    button = find(dialog, "PUSH_BUTTON", label)
    button.doAccessibleAction(0)


def field(dialog, description):
    """The control a user finds by its tip (the accessible description)."""
    for c in walk(dialog):
        if c.getAccessibleDescription() == description:
            return c
    seen = [(c.getAccessibleRole(), c.getAccessibleName()[:10], c.getAccessibleChildCount()) for c in walk(dialog, max_depth=1)]
    raise LookupError("no control with the tip %r among %r" % (description, seen))


def at(dialog, x, y, roles=("TEXT", "PASSWORD_TEXT", "PARAGRAPH", "SCROLL_PANE", "PUSH_BUTTON", "CHECK_BOX", "RADIO_BUTTON",
                            "COMBO_BOX", "LIST")):
    """The control a user sees at a point of the dialog's client area, in pixels. The forms place their
    controls from twips (15 to a pixel), so a test names a control by where the form puts it."""
    origin = dialog.getLocationOnScreen()
    wanted = [role(r) for r in roles]
    found = None
    for c in walk(dialog):
        if c is dialog or c.getAccessibleRole() not in wanted:
            continue
        if not c.getAccessibleStateSet().contains(state("VISIBLE")):
            continue
        p = c.getLocationOnScreen()
        size = c.getSize()
        if p.X - origin.X <= x < p.X - origin.X + size.Width and p.Y - origin.Y <= y < p.Y - origin.Y + size.Height:
            found = c  # the deepest one wins: a field's paragraph over the field
    if found is None:
        seen = []
        for c in walk(dialog, max_depth=2):
            p = c.getLocationOnScreen()
            seen.append((c.getAccessibleRole(), c.getAccessibleName()[:8], p.X - origin.X, p.Y - origin.Y,
                         c.getSize().Width, c.getAccessibleStateSet().contains(state("VISIBLE"))))
        raise LookupError("nothing at %d,%d among %r" % (x, y, seen[:30]))
    return found


def at_twips(dialog, left, top):
    """`at` for a point given in the form's twips."""
    return at(dialog, left // 15, top // 15)
