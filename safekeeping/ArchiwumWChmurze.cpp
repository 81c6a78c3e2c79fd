#include "ArchiwumWChmurze.h"

#include "ArchiwumWChmurzePierwszyStart.h"
#include "Diagnostyka.h"
#include "DziennikRekordow.h"
#include "FirmaWKopii.h"
#include "Komunikaty.h"
#include "KopiaRobocza.h"
#include "OknoDanychLokalnych.h"
#include "OknoOczekiwania.h"
#include "Opcje.h"
#include "Pliki.h"
#include "PlikiDanych.h"
#include "Portal.h"
#include "PowodBledu.h"
#include "RejestrKlas.h"
#include "SekcjaSieciowa.h"
#include "Zakonczenie.h"
#include "Zbiory.h"
#include "Zip.h"
#include "ZmiennePubliczne.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <optional>

namespace fs = std::filesystem;

namespace jx {

namespace {

std::atomic<int> checkOut_{0};
std::atomic<int> checkIn_{0};
std::atomic<bool> pobrane_{false};

using Z = ZmiennePubliczne;

void slad(const std::string& t)
{
    if (Diagnostyka::wlaczona()) Diagnostyka::trace(t);
}

// This run's hold on the working copy, for the whole run.
std::optional<KopiaRobocza::Zajecie>& zajecie()
{
    static std::optional<KopiaRobocza::Zajecie> z;
    return z;
}

std::string kopiaRobocza()
{
    return Z::pobierz("KatalogProgramu").jakoTekst() + "/DaneLokalne";
}

std::function<void(const std::string&)>& punktyChmury()
{
    static std::function<void(const std::string&)> p;
    return p;
}

void punktChmury(const std::string& nazwa)
{
    if (punktyChmury()) punktyChmury()(nazwa);
}

// Who a working copy belongs to: the portal account it was taken out for and the company whose
// data it holds, recorded beside it (".<copy>.konto"); a copy set aside carries its record beside
// it in the folder of copies set aside, with whether the user gave it up.
// The portal's archive the copy was taken from, as far as it is known: the print of its bytes,
// its size and the time of its check-in as the portal told them. A copy begun where the portal
// held no archive records that (sha256 "brak"): an archive found there later is another's.
struct OdciskArchiwum {
    std::string sha256;     // "" unknown
    long long rozmiar = -1; // -1 unknown
    std::string zapisano;   // "" unknown
    bool znany() const { return !sha256.empty() || rozmiar >= 0 || !zapisano.empty(); }
};
constexpr const char* BEZ_ARCHIWUM = "brak";

struct WlascicielKopii {
    std::string konto;
    std::string nip;
    bool porzucona = false; // set aside on the user's "Wgraj dane z serwera": never offered again
    OdciskArchiwum archiwum;
};

fs::path bezSeparatoraChmury(std::string t)
{
    while (t.size() > 1 && (t.back() == '/' || t.back() == '\\'))
        t.pop_back();
    return fs::path(t);
}

fs::path plikWlasciciela(const fs::path& kopia)
{
    return kopia.parent_path() / ("." + kopia.filename().string() + ".konto");
}

fs::path folderOdlozonych()
{
    return fs::path(Z::pobierz("KatalogProgramu").jakoTekst()) / "DaneLokalneOdlozone";
}

// What the record beside a copy says: none, a whole record, or something that is no record (a
// folder or a link in its place, a cut or garbled text, an account named twice), with why.
struct ZapisKopii {
    enum class Stan { Brak, Caly, Uszkodzony } stan = Stan::Brak;
    WlascicielKopii wlasciciel;
    std::string powod; // for Uszkodzony, in the user's words
    bool caly() const { return stan == Stan::Caly; }
};

ZapisKopii uszkodzony(std::string powod)
{
    return {ZapisKopii::Stan::Uszkodzony, {}, std::move(powod)};
}

// A record is read as a file of its own (never through a link) and only as long as one can be.
// Its lines may end in CR LF (edited on another system); it holds one "konto=" line, at most one
// "nip=" and one "porzucona=1", and ends with its line end as it was written: anything else is
// a damaged record, named as such, and proves nothing.
ZapisKopii czytajZapis(const fs::path& plik)
{
    std::error_code ec;
    const auto st = fs::symlink_status(plik, ec);
    if (!fs::exists(st)) return {};
    if (fs::is_directory(st)) return uszkodzony("w jego miejscu jest folder");
    if (!fs::is_regular_file(st)) return uszkodzony("w jego miejscu jest dowiązanie lub inny obiekt");
    const auto t = czytajPlikCaly(plik, 4096);
    if (!t) return uszkodzony("nie można go odczytać");
    if (t->empty()) return uszkodzony("plik jest pusty");
    if (t->back() != '\n') return uszkodzony("plik jest niepełny");
    if (t->find('\0') != std::string::npos) return uszkodzony("plik zawiera niedozwolone znaki");
    ZapisKopii z{ZapisKopii::Stan::Caly, {}, {}};
    int konta = 0, nipy = 0, porzucenia = 0, odciski = 0, rozmiary = 0, daty = 0;
    std::size_t od = 0;
    while (od < t->size()) {
        const std::size_t koniec = t->find('\n', od);
        std::string wiersz = t->substr(od, koniec - od);
        od = koniec + 1;
        if (!wiersz.empty() && wiersz.back() == '\r') wiersz.pop_back();
        if (wiersz.empty()) continue;
        if (wiersz.rfind("konto=", 0) == 0) {
            z.wlasciciel.konto = wiersz.substr(6);
            ++konta;
        } else if (wiersz.rfind("nip=", 0) == 0) {
            z.wlasciciel.nip = wiersz.substr(4);
            ++nipy;
        } else if (wiersz == "porzucona=1") {
            z.wlasciciel.porzucona = true;
            ++porzucenia;
        } else if (wiersz.rfind("sha256=", 0) == 0) {
            const std::string o = wiersz.substr(7);
            if (o != BEZ_ARCHIWUM && (o.size() != 64 || o.find_first_not_of("0123456789abcdef") != std::string::npos))
                return uszkodzony("plik zawiera nieprawidłowy odcisk archiwum");
            z.wlasciciel.archiwum.sha256 = o;
            ++odciski;
        } else if (wiersz.rfind("rozmiar=", 0) == 0) {
            const std::string r = wiersz.substr(8);
            if (r.empty() || r.size() > 18 || r.find_first_not_of("0123456789") != std::string::npos)
                return uszkodzony("plik zawiera nieprawidłowy rozmiar archiwum");
            z.wlasciciel.archiwum.rozmiar = std::stoll(r);
            ++rozmiary;
        } else if (wiersz.rfind("zapisano=", 0) == 0) {
            z.wlasciciel.archiwum.zapisano = wiersz.substr(9);
            ++daty;
        } else {
            return uszkodzony("plik zawiera nieznany wiersz");
        }
        if (wiersz.find('\r') != std::string::npos) return uszkodzony("plik zawiera niedozwolone znaki");
    }
    if (konta == 0) return uszkodzony("plik nie wskazuje konta");
    if (konta > 1) return uszkodzony("plik wskazuje więcej niż jedno konto");
    if (nipy > 1 || porzucenia > 1 || odciski > 1 || rozmiary > 1 || daty > 1)
        return uszkodzony("plik zawiera powtórzone wiersze");
    return z;
}

std::optional<WlascicielKopii> czytajWlasciciela(const fs::path& plik)
{
    const ZapisKopii z = czytajZapis(plik);
    if (!z.caly()) return std::nullopt;
    return z.wlasciciel;
}

// A name that is free in the folder: the given one, else with "_2", "_3" ... after it.
fs::path wolnaNazwa(const fs::path& folder, const std::string& nazwa, const std::string& koncowka = {})
{
    std::error_code ec;
    fs::path cel = folder / (nazwa + koncowka);
    for (int i = 2; fs::exists(fs::symlink_status(cel, ec)) ||
                    (koncowka.empty() && fs::exists(fs::symlink_status(cel.string() + ".konto", ec)));
         ++i)
        cel = folder / (nazwa + "_" + std::to_string(i) + koncowka);
    return cel;
}

std::string chwila()
{
    return QDateTime::currentDateTime().toString("yyyy-MM-dd_HH-mm-ss").toStdString();
}

// Something that is no record where a record is to be written (a folder, a link) is moved whole
// into the folder of copies set aside, kept as it was; a damaged record never blocks a new one.
void zwolnijMiejsceZapisu(const fs::path& plik)
{
    std::error_code ec;
    const auto st = fs::symlink_status(plik, ec);
    if (!fs::exists(st) || fs::is_regular_file(st)) return;
    fs::create_directories(folderOdlozonych(), ec);
    const fs::path cel = wolnaNazwa(folderOdlozonych(), chwila() + "_zapis", ".konto-uszkodzony");
    fs::rename(plik, cel, ec);
    if (ec) throw BladArchiwum("Nie można przenieść pliku " + plik.string() + " do folderu " + cel.string() + ".");
}

void zapiszWlasciciela(const fs::path& plik, const WlascicielKopii& w)
{
    // An account name that could break the record's lines names no account.
    const auto wiersz = [](const std::string& t) {
        return t.find_first_of(std::string("\0\r\n", 3)) == std::string::npos;
    };
    if (!wiersz(w.konto) || !wiersz(w.nip) || !wiersz(w.archiwum.zapisano))
        throw BladArchiwum("Nie można zapisać pliku " + plik.string() + ".");
    zwolnijMiejsceZapisu(plik);
    std::string tresc = "konto=" + w.konto + "\nnip=" + w.nip + "\n" + (w.porzucona ? "porzucona=1\n" : "");
    if (!w.archiwum.sha256.empty()) tresc += "sha256=" + w.archiwum.sha256 + "\n";
    if (w.archiwum.rozmiar >= 0) tresc += "rozmiar=" + std::to_string(w.archiwum.rozmiar) + "\n";
    if (!w.archiwum.zapisano.empty()) tresc += "zapisano=" + w.archiwum.zapisano + "\n";
    if (!zapiszPlikCaly(plik, tresc))
        throw BladArchiwum("Nie można zapisać pliku " + plik.string() + ".");
}

// The company the copy's data name (its newest year's), or nullopt.
std::optional<FirmaWKopii> firmaKopii(const fs::path& kopia)
{
    return FirmaWKopii::zDanych(kopia, {}).firma;
}

// The copy's data name a company by a valid NIP that is not the account's (when the portal tells
// the account's): another company's data, whatever else is recorded.
bool innaFirmaKonta(const std::optional<FirmaWKopii>& firma, const std::string& nipKonta)
{
    return firma && FirmaWKopii::nipPolski(nipKonta) && firma->inna(FirmaWKopii{"", nipKonta});
}

// The copy's company proved the account's by the NIP rule: a valid NIP on both sides, the same.
// Without the account's NIP from the portal, or the company's in the data, nothing is proved.
bool firmaKonta(const std::optional<FirmaWKopii>& firma, const std::string& nipKonta)
{
    return firma && firma->taSama(FirmaWKopii{"", nipKonta});
}

// A copy holding no file but its lock file holds nothing of anybody's.
bool bezDanych(const fs::path& kopia)
{
    bool dane = false;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(kopia, ec);
         !dane && !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        dane = !fs::is_directory(it->symlink_status(ec)) &&
               QString::fromStdString(it->path().filename().string()).compare("Kontrola.dbf", Qt::CaseInsensitive) != 0;
    return !dane && !ec;
}

// The copy is proved this account's: its company is the account's by the NIP rule, and its record
// (whole) names this account, or there is none (left by an earlier version). A record alone, or a
// NIP missing on either side, proves nothing.
bool kopiaKonta(const fs::path& kopia, const std::string& konto, const std::string& nipKonta)
{
    if (bezDanych(kopia)) return true;
    const ZapisKopii z = czytajZapis(plikWlasciciela(kopia));
    if (z.stan == ZapisKopii::Stan::Uszkodzony) return false;
    if (z.caly() && (konto.empty() || z.wlasciciel.konto != konto)) return false;
    return firmaKonta(firmaKopii(kopia), nipKonta);
}

// The copy moved whole into the folder of copies set aside, its record beside it there; the
// folder's path. Nothing of it is removed.
fs::path odlozKopie(const fs::path& kopia, const WlascicielKopii& w)
{
    const fs::path folder = folderOdlozonych();
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::string nazwa = chwila();
    if (FirmaWKopii::nipPolski(w.nip)) nazwa += "_NIP_" + w.nip;
    const fs::path cel = wolnaNazwa(folder, nazwa);
    // The record first: a copy found set aside is never without one.
    zapiszWlasciciela(cel.string() + ".konto", w);
    punktChmury("odkladanie-zapis");
    TabelaDbf::zamknijNieuzywane();
    fs::rename(kopia, cel, ec);
    if (ec) {
        fs::remove(cel.string() + ".konto", ec);
        throw BladArchiwum("Nie można przenieść danych z folderu " + kopia.string() + " do folderu " + cel.string() +
                           ".");
    }
    punktChmury("odkladanie-przeniesiona");
    // The copy's own record goes with it: whole, it is the record written above; damaged, it is
    // kept beside the copy as it was.
    const fs::path zapis = plikWlasciciela(kopia);
    if (czytajZapis(zapis).stan == ZapisKopii::Stan::Uszkodzony)
        fs::rename(zapis, wolnaNazwa(folder, cel.filename().string(), ".konto-uszkodzony"), ec);
    else
        fs::remove(zapis, ec);
    punktChmury("odkladanie-koniec");
    return cel;
}

// A copy set aside comes back into the place of the working copy (none being there) for the
// account its record names, or, its record naming none, for the account of its company; either way
// only when its company is proved the account's by the NIP rule. The newest comes back; any older
// one that would come back is given up first (its record marked, the copy kept where it is): once
// the newer copy is uploaded it would go up over it. The folder that came back ("" none) and those
// given up.
// Those whose record names this account but whose company no NIP proves (nor disproves) are named,
// so that nobody works on the portal's older data unaware of them; but for the one set aside by
// this very login (its notice said so already).
struct Przywrocona {
    std::string folder;
    std::vector<std::string> starsze;
    std::vector<std::string> czekajace;
};

Przywrocona przywrocOdlozona(const fs::path& kopia, const std::string& konto, const std::string& nipKonta,
                             const fs::path& odlozonaTeraz)
{
    std::error_code ec;
    if (konto.empty() || fs::exists(fs::symlink_status(kopia, ec))) return {};
    std::vector<std::pair<fs::path, WlascicielKopii>> odlozone;
    Przywrocona wynik;
    for (const auto& e : fs::directory_iterator(folderOdlozonych(), ec)) {
        const fs::path f = e.path();
        const fs::path folder = f.parent_path() / f.stem();
        if (f.extension() != ".konto" || !fs::is_directory(fs::symlink_status(folder, ec))) continue;
        const auto w = czytajWlasciciela(f);
        if (!w || !(w->konto == konto || w->konto.empty()) || w->porzucona) continue;
        const auto firma = firmaKopii(folder);
        if (firmaKonta(firma, nipKonta))
            odlozone.emplace_back(folder, *w);
        else if (w->konto == konto && !innaFirmaKonta(firma, nipKonta) && folder != odlozonaTeraz)
            wynik.czekajace.push_back(folder.string());
    }
    std::sort(wynik.czekajace.begin(), wynik.czekajace.end());
    if (odlozone.empty()) return wynik;
    std::sort(odlozone.begin(), odlozone.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    // The older first: killed before the newest moved, the newest is still there to come back.
    for (std::size_t i = 0; i + 1 < odlozone.size(); ++i) {
        WlascicielKopii w = odlozone[i].second;
        w.porzucona = true;
        zapiszWlasciciela(odlozone[i].first.string() + ".konto", w);
        wynik.starsze.push_back(odlozone[i].first.string());
        punktChmury("powrot-starsza");
    }
    const auto& [f, w] = odlozone.back();
    // Back in place, the copy is this account's, as proved above.
    zapiszWlasciciela(plikWlasciciela(kopia),
                      WlascicielKopii{konto, FirmaWKopii::nipPolski(nipKonta) ? nipKonta : w.nip, false, w.archiwum});
    punktChmury("powrot-zapis");
    fs::rename(f, kopia, ec);
    // Not moved, the copy stays set aside whole with its record, the record just written names
    // nothing in the working place, and the user is told.
    if (ec) {
        fs::remove(plikWlasciciela(kopia), ec);
        throw BladArchiwum("Nie można przenieść danych z folderu " + f.string() + " do folderu " + kopia.string() +
                           ".");
    }
    punktChmury("powrot-przeniesiona");
    fs::remove(f.string() + ".konto", ec);
    punktChmury("powrot-koniec");
    wynik.folder = f.string();
    return wynik;
}

// How a message names the company of a copy's data.
std::string opisFirmyKopii(const std::optional<FirmaWKopii>& firma)
{
    return firma ? "firmy " + firma->opis() : "firmy, której nie można ustalić";
}

// Another account's or company's copy (or one nobody can prove) set aside whole and named; the
// folder it went to.
fs::path odlozKopieInnegoKonta(const fs::path& sciezkaKopii, const std::string& konto, const std::string& nipKonta)
{
    const auto firma = firmaKopii(sciezkaKopii);
    const ZapisKopii zapis = czytajZapis(plikWlasciciela(sciezkaKopii));
    WlascicielKopii w = zapis.wlasciciel;
    // Only a copy set aside on the user's "Wgraj dane z serwera" is given up: a copy found in the
    // working place never was, whatever its record says.
    w.porzucona = false;
    if (firma && FirmaWKopii::nipPolski(firma->nip)) w.nip = firma->nip;
    // Another company's data under this very account are offered to no account again; data this
    // account's record names but no NIP proves stay offered to it, for a login that proves them.
    if (w.konto == konto && innaFirmaKonta(firma, nipKonta)) w.konto.clear();
    std::string dlaczego;
    if (zapis.stan == ZapisKopii::Stan::Uszkodzony)
        dlaczego = ". Zapis o koncie tych danych (plik \"" + plikWlasciciela(sciezkaKopii).string() +
                   "\") nie jest prawidłowy: " + zapis.powod;
    else if (!innaFirmaKonta(firma, nipKonta) && (!zapis.caly() || zapis.wlasciciel.konto == konto))
        dlaczego = ". Numer NIP firmy tych danych lub firmy konta jest nieznany, więc nie można potwierdzić, że "
                   "należą one do tego konta";
    const fs::path odlozona = odlozKopie(sciezkaKopii, w);
    POWIADOMIENIE(
        "Na tym komputerze są dane " + opisFirmyKopii(firma) + ", które nie zostały przesłane do chmury" +
        (w.konto.empty() ? std::string() : " z konta \"" + w.konto + "\"") + dlaczego +
        (konto.empty() ? std::string(". Nie można ustalić, na które konto zalogowano się w portalu")
                       : ". Zalogowano się na konto \"" + konto + "\"") +
        (FirmaWKopii::nipPolski(nipKonta) ? " firmy o numerze NIP " + nipKonta : std::string()) +
        ", więc tych danych nie otwarto ani nie przesłano do chmury. Przeniesiono je do folderu \"" +
        odlozona.string() + "\"" +
        (w.konto.empty() ? std::string(".") : " i zostaną zaproponowane po zalogowaniu na konto \"" + w.konto + "\"."));
    return odlozona;
}

bool naLiscie(const std::string& rozszerzenie, const char* lista)
{
    const QStringList l = QString::fromLatin1(lista).split('|');
    return l.contains(QString::fromStdString(rozszerzenie), Qt::CaseInsensitive);
}

// The SHA-256 of a file's bytes in hex; "" when it cannot be read.
std::string odciskPliku(const std::string& plik)
{
    QFile f(QString::fromStdString(plik));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!h.addData(&f)) return {};
    return h.result().toHex().toStdString();
}

// The archive the portal holds now, as made from the zip this run took down or sent up: the
// print and size of those very bytes, and the portal's check-in time when its answer tells about
// these bytes (and not about an archive another computer checked in meanwhile).
OdciskArchiwum odciskZZipu(const std::string& zip)
{
    OdciskArchiwum o;
    o.sha256 = odciskPliku(zip);
    std::error_code ec;
    const auto rozmiar = fs::file_size(zip, ec);
    if (!ec) o.rozmiar = static_cast<long long>(rozmiar);
    if (const auto opis = PortalApi::companyArchiveInfo(); opis && opis->jest) {
        const bool teSame = opis->sha256.empty() ? opis->rozmiar >= 0 && opis->rozmiar == o.rozmiar
                                                 : opis->sha256 == o.sha256;
        if (teSame) o.zapisano = opis->zapisano;
    }
    return o;
}

// The same archive as the copy's, as far as the portal tells: the prints when both are known,
// otherwise the size and the check-in time; every part known on both sides must agree.
enum class StanArchiwum { Ten, Nowszy, Nieznany };

StanArchiwum porownajArchiwum(const OdciskArchiwum& kopii, const std::optional<OpisArchiwumPortalu>& teraz)
{
    if (!teraz || !kopii.znany()) return StanArchiwum::Nieznany;
    // An archive gone since holds nobody's work.
    if (!teraz->jest) return StanArchiwum::Ten;
    if (kopii.sha256 == BEZ_ARCHIWUM) return StanArchiwum::Nowszy;
    bool porownane = false;
    if (!kopii.sha256.empty() && !teraz->sha256.empty()) {
        if (kopii.sha256 != teraz->sha256) return StanArchiwum::Nowszy;
        porownane = true;
    }
    if (kopii.rozmiar >= 0 && teraz->rozmiar >= 0) {
        if (kopii.rozmiar != teraz->rozmiar) return StanArchiwum::Nowszy;
        porownane = true;
    }
    if (!kopii.zapisano.empty() && !teraz->zapisano.empty()) {
        if (kopii.zapisano != teraz->zapisano) return StanArchiwum::Nowszy;
        porownane = true;
    }
    return porownane ? StanArchiwum::Ten : StanArchiwum::Nieznany;
}

// The portal's check-in time in the program's date format ("" not told, or not a time).
std::string dataPortalu(const std::string& iso)
{
    if (iso.empty()) return {};
    const QDateTime t = QDateTime::fromString(QString::fromStdString(iso), Qt::ISODateWithMs);
    return t.isValid() ? dataICzas(t.toLocalTime()) : std::string();
}

// Who checked the portal's archive in, for the user: "na komputerze "B"" or "na innym komputerze".
std::string ktoZapisalWChmurze(const OpisArchiwumPortalu& opis)
{
    return opis.komputer.empty() ? std::string("na innym komputerze") : "na komputerze \"" + opis.komputer + "\"";
}

std::string kiedyZapisalWChmurze(const OpisArchiwumPortalu& opis)
{
    const std::string d = dataPortalu(opis.zapisano);
    return d.empty() ? std::string() : " dnia " + d;
}

// The local-data window; with the portal's archive as it stands (when the portal tells it), and
// when another computer checked in since the copy was taken, who and when.
std::string wyborDanychLokalnych(const std::string& kopia, const std::optional<OpisArchiwumPortalu>& teraz,
                                 bool nowsze)
{
    OpisDanychLokalnych opis;
    opis.naglowek = {"Na lokalnym komputerze odnaleziono dane,", "które nie zostały przesłane na serwer.",
                     "Mogło tak się stać jeżeli program nie został prawidłowo zamknięty,",
                     "lub wystąpił problem w trakcie przesyłania danych na serwer."};
    if (nowsze && teraz) {
        const std::string kiedy = dataPortalu(teraz->zapisano);
        opis.naglowek[2] = "Od ich pobrania dane w chmurze zapisano " + ktoZapisalWChmurze(*teraz) + ",";
        opis.naglowek[3] = (kiedy.empty() ? std::string() : "dnia " + kiedy + ", ") +
                           "a dane lokalne nie zawierają tych zmian.";
    }
    opis.kolumny[0] = {"Wgraj dane z serwera", "nadpisując dane lokalne"};
    if (teraz && teraz->jest)
        if (const std::string d = dataPortalu(teraz->zapisano); !d.empty()) opis.kolumny[0].push_back("Dane z: " + d);
    opis.kolumny[1] = {"Pracuj na danych lokalnych", "i zignoruj dane z serwera",
                       "Liczba plików: " + std::to_string(liczbaPlikowDanych(kopia))};
    const std::string data = dataNajnowszegoPliku(kopia);
    if (!data.empty()) opis.kolumny[1].push_back("Dane z: " + data);
    opis.niekompletne = !QFileInfo(QString::fromStdString(kopia + "/Tabele")).isDir();
    if (opis.niekompletne) {
        opis.kolumny[1].push_back("Dane lokalne najprawdopodobniej");
        opis.kolumny[1].push_back("są niekompletne");
    }
    opis.kolumny[2] = {"Jeśli nie jesteś pewien", "skontaktuj się z administratorem", "lub pomocą techniczną"};
    return OknoDanychLokalnych::pokaz(opis);
}

constexpr const char* kBezLogowania =
    "Nie zalogowano się do portalu, więc nie można pobrać danych firmy z archiwum w chmurze. Program zostanie "
    "zamknięty.";
constexpr const char* kBezPrzyczyny =
    "Nie udało się pobrać danych firmy z archiwum w chmurze: portal nie podał przyczyny. Program zostanie zamknięty.";
constexpr const char* kBezDanych =
    "Nie wybrano danych firmy do pracy z archiwum w chmurze. Program zostanie zamknięty.";

// The portal holds no archive yet: the welcome window decides.
void pierwszyStart()
{
    const int wynik = ArchiwumWChmurzePierwszyStart::nowe()->showDialog();
    if (wynik == 1) {
        pobrane_ = true;
    } else if (wynik == 2) {
        auto& r = RejestrKlas::instancja();
        if (const ObiektPtr o = r.istnieje("BackDown") ? r.utworz("BackDown") : nullptr) {
            o->ustaw("lPytajCzyPrzedPrzywroceniemUtworzycKopie", false);
            o->ustaw("bAnuluj", blokZ([](Argumenty) {
                         NIEPOWODZENIE(std::string(kBezDanych));
                         APPQUIT(1);
                         return Wartosc();
                     }));
            o->wyslij("wykonaj", {});
        }
        pobrane_ = true;
    } else if (wynik == 3) {
        NIEPOWODZENIE(std::string(kBezDanych));
        APPQUIT(1);
    }
}

} // namespace

void ArchiwumWChmurze::checkOut()
{
    ++checkOut_;
    slad("ArchiwumWChmurze():checkOut()");
    // Taken out already in this run (the network start asks again after the login).
    if (pobrane_) return;
    const std::string kopia = kopiaRobocza();
    auto teraz = KopiaRobocza::zajmij(kopia);
    if (!teraz || KopiaRobocza::zajeta(kopia)) BLADKRYTYCZNY("Program jest już otwarty dla wybranej firmy");
    zajecie() = std::move(teraz);
    // A check-out killed while swapping in the portal's data is completed first.
    try {
        KopiaRobocza::dokonczZamiane(kopia);
    } catch (const std::exception& blad) {
        BLADKRYTYCZNY("Nie można dokończyć przerwanego pobierania danych z chmury. " + powodPlikow(blad));
    }
    if (const auto o = opcje()) o->wczytaj();
    // Every way out with an error code tells the user why.
    if (!PortalLogowanie::jestZalogowany()) {
        NIEPOWODZENIE(std::string(kBezLogowania));
        APPQUIT(1);
        return;
    }

    // The working copy belongs to one account and one company: another's is set aside whole,
    // named, and never opened or uploaded for this account; this account's set aside earlier comes
    // back.
    const std::string konto = PortalLogowanie::konto();
    const std::string nipKonta = PortalLogowanie::nipFirmy();
    const fs::path sciezkaKopii = bezSeparatoraChmury(kopia);
    const WlascicielKopii tegoKonta{konto, nipKonta, false, {}};
    // In this order: the copy in the way goes aside first, so a copy of this account set aside
    // earlier can take its place.
    fs::path odlozonaTeraz;
    try {
        if (QFileInfo(QString::fromStdString(kopia)).isDir() && !kopiaKonta(sciezkaKopii, konto, nipKonta))
            odlozonaTeraz = odlozKopieInnegoKonta(sciezkaKopii, konto, nipKonta);
    } catch (const std::exception& blad) {
        BLADKRYTYCZNY("Nie można odłożyć danych lokalnych innej firmy. " + powodPlikow(blad));
    }
    try {
        const auto lista = [](const std::vector<std::string>& foldery) {
            std::string t;
            for (const auto& f : foldery)
                t += (t.empty() ? "\"" : ", \"") + f + "\"";
            return (foldery.size() == 1 ? "w folderze " : "w folderach ") + t;
        };
        const Przywrocona wrocila = przywrocOdlozona(sciezkaKopii, konto, nipKonta, odlozonaTeraz);
        if (!wrocila.czekajace.empty())
            POWIADOMIENIE("Dane nieprzesłane wcześniej do chmury z konta \"" + konto + "\" czekają " +
                          lista(wrocila.czekajace) +
                          ", ale numer NIP firmy tych danych lub firmy konta jest nieznany, więc nie można "
                          "potwierdzić, że należą one do tego konta. Nie otwarto ich; zostaną zaproponowane po "
                          "zalogowaniu, gdy numer NIP potwierdzi firmę.");
        if (!wrocila.folder.empty()) {
            const std::string starsze = wrocila.starsze.empty() ? std::string() : lista(wrocila.starsze);
            POWIADOMIENIE("Dane " + opisFirmyKopii(firmaKopii(sciezkaKopii)) +
                          " nieprzesłane wcześniej do chmury z tego konta wróciły z folderu \"" + wrocila.folder +
                          "\" na miejsce danych lokalnych." +
                          (starsze.empty()
                               ? std::string()
                               : " Starsze dane tej firmy, odłożone " + starsze +
                                     ", nie będą już proponowane, bo zastąpiłyby nowsze: pozostają tam bez zmian."));
        }
    } catch (const std::exception& blad) {
        // The copy stays set aside, whole; the login goes on without it.
        NIEPOWODZENIE("Nie można przywrócić danych lokalnych odłożonych wcześniej. " + powodPlikow(blad));
    }

    bool zSerwera = false;
    // The local work that the portal's newer data replace is kept beside, never lost unasked.
    std::optional<WlascicielKopii> odlozyc;
    if (QFileInfo(QString::fromStdString(kopia)).isDir()) {
        // The copy's record (this account's, as proved above) knows the archive it was taken from;
        // the portal tells the archive as it stands, as far as it can.
        const ZapisKopii zapis = czytajZapis(plikWlasciciela(sciezkaKopii));
        const OdciskArchiwum odcisk = zapis.caly() ? zapis.wlasciciel.archiwum : OdciskArchiwum{};
        const auto teraz = PortalApi::companyArchiveInfo();
        const bool nowsze = porownajArchiwum(odcisk, teraz) == StanArchiwum::Nowszy;
        for (;;) {
            const std::string wybor = wyborDanychLokalnych(kopia, teraz, nowsze);
            if (wybor == "S") {
                zSerwera = true;
                if (nowsze) {
                    WlascicielKopii w = zapis.caly() ? zapis.wlasciciel : tegoKonta;
                    w.porzucona = true;
                    odlozyc = w;
                }
                break;
            }
            if (wybor != "L") BLADKRYTYCZNY("Program zatrzymany");
            WlascicielKopii w = tegoKonta;
            w.archiwum = odcisk;
            if (nowsze) {
                // The newer archive goes only by an explicit choice that names what is lost.
                const std::string kto = ktoZapisalWChmurze(*teraz);
                if (!PYTANIEDOMYSLNIENIE(
                        "Dane firmy w chmurze zapisano " + kto + kiedyZapisalWChmurze(*teraz) +
                        ", po pobraniu danych lokalnych na ten komputer.\r\nDane lokalne nie zawierają tych zmian: "
                        "przy zamknięciu programu zastąpią one dane w chmurze, a zmiany zapisane " +
                        kto + " zostaną utracone.\r\n\r\nCzy mimo to chcesz pracować na danych lokalnych?\r\n\r\n"
                              "Tak - praca na danych lokalnych, zmiany zapisane " +
                        kto + " zostaną utracone.\r\nNie - powrót do wyboru danych."))
                    continue;
                // Chosen: the copy now goes up over the archive as it stands.
                w.archiwum = {teraz->sha256, teraz->rozmiar, teraz->zapisano};
            }
            try {
                zapiszWlasciciela(plikWlasciciela(sciezkaKopii), w);
            } catch (const std::exception& blad) {
                BLADKRYTYCZNY(powodPlikow(blad));
            }
            pobrane_ = true;
            return;
        }
    }

    QTemporaryDir tmp;
    const std::string zip = tmp.filePath("archiwum.zip").toStdString();
    std::string odpowiedz(256, ' ');
    if (tmp.isValid() && PortalApi::companyArchiveCheckout(zip, odpowiedz)) {
        fs::path odlozona;
        try {
            if (odlozyc) odlozona = odlozKopie(sciezkaKopii, *odlozyc);
        } catch (const std::exception& blad) {
            BLADKRYTYCZNY("Nie można zachować danych lokalnych. " + powodPlikow(blad) +
                          " Dane pozostaną bez zmian. Program zatrzymany.");
        }
        try {
            KopiaRobocza::rozpakuj(zip, kopia);
            // The account's own archive: its company's NIP is noted when the portal tells none, so
            // that no other company's data go up in its place. The archive it came from is known
            // by its bytes.
            WlascicielKopii w = tegoKonta;
            w.archiwum = odciskZZipu(zip);
            if (const auto firma = firmaKopii(sciezkaKopii);
                !FirmaWKopii::nipPolski(w.nip) && firma && FirmaWKopii::nipPolski(firma->nip))
                w.nip = firma->nip;
            zapiszWlasciciela(plikWlasciciela(sciezkaKopii), w);
        } catch (const std::exception& blad) {
            // Not checked out: nothing of this copy goes back over the portal's archive.
            BLADKRYTYCZNY("Nie można rozpakować danych pobranych z chmury. " + powodPlikow(blad));
        }
        if (!odlozona.empty())
            POWIADOMIENIE("Dane, które były na tym komputerze i nie zostały przesłane do chmury, zostały zachowane w "
                          "folderze \"" +
                          odlozona.string() + "\".");
        pobrane_ = true;
        return;
    }
    const std::string powod = QString::fromStdString(odpowiedz).trimmed().toStdString();
    if (powod == "notFound") {
        try {
            // "Wgraj dane z serwera" when the server holds nothing yet: the company begins without
            // the local data, which are set aside whole rather than taken for the new company's.
            if (zSerwera && QFileInfo(QString::fromStdString(kopia)).isDir()) {
                auto w = czytajWlasciciela(plikWlasciciela(sciezkaKopii)).value_or(tegoKonta);
                w.porzucona = true;
                const auto firma = firmaKopii(sciezkaKopii);
                if (firma && FirmaWKopii::nipPolski(firma->nip)) w.nip = firma->nip;
                const fs::path odlozona = odlozKopie(sciezkaKopii, w);
                POWIADOMIENIE("W chmurze nie ma jeszcze danych tej firmy, więc zgodnie z wyborem \"Wgraj dane z "
                              "serwera\" praca rozpocznie się bez danych lokalnych " +
                              opisFirmyKopii(firma) + ". Nie zostały one usunięte: przeniesiono je do folderu \"" +
                              odlozona.string() + "\".");
            }
            // Begun where the portal holds no archive: one found there later is another computer's.
            WlascicielKopii w = tegoKonta;
            w.archiwum.sha256 = BEZ_ARCHIWUM;
            zapiszWlasciciela(plikWlasciciela(sciezkaKopii), w);
        } catch (const std::exception& blad) {
            BLADKRYTYCZNY("Nie można odłożyć danych lokalnych. " + powodPlikow(blad));
        }
        pierwszyStart();
        return;
    }
    if (powod == "locked") {
        NIEPOWODZENIE("Archiwum jest zablokowane. Program może być uruchomiony na innym komputerze lub został "
                      "uruchomiony i nieprawidłowo zamknięty.\r\n\r\nJeżeli nikt nie korzysta z programu możesz "
                      "odblokować archiwum na stronie " +
                      uslugaPortalu().adresStronyArchiwum() + " w Ustawienia\\Archiwum w chmurze i spróbuj ponownie.");
    } else if (powod == "notReady") {
        NIEPOWODZENIE("Archiwum nie jest jeszcze gotowe, spróbuj ponownie później.");
    } else if (powod == "unknown") {
        NIEPOWODZENIE("Niespodziewany rezultat");
    } else if (!powod.empty()) {
        NIEPOWODZENIE("Niespodziewany rezultat +" + powod);
    } else {
        NIEPOWODZENIE(std::string(kBezPrzyczyny));
    }
    APPQUIT(1);
}

void ArchiwumWChmurze::checkIn(bool ostateczne)
{
    ++checkIn_;
    if (!ostateczne) {
        const Wartosc glowne = Z::pobierz("GOkno");
        if (glowne.jestObiektem() && glowne.obiekt() && glowne.obiekt()->wyslij("IloscOkien", {}).liczbaLubZero() > 0) {
            if (!PYTANIE(PRZED_PRZESLANIEM)) return;
            glowne.obiekt()->wyslij("ZamknijOkna", {});
            KontekstZbioru::zamknijWszystkie();
        }
    }
    slad("ArchiwumWChmurze():checkIn()");
    if (!pobrane_) return;
    // A copy whose swap is under way holds no one version of the data to upload.
    if (!KopiaRobocza::cala(kopiaRobocza())) {
        NIEPOWODZENIE("Dane firmy na tym komputerze nie są kompletne, więc nie zostały przesłane do chmury. Dane "
                      "pozostaną na komputerze.");
        pobrane_ = false;
        return;
    }

    // Only the account's own company goes up: the copy's record, written by this run's check-out,
    // names this account, and the data name no other company by its NIP than the account's (the
    // portal's, else the one noted when the account's archive came down). A copy without such a
    // record, or with a damaged one, stays on this computer.
    const std::string k = Z::pobierz("KatalogKorzenia").jakoTekst();
    const fs::path sciezka = bezSeparatoraChmury(k.empty() ? kopiaRobocza() : k);
    {
        const std::string konto = PortalLogowanie::konto();
        const ZapisKopii zapis = czytajZapis(plikWlasciciela(sciezka));
        const auto firma = firmaKopii(sciezka);
        const std::string nipPortalu = PortalLogowanie::nipFirmy();
        const std::string nipKonta = FirmaWKopii::nipPolski(nipPortalu) ? nipPortalu : zapis.wlasciciel.nip;
        const bool tegoKonta = zapis.caly() && !konto.empty() && zapis.wlasciciel.konto == konto;
        if (!tegoKonta || innaFirmaKonta(firma, nipKonta)) {
            NIEPOWODZENIE((zapis.caly() || innaFirmaKonta(firma, nipKonta)
                               ? "Dane " + opisFirmyKopii(firma) + " na tym komputerze nie należą do konta \"" + konto +
                                     "\", na które zalogowano się w portalu"
                               : "Nie można potwierdzić, że dane " + opisFirmyKopii(firma) +
                                     " na tym komputerze należą do konta \"" + konto +
                                     "\", na które zalogowano się w portalu") +
                          ", więc nie zostały przesłane do chmury. Dane pozostaną na komputerze.");
            pobrane_ = false;
            return;
        }
    }
    // Another computer checked the company in since this copy was taken: its work would be lost,
    // so the copy goes up over it only by a choice that says so, and otherwise stays here.
    if (const auto teraz = PortalApi::companyArchiveInfo();
        porownajArchiwum(czytajZapis(plikWlasciciela(sciezka)).wlasciciel.archiwum, teraz) == StanArchiwum::Nowszy) {
        const std::string kto = ktoZapisalWChmurze(*teraz);
        if (!PYTANIEDOMYSLNIENIE(
                "Dane firmy w chmurze zapisano " + kto + kiedyZapisalWChmurze(*teraz) +
                ", po pobraniu ich na ten komputer, więc dane z tego komputera nie zawierają tych zmian.\r\n\r\n"
                "Czy chcesz zastąpić dane w chmurze swoimi danymi?\r\n\r\nTak - dane w chmurze zostaną zastąpione "
                "danymi z tego komputera, a zmiany zapisane " +
                kto + " zostaną utracone.\r\nNie - dane w chmurze pozostaną bez zmian, a dane z tego komputera "
                      "pozostaną w folderze \"" +
                sciezka.string() + "\" i zostaną zaproponowane przy następnym uruchomieniu programu.")) {
            pobrane_ = false;
            return;
        }
    }

    OknoOczekiwania* oczekiwanie = nullptr; // deletes itself once destroyed
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
        oczekiwanie = new OknoOczekiwania("Trwa przesyłanie danych do chmury");
        oczekiwanie->show();
    }
    std::string korzen = Z::pobierz("KatalogKorzenia").jakoTekst();
    if (korzen.empty()) korzen = kopiaRobocza();

