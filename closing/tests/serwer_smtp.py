#!/usr/bin/env python3
"""A small SMTP server for the tests, on 127.0.0.1 only: STARTTLS with a self-signed
certificate made at start, AUTH PLAIN and LOGIN against one user and password, each message
saved as wiadomosc-N.eml in the folder. Started by a test, stopped by it.

  serwer_smtp.py --katalog DIR --uzytkownik U --haslo P   (writes DIR/port, DIR/cert.pem)
  serwer_smtp.py --czytaj FILE                            (the message as JSON)
"""
import argparse
import base64
import email
import email.header
import email.policy
import json
import os
import socket
import ssl
import subprocess
import sys
import threading


def czytaj(plik):
    with open(plik, "rb") as f:
        m = email.message_from_binary_file(f, policy=email.policy.default)
    tresc = ""
    zalaczniki = []
    for czesc in m.walk():
        if czesc.is_multipart():
            continue
        nazwa = czesc.get_filename()
        if nazwa:
            zalaczniki.append({"nazwa": nazwa, "rozmiar": len(czesc.get_payload(decode=True) or b"")})
        elif czesc.get_content_type() == "text/plain":
            tresc = czesc.get_content()
    print(json.dumps({"temat": str(m["subject"]), "do": str(m["to"]), "od": str(m["from"]),
                      "tresc": tresc, "zalaczniki": zalaczniki}, ensure_ascii=False))


class Serwer:
    def __init__(self, katalog, uzytkownik, haslo):
        self.katalog = katalog
        self.uzytkownik = uzytkownik
        self.haslo = haslo
        self.licznik = 0
        self.blokada = threading.Lock()
        cert = os.path.join(katalog, "cert.pem")
        klucz = os.path.join(katalog, "klucz.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", klucz,
                        "-out", cert, "-days", "2", "-subj", "/CN=localhost",
                        "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1"],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        self.ctx.load_cert_chain(cert, klucz)

    def zapisz(self, dane):
        with self.blokada:
            self.licznik += 1
            n = self.licznik
        sciezka = os.path.join(self.katalog, "wiadomosc-%d.eml" % n)
        with open(sciezka + ".tmp", "wb") as f:
            f.write(dane)
        os.rename(sciezka + ".tmp", sciezka)

    def obsluz(self, conn):
        f = conn.makefile("rwb")

        def pisz(linia):
            f.write((linia + "\r\n").encode())
            f.flush()

        def czytajLinie():
            return f.readline().decode("utf-8", "replace").rstrip("\r\n")

        pisz("220 localhost ESMTP testowy")
        tls = False
        zalogowany = False
        odbiorcy = []
        while True:
            linia = f.readline()
            if not linia:
                return
            polecenie = linia.decode("utf-8", "replace").rstrip("\r\n")
            duze = polecenie.upper()
            if duze.startswith("EHLO") or duze.startswith("HELO"):
                pisz("250-localhost")
                pisz("250-STARTTLS" if not tls else "250-AUTH PLAIN LOGIN")
                pisz("250 SIZE 20000000")
            elif duze == "STARTTLS":
                pisz("220 Gotowy do TLS")
                f.close()
                conn = self.ctx.wrap_socket(conn, server_side=True)
                f = conn.makefile("rwb")
                tls = True
            elif duze.startswith("AUTH PLAIN"):
                czesci = polecenie.split(" ")
                if len(czesci) > 2:
                    dane = czesci[2]
                else:
                    pisz("334 ")
                    dane = czytajLinie()
                try:
                    pola = base64.b64decode(dane).split(b"\0")
                    u, h = pola[1].decode(), pola[2].decode()
                except Exception:
                    u, h = "", ""
                zalogowany = tls and u == self.uzytkownik and h == self.haslo
                pisz("235 2.7.0 Zalogowano" if zalogowany else "535 5.7.8 Odrzucono logowanie")
            elif duze.startswith("AUTH LOGIN"):
                pisz("334 VXNlcm5hbWU6")
                u = base64.b64decode(czytajLinie()).decode("utf-8", "replace")
                pisz("334 UGFzc3dvcmQ6")
                h = base64.b64decode(czytajLinie()).decode("utf-8", "replace")
                zalogowany = tls and u == self.uzytkownik and h == self.haslo
                pisz("235 2.7.0 Zalogowano" if zalogowany else "535 5.7.8 Odrzucono logowanie")
            elif duze.startswith("MAIL FROM"):
                if not tls or not zalogowany:
                    pisz("530 5.7.0 Wymagane logowanie")
                else:
                    odbiorcy = []
                    pisz("250 OK")
            elif duze.startswith("RCPT TO"):
                odbiorcy.append(polecenie[8:].strip())
                pisz("250 OK")
            elif duze == "DATA":
                pisz("354 Koniec: <CR><LF>.<CR><LF>")
                dane = b""
                while True:
                    l = f.readline()
                    if not l or l == b".\r\n":
                        break
                    if l.startswith(b".."):
                        l = l[1:]
                    dane += l
                self.zapisz(dane)
                pisz("250 OK")
            elif duze in ("RSET", "NOOP"):
                pisz("250 OK")
            elif duze == "QUIT":
                pisz("221 Do widzenia")
                return
            else:
                pisz("502 Nieznane polecenie")

    def uruchom(self):
        s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        s.bind(("127.0.0.1", 0))
        s.listen(5)
        port = os.path.join(self.katalog, "port")
        with open(port + ".tmp", "w") as f:
            f.write(str(s.getsockname()[1]))
        os.rename(port + ".tmp", port)
        while True:
            conn, _ = s.accept()
            threading.Thread(target=self.bezpiecznie, args=(conn,), daemon=True).start()

    def bezpiecznie(self, conn):
        try:
            self.obsluz(conn)
        except Exception:
            pass
        finally:
            try:
                conn.close()
            except Exception:
                pass


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--katalog")
    p.add_argument("--uzytkownik", default="")
    p.add_argument("--haslo", default="")
    p.add_argument("--czytaj")
    a = p.parse_args()
    if a.czytaj:
        czytaj(a.czytaj)
        return
    Serwer(a.katalog, a.uzytkownik, a.haslo).uruchom()


if __name__ == "__main__":
    sys.exit(main())
