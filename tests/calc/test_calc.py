"""The add-in inside a real LibreOffice Calc, against the local gateway. One office serves every test:
it starts with a fresh profile, gets the extension, restarts, and is stopped by its process id at the
end, also when a test fails."""
import os
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import a11y  # noqa: E402
from gateway import Gateway  # noqa: E402
from office import Office, prop  # noqa: E402
from proxy import Proxy  # noqa: E402
from text_fit import TextFit, top_window  # noqa: E402
import uno  # noqa: E402

OXT = os.environ["VLRS_CALC_OXT"]
SIM = os.environ["VLRS_GATEWAY_SIM"]
DOMAIN = os.environ["VLRS_RESELLER_DOMAIN"]
PROTOCOL = "vnd.vlrs.addin:"
BOX_TITLE = "DOZ_Izazureduru"
LOGIN_PAGE = "SMS_Excel/LoginCheck.asp"
SEND_PAGE = "SMS_Excel/SaveExcelData_V2.asp"
CLI = os.environ["VLRS_CLI"]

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
    try:
        deadline = time.time() + 20
        while time.time() < deadline:
            for w in screen.every_top_window():
                ctx = w.getAccessibleContext()
                if ctx is not None and title_part in ctx.getAccessibleName():
                    return ctx
            time.sleep(0.1)
        raise TimeoutError("no window with %r" % title_part)
    finally:
        screen.close()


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
        self.addCleanup(self.screen.close)  # after tearDown, which may still look for forms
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
        # Logout is disabled while nobody is logged in: it is given at once.
        office.command(doc.CurrentController.Frame, PROTOCOL + name, wait_enabled=0 if name == "menu.Logout" else 10)

    def answer_box(self, expected_text, button="OK", timeout=20):
        box = self.screen.wait_dialog(BOX_TITLE, timeout=timeout)
        self.assertIn(expected_text, a11y.box_text(box))
        a11y.press(box, button)
        return box

    def login(self, doc, user="bob", password="abc"):
        self.command(doc, "menu.Login")
        return self.fill_login(self.screen.wait_dialog("Login"), user, password)

    def open_form(self, doc, command):
        """The form a command opens, after the login it asks for first when nobody is logged in."""
        self.command(doc, command)
        form = self.screen.wait_dialog()
        if form.getAccessibleName() == "Login" and command != "menu.Login":
            self.fill_login(form)
            self.answer_box("Logged in successfully")
            self.screen.wait_gone("Login")
            form = self.screen.wait_dialog()
        return form

    def fill_login(self, dialog, user="bob", password="abc"):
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
        self.command(doc, "menu.Logout")  # an earlier test's login ends
        try:
            a11y.press(self.screen.wait_dialog(timeout=3), "OK")
        except TimeoutError:
            pass
        dialog = self.login(doc)
        self.answer_box("Logged in successfully")
        self.screen.wait_gone("Login")
        self.assertEqual(gateway.pages().count(LOGIN_PAGE), 1)
        self.assertTrue(b"user=bob" in gateway.bodies(LOGIN_PAGE)[0])
        del dialog


def put_rows(sheet, rows):
    """Writes `rows` from A1 on: a text as text, a number as a number."""
    for r, row in enumerate(rows):
        for c, v in enumerate(row):
            cell = sheet.getCellByPosition(c, r)
            if isinstance(v, str):
                cell.setString(v)
            else:
                cell.setValue(float(v))


def body_fields(body):
    """A form-encoded body as its fields in order, the scrambled password (made from the clock and a
    random number) left out."""
    return [f for f in body.split(b"&") if not f.startswith(b"passwd=")]


