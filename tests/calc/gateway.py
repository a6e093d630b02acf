"""The local gateway as a process for the Calc tests, and its /_sim/ controls."""
import os
import signal
import subprocess
import urllib.parse
import urllib.request


class Gateway:
    def __init__(self, sim_path, domain, accounts):
        args = [sim_path, "--listen", "127.0.0.1:0", "--reseller-domain", domain]
        for a in accounts:
            args += ["--account", a]
        self.proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.url = self.proc.stdout.readline().strip()
        if not self.url.startswith("http://127.0.0.1:"):
            self.stop()
            raise RuntimeError("the local gateway did not start")

    def stop(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            self.proc.wait(timeout=10)

    def _call(self, method, path, data=None):
        req = urllib.request.Request(self.url + path, method=method, data=data)
        with urllib.request.urlopen(req, timeout=10) as r:
            return r.read()

    def reset(self):
        self._call("POST", "/_sim/reset", b"")

    def delay(self, page, ms):
        """The next request of `page` is answered only after `ms` milliseconds."""
        data = urllib.parse.urlencode({"page": page, "kind": "delay", "delay_ms": str(ms)}).encode()
        self._call("POST", "/_sim/faults", data)

    def requests(self):
        """Every recorded request as a dict of its fields (the lines format)."""
        out = []
        for line in self._call("GET", "/_sim/requests?format=lines").decode("utf-8").splitlines():
            fields = {}
            for part in line.split("\t"):
                k, _, v = part.partition("=")
                fields[k] = v
            out.append(fields)
        return out

    def outbox(self):
        """Every recipient's copy as a dict of its fields."""
        out = []
        for line in self._call("GET", "/_sim/outbox?format=lines").decode("utf-8").splitlines():
            fields = {}
            for part in line.split("\t"):
                k, _, v = part.partition("=")
                fields[k] = v
            out.append(fields)
        return out

    def pages(self):
        return [r["page"] for r in self.requests()]

    def body(self, seq):
        return self._call("GET", "/_sim/requests/%s/body" % seq)

    def bodies(self, page):
        return [self.body(r["seq"]) for r in self.requests() if r["page"] == page]
