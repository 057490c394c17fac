# The FTP server of the tests: Debian's pyftpdlib on 127.0.0.1 and a free
# port, one user with a home folder.  Prints "PORT <n>" once it listens.
# --quota BYTES makes every upload fail once a file passes that many bytes
# (a full disk or an account over its quota).
import argparse
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

parser = argparse.ArgumentParser()
parser.add_argument("--home", required=True)
parser.add_argument("--user", required=True)
parser.add_argument("--password", required=True)
parser.add_argument("--quota", type=int, default=-1)
args = parser.parse_args()


class QuotaFile:
    def __init__(self, inner, limit):
        self._inner = inner
        self._limit = limit
        self._written = 0

    def write(self, data):
        self._written += len(data)
        if self._written > self._limit:
            raise OSError(28, "No space left on device")
        return self._inner.write(data)

    def __getattr__(self, name):
        return getattr(self._inner, name)


class QuotaFS(AbstractedFS):
    def open(self, filename, mode):
        inner = super().open(filename, mode)
        if args.quota >= 0 and ("w" in mode or "a" in mode):
            return QuotaFile(inner, args.quota)
        return inner


authorizer = DummyAuthorizer()
authorizer.add_user(args.user, args.password, args.home, perm="elradfmwMT")
handler = FTPHandler
handler.authorizer = authorizer
handler.abstracted_fs = QuotaFS
handler.passive_ports = None
handler.banner = "test server ready"
server = FTPServer(("127.0.0.1", 0), handler)
print("PORT %d" % server.address[1], flush=True)
server.serve_forever()