class WorkbookTest(CalcTest):
    """A customer list in a Calc document and a send of its rows through the send form."""

    # What the form's column list and its Add Column button write into the message (the toolkit's
    # multi-line field shows only an empty panel to accessibility, and its window takes no text).
    TEMPLATE = "#C#"

    def customers(self, doc):
        """Mobile, name and due of three customers; the first due shows "#,##0.00"."""
        sheet = doc.Sheets.getByIndex(0)
        put_rows(sheet, [("Mobile", "Name", "Due"), (447700900001, "Asha", 1250.5), (447700900002, "Ben", 80),
                         (447700900003, "Chen", 15)])
        formats = doc.NumberFormats
        locale = uno.createUnoStruct("com.sun.star.lang.Locale", "en", "US", "")
        key = formats.queryKey("#,##0.00", locale, False)
        sheet.getCellByPosition(2, 1).NumberFormat = key if key >= 0 else formats.addNew("#,##0.00", locale)
        return sheet

    def send_from_calc(self, doc, wait_answer=True, preview=False):
        self.command(doc, "menu.SendSMS")
        form = self.screen.wait_dialog()
        if form.getAccessibleName() == "Login":  # nobody logged in yet: Send SMS asks first
            self.fill_login(form)
            self.answer_box("Logged in successfully")
        form = self.screen.wait_dialog("Send English SMS ")
        # Where the form draws them (twips, inside their frames): the message, start and end rows, Send.
        columns = a11y.at_twips(form, 60 + 4800 + 300, 240 + 300)
        columns.selectAccessibleChild(2)  # column C
        a11y.press(form, "Add Column To Text")
        a11y.set_text(a11y.at_twips(form, 60 + 1200 + 300, 2160 + 150), "2")
        a11y.set_text(a11y.at_twips(form, 60 + 2220 + 840 + 300, 2130 + 45 + 150), "4")
        # The form keeps its boxes from the last send: set "Preview and Send" as this send wants it.
        preview_box = a11y.find(form, "CHECK_BOX", "Preview and Send")
        if preview_box.getAccessibleStateSet().contains(a11y.state("CHECKED")) != preview:
            preview_box.doAccessibleAction(0)
        send = a11y.at_twips(form, 9060 + 60 + 500, 3120 + 180)
        self.assertEqual(send.getAccessibleName(), "Send")
        send.doAccessibleAction(0)
        if wait_answer:
            self.answer_box("3 SMS Messages Sent")


class SendTest(WorkbookTest):
    def test_send_posts_what_the_command_line_posts_with_calc_displayed_texts(self):
        doc = self.new_doc()
        self.customers(doc)
        book = os.path.join(office.dir, "customers.xlsx")
        doc.storeAsURL(uno.systemPathToFileUrl(book), (prop("FilterName", "Calc MS Excel 2007 XML"),))
        self.send_from_calc(doc)
        outbox = gateway.outbox()
        self.assertEqual([m["text"] for m in outbox][:1], ["1,250.50"])
        calc_bodies = gateway.bodies(SEND_PAGE)

        gateway.reset()
        password = os.path.join(office.dir, "password")
        with open(password, "w") as f:
            f.write("abc\n")
        run = subprocess.run(
            [CLI, "--gateway", gateway.url, "--config-dir", os.path.join(office.dir, "cli-config"), "--yes", "send",
             book, "--user", "bob", "--password-file", password, "--start", "2", "--end", "4",
             "--mobile-column", "A", "--message", self.TEMPLATE],
            env=dict(os.environ, XDG_STATE_HOME=os.path.join(office.dir, "cli-state")), capture_output=True,
            timeout=60)
        self.assertEqual(run.returncode, 0, run.stderr)
        cli_bodies = gateway.bodies(SEND_PAGE)
        self.assertEqual(len(calc_bodies), 1)
        self.assertEqual([body_fields(b) for b in calc_bodies], [body_fields(b) for b in cli_bodies])

    def test_closing_the_document_during_a_send_is_refused_and_nothing_is_lost(self):
        doc = self.new_doc()
        self.customers(doc)
        gateway.delay(SEND_PAGE, 4000)
        self.send_from_calc(doc, wait_answer=False)
        deadline = time.time() + 20
        while SEND_PAGE not in gateway.pages() and time.time() < deadline:
            time.sleep(0.05)
        with self.assertRaises(Exception) as refused:
            doc.close(True)
        self.assertIn("CloseVetoException", type(refused.exception).__name__)
        # The office answers while the exchange waits, and the rows are all there.
        self.assertEqual(doc.Sheets.getByIndex(0).getCellByPosition(1, 2).getString(), "Ben")
        box = self.screen.wait_dialog(BOX_TITLE, timeout=30)
        a11y.press(box, "OK")
        # The stopped send shows its form again; the document closes under it, and the form goes too.
        self.screen.wait_dialog("Send English SMS ")
        doc.setModified(False)
        doc.close(True)  # once the send is over the document closes
        self.docs.remove(doc)
        self.screen.wait_gone("Send English SMS ")

        # The next send, from another document, shows its form.
        self.command(self.new_doc(), "menu.SendSMS")
        a11y.press(self.screen.wait_dialog("Send English SMS "), "Cancel")