    std::vector<fs::path> pliki;
    std::error_code e;
    for (auto it = fs::recursive_directory_iterator(korzen, e); !e && it != fs::recursive_directory_iterator();
         it.increment(e))
        if (it->is_regular_file()) pliki.push_back(it->path());
    std::sort(pliki.begin(), pliki.end());

    bool pasuja = true;
    std::vector<std::string> usuniete;
    for (const auto& plik : pliki) {
        if (!pasuja) break;
        std::string rozszerzenie = plik.extension().string();
        if (!rozszerzenie.empty()) rozszerzenie.erase(0, 1);
        if (plikDziennikaRekordow(plik) || plikSekcjiSieciowej(plik)) {
            // The record journal of a table open now (the lock file's), a section's lock file:
            // neither data nor unknown, and the archive leaves them out.
        } else if (naLiscie(rozszerzenie, "PDF|JPG|JPEG|PNG|HEIC")) {
            pasuja = PlikHash::zamienPlikNaPlikHash(plik.string());
        } else if (naLiscie(rozszerzenie, "DBF|DBT|XML|INI|DAT|NTX|HASH|TXT|PIT|CRT|KEY|JSON")) {
        } else if (!rozszerzenie.empty() && naLiscie(rozszerzenie, "TMP|BAK|BAK_EMPTY")) {
            // A temporary or backup file, removed through the data root's door (a link as a link)
            // and named; one that cannot go keeps the data here. A file without an extension is
            // none the program makes: it is an unknown file.
            if (const std::string blad = usunPlikDanych(plik); !blad.empty()) {
                NIEPOWODZENIE("Nie można usunąć pliku " + plik.string() + ": " + blad +
                              ". Dane pozostaną na komputerze.");
                pasuja = false;
            } else {
                usuniete.push_back(plik.string());
            }
        } else if (naLiscie(rozszerzenie, "EXE|DLL")) {
            NIEPOWODZENIE("W katalogu danych wykryto plik wykonywalny " + plik.string() +
                          ". Dane pozostaną na komputerze.");
            pasuja = false;
        } else {
            NIEPOWODZENIE("Wykryto nieznany typ pliku " + plik.string() +
                          ". Dane pozostaną na komputerze. Usuń plik z katalogu danych lub skontaktuj się z pomocą "
                          "techniczną.");
            pasuja = false;
        }
    }

