#include "Opcje.h"
#include "PlikiDanych.h"

#include "BladWykonania.h"
#include "Cytat.h"
#include "Data.h"
#include "Liczby.h"
#include "OpisBledu.h"
#include "RejestrKlas.h"
#include "SekretyOpcji.h"
#include "TabelaDbf.h"
#include "UstawieniaDanych.h"
#include "ZmiennePubliczne.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QString>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <functional>

namespace jx {

namespace {

std::string klucz(std::string_view t)
{
    std::string w(t);
    for (char& c : w)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return w;
}

struct Domyslna {
    const char* nazwa;
    Wartosc w;
    bool zapisywana;
};

// The members the program reads, with the values a fresh installation starts with.
std::vector<Domyslna> domyslne()
{
    return {
        {"separatorDaty", ".", true},
        {"interfejs", "MDI", true},
        {"trybMenu", 1, true},
        {"darkMode", false, true},
        {"wielkoscPaskaNarzedzi", 1, true},
        // The windows' scale in percent, taken at start.
        {"skalowanie", 100, true},
        {"maxIloscIkonPaskaNarzedzi", 30, true},
        {"Nowosci", "", true},
        {"compoundDBE", "DBFNTX", true},
        {"ArchiwumNaPoczatku", false, true},
        {"ArchiwumNaKoncu", false, true},
        {"ArchiwumAutomatyczne", false, true},
        {"ArchiwumOstatnie", Data(), true},
        // The automatic backup archives: format, days of daily and months of monthly
        // archives kept, and the copy of each daily archive to a cloud folder.
        {"ArchiwumFormat", "zip", true},
        {"ArchiwumDzienne", 14, true},
        {"ArchiwumMiesieczne", 12, true},
        {"ArchiwumChmura", false, true},
        {"ArchiwumChmuraPlik", "", true},
        // The symbol of a tax due in the period-closing summary: "podatek", "formularz" or "oba".
        {"cZakonczOkresKsiegowyPokazujKodPodatkuPrzyDoZaplaty", "podatek", true},
        // Delivery of the period's documents: the last folder of "Zapisz" and whether it is
        // remembered, the closing mail's template, subject and recipient, and the password of
        // the period's PDF files (a secret: not in this file, see SekretyOpcji).
        {"lZakonczOkresKsiegowyZapamietajOstatniKatalog", true, true},
        {"cZakonczOkresKsiegowyOstatniKatalog", "", true},
        {"cZakonczOkresKsiegowyMailTemat", "Dokumenty za %miesiac% %rok%", true},
        {"cZakonczOkresKsiegowyMailTresc",
         "Dzień dobry,\r\n\r\nw załączeniu przesyłam dokumenty za %miesiac% "
         "%rok%.\r\n\r\n%podsumowanie%\r\n\r\n%podpis%",
         true},
        {"cZakonczOkresKsiegowyMail", "", true},
        {"cZakonczOkresKsiegowyHaslo", "", false},
        // The mail account: its server, port and encryption ("STARTTLS" or "SSL"; the mail
        // never goes unencrypted), login, sender, signature, a certificate file of a private
        // authority to trust besides the system's, and its password (a secret).
        {"cPocztaSerwer", "", true},
        {"nPocztaPort", 587, true},
        {"cPocztaSzyfrowanie", "STARTTLS", true},
        {"cPocztaUzytkownik", "", true},
        {"cPocztaNadawca", "", true},
        {"cPocztaPodpis", "", true},
        {"cPocztaCertyfikat", "", true},
        {"cPocztaHaslo", "", false},
        // Chosen for the current run only.
        {"uwzgledniajNiezaksiegowaneDokumenty", false, false},
    };
}

QString tekstWartosci(const Wartosc& w)
{
    switch (w.typ()) {
    case Wartosc::Typ::Logiczna:
        return w.logiczna() ? "tak" : "nie";
    case Wartosc::Typ::Liczba:
        return QString::number(w.liczba(), 'g', 15);
    case Wartosc::Typ::Data:
        return w.data().pusta() ? QString() : QString::fromStdString(DTOS(w.data()));
    default:
        return QString::fromStdString(w.jakoTekst());
    }
}

// A stored text read back as the type of the default; text that does not fit keeps the default.
Wartosc wartoscZTekstu(const QString& t, const Wartosc& wzor, const std::string& nazwa, const std::string& plik)
{
    switch (wzor.typ()) {
    case Wartosc::Typ::Logiczna:
        if (t == "tak") return true;
        if (t == "nie") return false;
        return wzor;
    case Wartosc::Typ::Liczba:
        // By the one reading, within the option's room: a word (nan, inf), an exponent, hex or
        // a number outside the room keeps the default and is named.
        return Wartosc(liczbaUstawienia(t.toStdString(), nazwa, wzor.liczba(), plik));
    case Wartosc::Typ::Data:
        return t.isEmpty() ? Wartosc(Data()) : Wartosc(STOD(t.toStdString()));
    default:
        return Wartosc(t.toStdString());
    }
}

// Why a file of the folder cannot be written, which the settings do not say: found by writing a
// probe of one block beside it and removing it; "" when the probe went through.
std::string powodNiezapisania(const std::string& plik)
{
    namespace fs = std::filesystem;
    const fs::path p(plik);
    std::error_code e;
    if (fs::is_directory(fs::symlink_status(p, e))) return "w miejscu pliku jest folder";
    const fs::path proba = p.parent_path() / (p.filename().string() + "." + std::to_string(::getpid()) + ".proba");
    const int fd = ::open(proba.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return opisBleduSystemu(errno);
    const std::string blok(4096, ' ');
    int blad = 0;
    if (::write(fd, blok.data(), blok.size()) < 0 || ::fsync(fd) != 0) blad = errno;
    ::close(fd);
    ::unlink(proba.c_str());
    return blad ? opisBleduSystemu(blad) : std::string();
}

// The settings file changed by zmien and written whole through the door: a link at the file or
// at the name written beside it is replaced, never followed.
void zapiszPlik(const std::string& plik, const std::function<void(QSettings&)>& zmien)
{
    const std::string blad = zmienUstawieniaPliku(plik, zmien);
    if (blad.empty()) return;
    const std::string powod = powodNiezapisania(plik);
    throw BladWykonania("Nie można zapisać opcji programu w pliku " + plik + " (" + (powod.empty() ? blad : powod) +
                        ")");
}

} // namespace

const ZakresLiczbyOpcji* zakresLiczbyOpcji(std::string_view nazwa)
{
    for (const ZakresLiczbyOpcji& z : ZAKRESY_LICZB_OPCJI)
        if (QString::fromUtf8(z.nazwa).compare(QString::fromUtf8(nazwa.data(), static_cast<qsizetype>(nazwa.size())),
                                               Qt::CaseInsensitive) == 0)
            return &z;
    return nullptr;
}

double liczbaUstawienia(const std::string& tekst, std::string_view nazwa, double domyslna, const std::string& plik)
{
    const ZakresLiczbyOpcji* z = zakresLiczbyOpcji(nazwa);
    const std::string klucz(nazwa);
    const WartoscZapisana w = czytajZapisana(tekst, 9, z ? z->miejsca : 0, {plik, klucz, {}});
    if (!w.liczba && w.odmowa.empty()) return domyslna; // nothing stored
    std::string odmowa = w.odmowa;
    if (w.liczba && !z)
        odmowa = "Zapisana wartość „" + cytat(tekst, 24) + "” w " + plik + ", pole „" + klucz +
                 "”, nie ma określonego zakresu liczb";
    if (w.liczba && z && (*w.liczba < z->od || *w.liczba > z->doLiczby))
        odmowa = "Zapisana wartość „" + cytat(tekst, 24) + "” w " + plik + ", pole „" + klucz +
                 "”, jest poza zakresem od " + std::to_string(z->od) + " do " + std::to_string(z->doLiczby);
    if (odmowa.empty()) return *w.liczba;
    TabelaDbf::zglosBlad(odmowa + ". Przyjęto wartość domyślną " + QString::number(domyslna, 'g', 15).toStdString() +
                         "; właściwą ustawisz w opcjach programu.");
    return domyslna;
}

double wZakresie(std::string_view nazwa, double liczba, double domyslna)
{
    const ZakresLiczbyOpcji* z = zakresLiczbyOpcji(nazwa);
    if (!z || !std::isfinite(liczba)) return domyslna;
    return liczba < z->od || liczba > z->doLiczby ? domyslna : liczba;
}

std::string Opcje::plikOpcji()
{
    const std::string rdzen = ZmiennePubliczne::pobierz("KatalogRdzenia").jakoTekst();
    if (rdzen.empty()) return {};
    return QDir(QString::fromStdString(rdzen)).filePath("Ustawienia/Opcje.ini").toStdString();
}

Opcje::Opcje() : sql_(std::make_shared<OpcjeSql>())
{
    for (auto& d : domyslne())
        pozycje_[klucz(d.nazwa)] = {d.w, d.zapisywana};
    nazwy_.clear();
    for (auto& d : domyslne())
        nazwy_[klucz(d.nazwa)] = d.nazwa;
}

bool Opcje::ma(std::string_view nazwa) const
{
    return pozycje_.count(klucz(nazwa)) > 0;
}

Wartosc Opcje::wartosc(std::string_view nazwa) const
{
    const auto it = pozycje_.find(klucz(nazwa));
    return it == pozycje_.end() ? Wartosc() : it->second.w;
}

double Opcje::liczba(std::string_view nazwa) const
{
    const ZakresLiczbyOpcji* z = zakresLiczbyOpcji(nazwa);
    if (!z) throw BladWykonania("Opcja programu " + std::string(nazwa) + " nie ma określonego zakresu liczb.");
    const Wartosc w = wartosc(nazwa);
    return wZakresie(nazwa, w.jestLiczba() ? w.liczba() : z->domyslna, z->domyslna);
}

void Opcje::ustawWartosc(std::string_view nazwa, const Wartosc& w)
{
    const std::string k = klucz(nazwa);
    auto it = pozycje_.find(k);
    if (it == pozycje_.end()) throw BladWykonania("Nieznana opcja programu: " + std::string(nazwa));
    it->second.w = w;
}

void Opcje::wczytaj()
{
    ++wczytania_;
    for (const std::string& n : opcjeSekretne())
        if (ma(n)) pozycje_[klucz(n)].w = Wartosc(wczytajSekret(n));
    const std::string plik = plikOpcji();
    odmowa_.clear();
    if (plik.empty()) return;
    const UstawieniaPliku s = czytajUstawieniaPliku(plik);
    // The defaults stand in for what could not be read, and are never saved over the file.
    if (s.odmowiony()) {
        odmowa_ = s.odmowa;
        TabelaDbf::zglosBlad(s.odmowa + " Do tego czasu obowiązują domyślne opcje programu.");
        return;
    }
    for (auto& [k, p] : pozycje_) {
        if (!p.zapisywana) continue;
        const QString nazwa = QStringLiteral("Opcje/") + QString::fromStdString(nazwy_.at(k));
        if (s.contains(nazwa)) p.w = wartoscZTekstu(s.value(nazwa).toString(), p.w, nazwy_.at(k), plik);
    }
    // Only the separators the options window offers: a digit (or anything else) would make
    // every typed date unreadable. The default is kept and the value named once.
    if (const std::string zapisany = separatorDaty(); zapisany != "." && zapisany != "-" && zapisany != "/") {
        TabelaDbf::zglosBlad("Zapisana wartość „" + cytat(zapisany, 24) + "” w " + plik +
                             ", pole „separatorDaty”, nie jest separatorem daty (kropka, myślnik albo ukośnik). "
                             "Przyjęto wartość domyślną .; właściwą ustawisz w opcjach programu.");
        pozycje_[klucz("separatorDaty")].w = Wartosc(std::string("."));
    }
    const std::string sep = separatorDaty();
    if (!sep.empty() && sep != jx::separatorDaty()) ustawSeparatorDaty(sep);
}

void Opcje::zapisz() const
{
    const std::string plik = plikOpcji();
    if (plik.empty()) return;
    if (!odmowa_.empty()) throw BladWykonania("Nie zapisano opcji programu. " + odmowa_);
    utworzFolderDanych(std::filesystem::path(plik).parent_path(), 0777, true);
    zapiszPlik(plik, [&](QSettings& s) {
        s.beginGroup("Opcje");
        for (const auto& [k, p] : pozycje_)
            if (p.zapisywana) s.setValue(QString::fromStdString(nazwy_.at(k)), tekstWartosci(p.w));
        s.endGroup();
    });
    for (const std::string& n : opcjeSekretne())
        if (ma(n) && !zapiszSekret(n, wartosc(n).jakoTekst())) {
            const std::string plikHasla = plikSekretu(n);
            const std::string powod = powodNiezapisania(plikHasla);
            throw BladWykonania("Nie można zapisać hasła opcji programu w pliku " + plikHasla +
                                (powod.empty() ? std::string() : " (" + powod + ")"));
        }
}

Wartosc Opcje::wyslij(std::string_view metoda, Argumenty argumenty)
{
    const std::string m = klucz(metoda);
    if (m == "WCZYTAJ") {
        wczytaj();
        return {};
    }
    if (m == "ZAPISZ") {
        zapisz();
        return {};
    }
    if (m == "SQL") return Wartosc(ObiektPtr(sql_));
    if (ma(metoda)) return wartosc(metoda);
    return Obiekt::wyslij(metoda, argumenty);
}

void Opcje::ustaw(std::string_view pole, const Wartosc& w)
{
    ustawWartosc(pole, w);
}

Wartosc OpcjeSql::wyslij(std::string_view metoda, Argumenty argumenty)
{
    const std::string m = klucz(metoda);
    if (m == "WCZYTAJ") {
        wczytaj();
        return {};
    }
    if (m == "ZAPISZ") {
        zapisz();
        return {};
    }
    if (m == "SERWER") return serwer;
    if (m == "PORT") return port;
    if (m == "BAZA") return baza;
    if (m == "UZYTKOWNIK") return uzytkownik;
    return Obiekt::wyslij(metoda, argumenty);
}

void OpcjeSql::ustaw(std::string_view pole, const Wartosc& w)
{
    const std::string m = klucz(pole);
    if (m == "SERWER")
        serwer = w.jakoTekst();
    else if (m == "PORT")
        port = static_cast<int>(w.liczbaLubZero());
    else if (m == "BAZA")
        baza = w.jakoTekst();
    else if (m == "UZYTKOWNIK")
        uzytkownik = w.jakoTekst();
    else
        Obiekt::ustaw(pole, w);
}

std::string OpcjeSql::plikUstawien()
{
    const std::string korzen = ZmiennePubliczne::pobierz("KatalogKorzenia").jakoTekst();
    if (korzen.find_first_not_of(' ') == std::string::npos) return {};
    return QDir(QString::fromStdString(korzen)).filePath("Sql.ini").toStdString();
}

void OpcjeSql::wczytaj()
{
    ++wczytania_;
    const std::string plik = plikUstawien();
    odmowa_.clear();
    if (plik.empty()) return;
    const UstawieniaPliku s = czytajUstawieniaPliku(plik);
    if (s.odmowiony()) {
        odmowa_ = s.odmowa;
        return;
    }
    serwer = s.value("Sql/Serwer").toString().toStdString();
    port = static_cast<int>(liczbaUstawienia(s.value("Sql/Port").toString().toStdString(), "Sql/Port", 5432, plik));
    if (port <= 0 || port > 65535) port = 5432;
    baza = s.value("Sql/Baza").toString().toStdString();
    uzytkownik = s.value("Sql/Uzytkownik").toString().toStdString();
}

void OpcjeSql::zapisz() const
{
    const std::string plik = plikUstawien();
    if (plik.empty()) return;
    if (!odmowa_.empty()) throw BladWykonania("Nie zapisano ustawień serwera SQL. " + odmowa_);
    utworzFolderDanych(std::filesystem::path(plik).parent_path(), 0777, true);
    zapiszPlik(plik, [&](QSettings& s) {
        s.setValue("Sql/Serwer", QString::fromStdString(serwer));
        s.setValue("Sql/Port", port);
        s.setValue("Sql/Baza", QString::fromStdString(baza));
        s.setValue("Sql/Uzytkownik", QString::fromStdString(uzytkownik));
    });
}

std::shared_ptr<Opcje> opcje()
{
    const Wartosc w = ZmiennePubliczne::pobierz("Opcje");
    return w.jestObiektem() ? std::dynamic_pointer_cast<Opcje>(w.obiekt()) : nullptr;
}

void zarejestrujOpcje()
{
    RejestrKlas::instancja().zarejestruj("Opcje", [](Argumenty) -> ObiektPtr { return std::make_shared<Opcje>(); });
}

} // namespace jx