class PreviewTest(WorkbookTest):
    def close_if_open(self, title, button):
        for d in self.screen.dialogs():
            if d.getAccessibleName() == title:
                a11y.press(d, button)

    def test_the_preview_shows_each_message_and_the_send_waits_for_it(self):
        doc = self.new_doc()
        self.customers(doc)
        self.send_from_calc(doc, wait_answer=False, preview=True)
        preview = self.screen.wait_dialog("Preview And Send SMS")
        self.addCleanup(self.close_if_open, "Preview And Send SMS", "Cancel")
        self.assertEqual(gateway.pages().count(SEND_PAGE), 0)

        def mobile_shown():
            return [c.getText() for c in a11y.text_fields(preview) if hasattr(c, "getText")]

        self.assertIn("447700900001", mobile_shown())
        a11y.press(preview, "Next SMS")  # accessibility names the button without its ">>"
        deadline = time.time() + 10
        while "447700900002" not in mobile_shown() and time.time() < deadline:
            time.sleep(0.1)
        self.assertIn("447700900002", mobile_shown())
        a11y.press(preview, "Send SMS")
        self.answer_box("3 SMS Messages Sent")
        self.assertEqual(gateway.pages().count(SEND_PAGE), 1)
        self.assertEqual([m["text"] for m in gateway.outbox()][:1], ["1,250.50"])


class DeliveryReportTest(WorkbookTest):
    def test_report_goes_to_a_new_last_sheet_with_bold_headings_and_texts_kept_as_text(self):
        doc = self.new_doc()
        sheet = self.customers(doc)
        # Messages that Calc would take for a formula and for a number if they were typed.
        sheet.getCellByPosition(2, 2).setString("=1+2")
        sheet.getCellByPosition(2, 3).setString("0098765")
        self.send_from_calc(doc)
        for d in self.screen.dialogs():
            if d.getAccessibleName() == "Send English SMS ":
                a11y.press(d, "Cancel")
        self.command(doc, "menu.DeliveryReport")
        form = self.screen.wait_dialog("Deliver Reports")
        a11y.set_text(a11y.text_fields(form)[0], "Report")
        a11y.press(form, "Get")
        self.screen.wait_gone("Deliver Reports")
        self.assertEqual(doc.Sheets.ElementNames[-1], "Report")
        report = doc.Sheets.getByName("Report")
        headings = [report.getCellByPosition(c, 0) for c in range(8)]
        named = [h for h in headings if h.getString()]
        self.assertTrue(named)
        self.assertTrue(all(h.CharWeight >= 150 for h in named), [h.getString() for h in named])
        found = {}
        used = report.createCursor()
        used.gotoEndOfUsedArea(False)
        for r in range(1, used.RangeAddress.EndRow + 1):
            for c in range(used.RangeAddress.EndColumn + 1):
                cell = report.getCellByPosition(c, r)
                if cell.getString() in ("=1+2", "0098765"):
                    found[cell.getString()] = cell.Type.value
        # Text cells both: no formula result 3, no number 98765.
        self.assertEqual(found, {"=1+2": "TEXT", "0098765": "TEXT"})


