/*
 * Reads, edits and writes the company notes file. The static factory loads the text first and
 * builds the window only when that worked; the window then keeps the loaded text in wczytane_ as
 * the baseline that later edits are compared with. Saving writes the field back, moves the
 * baseline and has the main window refresh its notes. A close request passes through moznaZamknac,
 * which may save, discard or refuse.
 */
#include "OknoEdycjiNotatek.h"

#include "GlowneOkno.h"
#include "Komunikaty.h"
#include "Okno.h"
#include "OknoEdycji.h"
#include "PlikiDanych.h"
#include "PoleOpisu.h"
#include "PrzyciskZIkona.h"
#include "RejestrKlas.h"
#include "ZmiennePubliczne.h"

#include <QPlainTextEdit>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace jx::shell {

namespace {

// Notes are a few lines; a larger file is not the program's notes.
constexpr std::size_t NAJWIEKSZE_NOTATKI = 1024 * 1024;
constexpr Rozmiar ROZMIAR_NOTATEK{560, 380};

} // namespace

std::string plikNotatek() { return ZmiennePubliczne::pobierz("KatalogKorzenia").jakoTekst() + "Notatki.txt"; }

OdczytNotatek wczytajNotatki()
{
    // O_NONBLOCK keeps the open from hanging on a pipe put in the file's place; the S_ISREG check
    // below then turns it away.
    const std::string plik = plikNotatek();
    const int fd = otworzPlikDanych(plik, O_RDONLY | O_NONBLOCK);
    if (fd < 0) {
        // No file yet counts as a successful read of empty notes, so the editor opens and the
        // first save creates the file.
        if (errno == ENOENT) return {true, {}, {}};
        return {false, {}, "Nie można odczytać notatek firmy z pliku " + plik + ": " +
                               powodOtwarciaPlikuDanych(plik, errno)};
    }
    OdczytNotatek wynik;
    struct stat st {};
    // The type and size are taken from the open descriptor, not the path, so they describe the
    // very file that is read below.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        wynik.blad = "Nie można odczytać notatek firmy: " + plik + " nie jest zwykłym plikiem.";
    } else if (static_cast<std::size_t>(st.st_size) > NAJWIEKSZE_NOTATKI) {
        wynik.blad = "Plik notatek firmy " + plik + " jest większy niż 1 MB; to nie są notatki programu.";
    } else {
        std::string tekst(static_cast<std::size_t>(st.st_size), '\0');
        std::size_t ile = 0;
        // One read may return fewer bytes than asked, so the loop goes on until the size from
        // fstat is reached. A file that shrank meanwhile ends it early and is reported as an
        // error, not loaded cut short. An empty file skips the loop and succeeds.
        while (ile < tekst.size()) {
            const ssize_t n = ::read(fd, tekst.data() + ile, tekst.size() - ile);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            ile += static_cast<std::size_t>(n);
        }
        if (ile == tekst.size()) {
            wynik.wczytano = true;
            wynik.tekst = std::move(tekst);
        } else {
            wynik.blad = "Nie można odczytać notatek firmy z pliku " + plik + ".";
        }
    }
    ::close(fd);
    return wynik;
}

std::string zapiszNotatki(const std::string& tekst)
{
    const std::string blad = zapiszPlikDanych(plikNotatek(), tekst);
    return blad.empty() ? std::string() : "Nie zapisano notatek firmy w pliku " + plikNotatek() + ": " + blad;
}

OknoEdycjiNotatek* OknoEdycjiNotatek::nowe()
{
    const OdczytNotatek odczyt = wczytajNotatki();
    if (!odczyt.wczytano) {
        NIEPOWODZENIE(odczyt.blad);
        return nullptr;
    }
    auto* okno = new OknoEdycjiNotatek(odczyt.tekst);
    okno->zbuduj();
    return okno;
}

OknoEdycjiNotatek::OknoEdycjiNotatek(std::string wczytane) : wczytane_(std::move(wczytane)) {}

void OknoEdycjiNotatek::zbuduj()
{
    setObjectName("OknoEdycjiNotatek");
    init(ROZMIAR_NOTATEK, "Notatki");
    create();
    QWidget* obszar = drawingArea();
    // Within 560 by 380 the field takes 540 by 325 from 10, 45: it ends 10 units short of the far
    // edges and leaves the button row, 10 to 35, free.
    oNotatki = new PoleOpisu(obszar, Pozycja{10, 45}, Rozmiar{ROZMIAR_NOTATEK.szerokosc - 20, ROZMIAR_NOTATEK.wysokosc - 55});
    oNotatki->setObjectName("oNotatki");
    oNotatki->setAccessibleName("Notatki firmy");
    oNotatki->ustawDana(Wartosc(wczytane_));
    // The field gives its lines back with CR LF: a file of LF lines is no change of the user's.
    wczytane_ = oNotatki->pobierzDana().jakoTekst();
    oPrzyciskZapisz = new PrzyciskZIkona(obszar, Pozycja{170, 10}, {100, 25}, "Zapisz", 9);
    oPrzyciskZapisz->setObjectName("oPrzyciskZapisz");
    oPrzyciskZapisz->activate = [this](PrzyciskZIkona&) {
        if (zapisz()) destroy();
    };
    oPrzyciskAnuluj = new PrzyciskZIkona(obszar, Pozycja{290, 10}, {100, 25}, "Anuluj", 24);
    oPrzyciskAnuluj->setObjectName("oPrzyciskAnuluj");
    // The base window has a callback member called close, so Qt's own close must be named with its
    // class.
    oPrzyciskAnuluj->activate = [this](PrzyciskZIkona&) { QWidget::close(); };
    centruj();
    pokaz();
    oNotatki->tekst()->setFocus();
}

bool OknoEdycjiNotatek::SaZmiany() const
{
    return oNotatki != nullptr && oNotatki->pobierzDana().jakoTekst() != wczytane_;
}

bool OknoEdycjiNotatek::zapisz()
{
    const std::string tekst = oNotatki->pobierzDana().jakoTekst();
    // A failed write leaves the baseline alone, so the edits still count as unsaved and the window
    // stays open.
    if (const std::string blad = zapiszNotatki(tekst); !blad.empty()) {
        NIEPOWODZENIE(blad);
        return false;
    }
    wczytane_ = tekst;
    zapisano_ = true;
    if (auto* okno = dynamic_cast<Okno*>(GlowneOkno::instancja())) okno->ustawNotatki();
    return true;
}

bool OknoEdycjiNotatek::moznaZamknac()
{
    if (zapisano_ || !SaZmiany()) return true;
    // "Anuluj" keeps the editor with its edits.
    const std::optional<bool> zapisac = PYTANIEZANULOWANIEM(OknoEdycji::TEKST_ZMIAN);
    if (!zapisac) return false;
    // "No" closes without writing; "yes" closes only if the save succeeded.
    return !*zapisac || zapisz();
}

void OknoEdycjiNotatek::zarejestrujKlase()
{
    RejestrKlas::instancja().zarejestruj("OknoEdycjiNotatek", [](Argumenty) -> ObiektPtr {
        nowe();
        return nullptr;
    });
}

} // namespace jx::shell
