#include "BackDown.h"

#include "AutomatycznaArchiwizacja.h"
#include "BackUp.h"
#include "DziennikRekordow.h"
#include "Firma.h"
#include "FirmaWKopii.h"
#include "FtpsClient.h"
#include "Indeksowanie.h"
#include "KatalogiProgramu.h"
#include "Komunikaty.h"
#include "NowyRok.h"
#include "ObszarRoboczy.h"
#include "OchronaOkna.h"
#include "Opcje.h"
#include "Pliki.h"
#include "PlikiDanych.h"
#include "PowodBledu.h"
#include "RejestrKlas.h"
#include "PolaczenieSql.h"
#include "SekcjaSieciowa.h"
#include "SqlManager.h"
#include "TabeleSql.h"
#include "Tekst.h"
#include "Trwalosc.h"
#include "Zdarzenia.h"
#include "UstawieniaDanych.h"
#include "Zip.h"
#include "ZmiennePubliczne.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <optional>
#include <sstream>
#include <tuple>

namespace fs = std::filesystem;

namespace jx {

namespace {

using Z = ZmiennePubliczne;

std::string tekstZmiennejKopii(const char* nazwa)
{
    return Z::pobierz(nazwa).jakoTekst();
}

constexpr const char* PLIK_BLOKADY = "Kontrola.dbf";
constexpr const char* PLIK_SQL = "Sql.ini";

// The tables kept on the server brought to the restored files, each whole in one transaction or
// left as it was; a table that could not be moved stays in its restored files (and Sql.ini says
// so). "" when all went, else which stay in files and why.
// The tables the program's SQL manager keeps on the server.
std::vector<std::string> tabeleSerwera()
{
    const Wartosc m = Z::pobierz("oSqlManager");
    auto* menedzer = m.jestObiektem() ? dynamic_cast<SqlManager*>(m.obiekt().get()) : nullptr;
    return menedzer ? menedzer->tabeleNaSerwerze() : std::vector<std::string>{};
}

std::string tabeleNaSerwerPoPrzywroceniu()
{
    const Wartosc m = Z::pobierz("oSqlManager");
    auto* menedzer = m.jestObiektem() ? dynamic_cast<SqlManager*>(m.obiekt().get()) : nullptr;
    if (!menedzer) return {};
    const std::vector<std::string> tabele = menedzer->tabeleNaSerwerze();
    if (tabele.empty()) {
        // An archive's list of server tables would have the next start read the server's rows.
        if (fs::exists(fs::path(tekstZmiennejKopii("KatalogKorzenia")) / PLIK_SQL)) menedzer->save();
        return {};
    }
    std::string blad;
    if (!menedzer->isSqlConfigured())
        blad = "w ustawieniach programu nie podano adresu serwera SQL";
    else if (!PolaczenieSql::biezace().polaczone())
        blad = menedzer->Connect(true);
    if (blad.empty() && !menedzer->updateSQL(true, tabele)) blad = menedzer->ostatniBlad;
    // A table whose move failed is read from its restored files from now on.
    menedzer->save();
    if (blad.empty()) return {};
    std::vector<std::string> wPlikach;
    for (const std::string& t : tabele)
        if (!tabelaNaSerwerze(t)) wPlikach.push_back(t);
    return "Tabele " + polaczoneNazwy(tabele) + " nie zostały w całości przeniesione na serwer SQL: " + blad +
           (wPlikach.empty() ? std::string()
                             : "\r\n\r\nTabele " + polaczoneNazwy(wPlikach) +
                                   " są teraz odczytywane z przywróconych plików DBF.");
}

// The same at the start after a restore killed before its tables were on the server (the
// program's SQL manager made as the maintenance run makes it); nothing in office mode.
std::string tabeleNaSerwerPoPrzerwanym()
{
    if (!tekstZmiennejKopii("gFirma").empty()) return {};
    std::error_code ec;
    if (!Z::pobierz("oSqlManager").jestObiektem()) {
        if (!fs::exists(fs::path(tekstZmiennejKopii("KatalogKorzenia")) / PLIK_SQL, ec)) return {};
        Z::ustaw("oSqlManager", SQLMANAGER());
    }
    try {
        return tabeleNaSerwerPoPrzywroceniu();
    } catch (const std::exception& e) {
        return e.what();
    }
}

bool zachowany(const fs::path& p, const std::vector<std::string>& maski)
{
    const std::string nazwa = p.filename().string();
    return std::any_of(maski.begin(), maski.end(), [&](const std::string& m) { return pasujeDoMaski(nazwa, m); });
}

bool folder(const fs::path& p)
{
    std::error_code ec;
    return fs::is_directory(fs::symlink_status(p, ec));
}

bool zawieraZachowane(const fs::path& katalog, const std::vector<std::string>& maski)
{
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(katalog, ec)) {
        if (folder(e.path()) ? zawieraZachowane(e.path(), maski) : zachowany(e.path(), maski)) return true;
    }
    return false;
}

struct Przeniesienie {
    fs::path skad, dokad;
};

// One name moved through the door to files of the data root, never over a name that is there:
// a link on the way is refused and named, a link moved goes itself. Throws with the reason.
void przenies(const fs::path& skad, const fs::path& dokad)
{
    std::string powod = zmienNazwePlikuDanychBezZastepowania(skad, dokad);
    if (powod.empty()) return;
    while (!powod.empty() && (powod.back() == '.' || powod.back() == ' '))
        powod.pop_back();
    throw std::runtime_error("nie można przenieść \"" + skad.string() + "\" do \"" + dokad.string() + "\": " + powod);
}

bool przeniesiony(const fs::path& skad, const fs::path& dokad)
{
    return zmienNazwePlikuDanychBezZastepowania(skad, dokad).empty();
}

void punkt(const std::string& nazwa);

// Every entry of the folder moves to `dokad` except the kept files; a folder holding kept
// files stays and is gone through in turn.
void wyprowadz(const fs::path& skad, const fs::path& dokad, const std::vector<std::string>& maski,
               std::vector<Przeniesienie>& dziennik)
{
    std::vector<fs::path> pozycje;
    for (const auto& e : fs::directory_iterator(skad))
        pozycje.push_back(e.path());
    for (const auto& p : pozycje) {
        const fs::path cel = dokad / p.filename();
        if (folder(p)) {
            if (zawieraZachowane(p, maski)) {
                if (utworzFolderDanych(cel) != 0) throw std::runtime_error(powodOtwarciaPlikuDanych(cel, errno));
                wyprowadz(p, cel, maski, dziennik);
                continue;
            }
        } else if (zachowany(p, maski)) {
            continue;
        }
        przenies(p, cel);
        dziennik.push_back({p, cel});
        punkt("wyprowadz");
    }
}

// The unpacked entries move into the data root; a file kept there stays as it is, and so
// does the lock file at the top, which this run holds open.
void wprowadz(const fs::path& skad, const fs::path& dokad, bool gora, std::vector<Przeniesienie>& dziennik)
{
    std::vector<fs::path> pozycje;
    for (const auto& e : fs::directory_iterator(skad))
        pozycje.push_back(e.path());
    for (const auto& p : pozycje) {
        // The archive's server settings never come in: which tables the data root keeps on the
        // server and its company's number there belong to the installation (its Sql.ini, or
        // none: a files installation stays on files).
        if (gora && (pasujeDoMaski(p.filename().string(), PLIK_BLOKADY) || pasujeDoMaski(p.filename().string(), PLIK_SQL) ||
                     pasujeDoMaski(p.filename().string(), kPlikKorzeniaSql)))
            continue;
        const fs::path cel = dokad / p.filename();
        std::error_code ec;
        if (fs::exists(fs::symlink_status(cel, ec))) {
            if (folder(p) && folder(cel)) wprowadz(p, cel, false, dziennik);
            continue;
        }
        przenies(p, cel);
        dziennik.push_back({p, cel});
        punkt("wprowadz");
    }
}

// Whether the unpacked archive's settings list tables kept on an SQL server: a backup of an
// installation that kept them there.
bool tabeleSerweraWKopii(const fs::path& nowe)
{
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(nowe, ec)) {
        if (folder(e.path()) || !pasujeDoMaski(e.path().filename().string(), PLIK_SQL)) continue;
        // Read as every settings file is: one that cannot be read tells of no server.
        const QVariant v = czytajUstawieniaPliku(e.path()).value("Sql/Tabele");
        return !v.toStringList().join(',').trimmed().isEmpty();
    }
    return false;
}

