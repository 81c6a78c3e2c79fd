/*
 * Packs the data root into dated archives and decides which old ones to delete. The maintenance
 * run enters through the callback set by zainstaluj() and reaches wykonaj(), which lists outdated
 * files, writes the daily and monthly archives that are due, and deletes the listed files last.
 * archiwumDzienne() and archiwumPrzedPrzywroceniem() use the same helpers for one archive on
 * demand, without limits or pruning. Before packing, tables kept on the server are written to
 * their files, at most once per run.
 */
#include "AutomatycznaArchiwizacja.h"

#include "Indeksowanie.h"
#include "KatalogiProgramu.h"
#include "Komunikaty.h"
#include "MiesiacE.h"
#include "Opcje.h"
#include "Pliki.h"
#include "Portal.h"
#include "PowodBledu.h"
#include "RejestrKlas.h"
#include "SqlManager.h"
#include "Zip.h"
#include "Sciezki.h"
#include "ZmiennePubliczne.h"

#include <QDir>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace jx {

namespace {

using Z = ZmiennePubliczne;

// Returned by reference so that ustawZegar() can replace it; an empty function means the system
// clock.
AutomatycznaArchiwizacja::Zegar& zegar()
{
    static AutomatycznaArchiwizacja::Zegar z;
    return z;
}

std::string tekst(const char* nazwa)
{
    const auto o = opcje();
    return o ? o->wartosc(nazwa).jakoTekst() : std::string();
}
// A number of days or months kept, within the room the options window allows: a value outside
// it (set by a damaged file or another way) keeps the default, so it never deletes an archive.
double liczbaArchiwizacji(const char* nazwa)
{
    const auto o = opcje();
    const ZakresLiczbyOpcji* z = zakresLiczbyOpcji(nazwa);
    const double domyslna = z ? z->domyslna : 0;
    return o ? wZakresie(nazwa, o->wartosc(nazwa).liczbaLubZero(), domyslna) : domyslna;
}
bool logiczna(const char* nazwa)
{
    const auto o = opcje();
    return o && o->wartosc(nazwa).jakoLogiczna();
}

std::string male(std::string t)
{
    // The unsigned char parameter matters: std::tolower has undefined behaviour for negative
    // values, which bytes of non-ASCII letters can be.
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return t;
}

std::string dwieCyfry(int n)
{
    return (n < 10 ? "0" : "") + std::to_string(n);
}

std::string nazwaProgramu()
{
    return Z::pobierz("NazwaProgramu").jakoTekst();
}

std::string korzen()
{
    return Z::pobierz("KatalogKorzenia").jakoTekst();
}

// The folder of an archive kind, made when missing.
fs::path folderArchiwizacji(const std::string& rodzaj)
{
    const fs::path f = KatalogiProgramu::archiwum(rodzaj);
    // Checked before the folder is made, so a refused place is not created first.
    if (const std::string odmowa = odmowaMiejscaArchiwum("Folder archiwów", f.string(), korzen()); !odmowa.empty())
        throw BladArchiwum(odmowa);
    std::error_code ec;
    fs::create_directories(f, ec);
    if (ec || !fs::is_directory(f)) throw BladArchiwum("Nie można utworzyć folderu archiwów " + f.string() + ".");
    return f;
}

std::vector<std::string> pliki(const fs::path& f, const std::string& format)
{
    std::vector<std::string> wynik;
    std::error_code ec;
    // With the error code passed in, a folder that cannot be opened gives an empty list instead of
    // an exception.
    for (const auto& e : fs::directory_iterator(f, ec))
        if (e.is_regular_file() && pasujeDoMaski(e.path().filename().string(), "*." + format))
            wynik.push_back(e.path().filename().string());
    std::sort(wynik.begin(), wynik.end());
    return wynik;
}

// VAL(): the leading digits as a number, 0 when there are none.
int wartosc(const std::string& t)
{
    int n = 0;
    for (char c : t) {
        if (c < '0' || c > '9') break;
        n = n * 10 + (c - '0');
        // Stops long digit runs before int can overflow: n is at most 100000 before another digit
        // is added, so it never passes 1000009.
        if (n > 100000) break;
    }
    return n;
}

// The date in the first ten characters of a daily archive's name; invalid when none.
QDate dataDziennego(const std::string& nazwa)
{
    // The size test keeps the unsigned subtraction from wrapping on short names.
    // "2024-05-17_08-30-00.zip" gives "2024-05-17".
    const std::size_t dlugosc = nazwa.size() > 4 ? std::min<std::size_t>(10, nazwa.size() - 4) : 0;
    const std::string t = nazwa.substr(0, dlugosc);
    if (t.size() < 10) return {};
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
        if (t[i] < '0' || t[i] > '9') return {};
    // The eight digits were checked above, so stoi cannot throw; an impossible date such as month
    // 13 gives an invalid QDate, which wykonaj() skips.
    return QDate(std::stoi(t.substr(0, 4)), std::stoi(t.substr(5, 2)), std::stoi(t.substr(8, 2)));
}

// The tables kept on the server written into their files first: an archive without them would
// lack every row written since they moved. Refused, the table named, when they cannot be read.
void aktualizujTabeleZSerwera(bool& zrobione)
{
    // The caller owns the flag, so a run writing both a daily and a monthly archive fetches the
    // tables once. It is set only after success.
    if (zrobione) return;
    if (const std::string blad = tabeleSerweraDoPlikow(); !blad.empty())
        throw BladArchiwum("Nie można pobrać danych z serwera SQL do archiwum. " + blad);
    zrobione = true;
}

void spakuj(const fs::path& cel, const std::string& cOpis, bool lDzienne, const std::string& format)
{
    ZIP(cel, korzen(), formatArchiwum(format),
        {{AutomatycznaArchiwizacja::PLIK_OPISU, AutomatycznaArchiwizacja::opis(cOpis, lDzienne)}});
}

// The contact of the company's backup settings, or empty.
std::string ustawienieFirmy(const char* pole)
{
    const Wartosc u = Z::pobierz("oUstawieniaFirmy");
    if (!u.jestObiektem() || !u.obiekt()) return {};
    try {
        return u.obiekt()->wyslij(pole, {}).jakoTekst();
    } catch (const std::exception&) {
        // A contact that cannot be read becomes empty text, so it does not fail an archive already
        // written.
        return {};
    }
}

void kopiaWChmurze(const fs::path& archiwum, const std::string& stempel)
{
    if (!logiczna("ArchiwumChmura")) return;
    const std::string firma = Z::pobierz("gFirmaZrodlo").jakoTekst().empty() ? std::string("Firma podstawowa")
                                                                             : Z::pobierz("gFirma").jakoTekst();
    QString cel = QString::fromStdString(tekst("ArchiwumChmuraPlik"));
    // With "Firma podstawowa" and 2024-05-17, "/kopie/%ID%_%data%.zip" becomes "/kopie/Firma
    // podstawowa_2024-05-17.zip". The stamp holds only the day, so a later archive of that day
    // aims at the same path.
    cel.replace("%id%", QString::fromStdString(firma), Qt::CaseInsensitive);
    cel.replace("%data%", QString::fromStdString(stempel), Qt::CaseInsensitive);
    const std::string sciezka = cel.toStdString();
    // Never inside the data root: the next archive would hold this copy.
    if (const std::string odmowa = odmowaMiejscaArchiwum("Plik archiwum w chmurze", sciezka, korzen());
        !odmowa.empty()) {
        // Problems with the cloud copy are reported, not thrown: the local archive is complete and
        // the run goes on to the portal notice and pruning.
        NIEPOWODZENIE(odmowa + " Sprawdź opcje archiwizacji.");
        return;
    }
    std::error_code ec;
    fs::remove(sciezka, ec);
    if (fs::exists(sciezka)) {
        NIEPOWODZENIE("Nie można usunąć pliku archiwum w chmurze \"" + sciezka + "\". Sprawdź opcje archiwizacji.");
        return;
    }
    COPYFILE(archiwum.string(), sciezka);
    // The earlier copy was removed above, so a file found here comes from this copying and not
    // from an older run.
    if (!fs::exists(sciezka))
        NIEPOWODZENIE("Nie można utworzyć pliku archiwum w chmurze \"" + sciezka + "\". Sprawdź opcje archiwizacji.");
}

void powiadomPortal(const fs::path& archiwum)
{
    if (!Portal::restart() || !Portal::LoginWithLicence()) return;
    Portal::AddBackupArchive(archiwum.string(), ustawienieFirmy("ARCH_EMAIL"), ustawienieFirmy("ARCH_TEL"));
    Portal::Logout();
}

std::string stempelDnia(const QDate& d)
{
    return d.toString("yyyy-MM-dd").toStdString();
}
std::string nazwaDzienna(const QDateTime& t)
{
    return stempelDnia(t.date()) + "_" + t.time().toString("HH-mm-ss").toStdString();
}

std::vector<std::string> formaty()
{
    // The first entry is the format written; the other is listed so that archives left from it are
    // still pruned. "7Z" gives 7z, zip; an unknown or empty option gives zip, 7z.
    std::vector<std::string> f{male(tekst("ArchiwumFormat"))};
    if (f.front() != "zip" && f.front() != "7z") f.front() = "zip";
    for (const char* n : {"zip", "7z"})
        if (std::find(f.begin(), f.end(), n) == f.end()) f.push_back(n);
    return f;
}

} // namespace

