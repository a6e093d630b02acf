"""A LibreOffice process for the tests: a fresh profile, a free loopback port, the extension installed
through the extension manager, and a UNO connection. Stopped by its process id, also on failure."""
import atexit
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

import uno
import unohelper
from com.sun.star.connection import NoConnectException
from com.sun.star.frame import XStatusListener
from com.sun.star.task import XInteractionHandler
from com.sun.star.ucb import XCommandEnvironment, XProgressHandler
from com.sun.star.task import XInteractionApprove

SOFFICE = os.environ.get("VLRS_SOFFICE", "/usr/lib/libreoffice/program/soffice")
RESTART_EXIT = (0, 81)  # a first start on a fresh profile may end and ask to be started again


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def prop(name, value):
    p = uno.createUnoStruct("com.sun.star.beans.PropertyValue")
    p.Name = name
    p.Value = value
    return p


class _Approve(unohelper.Base, XInteractionHandler):
    def handle(self, request):
        for c in request.getContinuations():
            if c.queryInterface(uno.getTypeByName("com.sun.star.task.XInteractionApprove")) is not None:
                c.select()
                return


class _Quiet(unohelper.Base, XProgressHandler):
    def push(self, status):
        pass

    def update(self, status):
        pass

    def pop(self):
        pass


class _Environment(unohelper.Base, XCommandEnvironment):
    def getInteractionHandler(self):
        return _Approve()

    def getProgressHandler(self):
        return _Quiet()


class _Enabled(unohelper.Base, XStatusListener):
    """Follows whether a command is enabled, as the add-in tells its menu items."""

    def __init__(self):
        self.event = threading.Event()

    def statusChanged(self, state):
        if state.IsEnabled:
            self.event.set()
        else:
            self.event.clear()

    def disposing(self, source):
        pass


class Office:
    """One soffice with its own profile. `env` adds to the environment of the office process."""

    def __init__(self, env=None, plugin="svp", display=None):
        self.dir = tempfile.mkdtemp(prefix="vlrs-calc-")
        self.profile = os.path.join(self.dir, "profile")
        self.home = os.path.join(self.dir, "home")
        os.makedirs(self.home)
        self.env = dict(os.environ)
        self.env.update({
            "HOME": self.home,
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_STATE_HOME": os.path.join(self.home, ".local", "state"),
            "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
            "SAL_USE_VCLPLUGIN": plugin,
        })
        # The add-in's proxy comes from its own settings only, whatever proxy this machine is set to use.
        for name in ("http_proxy", "https_proxy", "all_proxy", "no_proxy"):
            self.env.pop(name, None)
            self.env.pop(name.upper(), None)
        if display:
            self.env["DISPLAY"] = display
        else:
            self.env.pop("DISPLAY", None)
        self.env.update(env or {})
        self.proc = None
        self.ctx = None
        # Even a runner stopped half-way leaves no office behind.
        atexit.register(self.kill)
        signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
        self.log = open(os.path.join(self.dir, "soffice.log"), "ab")

    # --- process -----------------------------------------------------------------------------------
    def start(self):
        for _ in range(3):
            self.port = free_port()
            self.proc = subprocess.Popen(
                [SOFFICE, "--norestore", "--nologo", "--nodefault", "--nolockcheck", "--nofirststartwizard",
                 "-env:UserInstallation=file://" + self.profile,
                 "--accept=socket,host=127.0.0.1,port=%d;urp;" % self.port],
                env=self.env, stdout=self.log, stderr=self.log, start_new_session=True)
            if self._connect():
                return self
            code = self.proc.wait(timeout=30)
            if code not in RESTART_EXIT:
                raise RuntimeError("soffice ended with %s before it took a connection" % code)
        self.log.flush()
        with open(os.path.join(self.dir, "soffice.log"), "rb") as f:
            tail = f.read()[-600:].decode("utf-8", "replace")
        raise RuntimeError("soffice did not start:\n" + tail)

    def _connect(self, timeout=90):
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.proc.poll() is not None:
                return False
            try:
                self.ctx = resolver.resolve(
                    "uno:socket,host=127.0.0.1,port=%d;urp;StarOffice.ComponentContext" % self.port)
                self.smgr = self.ctx.ServiceManager
                self.desktop = self.smgr.createInstanceWithContext("com.sun.star.frame.Desktop", self.ctx)
                return True
            except NoConnectException:
                time.sleep(0.2)
        return False

    def stop(self):
        """Ends the office: asks it to, then its process group by id."""
        if self.proc is None or self.proc.poll() is not None:
            return
        try:
            self.desktop.terminate()
        except Exception:
            pass
        try:
            self.proc.wait(timeout=15)
        except subprocess.TimeoutExpired:
            os.killpg(self.proc.pid, signal.SIGKILL)
            self.proc.wait(timeout=15)
        self.ctx = None

    def kill(self):
        if self.proc is not None and self.proc.poll() is None:
            os.killpg(self.proc.pid, signal.SIGKILL)
            self.proc.wait(timeout=15)
        # The profile and home go with the office, unless kept to look at (its log is soffice.log).
        if not os.environ.get("VLRS_KEEP_OFFICE_DIR"):
            self.log.close()
            shutil.rmtree(self.dir, ignore_errors=True)

    def restart(self):
        self.stop()
        return self.start()

    # --- extension ---------------------------------------------------------------------------------
    def install(self, oxt):
        manager = self.ctx.getValueByName("/singletons/com.sun.star.deployment.ExtensionManager")
        abort = manager.createAbortChannel()
        manager.addExtension(uno.systemPathToFileUrl(os.path.abspath(oxt)), (), "user", abort, _Environment())

    def installed(self):
        manager = self.ctx.getValueByName("/singletons/com.sun.star.deployment.ExtensionManager")
        out = []
        for versions in manager.getAllExtensions(manager.createAbortChannel(), _Environment()):
            for e in versions:
                if e is not None:
                    out.append(e.getIdentifier().Value)
        return out

    # --- commands ----------------------------------------------------------------------------------
    def command(self, frame, address, wait_enabled=10):
        """Gives a command to a frame as a menu item would, once the command shows enabled: the add-in
        drops a command given while the last one is still ending, as a disabled menu item would.
        `wait_enabled` is how long to wait for that (then it is given anyway); 0 for a command that
        may be disabled on purpose."""
        url = uno.createUnoStruct("com.sun.star.util.URL")
        url.Complete = address
        transformer = self.smgr.createInstanceWithContext("com.sun.star.util.URLTransformer", self.ctx)
        _, url = transformer.parseStrict(url)
        dispatch = frame.queryDispatch(url, "", 0)
        if dispatch is None:
            raise LookupError("no dispatch for " + address)
        if wait_enabled:
            enabled = _Enabled()
            dispatch.addStatusListener(enabled, url)
            enabled.event.wait(wait_enabled)
            dispatch.removeStatusListener(enabled, url)
        dispatch.dispatch(url, ())

    # --- documents ---------------------------------------------------------------------------------
    def new_calc(self):
        return self.desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, ())

    def open(self, path, read_only=False, hidden=False):
        return self.desktop.loadComponentFromURL(
            uno.systemPathToFileUrl(os.path.abspath(path)), "_blank", 0,
            (prop("ReadOnly", read_only), prop("Hidden", hidden)))