bool cofnij(const std::vector<Przeniesienie>& dziennik)
{
    bool wszystko = true;
    for (auto it = dziennik.rbegin(); it != dziennik.rend(); ++it) {
        if (!przeniesiony(it->dokad, it->skad)) wszystko = false;
    }
    return wszystko;
}

// True when the data root holds anything but its lock file (and the record journal of the lock
// file, which this run holds open, or a section's lock file).
bool saDane(const fs::path& korzen)
{
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(korzen, ec))
        if (!pasujeDoMaski(e.path().filename().string(), PLIK_BLOKADY) && !plikDziennikaRekordow(e.path()) &&
            !plikSekcjiSieciowej(e.path()))
            return true;
    return false;
}

std::string czytaj(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

fs::path sciezkaKorzenia(std::string k)
{
    while (k.size() > 1 && (k.back() == '/' || k.back() == '\\'))
        k.pop_back();
    return fs::path(k);
}

std::string znacznik()
{
    return QDateTime::currentDateTime().toString("yyyyMMddHHmmsszzz").toStdString();
}

std::function<void(const std::string&)>& punktKontrolny()
{
    static std::function<void(const std::string&)> p;
    return p;
}

void punkt(const std::string& nazwa)
{
    if (punktKontrolny()) punktKontrolny()(nazwa);
}

// ---- the marker of a restore in progress ----
//
// Written before the data root's content is moved aside and rewritten at each stage, always
// whole (a new file renamed over the old one), so a start-up after a killed run finds the
// stage it reached: "wyprowadzanie" (the current data are moving aside: they go back),
// "wprowadzanie" (the archive's content is moving in: the move is completed), "porzadki"
// (the swap is done: only the folders beside the data root are left to remove), "serwer" (the
// files are restored: the tables kept on the server are brought to them, again from the start).

struct Znacznik {
    std::string etap;
    fs::path nowe, stare;
    std::string kopia; // the copy of the current data, empty when the data root was empty
    std::vector<std::string> maski;
};

void zapiszZnacznik(const fs::path& plik, const Znacznik& z)
{
    std::string t = "[Przywracanie]\netap=" + z.etap + "\nnowe=" + z.nowe.string() + "\nstare=" + z.stare.string() +
                    "\nkopia=" + z.kopia + "\nmaski=";
    for (std::size_t i = 0; i < z.maski.size(); ++i)
        t += (i ? "|" : "") + z.maski[i];
    t += "\n";
    const fs::path tymczasowy = plik.string() + ".nowy";
    {
        // Made afresh: a name left there (a link too) goes as a name, and O_EXCL follows none.
        usunPlikDanych(tymczasowy);
        const int fd = otworzPlikDanych(tymczasowy, O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd < 0)
            throw std::runtime_error("Nie można zapisać pliku " + tymczasowy.string() + ": " +
                                     powodOtwarciaPlikuDanych(tymczasowy, errno));
        bool zapisany = true;
        for (std::size_t od = 0; zapisany && od < t.size();) {
            const ssize_t n = ::write(fd, t.data() + od, t.size() - od);
            if (n < 0 && errno == EINTR) continue;
            zapisany = n > 0;
            if (zapisany) od += static_cast<std::size_t>(n);
        }
        if (::close(fd) != 0) zapisany = false;
        if (!zapisany) throw std::runtime_error("Nie można zapisać pliku " + tymczasowy.string() + ".");
    }
    // Its bytes on the disk before its name, its name before the stage it names begins.
    if (!utrwalPlik(tymczasowy))
        throw std::runtime_error("Nie można zapisać na dysku pliku " + tymczasowy.string() + ".");
    punkt("znacznik zapisany obok");
    if (const std::string powod = zmienNazwePlikuDanych(tymczasowy, plik); !powod.empty())
        throw std::runtime_error("Nie można zapisać pliku " + plik.string() + ": " + powod);
    if (!utrwalFolder(plik.parent_path()))
        throw std::runtime_error("Nie można zapisać na dysku pliku " + plik.string() + ".");
}

// Moves made between folders are on the disk (their folders' names) before the next stage.
void utrwalPrzeniesienia(std::initializer_list<fs::path> foldery)
{
    std::error_code ec;
    for (const fs::path& f : foldery)
        if (fs::exists(f, ec) && !utrwalDrzewo(f, false))
            throw std::runtime_error("Nie można zapisać na dysku zmian folderu " + f.string() + ".");
}

std::optional<Znacznik> czytajZnacznik(const fs::path& plik)
{
    std::error_code ec;
    if (!fs::is_regular_file(plik, ec)) return std::nullopt;
    std::istringstream f(czytaj(plik));
    Znacznik z;
    std::string linia;
    while (std::getline(f, linia)) {
        if (!linia.empty() && linia.back() == '\r') linia.pop_back();
        const auto rowna = linia.find('=');
        if (rowna == std::string::npos) continue;
        const std::string klucz = linia.substr(0, rowna), wartosc = linia.substr(rowna + 1);
        if (klucz == "etap")
            z.etap = wartosc;
        else if (klucz == "nowe")
            z.nowe = wartosc;
        else if (klucz == "stare")
            z.stare = wartosc;
        else if (klucz == "kopia")
            z.kopia = wartosc;
        else if (klucz == "maski") {
            std::istringstream m(wartosc);
            for (std::string e; std::getline(m, e, '|');)
                if (!e.empty()) z.maski.push_back(e);
        }
    }
    return z;
}

// The entries moved aside go back into the data root; a folder both sides have is gone
// through in turn. An entry the data root already has stays where it is (nothing is
// overwritten); true when the folder moved aside is left without files.
bool przywrocWyprowadzone(const fs::path& skad, const fs::path& dokad)
{
    bool wszystko = true;
    std::error_code ec;
    std::vector<fs::path> pozycje;
    for (const auto& e : fs::directory_iterator(skad, ec))
        pozycje.push_back(e.path());
    for (const auto& p : pozycje) {
        const fs::path cel = dokad / p.filename();
        if (fs::exists(fs::symlink_status(cel, ec))) {
            if (folder(p) && folder(cel))
                wszystko = przywrocWyprowadzone(p, cel) && wszystko;
            else
                wszystko = false;
            continue;
        }
        if (!przeniesiony(p, cel)) wszystko = false;
    }
    return wszystko;
}

} // namespace