    if (!usuniete.empty()) {
        std::string lista;
        for (const std::string& p : usuniete)
            lista += "\r\n" + p;
        POWIADOMIENIE("Z katalogu danych usunięto pliki tymczasowe i kopie zapasowe, których nie przesyła się do "
                      "chmury:" + lista);
    }
    if (!pasuja) {
        ostateczne = false;
    } else {
        QTemporaryDir tmp;
        const std::string zip = tmp.filePath("archiwum.zip").toStdString();
        bool spakowane = tmp.isValid();
        std::string powodArchiwum;
        try {
            // Written beside, read back whole and renamed: only a good archive is uploaded.
            if (spakowane) ZIP(zip, korzen, FormatArchiwum::Zip);
        } catch (const std::exception& blad) {
            spakowane = false;
            powodArchiwum = blad.what();
        }
        if (!spakowane) {
            ostateczne = false;
            NIEPOWODZENIE("Nie można utworzyć archiwum. Dane pozostaną na komputerze." +
                          (powodArchiwum.empty() ? std::string() : "\r\n\r\n" + powodArchiwum));
        } else {
            const std::string referencja = PortalApi::postBinaryData(zip);
            if (referencja.empty() || !PortalApi::companyArchiveCheckin(referencja, ostateczne)) {
                ostateczne = false;
                NIEPOWODZENIE("Nie można przesłać danych do chmury. Dane pozostaną na komputerze.");
            } else {
                // The copy knows the archive it is now: should it stay (an upload in the middle of
                // the run, a removal that fails), it is no older than the portal's.
                try {
                    const ZapisKopii zapis = czytajZapis(plikWlasciciela(sciezka));
                    if (zapis.caly()) {
                        WlascicielKopii w = zapis.wlasciciel;
                        w.archiwum = odciskZZipu(zip);
                        zapiszWlasciciela(plikWlasciciela(sciezka), w);
                    }
                } catch (const std::exception&) {
                }
            }
        }
    }
    if (ostateczne) {
        TabelaDbf::zamknijNieuzywane();
        KopiaRobocza::usun(korzen);
        // The copy's record goes with it, once it is gone.
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(sciezka, ec))) fs::remove(plikWlasciciela(sciezka), ec);
    }
    if (oczekiwanie) oczekiwanie->destroy();
    pobrane_ = false;
}

bool ArchiwumWChmurze::lCheckedOut()
{
    return pobrane_;
}
void ArchiwumWChmurze::ustawLCheckedOut(bool wartosc)
{
    pobrane_ = wartosc;
}
int ArchiwumWChmurze::ileCheckOut()
{
    return checkOut_;
}
int ArchiwumWChmurze::ileCheckIn()
{
    return checkIn_;
}

void ArchiwumWChmurze::ustawPunktKontrolny(std::function<void(const std::string&)> punkt)
{
    punktyChmury() = std::move(punkt);
}

void ArchiwumWChmurze::resetuj()
{
    checkOut_ = 0;
    checkIn_ = 0;
    pobrane_ = false;
    zajecie().reset();
}

} // namespace jx