std::string AutomatycznaArchiwizacja::wolnaNazwa(const std::string& sciezka)
{
    const fs::path p(sciezka);
    std::error_code ec;
    // symlink_status looks at the name itself, so even a link whose target is gone counts as
    // taken.
    if (!fs::exists(fs::symlink_status(p, ec))) return sciezka;
    for (int i = 1;; ++i) {
        const fs::path inna = p.parent_path() / (p.stem().string() + "_" + std::to_string(i) + p.extension().string());
        if (!fs::exists(fs::symlink_status(inna, ec))) return inna.string();
    }
}

void AutomatycznaArchiwizacja::ustawZegar(Zegar z)
{
    zegar() = std::move(z);
}
QDateTime AutomatycznaArchiwizacja::teraz()
{
    return zegar() ? zegar()() : QDateTime::currentDateTime();
}

std::string AutomatycznaArchiwizacja::opis(const std::string& cOpis, bool lDzienne)
{
    return "[AppBackFile]\ncOpis=" + cOpis + "\nlDzienne=" + (lDzienne ? "tak" : "nie") + "\n";
}

bool AutomatycznaArchiwizacja::opisDzienny(const std::string& tresc)
{
    // The leading line break ties the match to the start of a line, so the same words inside the
    // description text do not count.
    return tresc.find("\nlDzienne=tak") != std::string::npos;
}

