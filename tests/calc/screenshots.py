"""Screenshots of the add-in in LibreOffice Calc under Xvfb (VCL's X11 plugin): Calc with the add-in's
menu and toolbar, and each form as a user opens it. Written as PNG into VLRS_SCREENSHOT_DIR."""
import os
import random
import socket
import struct
import subprocess
import sys
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import a11y  # noqa: E402
from gateway import Gateway  # noqa: E402
from office import Office  # noqa: E402

OUT = os.environ["VLRS_SCREENSHOT_DIR"]
PROTOCOL = "vnd.vlrs.addin:"


def _accepts(address):
    with socket.socket(socket.AF_UNIX) as s:
        try:
            s.connect(address)
            return True
        except OSError:
            return False


def _taken(number):
    """Some X server has the display: its lock file, its socket, or its abstract socket (which another
    machine's namespace may hold while the file is not seen here)."""
    return (os.path.exists("/tmp/.X%d-lock" % number) or _accepts("/tmp/.X11-unix/X%d" % number) or
            _accepts("\0/tmp/.X11-unix/X%d" % number))


def start_xvfb():
    """An X server on a display nobody else holds, once it takes connections."""
    for _ in range(10):
        number = random.randint(200, 899)
        if _taken(number):
            continue
        proc = subprocess.Popen(["Xvfb", ":%d" % number, "-screen", "0", "1280x860x24", "-nolisten", "tcp",
                                 "-noreset"], stderr=subprocess.DEVNULL)
        deadline = time.time() + 10
        while proc.poll() is None and time.time() < deadline:
            if _accepts("/tmp/.X11-unix/X%d" % number):
                return proc, ":%d" % number
            time.sleep(0.05)
        if proc.poll() is None:
            proc.terminate()
            proc.wait(timeout=10)
    raise RuntimeError("Xvfb did not start")


def png(width, height, rows):
    raw = b"".join(b"\0" + r for r in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def shot(display, name):
    """The whole screen through xwd (a 24- or 32-bit TrueColor dump), as PNG."""
    dump = subprocess.run(["xwd", "-root", "-silent", "-display", display], check=True, capture_output=True).stdout
    h = struct.unpack(">25I", dump[:100])
    header_size, width, height, byte_order, bpp, line = h[0], h[4], h[5], h[7], h[11], h[12]
    ncolors = h[19]
    data = dump[header_size + 12 * ncolors:]
    step = bpp // 8
    rows = []
    for y in range(height):
        row = data[y * line:y * line + width * step]
        if byte_order == 0:  # least significant byte first: B G R (X)
            b, g, r = row[0::step], row[1::step], row[2::step]
        else:
            r, g, b = row[step - 3::step], row[step - 2::step], row[step - 1::step]
        rgb = bytearray(width * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = r, g, b
        rows.append(bytes(rgb))
    path = os.path.join(OUT, name + ".png")
    with open(path, "wb") as f:
        f.write(png(width, height, rows))
    print("screenshot:", path)


def main():
    os.makedirs(OUT, exist_ok=True)
    xvfb, display = start_xvfb()
    gateway = Gateway(os.environ["VLRS_GATEWAY_SIM"], os.environ["VLRS_RESELLER_DOMAIN"], ["bob:abc:150:0:ALPHA,BETA"])
    office = Office(env={"VLRS_GATEWAY_URL": gateway.url}, plugin="gen", display=display)
    try:
        office.start()
        office.install(os.environ["VLRS_CALC_OXT"])
        office.restart()
        doc = office.desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, ())
        window = doc.CurrentController.Frame.ContainerWindow
        window.setPosSize(0, 0, 1280, 860, 15)
        screen = a11y.Screen(office)

        def command(name):
            office.command(doc.CurrentController.Frame, PROTOCOL + name)

        time.sleep(2)
        shot(display, "calc-menu-and-toolbar")

        def no_dialog_left(timeout=20):
            deadline = time.time() + timeout
            while screen.dialogs() and time.time() < deadline:
                time.sleep(0.1)

        def form(command_name, title, file_name, close=("Cancel", "Close", "OK")):
            command(command_name)
            dialog = screen.wait_dialog(title)
            time.sleep(0.7)
            shot(display, "calc-" + file_name)
            for label in close:
                try:
                    a11y.press(dialog, label)
                    no_dialog_left()
                    break
                except LookupError:
                    continue
            return dialog

        dialog = form("menu.Login", "Login", "form-login", close=())
        user, password = a11y.text_fields(dialog)[:2]
        a11y.set_text(user, "bob")
        a11y.set_text(password, "abc")
        a11y.press(dialog, "Login")
        box = screen.wait_dialog("DOZ_Izazureduru")
        time.sleep(0.5)
        shot(display, "calc-box-logged-in")
        a11y.press(box, "OK")
        form("menu.SendSMS", "Send English SMS ", "form-send-sms")
        form("menu.ProxySettings", None, "form-proxy-settings")
        form("menu.DeliveryReport", None, "form-delivery-report")
        form("menu.Scheduler", None, "form-scheduler")
        form("menu.FillMobile", None, "form-fill-mobile-numbers")
    finally:
        office.stop()
        office.kill()
        gateway.stop()
        xvfb.terminate()
        xvfb.wait(timeout=10)


if __name__ == "__main__":
    main()