class ProxyTest(CalcTest):
    def tearDown(self):
        super().tearDown()
        self.command(office.new_calc(), "menu.ProxySettings")  # back to a direct line for the others
        form = self.screen.wait_dialog("Proxy Settings")
        a11y.find(a11y.find(form, "COMBO_BOX"), "LIST").selectAccessibleChild(1)  # a direct line
        a11y.press(form, "Ok")
        self.screen.wait_gone("Proxy Settings")

    def test_the_proxy_saved_in_the_form_carries_the_next_exchange(self):
        proxy = Proxy()
        self.addCleanup(proxy.stop)
        doc = self.new_doc()
        self.command(doc, "menu.ProxySettings")
        form = self.screen.wait_dialog("Proxy Settings")
        a11y.find(a11y.find(form, "COMBO_BOX"), "LIST").selectAccessibleChild(2)  # a named proxy
        # Where the form puts them (twips, inside their frame): the host and the port.
        host = a11y.at_twips(form, 120 + 1560 + 300, 60 + 690 + 150)
        port = a11y.at_twips(form, 120 + 1560 + 300, 60 + 1080 + 150)
        deadline = time.time() + 20
        while not port.getAccessibleStateSet().contains(a11y.state("ENABLED")) and time.time() < deadline:
            time.sleep(0.05)
        a11y.set_text(host, "127.0.0.1")
        a11y.set_text(port, str(proxy.port))
        a11y.press(form, "Ok")
        self.screen.wait_gone("Proxy Settings")
        settings = os.path.join(office.home, ".config", "vlrs-excel", "settings.ini")
        with open(settings, encoding="utf-8", errors="replace") as f:
            self.assertIn(str(proxy.port), f.read())

        self.command(doc, "menu.Logout")
        try:
            a11y.press(self.screen.wait_dialog(timeout=3), "OK")
        except TimeoutError:
            pass
        self.login(doc)
        self.answer_box("Logged in successfully")
        self.assertTrue(any(LOGIN_PAGE in p for p in proxy.seen), proxy.seen)
        self.assertEqual(gateway.pages().count(LOGIN_PAGE), 1)


class SchedulerTest(WorkbookTest):
    def test_the_scheduler_lists_the_jobs_the_gateway_keeps(self):
        doc = self.new_doc()
        self.customers(doc)
        book = os.path.join(office.dir, "scheduled.xlsx")
        doc.storeAsURL(uno.systemPathToFileUrl(book), (prop("FilterName", "Calc MS Excel 2007 XML"),))
        password = os.path.join(office.dir, "password")
        with open(password, "w") as f:
            f.write("abc\n")
        run = subprocess.run(
            [CLI, "--gateway", gateway.url, "--config-dir", os.path.join(office.dir, "cli-config"), "--yes", "send",
             book, "--user", "bob", "--password-file", password, "--start", "2", "--end", "4",
             "--mobile-column", "A", "--message", "Due #C#", "--schedule", "12/31/2030 10:00 AM",
             "--title", "Year end reminder"],
            env=dict(os.environ, XDG_STATE_HOME=os.path.join(office.dir, "cli-state")), capture_output=True,
            timeout=60)
        self.assertEqual(run.returncode, 0, run.stderr)
        form = self.open_form(doc, "menu.Scheduler")
        self.assertIn("Scheduler", form.getAccessibleName())
        deadline = time.time() + 20
        rows = []
        while time.time() < deadline:
            rows = [c.getAccessibleName() for c in a11y.walk(form) if c.getAccessibleRole() == a11y.role("LIST_ITEM")]
            if any("Year end reminder" in r for r in rows):
                break
            time.sleep(0.1)
        self.assertTrue(any("Year end reminder" in r for r in rows), rows)
        self.assertIn("SMS_Excel/getScheduledData_Excel.asp", gateway.pages())
        # The scheduler has only its close box, which accessibility does not reach: out of the way of
        # the tests that wait for the next dialog.
        top_window(self.screen, form.getAccessibleName()).setVisible(False)