std::shared_ptr<BackDown> BackDown::nowe()
{
    auto b = std::make_shared<BackDown>();
    b->cBlad = "Należy zamknąć wszystkie okna, aby wykonać przywracanie kopii bezpieczeństwa.";
    b->cKatalogArchiwizacji = tekstZmiennejKopii("KatalogKorzenia");
    b->cOpis = "Archiwum programu " + tekstZmiennejKopii("NazwaProgramu");
    b->lPytajCzyPrzedPrzywroceniemUtworzycKopie = true;
    if (!tekstZmiennejKopii("gFirma").empty()) b->lSQL = false;
    b->otworzOkno();
    return b;
}

Wartosc BackDown::wyslij(std::string_view metoda, Argumenty argumenty)
{
    if (metoda == "wykonaj") {
        if (okno_) EVENTLOOP(okno_);
        return przywrocono_;
    }
    if (metoda == "lPytajCzyPrzedPrzywroceniemUtworzycKopie") return lPytajCzyPrzedPrzywroceniemUtworzycKopie;
    if (metoda == "lSQL") return lSQL;
    if (metoda == "cOpis") return cOpis;
    if (metoda == "cBlad") return cBlad;
    if (metoda == "cKatalogArchiwizacji") return cKatalogArchiwizacji;
    if (metoda == "bAnuluj") return bAnuluj;
    return Obiekt::wyslij(metoda, argumenty);
}

void BackDown::ustaw(std::string_view pole, const Wartosc& w)
{
    if (pole == "lPytajCzyPrzedPrzywroceniemUtworzycKopie")
        lPytajCzyPrzedPrzywroceniemUtworzycKopie = w.jakoLogiczna();
    else if (pole == "bAnuluj")
        bAnuluj = w;
    else if (pole == "lSQL")
        lSQL = w.jakoLogiczna();
    else if (pole == "cOpis")
        cOpis = w.jakoTekst();
    else
        Obiekt::ustaw(pole, w);
}

void BackDown::anuluj()
{
    if (bAnuluj.jestBlokiem()) EVAL(bAnuluj);
}

int BackDown::najnowszyRok(const fs::path& korzen)
{
    int najnowszy = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(korzen, ec)) {
        if (!folder(e.path())) continue;
        const std::string n = e.path().filename().string();
        if (n.empty() || n.size() > 9 || n.front() == '0' ||
            !std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        const int rok = std::stoi(n);
        if (rok >= 1990) najnowszy = std::max(najnowszy, rok);
    }
    return najnowszy;
}