void AutomatycznaArchiwizacja::zainstaluj()
{
    // The maintenance run tells the reason of a failure as it is: a file system's is put into
    // Polish words first.
    Indeksowanie::ustawZapisArchiwum([](bool lDzienneZawsze, int nMiesieczne) {
        try {
            wykonaj(lDzienneZawsze, nMiesieczne);
        } catch (const BladArchiwum&) {
            throw;
        } catch (const std::exception& e) {
            throw BladArchiwum(powodPlikow(e));
        }
    });
}

// Ignores the limits in the options, makes no cloud copy and sends no portal notice.
std::string AutomatycznaArchiwizacja::archiwumDzienne()
{
    bool tabeleAktualne = false;
    aktualizujTabeleZSerwera(tabeleAktualne);
    const auto f = formaty();
    const fs::path cel =
        wolnaNazwa((folderArchiwizacji("Dzienne") / (nazwaDzienna(teraz()) + "." + f.front())).string());
    spakuj(cel, "Archiwum programu " + nazwaProgramu(), true, f.front());
    return cel.string();
}

std::string AutomatycznaArchiwizacja::archiwumPrzedPrzywroceniem()
{
    bool tabeleAktualne = false;
    aktualizujTabeleZSerwera(tabeleAktualne);
    const auto f = formaty();
    const fs::path cel = wolnaNazwa(
        (folderArchiwizacji(FOLDER_PRZED_PRZYWROCENIEM) / (nazwaDzienna(teraz()) + "." + f.front())).string());
    // Marked as daily, so restoring it makes BackDown keep the PDF files and pictures already in
    // the data root.
    spakuj(cel, "Archiwum programu " + nazwaProgramu(), true, f.front());
    return cel.string();
}