class FillTest(CalcTest):
    def test_fill_takes_the_numbers_from_a_second_document_opened_read_only(self):
        source_doc = self.new_doc()
        put_rows(source_doc.Sheets.getByIndex(0), [("Client", "Mobile"), ("C1", 447700900011), ("C2", 447700900012)])
        path = os.path.join(office.dir, "mobiles.xlsx")
        source_doc.storeToURL(uno.systemPathToFileUrl(path), (prop("FilterName", "Calc MS Excel 2007 XML"),))
        source_doc.close(True)
        self.docs.remove(source_doc)
        stored = os.stat(path).st_mtime_ns

        doc = self.new_doc()
        dest = doc.Sheets.getByIndex(0)
        put_rows(dest, [("Client",), ("C2",), ("C9",), ("C1",)])
        form = self.open_form(doc, "menu.FillMobile")
        a11y.press(form, "Browse")
        picker = self.screen.wait_dialog("Open")
        names = [f for f in a11y.text_fields(picker) if f.getAccessibleName().startswith("File name")]
        self.assertTrue(names, [f.getAccessibleName() for f in a11y.text_fields(picker)])
        a11y.set_text(names[0], path)
        a11y.press(picker, "Open")
        self.screen.wait_gone("Open")
        # Where the form puts them (twips): the source's mobile column and the column to fill.
        for top in (1680 + 1530, 3660 + 1110):
            combo = a11y.at(form, (120 + 2520 + 300) // 15, (top + 150) // 15, roles=("COMBO_BOX",))
            a11y.find(combo, "LIST").selectAccessibleChild(1)  # column B
        a11y.press(form, "Ok")
        deadline = time.time() + 30
        while dest.getCellByPosition(1, 3).getString() == "" and time.time() < deadline:
            time.sleep(0.1)
        self.assertEqual([dest.getCellByPosition(1, r).getString() for r in range(1, 4)],
                         ["447700900012", "", "447700900011"])
        # The source was only read, in a document of its own that is gone again.
        self.assertEqual(os.stat(path).st_mtime_ns, stored)
        self.assertFalse([c for c in office.desktop.Components if getattr(c, "URL", "").endswith("mobiles.xlsx")])
        for d in self.screen.dialogs():
            for label in ("OK", "Exit"):
                try:
                    a11y.press(d, label)
                except LookupError:
                    continue
                break


class TextFitTest(CalcTest):
    """No text of a form is cut: every label, button, check box, option, frame caption and drop-down
    text fits its control in the control's font, measured with the toolkit's font metrics."""

    # The scheduler has only its close box: it stays open, last.
    FORMS = [("menu.SendSMS", "Send English SMS "), ("menu.ProxySettings", None), ("menu.DeliveryReport", None),
             ("menu.FillMobile", None), ("menu.Scheduler", None)]

    def cuts_of(self, dialog, where):
        fit = TextFit()
        fit.check_window(top_window(self.screen, dialog.getAccessibleName()), where)
        return fit.cuts

    def close(self, dialog):
        title = dialog.getAccessibleName()
        for label in ("Cancel", "Close", "Exit", "OK"):
            try:
                a11y.press(dialog, label)
            except LookupError:
                continue
            self.screen.wait_gone(title)
            return

    def test_every_form_shows_its_texts_whole(self):
        doc = self.new_doc()
        cuts = []
        self.command(doc, "menu.Logout")
        try:
            a11y.press(self.screen.wait_dialog(timeout=3), "OK")
        except TimeoutError:
            pass
        self.command(doc, "menu.Login")
        login = self.screen.wait_dialog("Login")
        cuts += self.cuts_of(login, "Login")
        self.fill_login(login)
        self.answer_box("Logged in successfully")
        for command, title in self.FORMS:
            self.command(doc, command)
            dialog = self.screen.wait_dialog(title)
            cuts += self.cuts_of(dialog, command)
            self.close(dialog)
        self.assertEqual(cuts, [], "\n".join(cuts))


if __name__ == "__main__":
    unittest.main(verbosity=2)
