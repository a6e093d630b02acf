"""The add-in inside a real LibreOffice Calc, against the local gateway. One office serves every test:
it starts with a fresh profile, gets the extension, restarts, and is stopped by its process id at the
end, also when a test fails."""
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import a11y  # noqa: E402
from gateway import Gateway  # noqa: E402
from office import Office  # noqa: E402

OXT = os.environ["VLRS_CALC_OXT"]
SIM = os.environ["VLRS_GATEWAY_SIM"]
DOMAIN = os.environ["VLRS_RESELLER_DOMAIN"]
PROTOCOL = "vnd.vlrs.addin:"
BOX_TITLE = "DOZ_Izazureduru"
LOGIN_PAGE = "SMS_Excel/LoginCheck.asp"

MENU = ["Login", None, "Send SMS", "Delivery Report", "Get Credits Balance", None, "Get Mode Submissions",
        "Scheduler", "Fill Mobile Numbers", "Proxy Settings", None, "Interactive Demo", None, "Logout"]
TOOLBAR = ["Send SMS", "Delivery Report", "Get Credits Balance", "Proxy Settings", "Fill Mobile Numbers",
           "Interactive Demo"]

office = None
gateway = None


def setUpModule():
    global office, gateway
    gateway = Gateway(SIM, DOMAIN, ["bob:abc:150:0:ALPHA,BETA"])
    office = Office(env={"VLRS_GATEWAY_URL": gateway.url})
    try:
        office.start()
        office.install(OXT)
        office.restart()
    except BaseException:
        tearDownModule()
        raise


def tearDownModule():
    if office is not None:
        office.stop()
        office.kill()
    if gateway is not None:
        gateway.stop()


def main_window(title_part):
    screen = a11y.Screen(office)
    deadline = time.time() + 20
    while time.time() < deadline:
        for w in screen.top_windows():
            ctx = w.getAccessibleContext()
            if ctx is not None and title_part in ctx.getAccessibleName():
                return ctx
        time.sleep(0.1)
    raise TimeoutError("no window with %r" % title_part)


def menu_entries(menu):
    out = []
    for i in range(menu.getAccessibleChildCount()):
        item = menu.getAccessibleChild(i).getAccessibleContext()
        out.append(None if item.getAccessibleRole() == a11y.role("SEPARATOR") else item)
    return out


class CalcTest(unittest.TestCase):
    def setUp(self):
        gateway.reset()
        self.screen = a11y.Screen(office)
        self.docs = []

    def tearDown(self):
        for d in self.screen.dialogs():  # a failed test leaves no box behind
            for label in ("Cancel", "OK", "No", "Close"):
                try:
                    a11y.press(d, label)
                    break
                except LookupError:
                    continue
        for doc in self.docs:
            try:
                doc.setModified(False)
                doc.close(True)
            except Exception:
                pass

    def new_doc(self):
        doc = office.new_calc()
        self.docs.append(doc)
        return doc

    def command(self, doc, name):
        helper = office.smgr.createInstanceWithContext("com.sun.star.frame.DispatchHelper", office.ctx)
        helper.executeDispatch(doc.CurrentController.Frame, PROTOCOL + name, "", 0, ())

    def answer_box(self, expected_text, button="OK"):
        box = self.screen.wait_dialog(BOX_TITLE)
        self.assertIn(expected_text, a11y.box_text(box))
        a11y.press(box, button)
        return box

    def login(self, doc, user="bob", password="abc"):
        self.command(doc, "menu.Login")
        dialog = self.screen.wait_dialog("Login")
        user_field, password_field = a11y.text_fields(dialog)[:2]
        a11y.set_text(user_field, user)
        a11y.set_text(password_field, password)
        a11y.press(dialog, "Login")
        return dialog


class MenuAndToolbarTest(CalcTest):
    def test_menu_before_help_and_toolbar_with_six_buttons(self):
        doc = self.new_doc()
        window = main_window(doc.Title)
        bar = a11y.find(window, "MENU_BAR")
        names = [bar.getAccessibleChild(i).getAccessibleContext().getAccessibleName()
                 for i in range(bar.getAccessibleChildCount())]
        self.assertEqual(names[-2:], [DOMAIN, "Help"])
        menu = bar.getAccessibleChild(len(names) - 2).getAccessibleContext()
        entries = menu_entries(menu)
        self.assertEqual([e is None for e in entries], [m is None for m in MENU])
        toolbar = a11y.find(window, "TOOL_BAR", DOMAIN)
        buttons = [toolbar.getAccessibleChild(i).getAccessibleContext().getAccessibleName()
                   for i in range(toolbar.getAccessibleChildCount())]
        self.assertEqual(buttons, TOOLBAR)


class LoginTest(CalcTest):
    def test_login_through_the_dialog(self):
        doc = self.new_doc()
        dialog = self.login(doc)
        self.answer_box("Logged in successfully")
        self.screen.wait_gone("Login")
        self.assertEqual(gateway.pages().count(LOGIN_PAGE), 1)
        self.assertTrue(b"user=bob" in gateway.bodies(LOGIN_PAGE)[0])
        del dialog


if __name__ == "__main__":
    unittest.main(verbosity=2)
