"""The office's windows as a user meets them, through the accessibility API: find top windows and
controls by role and name, read texts, type, press, select."""
import time

import uno


def role(name):
    return uno.getConstantByName("com.sun.star.accessibility.AccessibleRole." + name)


def state(name):
    return uno.getConstantByName("com.sun.star.accessibility.AccessibleStateType." + name)


# A sheet's cells are children too: millions of them. Nothing the tests look for is inside.
_LEAVES = ("TABLE", "DOCUMENT", "DOCUMENT_SPREADSHEET", "SCROLL_PANE")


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


class Screen:
    def __init__(self, office):
        self.office = office
        self.toolkit = office.smgr.createInstanceWithContext("com.sun.star.awt.Toolkit", office.ctx)

    def top_windows(self):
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
        raise TimeoutError("no dialog %r; showing: %r" % (title, [d.getAccessibleName() for d in self.dialogs()]))

    def wait_gone(self, title, timeout=20):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if not any(d.getAccessibleName() == title for d in self.dialogs()):
                return
            time.sleep(0.1)
        raise TimeoutError("dialog %r stays" % title)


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


def text_fields(dialog):
    """The edit fields of a dialog, password fields included, in tab order."""
    kinds = (role("TEXT"), role("PASSWORD_TEXT"))
    return [c for c in walk(dialog) if c.getAccessibleRole() in kinds]


def set_text(field, text):
    field.setText(text) if hasattr(field, "setText") else field.replaceText(0, len(field.getText()), text)


def press(dialog, label):
    button = find(dialog, "PUSH_BUTTON", label)
    button.doAccessibleAction(0)
