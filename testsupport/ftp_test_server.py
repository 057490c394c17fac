# The FTP server of the tests: Debian's pyftpdlib on 127.0.0.1 and a free
# port, one user with a home folder.  Prints "PORT <n>" once it listens.
# --quota BYTES makes every upload fail once a file passes that many bytes
# (a full disk or an account over its quota).
# --mdtm-always answers 213 to every MDTM, as if every name existed.
# --refuse-rename REGEX refuses (550) every rename whose file names, as
# "SOURCE>TARGET", match.
# --long-reply LINES answers MDTM with a reply of that many continuation
# lines (each 60 bytes) before its closing "213 end".
# --count-commands FILE writes the number of commands received to FILE after
# each one.
import argparse
import os
import re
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
parser.add_argument("--mdtm-always", action="store_true")
parser.add_argument("--refuse-rename", default=None)
parser.add_argument("--count-commands", default=None)
parser.add_argument("--long-reply", type=int, default=0)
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


class QuirkHandler(FTPHandler):
    commands = 0

    def pre_process_command(self, line, cmd, arg):
        QuirkHandler.commands += 1
        if args.count_commands:
            with open(args.count_commands, "w") as counter:
                counter.write(str(QuirkHandler.commands))
        return super().pre_process_command(line, cmd, arg)

    def ftp_MDTM(self, path):
        if args.long_reply:
            self.push(("213-" + "x" * 54 + "\r\n") * args.long_reply + "213 end\r\n")
            return path
        if args.mdtm_always:
            self.respond("213 20200101000000")
            return path
        return super().ftp_MDTM(path)

    def ftp_RNTO(self, path):
        names = "%s>%s" % (os.path.basename(self._rnfr or ""), os.path.basename(path))
        if args.refuse_rename and re.search(args.refuse_rename, names):
            self._rnfr = None
            self.respond("550 Rename refused by the test server.")
            return None
        return super().ftp_RNTO(path)


authorizer = DummyAuthorizer()
authorizer.add_user(args.user, args.password, args.home, perm="elradfmwMT")
handler = QuirkHandler
handler.authorizer = authorizer
handler.abstracted_fs = QuotaFS
handler.passive_ports = None
handler.banner = "test server ready"
server = FTPServer(("127.0.0.1", 0), handler)
print("PORT %d" % server.address[1], flush=True)
server.serve_forever()
