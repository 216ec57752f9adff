"""A private FTP server on 127.0.0.1 for the FTP fetch tests.

    ftp-test-server.py <state-dir>

Serves <state-dir>/files (made here) read-only to one user with a random
password, on a port the system picks, and writes "<port> <user> <password>"
to <state-dir>/server once it listens. Runs until killed.

The served files:
  doc-utf8.xml    an XML document in UTF-8 (with a byte-order mark)
  doc-sjis.xml    the same document in CP932, declared Shift_JIS
  big.xml         64 MiB + 1 bytes (a sparse file)
  unsized.bin     100,000 bytes whose size the server will not tell (SIZE is
                  refused for names that begin "unsized")
"""
import os
import secrets
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

USER = "kivtest"
DOC = '<?xml version="1.0" encoding="{}"?>\r\n<r>\r\n<a>東京都</a>\r\n<b>見積</b>\r\n</r>\r\n'


def make_files(folder):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "doc-utf8.xml"), "wb") as f:
        f.write(b"\xef\xbb\xbf" + DOC.format("utf-8").encode("utf-8"))
    with open(os.path.join(folder, "doc-sjis.xml"), "wb") as f:
        f.write(DOC.format("Shift_JIS").encode("cp932"))
    with open(os.path.join(folder, "big.xml"), "wb") as f:
        f.truncate((64 << 20) + 1)
    with open(os.path.join(folder, "unsized.bin"), "wb") as f:
        f.write(bytes((i * 131 + 17) & 0xFF for i in range(100000)))


class Handler(FTPHandler):
    # A refused login is answered at once.
    auth_failed_timeout = 0

    def ftp_SIZE(self, path):
        if os.path.basename(path).startswith("unsized"):
            self.respond("502 SIZE not available for this file.")
            return
        return super().ftp_SIZE(path)


def main():
    state = os.path.abspath(sys.argv[1])
    folder = os.path.join(state, "files")
    make_files(folder)
    password = "pw" + secrets.token_hex(8)
    authorizer = DummyAuthorizer()
    authorizer.add_user(USER, password, folder, perm="elr")
    Handler.authorizer = authorizer
    server = FTPServer(("127.0.0.1", 0), Handler)
    port = server.socket.getsockname()[1]
    # Written whole, then renamed: a reader never sees half a line.
    with open(os.path.join(state, "server.tmp"), "w") as f:
        f.write("{} {} {}\n".format(port, USER, password))
    os.chmod(os.path.join(state, "server.tmp"), 0o600)
    os.rename(os.path.join(state, "server.tmp"), os.path.join(state, "server"))
    server.serve_forever()


if __name__ == "__main__":
    main()
