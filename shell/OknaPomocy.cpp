/*
 * Puts together the texts of the Help menu's windows and shows them all through one class,
 * OknoPomocy. Each public opener passes a kind, a title and a text to otworz(), which builds the
 * window; content() then creates the controls that the kind calls for and dostosuj() fits them to
 * the window's size. The licence window starts with no text of its own: choosing a row in its list
 * makes pokazBiblioteke() compose the text from the table of libraries and the files in the
 * licence folder. zarejestruj() has to run before menus can reach these windows by name.
 */
#include "OknaPomocy.h"

#include "Aplikacja.h"
#include "FunkcjeWyrazen.h"
#include "PoleOpisu.h"
#include "PrzyciskZIkona.h"
#include "RejestrKlas.h"
#include "Sciezki.h"
#include "SqlManager.h"
#include "Uklad.h"
#include "SprawdzWersje.h"
#include "WersjaProgramu.h"
#include "ZmiennePubliczne.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QtGlobal>

#include <archive.h>
#include <curl/curl.h>
#include <libpq-fe.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <qpdf/QPDF.hh>

#include <fstream>
#include <sstream>

namespace jx::shell {

namespace {

constexpr int RYSUNEK_POMOCY = 126;
// A licence's lines and the privacy text need room.
constexpr Rozmiar ROZMIAR_DLUGIEGO_TEKSTU{780, 480};

std::string tekstPublicznej(const char* nazwa) { return ZmiennePubliczne::pobierz(nazwa).jakoTekst(); }

std::string wersjaPq()
{
    // 150018 is 15.18 (from version 10 on: major * 10000 + minor).
    const int w = PQlibVersion();
    return std::to_string(w / 10000) + "." + std::to_string(w % 10000);
}

// The version comes from a header macro, so it is the one the program was compiled with, unlike
// PQlibVersion(), which asks the library loaded at run time. For 1130 the remainder 130 divided by
// 10 gives 13.
std::string wersjaPugixml()
{
    // 1130 is 1.13 (major * 1000 + minor * 10).
    return std::to_string(PUGIXML_VERSION / 1000) + "." + std::to_string(PUGIXML_VERSION % 1000 / 10);
}

std::string wersjaJson()
{
    return std::to_string(NLOHMANN_JSON_VERSION_MAJOR) + "." + std::to_string(NLOHMANN_JSON_VERSION_MINOR) + "." +
           std::to_string(NLOHMANN_JSON_VERSION_PATCH);
}

std::string wersjaArchive()
{
    // "libarchive 3.6.2": the number alone.
    std::string w = archive_version_string();
    // The name is cut off up to and including the first space; a string without a space is kept
    // whole.
    if (const auto spacja = w.find(' '); spacja != std::string::npos) w.erase(0, spacja + 1);
    return w;
}

// Where the tables live: the files, or the server and which of its tables are kept there.
std::string trybDanych()
{
    // Holding the value in m keeps the manager alive while its list of tables is read. A variable
    // that is not an object, or is an object of another class, leaves the list empty.
    const Wartosc m = ZmiennePubliczne::pobierz("oSqlManager");
    std::vector<std::string> tabele;
    if (m.jestObiektem())
        if (const auto* menedzer = dynamic_cast<const SqlManager*>(m.obiekt().get()); menedzer != nullptr)
            tabele = menedzer->tabeleNaSerwerze();
    // A manager that keeps no table on the server is described the same way as no manager at all:
    // everything is in files.
    if (tabele.empty()) return "pliki tabel w folderze danych";
    return "serwer SQL (PostgreSQL) dla tabel: " + polaczoneNazwy(tabele) + "; pozostałe tabele w plikach";
}

std::string wczytajLicencje(const std::string& plik, bool& wczytano)
{
    std::ifstream f(polaczSciezki(katalogLicencji(), plik), std::ios::binary);
    std::ostringstream s;
    if (f) s << f.rdbuf();
    // Copying through rdbuf() does not change the state of f, so this tells whether the file was
    // opened. An empty file gives true with an empty text, which is why tekstLicencji() checks the
    // text as well.
    wczytano = f.good() || f.eof();
    return s.str();
}

} // namespace

const std::vector<BibliotekaProgramu>& bibliotekiProgramu()
{
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid. The order matters: a row number in the window's list is used as an index into
    // this table. Qt names two files because the LGPL 3 is written as additions to the GPL 3 and
    // needs its text too.
    static const std::vector<BibliotekaProgramu> biblioteki = {
        {"Qt", qVersion(), "GNU LGPL w wersji 3", {"Qt-LGPL-3.txt", "GPL-3.txt"},
         "Program korzysta z bibliotek Qt dołączanych dynamicznie, bez zmian. Możesz zastąpić je własną wersją "
         "zgodną binarnie. Kod źródłowy Qt jest dostępny na stronie https://download.qt.io/archive/qt/ oraz w "
         "pakietach źródłowych dystrybucji systemu (qt6-base); na życzenie przekażemy go na nośniku."},
        {"qpdf", QPDF::QPDFVersion(), "Apache License 2.0", {"qpdf-Apache-2.0.txt"}, ""},
        {"libcurl", curl_version_info(CURLVERSION_NOW)->version, "licencja curl (typu MIT)", {"curl.txt"}, ""},
        {"libarchive", wersjaArchive(), "BSD (2 klauzule)", {"libarchive.txt"}, ""},
        {"libpq (PostgreSQL)", wersjaPq(), "licencja PostgreSQL", {"libpq.txt"}, ""},
        {"pugixml", wersjaPugixml(), "MIT", {"pugixml.txt"}, ""},
        {"JSON for Modern C++ (nlohmann/json)", wersjaJson(), "MIT", {"nlohmann-json.txt"}, ""},
    };
    return biblioteki;
}

// Worked out on each call from the public variable "KatalogProgramu", which must be set before a
// licence is shown.
std::string katalogLicencji() { return polaczSciezki(tekstPublicznej("KatalogProgramu"), "Licencje").string(); }

std::string tekstLicencji(const BibliotekaProgramu& b)
{
    std::string tekst = b.nazwa + "\nWersja: " + b.wersja + "\nLicencja: " + b.licencja + "\n";
    if (!b.uwagi.empty()) tekst += "\n" + b.uwagi + "\n";
    for (const std::string& plik : b.pliki) {
        bool wczytano = false;
        const std::string tresc = wczytajLicencje(plik, wczytano);
        tekst += "\n";
        // An empty file is reported like one that cannot be opened. The message takes the place of
        // that file's text only, and the loop goes on with the library's other files.
        if (!wczytano || tresc.empty())
            tekst += "Nie można odczytać tekstu licencji z pliku " +
                     polaczSciezki(katalogLicencji(), plik).string() +
                     ": plik programu jest uszkodzony lub go brak; zainstaluj program ponownie.\n";
        else
            tekst += tresc;
    }
    return tekst;
}

std::string tekstOProgramie()
{
    const auto a = aplikacja();
    const std::string pelna = a != nullptr ? a->cNumerWersji() : std::string();
    // "2026.7.2.5281": the version, and its build as the last number.
    std::string wersja = pelna, kompilacja;
    // The split needs at least two dots, so that the last one is not also the first.
    // "2026.7.2.5281" gives version "2026.7.2" and build "5281", while "1.5" stays whole and gets
    // no build line. With no application object the number is empty and the text says "nieznana".
    if (const auto kropka = pelna.rfind('.'); kropka != std::string::npos && pelna.find('.') != kropka) {
        wersja = pelna.substr(0, kropka);
        kompilacja = pelna.substr(kropka + 1);
    }
    std::string nazwa = tekstPublicznej("NazwaProgramu");
    if (nazwa.empty()) nazwa = "Jx";
    std::string tekst = nazwa + " — program do prowadzenia księgowości małej firmy\n\n";
    tekst += "Wersja: " + (wersja.empty() ? std::string("nieznana") : wersja) + "\n";
    if (!kompilacja.empty()) tekst += "Kompilacja: " + kompilacja + "\n";
    const std::string korzen = tekstPublicznej("KatalogKorzenia");
    tekst += "Folder danych: " + (korzen.empty() ? std::string("nie ustalono") : korzen) + "\n";
    tekst += "Przechowywanie danych: " + trybDanych() + "\n";
    tekst += "Folder programu: " + tekstPublicznej("KatalogProgramu") + "\n\n";
    tekst += "Program korzysta z bibliotek open source; ich wersje i licencje pokazuje przycisk \"Licencje\".";
    return tekst;
}

std::string tekstPolitykiPrywatnosci()
{
    // Only the data folder is filled in at run time; the rest is fixed text that describes what
    // other parts of the program store and send. A change to what they send, or to whom, has to be
    // matched here.
    return "Dane, które program przechowuje\n"
           "Wszystkie dane firmy (dokumenty, księgi, ewidencje, kartoteki, dane właścicieli i pracowników, "
           "ustawienia) program zapisuje w folderze danych na tym komputerze ("
           + tekstPublicznej("KatalogKorzenia") +
           "), a tabele przeniesione na serwer SQL — w bazie danych na serwerze wskazanym w ustawieniach. Kopie "
           "bezpieczeństwa trafiają tam, gdzie wskaże je użytkownik. Program nie przesyła tych danych nigdzie sam z "
           "siebie.\n\n"
           "Dane, które program wysyła\n"
           "- Kursy walut: zapytanie o kurs waluty z danego dnia do Narodowego Banku Polskiego (api.nbp.pl) lub "
           "Europejskiego Banku Centralnego; wysyłany jest tylko kod waluty i data.\n"
           "- Rejestry: przy sprawdzaniu kontrahenta lub zakładaniu firmy program wysyła jego NIP (albo REGON) do "
           "rejestru, który wybierze użytkownik: wykazu podatników VAT Ministerstwa Finansów (biała lista), bazy "
           "REGON Głównego Urzędu Statystycznego lub systemu VIES Komisji Europejskiej.\n"
           "- Poczta: dokument wysyłany pocztą elektroniczną idzie przez serwer poczty wskazany przez użytkownika "
           "do adresata, którego wpisze użytkownik.\n"
           "- Biuro rachunkowe: w trybie pracy biura archiwum danych firmy jest zapisywane w folderze lub na "
           "serwerze FTPS, który wskaże biuro.\n"
           "- Portal: archiwum w chmurze i wymiana danych z portalem działają tylko po zalogowaniu użytkownika do "
           "portalu; ta instalacja nie ma połączenia z portalem.\n"
           "- Strony internetowe (strona programu, film) otwiera przeglądarka internetowa na polecenie "
           "użytkownika.\n\n"
           "Program nie zbiera danych o sposobie korzystania z niego i nie wysyła ich nikomu. Hasła (do serwera "
           "SQL, poczty, serwera FTPS) są przechowywane w ustawieniach na tym komputerze i przesyłane tylko do "
           "serwera, którego dotyczą.";
}

OknoPomocy* OknoPomocy::otworz(Rodzaj rodzaj, const std::string& tytul, std::string tekst)
{
    // The constructor stores the kind and the text, which content() reads when it creates the
    // controls, so both must be set before the window is built.
    auto* okno = new OknoPomocy(rodzaj, std::move(tekst));
    // The licences and the privacy text are long: their window opens larger.
    const bool dlugi = rodzaj == Rodzaj::Licencje || rodzaj == Rodzaj::Prywatnosc;
    okno->init(tytul, RYSUNEK_POMOCY, std::nullopt, dlugi ? ROZMIAR_DLUGIEGO_TEKSTU : RamkaKreatora::ROZMIAR);
    return okno;
}

OknoPomocy* OknoPomocy::oProgramie() { return otworz(Rodzaj::OProgramie, "O programie", tekstOProgramie()); }

OknoPomocy* OknoPomocy::licencje() { return otworz(Rodzaj::Licencje, "Licencje open source", ""); }

OknoPomocy* OknoPomocy::politykaPrywatnosci()
{
    return otworz(Rodzaj::Prywatnosc, "Polityka prywatności", tekstPolitykiPrywatnosci());
}

OknoPomocy* OknoPomocy::uslugaNiedostepna(const UslugaNiedostepna& usluga)
{
    return otworz(Rodzaj::Usluga, usluga.tytul, std::string(usluga.opis) + "\n\n" + TEKST_USLUGI_POZA_INSTALACJA);
}

void OknoPomocy::content()
{
    // The text field comes first because selecting a library further down already writes into it.
    oTekst = new PoleOpisu(this, {80, 55}, {410, 165}, true, true, true);
    oTekst->setObjectName("oTekst");
    oTekst->tekst()->setFrameShape(QFrame::NoFrame);
    oTekst->ustawDana(Wartosc(tekst_));
    if (rodzaj_ == Rodzaj::Licencje) {
        oTekst->setAccessibleName("Tekst licencji");
        oBiblioteki = new QListWidget(this);
        oBiblioteki->setObjectName("oBiblioteki");
        oBiblioteki->setAccessibleName("Biblioteki");
        for (const BibliotekaProgramu& b : bibliotekiProgramu())
            oBiblioteki->addItem(QString::fromStdString(b.nazwa + " " + b.wersja));
        // Connected before the first row is chosen: setCurrentRow(0) moves the selection from none
        // to row 0, and that signal fills in the first library's text. Connected afterwards, the
        // window would open with an empty text.
        connect(oBiblioteki, &QListWidget::currentRowChanged, this, [this](int wiersz) { pokazBiblioteke(wiersz); });
        oBiblioteki->setCurrentRow(0);
    } else {
        oTekst->setAccessibleName(QString::fromStdString(title()));
    }
    if (rodzaj_ == Rodzaj::OProgramie) {
        oPrzyciskLicencje = new PrzyciskZIkona(this, Pozycja{280, 10}, {100, 25}, "Licencje", 9);
        oPrzyciskLicencje->setObjectName("oPrzyciskLicencje");
        // The licences open in a window of their own; nothing here closes the about window.
        oPrzyciskLicencje->activate = [](PrzyciskZIkona&) { licencje(); };
    }
}

void OknoPomocy::pokazBiblioteke(int numer)
{
    const auto& biblioteki = bibliotekiProgramu();
    // Qt reports row -1 when no row is current. With the seven libraries of the table, 0 to 6 pass
    // and other numbers leave the text as it is.
    if (numer < 0 || static_cast<std::size_t>(numer) >= biblioteki.size() || oTekst == nullptr) return;
    oTekst->ustawDana(Wartosc(tekstLicencji(biblioteki[static_cast<std::size_t>(numer)])));
    // Brings the view back to the beginning, so that a newly chosen licence is read from its name
    // and version.
    oTekst->tekst()->moveCursor(QTextCursor::Start);
}

void OknoPomocy::dostosuj()
{
    const Rozmiar r = drawingAreaCurrentSize();
    // Positions count from the bottom: 55 stays free below the text and 50 above it. A drawing
    // area 480 high leaves 375.
    const int wysokosc = r.wysokosc - 55 - 50;
    if (oBiblioteki != nullptr) {
        constexpr int LISTA = 200;
        Uklad::umiesc(oBiblioteki, {80, 55}, {LISTA, wysokosc});
        // The list takes 80 to 280 and the text starts at 290, after a gap of 10. In an area 780
        // wide the text gets 780 - 80 - 200 - 20 = 480 and ends at 770, which leaves a margin of
        // 10 on the right, the same as in the windows without a list.
        if (oTekst != nullptr) Uklad::umiesc(oTekst, {80 + LISTA + 10, 55}, {r.szerokosc - 80 - LISTA - 20, wysokosc});
    } else if (oTekst != nullptr) {
        Uklad::zmienRozmiar(oTekst, {r.szerokosc - 80 - 10, wysokosc});
    }
    OknoKreatora::dostosuj();
}

void OknoPomocy::zarejestruj()
{
    auto& rejestr = RejestrKlas::instancja();
    // Names registered as classes are called as Name():new() and give back a null object, because
    // the window is opened only as a side effect. Those registered below with zarejestrujFunkcje()
    // are called as plain functions and return an empty value.
    rejestr.zarejestruj("LicencjeOpenSource", [](Argumenty) -> ObiektPtr {
        licencje();
        return nullptr;
    });
    rejestr.zarejestruj("PolitykaPrywatnosci", [](Argumenty) -> ObiektPtr {
        politykaPrywatnosci();
        return nullptr;
    });
    rejestr.zarejestruj("PomocTechniczna", [](Argumenty) -> ObiektPtr {
        uslugaNiedostepna(KONTAKT_Z_AUTORAMI);
        return nullptr;
    });
    zarejestrujFunkcje("OProgramie", [](Argumenty) {
        oProgramie();
        return Wartosc();
    });
    zarejestrujFunkcje("PomocZdalna", [](Argumenty) {
        uslugaNiedostepna(POMOC_ZDALNA);
        return Wartosc();
    });
    zarejestrujFunkcje("SprawdzWersje", [](Argumenty) {
        SprawdzWersje();
        return Wartosc();
    });
    // The update reminder's "Uaktualnij" comes to the same window.
    ustawAktualizator([] { uslugaNiedostepna(AKTUALIZACJA_INTERNETOWA); });
}

} // namespace jx::shell