void AutomatycznaArchiwizacja::wykonaj(bool lDzienneZawsze, int nMiesieczne)
{
    // Read once, so names, age limits and the past month agree even when the run crosses midnight.
    const QDateTime chwila = teraz();
    const QDate dzis = chwila.date();
    const auto lista = formaty();
    const fs::path dzienne = folderArchiwizacji("Dzienne");
    const fs::path miesieczne = folderArchiwizacji("Miesięczne");
    const int dni = static_cast<int>(liczbaArchiwizacji("ArchiwumDzienne"));
    const int miesiace = static_cast<int>(liczbaArchiwizacji("ArchiwumMiesieczne"));
    bool tabeleAktualne = false;
    // Only collected during the loop; deleting at once could lose old archives when a later
    // packing fails.
    std::vector<fs::path> doUsuniecia;

    for (std::size_t i = 0; i < lista.size(); ++i) {
        const std::string& format = lista[i];
        const bool pierwszy = i == 0;

        for (const auto& nazwa : pliki(dzienne, format)) {
            const QDate d = dataDziennego(nazwa);
            // With a limit of 30 on 2024-05-31, the archive of 2024-05-01 is 30 days old and
            // stays, while 2024-04-30 is 31 days old and goes. Names without a valid date are left
            // alone.
            if (d.isValid() && d.daysTo(dzis) > dni) doUsuniecia.push_back(dzienne / nazwa);
        }

        const std::string stempel = stempelDnia(dzis);
        bool jestDzisiejsze = false;
        if (!lDzienneZawsze)
            for (const auto& nazwa : pliki(dzienne, format))
                if (pasujeDoMaski(nazwa, stempel + "*." + format)) jestDzisiejsze = true;

        // Only the chosen format is written. A limit of 0 turns daily archives off, even when
        // lDzienneZawsze is set.
        if (pierwszy && (lDzienneZawsze || !jestDzisiejsze) && dni > 0) {
            aktualizujTabeleZSerwera(tabeleAktualne);
            const fs::path cel = wolnaNazwa((dzienne / (nazwaDzienna(chwila) + "." + format)).string());
            spakuj(cel, "Archiwum programu " + nazwaProgramu(), true, format);
            // Both steps need the finished file; if packing throws, neither runs.
            kopiaWChmurze(cel, stempel);
            powiadomPortal(cel);
        }

        for (const auto& nazwa : pliki(miesieczne, format)) {
            const std::string bez = nazwa.substr(0, nazwa.size() - format.size() - 1);
            const auto myslnik = bez.find('-');
            const int rok = wartosc(bez.substr(0, myslnik));
            const int miesiac = myslnik == std::string::npos ? 0 : wartosc(bez.substr(myslnik + 1));
            // Counting months as year * 12 + month makes ages work across years: in 2024-05
            // (24293) the archive 2023-12 (24288) is 5 months old, so it goes only under a limit
            // below 5. A name without both numbers is kept.
            if (rok != 0 && miesiac != 0 && (dzis.year() * 12 + dzis.month()) - (rok * 12 + miesiac) > miesiace)
                doUsuniecia.push_back(miesieczne / nazwa);
        }

        if (pierwszy && nMiesieczne < 0) {
            // Qt shortens the day when needed, so 31 March gives the last day of February, and
            // January leads to December of the year before.
            const QDate poprzedni = dzis.addMonths(-1);
            const std::string nazwa = std::to_string(poprzedni.year()) + "-" + dwieCyfry(poprzedni.month());
            const fs::path cel = miesieczne / (nazwa + "." + format);
            // The name holds only year and month, so an existing file means that month is done; it
            // is neither replaced nor given a numbered twin.
            if (!fs::exists(cel) && miesiace > 0) {
                aktualizujTabeleZSerwera(tabeleAktualne);
                QString nazwaMiesiaca = QString::fromStdString(nazwaMiesiacaE(poprzedni.month())).toLower();
                spakuj(cel,
                       "Archiwum programu " + nazwaProgramu() + " na koniec miesiąca " + nazwaMiesiaca.toStdString() +
                           " " + std::to_string(poprzedni.year()),
                       false, format);
            }
        }
    }

    // Reached only when every archive was written: a failure above prunes nothing.
    std::error_code ec;
    // A file that cannot be deleted is passed over; the list is built anew on each run, so it is
    // tried again next time.
    for (const auto& p : doUsuniecia)
        fs::remove(p, ec);
}

} // namespace jx
