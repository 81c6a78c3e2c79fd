#!/usr/bin/python3
# A throw-away FTPS server on 127.0.0.1 for the tests: explicit TLS required on the control
# and the data connections, one user, a self-signed certificate for 127.0.0.1 made at start.
# Usage: serwer_ftps.py <root folder> <certificate folder> [--przerwij-po N] [--zwlekaj]
#   --przerwij-po N  drops an upload's data connection after N bytes
#   --zwlekaj        a loaded server, for uploads only: it sends first on a data connection (as a
#                    TLS 1.3 server does with its session tickets, which an uploading client never
#                    reads) and starts reading the upload only a second later
# Prints the port on its first line once it listens; ends when its standard input closes. Its log
# goes to serwer.log in the certificate folder: a log on the standard error that nobody reads
# fills the pipe after some two hundred connections and the server stops in its next write.
import argparse
import logging
import os
import sys
import threading
import time

from OpenSSL import SSL, crypto
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer

argumenty = argparse.ArgumentParser()
argumenty.add_argument("korzen")
argumenty.add_argument("katalog_cert")
argumenty.add_argument("--przerwij-po", type=int, default=0)
argumenty.add_argument("--zwlekaj", action="store_true")
argumenty = argumenty.parse_args()
korzen, katalog_cert = argumenty.korzen, argumenty.katalog_cert
przerwij_po, zwlekaj = argumenty.przerwij_po, argumenty.zwlekaj

klucz = crypto.PKey()
klucz.generate_key(crypto.TYPE_RSA, 2048)
cert = crypto.X509()
cert.get_subject().CN = "127.0.0.1"
cert.set_serial_number(1)
cert.gmtime_adj_notBefore(-60)
cert.gmtime_adj_notAfter(24 * 3600)
cert.set_issuer(cert.get_subject())
cert.set_pubkey(klucz)
cert.add_extensions([
    crypto.X509Extension(b"subjectAltName", False, b"IP:127.0.0.1"),
    crypto.X509Extension(b"basicConstraints", True, b"CA:TRUE"),
])
cert.sign(klucz, "sha256")
plik_cert = os.path.join(katalog_cert, "serwer.pem")
with open(plik_cert, "wb") as f:
    f.write(crypto.dump_certificate(crypto.FILETYPE_PEM, cert))
    f.write(crypto.dump_privatekey(crypto.FILETYPE_PEM, klucz))


class PrzerywanyDTP(TLS_DTPHandler):
    """Drops the data connection of an upload after the given number of bytes, or answers it as
    a loaded server does."""

    _zwlekal = False

    def handle_ssl_established(self):
        if zwlekaj:
            # Two records: a client may read one while it closes.
            self.socket.send(b"x" * 100)
            self.socket.send(b"y" * 100)

    def readable(self):
        # A client that starts its TLS handshake on the data connection before the transfer
        # command would otherwise be taken for one that went away.
        if not self.receive and not self._initialized:
            return self._ssl_accepting or self._ssl_want_read
        return super().readable()

    def handle_read_event(self):
        if zwlekaj and self.receive and self._ssl_established and not self._zwlekal:
            self._zwlekal = True
            time.sleep(1)
        super().handle_read_event()
        if przerwij_po and self.receive and self.tot_bytes_received >= przerwij_po:
            self._resp = ("426 Transfer aborted.", lambda *a: None)
            self.close()


autoryzacja = DummyAuthorizer()
autoryzacja.add_user("biuro", "tajne", korzen, perm="elradfmwMT")

obsluga = TLS_FTPHandler
obsluga.certfile = plik_cert
kontekst = SSL.Context(SSL.TLS_SERVER_METHOD)
kontekst.use_certificate_chain_file(plik_cert)
kontekst.use_privatekey_file(plik_cert)
kontekst.set_session_id(b"jx")  # the data connection resumes the control connection's session
obsluga.ssl_context = kontekst
obsluga.tls_control_required = True
obsluga.tls_data_required = True
obsluga.authorizer = autoryzacja
obsluga.dtp_handler = PrzerywanyDTP
obsluga.passive_ports = None

logging.basicConfig(filename=os.path.join(katalog_cert, "serwer.log"), level=logging.INFO,
                    format="%(asctime)s %(message)s")
serwer = FTPServer(("127.0.0.1", 0), obsluga)
print(serwer.socket.getsockname()[1], flush=True)


def pilnuj_wejscia():
    sys.stdin.read()
    os._exit(0)


threading.Thread(target=pilnuj_wejscia, daemon=True).start()
serwer.serve_forever()