std::vector<std::string> BackDown::dostepneArchiwa()
{
    std::vector<std::pair<fs::file_time_type, std::string>> lista;
    for (const char* rodzaj : {"Dzienne", "Miesięczne", AutomatycznaArchiwizacja::FOLDER_PRZED_PRZYWROCENIEM}) {
        // An office company's archives from before its folder was named by its archive's path
        // are still offered (each named with the company it holds); nothing else touches them.
        for (const std::string& katalog :
             {KatalogiProgramu::archiwum(rodzaj), KatalogiProgramu::archiwumWedlugNazwy(rodzaj)}) {
            if (katalog.empty()) continue;
            std::error_code ec;
            for (const auto& e : fs::directory_iterator(katalog, ec)) {
                const std::string n = e.path().filename().string();
                if (e.is_regular_file() && (pasujeDoMaski(n, "*.zip") || pasujeDoMaski(n, "*.7z")))
                    lista.push_back({e.last_write_time(), e.path().string()});
            }
        }
    }
    std::sort(lista.begin(), lista.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> wynik;
    for (auto& [czas, sciezka] : lista)
        wynik.push_back(sciezka);
    return wynik;
}

bool BackDown::przygotowanieDoPrzywroceniaKopiiBezpieczenstwa()
{
    // Data already in the data root are backed up first, whatever the end-of-work options
    // say, into a copy the rotation of the daily archives never prunes; a backup that fails
    // stops the restore before anything is touched. An empty data root (a first start) has
    // nothing to keep.
    kopiaBiezacych.clear();
    if (!saDane(sciezkaKorzenia(cKatalogArchiwizacji))) return true;
    try {
        kopiaBiezacych = AutomatycznaArchiwizacja::archiwumPrzedPrzywroceniem();
    } catch (const std::exception& e) {
        NIEPOWODZENIE("Nie udało się wykonać kopii bezpieczeństwa obecnych danych przed przywróceniem archiwum." +
                      std::string("\r\n\r\n") + powodPlikow(e) +
                      "\r\n\r\nPrzywracanie zostało przerwane, dane programu nie zostały zmienione.");
        return false;
    }
    POWIADOMIENIE("Bieżące dane zapisano w pliku " + kopiaBiezacych + ".");
    return true;
}

bool BackDown::kopiaProgramu(const fs::path& rozpakowane)
{
    std::error_code ec;
    const fs::path opis = rozpakowane / AutomatycznaArchiwizacja::PLIK_OPISU;
    if (!fs::is_regular_file(fs::symlink_status(opis, ec))) return false;
    if (czytaj(opis).rfind("[AppBackFile]", 0) != 0) return false;
    // A year folder holding the company's table, whatever kind of archive it is and wherever
    // it lies: without one the data root would be left with no company at all.
    for (const auto& e : fs::directory_iterator(rozpakowane, ec)) {
        const std::string n = e.path().filename().string();
        if (!folder(e.path()) || n.empty() || n.size() > 4 ||
            !std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        std::error_code ec2;
        for (const auto& t : fs::directory_iterator(e.path(), ec2))
            if (!folder(t.path()) && pasujeDoMaski(t.path().filename().string(), "FIRMA.DBF")) return true;
    }
    return false;
}

namespace {

// A year's folder of an unpacked archive holds a file somewhere under it: data that replace the
// year's.
bool zawieraPlikiRoku(const fs::path& rok)
{
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(rok, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (!fs::is_directory(it->symlink_status(ec))) return true;
    return false;
}

// The office company, known whatever its working copy holds: the company of its office archive,
// else of the working copy's data, else only the name the program was started for (without a NIP
// it proves no company: nothing is restored against it). With how a message names it.
std::pair<FirmaWKopii, std::string> firmaBiura(const std::optional<FirmaWKopii>& biezaca)
{
    const std::string gFirma = tekstZmiennejKopii("gFirma");
    const std::string zrodlo = tekstZmiennejKopii("gFirmaZrodlo");
    std::error_code ec;
    if (!zrodlo.empty() && !ISFTP(zrodlo) && fs::is_regular_file(zrodlo, ec)) {
        try {
            if (const auto f = FirmaWKopii::zArchiwum(zrodlo)) return {*f, "firma biura to " + f->opis()};
        } catch (const std::exception&) {
            // An office archive that cannot be read names nobody: the next one down decides.
        }
    }
    if (biezaca) return {*biezaca, "bieżąca firma to " + biezaca->opis()};
    return {FirmaWKopii{gFirma, ""}, "firma biura to \"" + gFirma + "\", jej numeru NIP nie można odczytać"};
}

} // namespace

bool BackDown::tejSamejFirmy(const fs::path& rozpakowane) const
{
    const fs::path dane = sciezkaKorzenia(tekstZmiennejKopii("KatalogDanych"));
    const fs::path korzen = sciezkaKorzenia(cKatalogArchiwizacji);
    const auto biezace = FirmaWKopii::zDanych(korzen, dane);
    const bool biuro = !tekstZmiennejKopii("gFirma").empty();
    const std::string niezmienione = "\r\n\r\nDane programu nie zostały zmienione.";
    // Data without a year (a first start) have no company to keep. Data whose company cannot be
    // named (a damaged table is exactly when a user restores) may be any company's: they are
    // asked about, or, in office mode, the archive is compared with the office company, which is
    // known every time.
    if (!biezace.saLata && !biuro) return true;
    const bool nieczytelna = biezace.saLata && !biezace.firma;

    // The company is the one the program works with after the restore: the current year's when
    // the archive holds that year, else the newest year's.
    fs::path rok;
    std::error_code ec;
    if (!dane.empty() && fs::is_directory(fs::symlink_status(rozpakowane / dane.filename(), ec)))
        rok = rozpakowane / dane.filename();
    else if (const int najnowszy = najnowszyRok(rozpakowane); najnowszy != 0)
        rok = rozpakowane / std::to_string(najnowszy);
    const auto zArchiwum = rok.empty() ? std::nullopt : FirmaWKopii::zFolderuRoku(rok);

    // What the archive is compared with, and how a message names it.
    std::optional<FirmaWKopii> wzor = biezace.firma;
    std::string opisWzoru = wzor ? "bieżąca firma to " + wzor->opis() : std::string();
    const std::string nieczytelnaBiezaca = nieczytelna ? "Nie można odczytać danych bieżącej firmy. " : "";
    if (biuro) std::tie(wzor, opisWzoru) = firmaBiura(biezace.firma);

    if (!wzor) {
        // Ordinary mode over data that cannot be read: the user decides, "Nie" keeping the data.
        if (!zArchiwum)
            return PYTANIEDOMYSLNIENIE("Nie można odczytać danych bieżącej firmy ani ustalić, której firmy dane "
                                       "zawiera archiwum. Czy na pewno zastąpić dane?");
        if (!PYTANIEDOMYSLNIENIE("Nie można odczytać danych bieżącej firmy. Archiwum zawiera dane firmy " +
                                 zArchiwum->opis() + ". Czy na pewno zastąpić dane?"))
            return false;
        // Agreed to, the archive's company is the one its other years are compared with.
        wzor = zArchiwum;
        opisWzoru = "w roku " + rok.filename().string() + " archiwum zawiera dane firmy " + zArchiwum->opis();
    } else if (zArchiwum && !zArchiwum->taSama(*wzor) && !zArchiwum->inna(*wzor)) {
        // A side without a NIP: a name, however alike, does not prove the company.
        const std::string obie = nieczytelnaBiezaca +
                                 "Nie można potwierdzić numerem NIP, że archiwum zawiera dane tej samej firmy. "
                                 "Archiwum zawiera dane firmy " +
                                 zArchiwum->opis() + "; " + opisWzoru + ".";
        if (biuro) {
            NIEPOWODZENIE(obie + " W biurze rachunkowym przywracane są tylko dane bieżącej firmy." + niezmienione);
            return false;
        }
        if (!PYTANIEDOMYSLNIENIE(obie + " Czy na pewno zastąpić dane?")) return false;
        wzor = zArchiwum;
        opisWzoru = "w roku " + rok.filename().string() + " archiwum zawiera dane firmy " + zArchiwum->opis();
    } else if (!zArchiwum || !zArchiwum->taSama(*wzor)) {
        // A company that cannot be read may be any: it is taken as another one.
        if (!zArchiwum) {
            if (!biuro)
                return PYTANIEDOMYSLNIENIE("Nie można ustalić, której firmy dane zawiera archiwum; " + opisWzoru +
                                           ". Czy na pewno zastąpić dane?");
            NIEPOWODZENIE(nieczytelnaBiezaca +
                          "Nie można ustalić, której firmy dane zawiera archiwum. W biurze rachunkowym przywracane są "
                          "tylko dane bieżącej firmy." +
                          niezmienione);
            return false;
        }
        const std::string obie =
            nieczytelnaBiezaca + "Archiwum zawiera dane firmy " + zArchiwum->opis() + "; " + opisWzoru + ".";
        // An office company's working copy goes back over that company's archive at the end.
        if (biuro) {
            NIEPOWODZENIE(obie + " W biurze rachunkowym nie można przywrócić danych innej firmy." + niezmienione);
            return false;
        }
        if (!PYTANIEDOMYSLNIENIE(obie + " Czy na pewno zastąpić dane?")) return false;
        // Agreed to: the other years are compared with the company the user accepted.
        wzor = zArchiwum;
        opisWzoru = "w roku " + rok.filename().string() + " archiwum zawiera dane firmy " + zArchiwum->opis();
    }

    // Every other year of the archive that holds data replaces what the data root has of it: one
    // that names a company not proved the same by its NIP, and one whose company cannot be read
    // (its table cut, missing, empty, blank or deleted), may be any company's, and is asked about
    // the same way, or refused in office mode.
    std::vector<std::pair<int, fs::path>> lata;
    for (const auto& e : fs::directory_iterator(rozpakowane, ec))
        if (const int r = FirmaWKopii::rokFolderu(e.path()); r >= 0 && folder(e.path()) && e.path() != rok)
            lata.push_back({r, e.path()});
    std::sort(lata.begin(), lata.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::string inne;
    std::vector<std::string> nieznane;
    for (const auto& [r, sciezka] : lata) {
        const auto f = FirmaWKopii::zFolderuRoku(sciezka);
        if (f && f->taSama(*wzor)) continue;
        if (!f) {
            if (zawieraPlikiRoku(sciezka)) nieznane.push_back(sciezka.filename().string());
            continue;
        }
        inne += (inne.empty() ? "" : ", ") + std::string("w roku ") + sciezka.filename().string() + " dane firmy " +
                f->opis();
    }
    if (inne.empty() && nieznane.empty()) return true;
    std::string tekst = nieczytelnaBiezaca;
    if (!inne.empty()) tekst += "Archiwum zawiera " + inne + "; ";
    if (!nieznane.empty()) {
        std::string lataNieznane;
        for (const auto& r : nieznane)
            lataNieznane += (lataNieznane.empty() ? "" : ", ") + r;
        tekst += std::string(inne.empty() ? "Nie" : "nie") + " można ustalić, której firmy dane zawiera archiwum " +
                 (nieznane.size() == 1 ? "w roku " : "w latach ") + lataNieznane + "; ";
    }
    tekst += opisWzoru + ".";
    if (biuro) {
        NIEPOWODZENIE(tekst +
                      (inne.empty() ? " W biurze rachunkowym przywracane są tylko dane bieżącej firmy."
                                    : " W biurze rachunkowym nie można przywrócić danych innej firmy.") +
                      niezmienione);
        return false;
    }
    return PYTANIEDOMYSLNIENIE(tekst + " Czy na pewno zastąpić dane?");
}

std::string BackDown::bladSciezkiArchiwum(const std::string& archiwum)
{
    if (archiwum.empty()) return "Nie wskazano pliku archiwum do przywrócenia.";
    // A path from the program's own working folder is none the user can know: the whole path
    // names the one file meant.
    const fs::path p(archiwum);
    if (!p.is_absolute())
        return "Nie znaleziono pliku archiwum \"" + archiwum +
               "\": podaj pełną ścieżkę pliku, zaczynającą się od \"/\".";
    std::error_code ec;
    if (!fs::exists(p, ec)) return "Nie znaleziono pliku archiwum \"" + archiwum + "\".";
    if (!fs::is_regular_file(p, ec)) return "\"" + archiwum + "\" nie jest plikiem archiwum.";
    return {};
}

fs::path BackDown::plikZnacznika(const fs::path& korzen)
{
    const fs::path k = sciezkaKorzenia(korzen.string());
    return k.parent_path() / ("." + k.filename().string() + ".przywracanie");
}

void BackDown::ustawPunktKontrolny(std::function<void(const std::string&)> p)
{
    punktKontrolny() = std::move(p);
}

bool BackDown::przywroc(const std::string& archiwum)
{
    if (!warunekKopii(cBlad)) return false;
    const fs::path korzen = sciezkaKorzenia(cKatalogArchiwizacji);
    const std::string nazwa = korzen.filename().string();
    const std::string chwila = znacznik();
    const fs::path nowe = korzen.parent_path() / ("." + nazwa + ".przywracanie-" + chwila);
    const fs::path stare = korzen.parent_path() / ("." + nazwa + ".poprzednie-" + chwila);
    const fs::path plikZn = plikZnacznika(korzen);
    const std::string niezmienione = "\r\n\r\nDane programu nie zostały zmienione.";

    if (const std::string blad = bladSciezkiArchiwum(archiwum); !blad.empty()) {
        NIEPOWODZENIE(blad);
        return false;
    }
    std::error_code ec;
    // A restore whose state the start-up could not settle keeps its marker until the user has
    // looked at it; a new one would write over what it says.
    if (fs::exists(fs::symlink_status(plikZn, ec))) {
        NIEPOWODZENIE("Poprzednie przywracanie kopii bezpieczeństwa nie zostało dokończone (plik \"" + plikZn.string() +
                      "\")." + niezmienione);
        return false;
    }
    Znacznik zn{"rozpakowywanie", nowe, stare, {}, {}};
    // Section lock files the archive carried (an older version packed them): left out, and told.
    std::vector<std::string> pominiete;
    const auto porzuc = [&] {
        usunFolderDanych(nowe);
        usunPlikDanych(plikZn);
    };
    try {
        // No table of this run stays open on a file that is about to be replaced.
        PULAZBIOROW().zamknijWszystkie();
        // The marker comes first: whatever a killed unpack leaves beside the data root, the
        // next start finds it named there and removes it.
        zapiszZnacznik(plikZn, zn);
        punkt("rozpakowywanie");
        UNZIP(archiwum, nowe, &pominiete);
        // A month archive inside that the start-up cannot unpack is no reason to refuse: the
        // start-up keeps it as it is and names it, the backup carried it so, and it is restored
        // unchanged (the maintenance run that follows the restore names it again).
        // Whole on the disk before any of the data root moves: the swap relies on it.
        if (!utrwalDrzewo(nowe)) throw std::runtime_error("rozpakowanych plików nie można zapisać na dysku");
        punkt("rozpakowane");
    } catch (const std::exception& e) {
        porzuc();
        NIEPOWODZENIE("Nie można przywrócić kopii bezpieczeństwa z pliku \"" + archiwum + "\".\r\n\r\n" +
                      powodPlikow(e) + niezmienione);
        return false;
    }
    // Any other archive would replace the company's data with whatever it holds.
    if (!kopiaProgramu(nowe)) {
        porzuc();
        NIEPOWODZENIE("Wybrany plik nie jest kopią bezpieczeństwa danych programu.");
        return false;
    }
    const fs::path opis = nowe / AutomatycznaArchiwizacja::PLIK_OPISU;
    lDzienne = AutomatycznaArchiwizacja::opisDzienny(czytaj(opis));
    usunPlikDanych(opis);

    if (!tejSamejFirmy(nowe) || !przygotowanieDoPrzywroceniaKopiiBezpieczenstwa()) {
        porzuc();
        return false;
    }

    // Which tables the data root keeps on the server, and its company's number there, belong to
    // this installation, not to the archive: the restored rows are taken there below.
    std::vector<std::string> maski{PLIK_BLOKADY, PLIK_SQL, kPlikKorzeniaSql};
    if (lDzienne)
        for (const char* m : {"*.pdf", "*.jpg", "*.jpeg", "*.bmp"})
            maski.push_back(m);

    // A server installation's backup restored where no table is kept on a server: its rows,
    // which the backup holds in its files, stay in the files, and the user hears it.
    const bool kopiaSerwera = tabeleSerweraWKopii(nowe) && tabeleSerwera().empty();

    zn = Znacznik{"wyprowadzanie", nowe, stare, kopiaBiezacych, maski};
    std::vector<Przeniesienie> wyprowadzone;
    std::vector<Przeniesienie> wprowadzone;
    try {
        zapiszZnacznik(plikZn, zn);
        punkt("znacznik");
        if (utworzFolderDanych(stare) != 0) throw std::runtime_error(powodOtwarciaPlikuDanych(stare, errno));
        wyprowadz(korzen, stare, maski, wyprowadzone);
        utrwalPrzeniesienia({korzen, stare});
        punkt("wyprowadzone");
        zn.etap = "wprowadzanie";
        zapiszZnacznik(plikZn, zn);
        punkt("wprowadzanie");
        wprowadz(nowe, korzen, true, wprowadzone);
        utrwalPrzeniesienia({korzen, nowe});
        punkt("wprowadzone");
        zn.etap = "porzadki";
        zapiszZnacznik(plikZn, zn);
        punkt("porzadki");
    } catch (const std::exception& e) {
        const bool cofniete = cofnij(wprowadzone) && cofnij(wyprowadzone);
        usunFolderDanych(nowe);
        if (cofniete) {
            usunFolderDanych(stare);
            usunPlikDanych(plikZn);
            NIEPOWODZENIE("Nie można przywrócić kopii bezpieczeństwa: " + powodPlikow(e) + "." + niezmienione);
        } else {
            NIEPOWODZENIE("Nie można przywrócić kopii bezpieczeństwa: " + powodPlikow(e) +
                          ".\r\n\r\nPoprzednie dane programu znajdują się w folderze \"" + stare.string() + "\".");
        }
        return false;
    }
    usunFolderDanych(stare);
    usunFolderDanych(nowe);
    // The server's tables hold the restored rows before the restore is told done; the marker
    // stays until they do, so that a restore killed on the way has them moved at the next start.
    const bool naSerwer = lSQL && tekstZmiennejKopii("gFirma").empty();
    bool zSerwerem = false;
    if (naSerwer && !tabeleSerwera().empty()) {
        zn.etap = "serwer";
        try {
            zapiszZnacznik(plikZn, zn);
            zSerwerem = true;
            punkt("serwer");
        } catch (const std::exception&) {
            // the marker of "porzadki" stays: the next start finishes the files and the server alike
        }
    }
    if (!zSerwerem) usunPlikTrwale(plikZn);
    przywrocono_ = true;
    std::string serwer;
    if (naSerwer) {
        try {
            serwer = tabeleNaSerwerPoPrzywroceniu();
        } catch (const std::exception& e) {
            serwer = e.what();
        }
        if (zSerwerem) usunPlikTrwale(plikZn);
    }
    // The user hears that the data are back before any window of the follow-up opens.
    std::string blokady;
    if (!pominiete.empty()) {
        std::sort(pominiete.begin(), pominiete.end());
        for (const auto& n : pominiete)
            blokady += (blokady.empty() ? "" : ", ") + n;
        blokady =
            "\r\n\r\nNie przywrócono plików blokad sekcji zapisanych w archiwum (nie są danymi, lecz stanem pracy "
            "programu z chwili wykonania kopii): " +
            blokady + ".";
    }
    if (kopiaSerwera)
        blokady = "\r\n\r\nKopia pochodzi z instalacji przechowującej tabele na serwerze SQL. Ta instalacja nie "
                  "korzysta z serwera SQL, więc przywrócone dane pozostają w plikach programu, a serwera SQL nie "
                  "zmieniono." +
                  blokady;
    if (serwer.empty())
        POWIADOMIENIE("Przywrócono dane z kopii bezpieczeństwa." + blokady);
    else
        NIEPOWODZENIE("Przywrócono dane z kopii bezpieczeństwa w plikach programu, ale nie na serwerze SQL.\r\n\r\n" +
                      serwer + blokady);
    poZakonczeniu();
    return true;
}

namespace {

// The folders a restore of this data root makes beside it: "<prefix><time>", nothing more.
bool folderPrzywracania(const fs::path& p, const fs::path& korzen, const std::string& rodzaj)
{
    const std::string przedrostek = "." + korzen.filename().string() + rodzaj;
    const std::string n = p.filename().string();
    return p.parent_path() == korzen.parent_path() && n.rfind(przedrostek, 0) == 0 && n.size() > przedrostek.size() &&
           n.find_first_of("/\\") == std::string::npos;
}

// Every folder of the given kind beside the data root but the one kept; a link is removed as
// a link, never followed.
void usunFolderyObok(const fs::path& korzen, const std::string& rodzaj, const fs::path& zostaje = {})
{
    std::error_code ec;
    std::vector<fs::path> doUsuniecia;
    for (const auto& e : fs::directory_iterator(korzen.parent_path(), ec))
        if (folderPrzywracania(e.path(), korzen, rodzaj) && e.path() != zostaje) doUsuniecia.push_back(e.path());
    for (const auto& p : doUsuniecia)
        usunFolderDanych(p);
}

} // namespace

void BackDown::porzucPrzerwane(const fs::path& korzenDanych)
{
    const fs::path korzen = sciezkaKorzenia(korzenDanych.string());
    if (korzen.empty() || !korzen.has_parent_path()) return;
    usunFolderyObok(korzen, ".przywracanie-");
    usunFolderyObok(korzen, ".poprzednie-");
    usunPlikDanych(plikZnacznika(korzen));
    usunPlikDanych(plikZnacznika(korzen).string() + ".nowy");
}

bool BackDown::dokonczPrzerwane()
{
    const fs::path korzen = sciezkaKorzenia(tekstZmiennejKopii("KatalogKorzenia"));
    if (korzen.empty()) return false;
    const fs::path plikZn = plikZnacznika(korzen);
    const auto zn = czytajZnacznik(plikZn);
    std::error_code ec;
    // A marker killed before its rename: the one in place (or none) says the stage reached.
    usunPlikDanych(plikZn.string() + ".nowy");
    // An archive writer killed while it wrote (a daily, monthly or hand-made archive, or the copy
    // of the current data a killed restore was writing) left its temporary file ".<name>.tmp" in
    // the program's archive folder: it is no archive and goes, unless a writer still holds it.
    for (const char* rodzaj :
         {"Dzienne", "Miesięczne", "Kopie", AutomatycznaArchiwizacja::FOLDER_PRZED_PRZYWROCENIEM}) {
        std::vector<fs::path> niedokonczone;
        for (const auto& e : fs::directory_iterator(KatalogiProgramu::archiwum(rodzaj), ec)) {
            const std::string n = e.path().filename().string();
            if (n.size() > 5 && n.front() == '.' && (n.ends_with(".zip.tmp") || n.ends_with(".7z.tmp")))
                niedokonczone.push_back(e.path().parent_path() / n.substr(1, n.size() - 5));
        }
        for (const auto& archiwum : niedokonczone)
            usunPorzuconyZapis(archiwum);
    }
    // An archive unpacked beside the data root that no marker names is a copy of company data
    // no restore will use.
    usunFolderyObok(korzen, ".przywracanie-", zn ? zn->nowe : fs::path());
    if (!zn) return false;
    // The marker is a file anyone may change: it moves or removes only the two folders that a
    // restore of this data root makes beside it.
    if (!folderPrzywracania(zn->nowe, korzen, ".przywracanie-") ||
        !folderPrzywracania(zn->stare, korzen, ".poprzednie-")) {
        NIEPOWODZENIE("Nie rozpoznano stanu przerwanego przywracania kopii bezpieczeństwa zapisanego w pliku \"" +
                      plikZn.string() + "\". Dane programu nie zostały zmienione.");
        return true;
    }
    if (zn->etap == "rozpakowywanie") {
        // Nothing of the data root had moved yet: only the unpacked archive goes.
        usunFolderDanych(zn->nowe);
        usunPlikTrwale(plikZn);
        POWIADOMIENIE("Przywracanie kopii bezpieczeństwa zostało przerwane przed zmianą danych. Dane programu nie "
                      "zostały zmienione.");
        return true;
    }
    PULAZBIOROW().zamknijWszystkie();
    const std::string kopia =
        zn->kopia.empty() ? std::string() : "\r\n\r\nKopia danych sprzed przywracania: " + zn->kopia + ".";
    if (zn->etap == "wyprowadzanie") {
        // The archive's content had not started to move in: the data moved aside go back.
        const bool wszystko = !fs::exists(zn->stare, ec) || przywrocWyprowadzone(zn->stare, korzen);
        try {
            utrwalPrzeniesienia({korzen, zn->stare});
        } catch (const std::exception& e) {
            NIEPOWODZENIE(std::string("Nie można dokończyć przerwanego przywracania kopii bezpieczeństwa: ") +
                          e.what() + " Zostanie ono dokończone przy następnym uruchomieniu programu.");
            return true;
        }
        if (wszystko) usunFolderDanych(zn->stare);
        usunFolderDanych(zn->nowe);
        usunPlikTrwale(plikZn);
        if (wszystko)
            POWIADOMIENIE("Przywracanie kopii bezpieczeństwa zostało przerwane przed przeniesieniem danych z "
                          "archiwum. Przywrócono poprzednie dane programu." +
                          kopia);
        else
            NIEPOWODZENIE("Przywracanie kopii bezpieczeństwa zostało przerwane. Nie wszystkie poprzednie dane "
                          "programu udało się przenieść z powrotem; pozostałe znajdują się w folderze \"" +
                          zn->stare.string() + "\"." + kopia);
        return true;
    }
    if (zn->etap == "wprowadzanie") {
        // The current data were all aside and are kept in the copy: the move is completed.
        try {
            std::vector<Przeniesienie> dziennik;
            if (fs::exists(zn->nowe, ec)) wprowadz(zn->nowe, korzen, true, dziennik);
            utrwalPrzeniesienia({korzen, zn->nowe});
        } catch (const std::exception& e) {
            NIEPOWODZENIE("Nie można dokończyć przerwanego przywracania kopii bezpieczeństwa: " + powodPlikow(e) +
                          ".\r\n\r\nDane z archiwum znajdują się w folderze \"" + zn->nowe.string() +
                          "\", poprzednie dane w folderze \"" + zn->stare.string() + "\"." + kopia);
            return true;
        }
    }
    // "porzadki" (and a completed move): only the folders beside the data root are left, and
    // the tables kept on the server are brought to the restored files ("serwer" does only that).
    if (zn->etap == "wprowadzanie" || zn->etap == "porzadki" || zn->etap == "serwer") {
        usunFolderDanych(zn->stare);
        usunFolderDanych(zn->nowe);
        const std::string serwer = tabeleNaSerwerPoPrzerwanym();
        usunPlikTrwale(plikZn);
        if (const auto o = opcje()) o->wczytaj();
        if (serwer.empty())
            POWIADOMIENIE("Dokończono przerwane przywracanie kopii bezpieczeństwa: dane programu pochodzą z "
                          "przywróconego archiwum." +
                          kopia);
        else
            NIEPOWODZENIE("Dokończono przerwane przywracanie kopii bezpieczeństwa w plikach programu, ale nie na "
                          "serwerze SQL.\r\n\r\n" +
                          serwer + kopia);
        return true;
    }
    // A marker this program did not write is left for the user to look at.
    NIEPOWODZENIE("Nie rozpoznano stanu przerwanego przywracania kopii bezpieczeństwa zapisanego w pliku \"" +
                  plikZn.string() + "\". Dane programu nie zostały zmienione.");
    return true;
}

void BackDown::poZakonczeniu()
{
    if (const auto o = opcje()) o->wczytaj();
    const std::string korzen = tekstZmiennejKopii("KatalogKorzenia");
    std::error_code ec;
    if (!fs::is_directory(tekstZmiennejKopii("KatalogDanych"), ec)) {
        // The newest year the restored data hold becomes the accounting year; with none the
        // current calendar year is created.
        if (const int rok = najnowszyRok(sciezkaKorzenia(korzen)); rok != 0) {
            Z::ustaw("RokKsiegowy", rok);
            Z::ustaw("KatalogDanych", korzen + std::to_string(rok) + "/");
        } else {
            auto nowy = NowyRok::nowe();
            nowy->rok = Data::dzis().rok();
            if (nowy->utworz() && nowy->oOkno) EVENTLOOP(nowy->oOkno);
        }
    }
    Indeksowanie::nowe(Z::pobierz("RokKsiegowy"), Wartosc(false), Wartosc(true));
    const Wartosc sql = Z::pobierz("oSqlManager");
    // The server's tables were brought to the restored rows before the restore was told done.
    if (sql.jestObiektem() && sql.obiekt() && tekstZmiennejKopii("gFirma").empty()) lSQL = false;
    WybierzTaFirme();
}

std::string BackDown::opisArchiwum(const std::string& sciezka)
{
    const QFileInfo plik(QString::fromStdString(sciezka));
    // The kind is the archive folder's, which in office mode lies one level up.
    fs::path folderRodzaju = fs::path(sciezka).parent_path();
    if (!tekstZmiennejKopii("gFirma").empty()) folderRodzaju = folderRodzaju.parent_path();
    const std::string rodzaj = folderRodzaju.filename().string();
    std::string jakie = "archiwum dzienne";
    if (rodzaj == "Miesięczne")
        jakie = "archiwum miesięczne";
    else if (rodzaj == AutomatycznaArchiwizacja::FOLDER_PRZED_PRZYWROCENIEM)
        jakie = "dane sprzed przywracania";
    std::string firma;
    try {
        const auto f = FirmaWKopii::zArchiwum(sciezka);
        firma = f ? f->opis() : "brak danych firmy";
    } catch (const std::exception&) {
        firma = "archiwum uszkodzone";
    }
    return plik.lastModified().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")).toStdString() + "  (" + jakie + ")  " +
           firma;
}

void BackDown::otworzOkno()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;

    auto* okno = new QDialog;
    okno->setAttribute(Qt::WA_DeleteOnClose);
    okno->setWindowTitle(QString::fromUtf8(TYTUL));
    // Nothing else of the program is used while a restore may replace its data.
    okno->setWindowModality(Qt::ApplicationModal);
    auto* uklad = new QVBoxLayout(okno);
    uklad->addWidget(new QLabel(QStringLiteral("Archiwa automatyczne:"), okno));
    auto* lista = new QListWidget(okno);
    lista->setObjectName("archiwa");
    for (const auto& a : dostepneArchiwa()) {
        auto* pozycja = new QListWidgetItem(QString::fromStdString(opisArchiwum(a)), lista);
        pozycja->setData(Qt::UserRole, QString::fromStdString(a));
        pozycja->setToolTip(QString::fromStdString(a));
    }
    uklad->addWidget(lista);
    uklad->addWidget(new QLabel(QStringLiteral("Plik archiwum:"), okno));
    auto* wiersz = new QHBoxLayout;
    // Empty until an archive is chosen from the list or the file dialog, or typed whole.
    auto* plik = new QLineEdit(okno);
    plik->setObjectName("plik");
    auto* wybierz = new QPushButton(QStringLiteral("Wybierz..."), okno);
    wiersz->addWidget(plik);
    wiersz->addWidget(wybierz);
    uklad->addLayout(wiersz);
    auto* przywroc = new QPushButton(QString::fromUtf8(PRZYCISK), okno);
    auto* anuluj = new QPushButton(QStringLiteral("Anuluj"), okno);
    przywroc->setDefault(true);
    uklad->addWidget(przywroc);
    uklad->addWidget(anuluj);
    // The title is shown whole.
    okno->setMinimumWidth(std::max(480, okno->fontMetrics().horizontalAdvance(okno->windowTitle()) + 160));

    const auto ja = std::static_pointer_cast<BackDown>(shared_from_this());
    QObject::connect(lista, &QListWidget::currentItemChanged, plik, [plik](QListWidgetItem* p) {
        if (p) plik->setText(p->data(Qt::UserRole).toString());
    });
    QObject::connect(wybierz, &QPushButton::clicked, okno, [okno, plik] {
        const auto f =
            wybierzPlik(okno, QStringLiteral("Plik archiwum"), plik->text(), QStringLiteral("Archiwa (*.zip *.7z)"));
        if (f) plik->setText(*f);
    });
    // Closing the window in any way but a finished restore is the user's cancel, told when
    // the window closes: its deletion may come only as the program ends.
    auto* zakonczone = new bool(false);
    QObject::connect(okno, &QDialog::finished, okno, [ja, zakonczone] {
        if (!*zakonczone) ja->anuluj();
    });
    QObject::connect(okno, &QObject::destroyed, [zakonczone] { delete zakonczone; });
    QObject::connect(przywroc, &QPushButton::clicked, okno, [ja, okno, plik, zakonczone] {
        // One restore at a time: the window takes no second press while one works. Its
        // messages run over the window, which stays until the press is handled.
        OchronaOkna ochrona(okno);
        okno->setEnabled(false);
        const bool wykonane = ja->przywroc(ALLTRIM(plik->text().toStdString()));
        okno->setEnabled(true);
        if (!wykonane) return;
        *zakonczone = true;
        okno->close();
    });
    QObject::connect(anuluj, &QPushButton::clicked, okno, &QWidget::close);
    okno_ = okno;
    okno->show();
}

void BackDown::zarejestrujKlase()
{
    RejestrKlas::instancja().zarejestruj("BackDown", [](Argumenty) -> ObiektPtr { return nowe(); });
}

} // namespace jx
