#include "TabeleSql.h"

#include "BladWykonania.h"
#include "Data.h"
#include "Komunikaty.h"
#include "Liczby.h"
#include "NumerNip.h"
#include "OpisBledu.h"
#include "PorzadkiSql.h"
#include "Sciezki.h"
#include "SqlManager.h"
#include "TabelaDbf.h"
#include "Tekst.h"
#include "ZmiennePubliczne.h"
#include "ZnacznikZmiany.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFileInfo>
#include <QSettings>

#include "Pliki.h"
#include "PlikiDanych.h"
#include "UstawieniaDanych.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>

#ifdef __linux__
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;

namespace jx {

std::string typSql(const PoleTabeli& p)
{
    switch (p.typ) {
    case 'C':
        return "varchar(" + std::to_string(std::max(p.dlugosc, 1)) + ")";
    case 'N':
    case 'F':
        return "numeric(" + std::to_string(std::max(p.dlugosc, 1)) + "," + std::to_string(p.dziesietne) + ")";
    case 'D':
        return "date";
    case 'L':
        return "boolean";
    case 'I':
        return "integer";
    default:
        return "text";
    }
}

namespace {

std::string tabelaSql(const OpisTabeli& t)
{
    return identyfikatorSql(t.nazwa);
}

fs::path korzen()
{
    const std::string k = ALLTRIM(ZmiennePubliczne::pobierz("KatalogKorzenia").jakoTekst());
    if (k.empty()) throw BladWykonania("Nie ustalono katalogu danych (KatalogKorzenia).");
    return sciezkaZ(k);
}

// The table's files: the single table's in "Tabele", else each year folder's (year -> file).
std::map<int, fs::path> plikiTabeli(const OpisTabeli& t, bool tylkoIstniejace)
{
    std::map<int, fs::path> pliki;
    const fs::path k = korzen();
    const auto znajdz = [&](const fs::path& folder) -> fs::path {
        std::error_code e;
        if (!fs::is_directory(folder, e)) return {};
        for (const auto& w : fs::directory_iterator(folder, e))
            if (wielkieLitery(w.path().filename().string()) == wielkieLitery(t.nazwa) + ".DBF") return w.path();
        return tylkoIstniejace ? fs::path() : folder / (t.nazwa + ".DBF");
    };
    if (t.pojedyncza) {
        if (auto p = znajdz(k / "Tabele"); !p.empty()) pliki[0] = p;
        return pliki;
    }
    std::error_code e;
    for (const auto& w : fs::directory_iterator(k, e)) {
        const auto rok = rokZNazwyFolderu(w.path().filename().string());
        if (!rok || !w.is_directory()) continue;
        if (auto p = znajdz(w.path()); !p.empty()) pliki[*rok] = p;
    }
    return pliki;
}

std::string tekstLiczby(double v, int dziesietne)
{
    return tekstStaly(v, dziesietne); // the same digits the DBF file gets
}

} // namespace

// The catalogue's columns, then ROK and FIRMA_ID when it lacks them, and ID, which the
// connection test's probe of every server table names.
std::vector<PoleTabeli> kolumnySql(const OpisTabeli& t)
{
    std::vector<PoleTabeli> k = t.pola;
    if (!t.pole("ID")) k.push_back({"ID", 'N', 10, 0});
    if (!t.pole("ROK")) k.push_back({"ROK", 'N', 4, 0});
    if (!t.pole("FIRMA_ID")) k.push_back({"FIRMA_ID", 'N', 10, 0});
    return k;
}

namespace {
// The catalogue's page fill factor as the storage option (only for a table that has one).
std::string opcjaWypelnieniaSql(const OpisTabeli& t)
{
    return "fillfactor = " + std::to_string(t.wypelnienieStron);
}

std::string skryptIndeksu(const OpisTabeli& t)
{
    return "CREATE INDEX IF NOT EXISTS " + identyfikatorSql(t.nazwa + "_JX_ROK") + " ON " + tabelaSql(t) +
           " (firma_id, rok);\n";
}

std::string skryptTworzenia(const OpisTabeli& t)
{
    std::string s = "-- Tabela " + t.nazwa + (t.pojedyncza ? " (jedna dla wszystkich lat)" : " (wiersze lat w ROK)") +
                    "\nCREATE TABLE IF NOT EXISTS " + tabelaSql(t) + " (\n    jx_recno bigserial PRIMARY KEY";
    for (const PoleTabeli& p : kolumnySql(t))
        s += ",\n    " + identyfikatorSql(p.nazwa) + " " + typSql(p);
    s += "\n)";
    if (t.wypelnienieStron > 0) s += " WITH (" + opcjaWypelnieniaSql(t) + ")";
    s += ";\n";
    return s;
}
} // namespace

std::string skryptTabeliSql(const OpisTabeli& t)
{
    return skryptTworzenia(t) + skryptIndeksu(t);
}

void aktualizujStruktureSql(const OpisTabeli& t)
{
    auto& p = PolaczenieSql::biezace();
    std::lock_guard l(p.blokada());
    p.wykonajSkrypt(skryptTworzenia(t));
    const WynikSql w = p.wykonaj("SELECT upper(column_name), data_type, character_maximum_length, numeric_precision, "
                                 "numeric_scale FROM information_schema.columns WHERE table_schema = current_schema() "
                                 "AND table_name = lower($1)",
                                 {t.nazwa});
    std::map<std::string, int> jest;
    for (int i = 0; i < w.wiersze(); ++i)
        jest[w.tekst(i, 0)] = i;
    // The server changes no column's type while a generated column (the tags' sort keys) is
    // computed from the table: they are dropped first, with their indexes, and made again
    // from the new widths at the end.
    bool bezKluczy = false;
    const auto zmienTyp = [&](const std::string& polecenie) {
        if (!bezKluczy) {
            for (const auto& [nazwa, i] : jest)
                if (nazwa.rfind("JX_K_", 0) == 0)
                    p.wykonaj("ALTER TABLE " + tabelaSql(t) + " DROP COLUMN IF EXISTS " + identyfikatorSql(nazwa));
            bezKluczy = true;
        }
        p.wykonaj(polecenie);
    };
    for (const PoleTabeli& k : kolumnySql(t)) {
        const auto it = jest.find(wielkieLitery(k.nazwa));
        const std::string kol = identyfikatorSql(k.nazwa);
        if (it == jest.end()) {
            p.wykonaj("ALTER TABLE " + tabelaSql(t) + " ADD COLUMN " + kol + " " + typSql(k));
            continue;
        }
        const int i = it->second;
        const std::string typ = w.tekst(i, 1);
        if (k.typ == 'C' && typ == "character varying" && !w.pusta(i, 2) && std::stoi(w.tekst(i, 2)) < k.dlugosc) {
            zmienTyp("ALTER TABLE " + tabelaSql(t) + " ALTER COLUMN " + kol + " TYPE " + typSql(k));
        } else if ((k.typ == 'N' || k.typ == 'F') && typ == "numeric" && !w.pusta(i, 3)) {
            // Widened so that neither the integer digits nor the decimals shrink.
            const int precyzja = std::stoi(w.tekst(i, 3));
            const int skala = w.pusta(i, 4) ? 0 : std::stoi(w.tekst(i, 4));
            const int calkowite = std::max(precyzja - skala, k.dlugosc - k.dziesietne - (k.dziesietne > 0 ? 1 : 0));
            const int nowaSkala = std::max(skala, k.dziesietne);
            if (calkowite + nowaSkala > precyzja || nowaSkala > skala)
                zmienTyp("ALTER TABLE " + tabelaSql(t) + " ALTER COLUMN " + kol + " TYPE numeric(" +
                         std::to_string(calkowite + nowaSkala) + "," + std::to_string(nowaSkala) + ")");
        }
    }
    // A table made without the catalogue's fill factor (by an older version) gets it now: it
    // decides only where later rows go, the rows already there are not moved (no rewrite).
    if (t.wypelnienieStron > 0 &&
        p.wykonaj("SELECT 1 FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                  "WHERE n.nspname = current_schema() AND c.relname = lower($1) AND $2 = ANY(c.reloptions)",
                  {t.nazwa, "fillfactor=" + std::to_string(t.wypelnienieStron)})
                .wiersze() == 0)
        p.wykonaj("ALTER TABLE " + tabelaSql(t) + " SET (" + opcjaWypelnieniaSql(t) + ")");
    p.wykonajSkrypt(skryptIndeksu(t));
    // The sort key of the Polish order, which the tags' indexes and the queries use, and the
    // tags' sort-key columns and indexes: made with the table (the rows moved to it get their
    // keys as they are inserted), and a key the server cannot index is named now.
    utworzFunkcjeSql();
    utworzIndeksySql(t);
}

namespace {
QString plikUstawienSql()
{
    const std::string k = ALLTRIM(ZmiennePubliczne::pobierz("KatalogKorzenia").jakoTekst());
    return k.empty() ? QString() : QString::fromStdString(sciezkaZ(k).string()) + QStringLiteral("/Sql.ini");
}
} // namespace

namespace {

// What Sql.ini tells of the data root's company on the server, read through the door: a file
// that cannot be read is thrown (its refusal named), never taken for one without a number.
struct FirmaWPliku {
    std::optional<long> numer;       // Sql/FirmaId
    std::string znak;                // Sql/Znak: the data root's own mark, recorded with the number
    std::vector<std::string> tabele; // Sql/Tabele
};

// Sql/FirmaId of the file: nullopt when absent; thrown when it is no number a company can have.
std::optional<long> numerFirmyZPliku(const QString& plik, const UstawieniaPliku& s)
{
    if (!s.contains("Sql/FirmaId")) return std::nullopt;
    bool liczba = false;
    const long long n = s.value("Sql/FirmaId").toString().trimmed().toLongLong(&liczba);
    if (!liczba || n < 0 || n > 9999999999LL)
        throw BladWykonania("numer firmy na serwerze SQL (FirmaId w pliku " + plik.toStdString() +
                            ") jest nieprawidłowy; przywróć plik Sql.ini z kopii zapasowej tej firmy. Do tego czasu "
                            "nic nie jest odczytywane z serwera SQL ani na nim zapisywane");
    return static_cast<long>(n);
}

FirmaWPliku firmaWPliku(const QString& plik)
{
    const UstawieniaPliku s = czytajUstawieniaPliku(plik.toStdString());
    if (s.odmowiony()) throw BladWykonania(s.odmowa);
    FirmaWPliku f;
    f.numer = numerFirmyZPliku(plik, s);
    f.znak = s.value("Sql/Znak").toString().trimmed().toStdString();
    for (const QString& t : s.value("Sql/Tabele").toString().split(',', Qt::SkipEmptyParts))
        if (const std::string n = wielkieLitery(t.trimmed().toStdString()); nazwaSqlPoprawna(n)) f.tabele.push_back(n);
    return f;
}

// A mark of its own for a data root: 128 random bits in hex.
std::string nowyZnakKorzenia()
{
    std::random_device los;
    std::string w;
    static constexpr char kCyfry[] = "0123456789abcdef";
    for (int i = 0; i < 32; ++i)
        w += kCyfry[los() % 16];
    return w;
}

// The table of the numbers given: each with the company's NIP and the mark of the data root it
// was given to (a server numbered by an earlier version has the bare numbers only).
void utworzTabeleFirm(PolaczenieSql& p)
{
    p.wykonaj("CREATE TABLE IF NOT EXISTS jx_firmy (firma_id numeric(10,0) PRIMARY KEY)");
    // korzen: the identity of the data root's record file the number was bound to; dawne: the
    // identities of the folders the company moved away from (refused from then on).
    p.wykonaj("ALTER TABLE jx_firmy ADD COLUMN IF NOT EXISTS nip varchar(20), ADD COLUMN IF NOT EXISTS znak "
              "varchar(64), ADD COLUMN IF NOT EXISTS korzen varchar(64), ADD COLUMN IF NOT EXISTS dawne text");
}

// The company's NIP as its data shows it: the FIRMA rows of the number on the server where the
// table is kept there (its files hold the rows of the day it moved, a NIP corrected since
// among them), else the newest year folder's FIRMA file that gives one. "" when none gives a
// valid one; thrown when the server's rows give two different ones.
std::string nipDanychFirmy(long numer, const FirmaWPliku& f)
{
    std::vector<std::string> nipy;
    auto& p = PolaczenieSql::biezace();
    const bool naSerwerze = std::find(f.tabele.begin(), f.tabele.end(), "FIRMA") != f.tabele.end() &&
                            p.wykonaj("SELECT 1 FROM information_schema.columns WHERE table_schema = "
                                      "current_schema() AND table_name = 'firma' AND column_name = 'nip'")
                                    .wiersze() > 0;
    if (naSerwerze) {
        const WynikSql w = p.wykonaj("SELECT DISTINCT btrim(nip) FROM firma WHERE " + warunekFirmySql(numer),
                                     {std::to_string(numer)});
        for (int i = 0; i < w.wiersze(); ++i)
            if (!w.pusta(i, 0) && poprawnyNip(w.tekst(i, 0))) nipy.push_back(w.tekst(i, 0));
    }
    std::map<int, fs::path> lata;
    std::error_code e;
    if (!naSerwerze)
        for (fs::directory_iterator it(korzen(), e), koniec; !e && it != koniec; it.increment(e))
            if (const auto rok = rokZNazwyFolderu(it->path().filename().string())) lata[*rok] = it->path();
    for (auto it = lata.rbegin(); it != lata.rend(); ++it)
        if (const std::string nip = ZnacznikZmiany::nipFirmyWFolderze(it->second); poprawnyNip(nip)) {
            nipy.push_back(nip);
            break;
        }
    for (const std::string& n : nipy)
        if (!tenSamNip(n, nipy.front()))
            throw BladWykonania("dane firmy podają różne numery NIP (" + nipy.front() + " i " + n +
                                "): nie wiadomo, której firmy są wiersze o numerze " + std::to_string(numer) +
                                " na serwerze SQL");
    return nipy.empty() ? std::string() : nipy.front();
}

// Proved identities (number, mark, NIP) of this process: asked at every query, proved once.
std::mutex gBlokadaPotwierdzen;
std::set<std::string> gPotwierdzone;

std::string opisZnaku(const std::string& plik)
{
    return "Plik " + plik + " pochodzi z folderu danych innej firmy albo został napisany ręcznie";
}

const std::string kBezZmian = ". Nic nie zostało odczytane z serwera SQL ani na nim zapisane";

// What the data root's record file says: its mark and number, and the file's own identity.
struct KorzenWPliku {
    bool jest = false;
    std::string znak;
    std::optional<long> numer;
    std::string tozsamosc;
};

fs::path plikKorzenia()
{
    return korzen() / kPlikKorzeniaSql;
}

bool jestPlik(const fs::path& p)
{
    std::error_code e;
    return fs::exists(fs::symlink_status(p, e));
}

KorzenWPliku korzenWPliku(const fs::path& plik)
{
    KorzenWPliku k;
    if (!jestPlik(plik)) return k;
    k.jest = true;
    const UstawieniaPliku s = czytajUstawieniaPliku(plik);
    if (s.odmowiony()) throw BladWykonania(s.odmowa);
    k.numer = numerFirmyZPliku(QString::fromStdString(plik.string()), s);
    k.znak = s.value("Sql/Znak").toString().trimmed().toStdString();
    k.tozsamosc = tozsamoscKorzeniaSql(plik);
    return k;
}

// Writes the record file (made anew: its identity is that of this writing).
void zapiszPlikKorzenia(const fs::path& plik, const std::string& znak, const std::string& numer)
{
    const std::string blad = zmienUstawieniaPliku(plik, [&](QSettings& s) {
        s.setValue("Sql/FirmaId", QString::fromStdString(numer));
        s.setValue("Sql/Znak", QString::fromStdString(znak));
    });
    if (!blad.empty())
        throw BladWykonania("nie można zapisać pliku " + plik.string() + " (" + blad +
                            "); bez niego numer firmy na serwerze SQL nie jest związany z folderem danych");
}

bool wsrodDawnych(const std::string& dawne, const std::string& tozsamosc)
{
    std::size_t i = 0;
    while (i < dawne.size()) {
        const std::size_t j = std::min(dawne.find(' ', i), dawne.size());
        if (dawne.compare(i, j - i, tozsamosc) == 0) return true;
        i = j + 1;
    }
    return false;
}

std::string opisFirmy(const std::string& numer, const std::string& nip)
{
    return "firmy o numerze " + numer + (nip.empty() ? std::string() : " (NIP " + nip + ")");
}

// Proves the data root is the folder the number was bound to (its record file's identity is the
// one the server recorded); binds a number recorded without one (given by an earlier version).
// Thrown, nothing written, when it is not: BladKopiiFolderuSql for a copy the user may settle.
void potwierdzKorzen(PolaczenieSql& p, long numerFirmy, const FirmaWPliku& f, const std::string& zapisanyKorzen,
                     const std::string& dawne, const std::string& zapisanyNip)
{
    const std::string numer = std::to_string(numerFirmy);
    const fs::path plik = plikKorzenia();
    KorzenWPliku k = korzenWPliku(plik);
    if (!k.jest) {
        if (!zapisanyKorzen.empty())
            throw BladWykonania("w folderze danych " + korzen().string() + " brakuje pliku " + kPlikKorzeniaSql +
                                ", który zapisano przy przeniesieniu danych " + opisFirmy(numer, zapisanyNip) +
                                " na serwer SQL: plik Sql.ini skopiowano z innego folderu danych albo ten plik "
                                "usunięto" + kBezZmian + "; przywróć plik Sql.ini z kopii zapasowej tej firmy");
        zapiszPlikKorzenia(plik, f.znak, numer);
        k = korzenWPliku(plik);
    }
    // The mark proves Sql.ini is this folder's; the number is proved by the server's record of it
    // with the same mark (above).
    if (k.znak != f.znak)
        throw BladWykonania("plik Sql.ini podaje inny numer firmy na serwerze SQL lub inny znak niż plik " +
                            plik.string() + ", zapisany przy przeniesieniu danych na serwer: plik Sql.ini "
                            "skopiowano z innego folderu danych albo zmieniono ręcznie" + kBezZmian +
                            "; przywróć plik Sql.ini z kopii zapasowej tej firmy");
    if (k.tozsamosc.empty())
        throw BladWykonania("nie można odczytać pliku " + plik.string() + kBezZmian);
    if (wsrodDawnych(dawne, k.tozsamosc))
        throw BladWykonania("dane " + opisFirmy(numer, zapisanyNip) +
                            " na serwerze SQL przeniesiono do innego folderu danych; folder " + korzen().string() +
                            " nie jest już z nimi związany" + kBezZmian);
    if (zapisanyKorzen.empty()) {
        p.wykonaj("UPDATE jx_firmy SET korzen = $2 WHERE firma_id = $1", {numer, k.tozsamosc});
        return;
    }
    if (zapisanyKorzen != k.tozsamosc)
        throw BladKopiiFolderuSql("folder danych " + korzen().string() + " jest kopią folderu danych " +
                                      opisFirmy(numer, zapisanyNip) +
                                      ", której tabele przeniesiono na serwer SQL, albo został z niego przeniesiony" +
                                      kBezZmian + "; przy uruchomieniu programu należy wybrać, czy jest to ta "
                                                  "sama firma przeniesiona do tego folderu, czy nowa firma",
                                  numerFirmy, zapisanyNip);
}

// A number for a new company: one no server table's row carries and none given (in the caller's
// transaction, under the numbers' lock).
std::string wolnyNumerFirmy(PolaczenieSql& p)
{
    const WynikSql tabele = p.wykonaj("SELECT table_name FROM information_schema.columns WHERE table_schema = "
                                      "current_schema() AND column_name = 'firma_id' AND table_name <> 'jx_firmy'");
    std::string zajete = "SELECT firma_id FROM jx_firmy";
    // Each table asked by its index on the number: its largest number, and 0 when a row has 0
    // or none (company 0's).
    for (int i = 0; i < tabele.wiersze(); ++i)
        if (nazwaSqlPoprawna(tabele.tekst(i, 0))) {
            const std::string t = identyfikatorSql(tabele.tekst(i, 0));
            zajete += " UNION SELECT max(firma_id) FROM " + t + " UNION SELECT 0 WHERE EXISTS (SELECT 1 FROM " + t +
                      " WHERE " + warunekFirmySql(0, "0") + ")";
        }
    const WynikSql w = p.wykonaj("SELECT CASE WHEN bool_or(z.firma_id = 0) THEN (max(z.firma_id) + 1)::bigint "
                                 "ELSE 0 END::text FROM (" +
                                 zajete + ") z");
    return w.wiersze() == 1 && !w.pusta(0, 0) ? w.tekst(0, 0) : std::string("0");
}

} // namespace

std::string warunekFirmySql(long numer, const std::string& parametr)
{
    return numer == 0 ? "(firma_id = " + parametr + " OR firma_id IS NULL)" : "firma_id = " + parametr;
}

std::string warunekRokuSql(long rok, const std::string& parametr)
{
    return rok == 0 ? "(rok = " + parametr + " OR rok IS NULL)" : "rok = " + parametr;
}

std::string zapytanieTabelZWierszamiFirmySql(const std::vector<std::string>& tabele, long numer)
{
    std::string q;
    for (const std::string& t : tabele)
        if (nazwaSqlPoprawna(t))
            q += (q.empty() ? "" : " UNION ALL ") + std::string("SELECT '") + t + "' WHERE EXISTS (SELECT 1 FROM " +
                 identyfikatorSql(t) + " WHERE " + warunekFirmySql(numer) + ")";
    return q;
}

std::string tozsamoscPlikuKorzeniaSql(const fs::path& plik)
{
#ifdef __linux__
    struct statx s {};
    if (::statx(AT_FDCWD, plik.c_str(), AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_BTIME | STATX_INO, &s) != 0)
        return {};
    if (!S_ISREG(s.stx_mode)) return {};
    if (s.stx_mask & STATX_BTIME)
        return "b:" + std::to_string(s.stx_btime.tv_sec) + "." + std::to_string(s.stx_btime.tv_nsec);
    if (s.stx_mask & STATX_INO) return "i:" + std::to_string(s.stx_ino);
    return {};
#else
    const QFileInfo i(QString::fromStdString(plik.string()));
    if (i.isSymLink() || !i.isFile()) return {};
    const QDateTime t = i.birthTime();
    return t.isValid() ? "b:" + std::to_string(t.toMSecsSinceEpoch()) : std::string();
#endif
}

namespace {

fs::path bezUkosnikaNaKoncu(const fs::path& folder)
{
    fs::path f = folder.lexically_normal();
    return f.has_filename() ? f : f.parent_path();
}

// The identity of a folder itself, as tozsamoscPlikuKorzeniaSql gives a file's: a copied folder,
// or one made again, has another.
std::string tozsamoscFolderu(const fs::path& folder)
{
#ifdef __linux__
    struct statx s {};
    if (::statx(AT_FDCWD, bezUkosnikaNaKoncu(folder).c_str(), AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_BTIME | STATX_INO,
                &s) != 0)
        return {};
    if (!S_ISDIR(s.stx_mode)) return {};
    if (s.stx_mask & STATX_BTIME)
        return "b:" + std::to_string(s.stx_btime.tv_sec) + "." + std::to_string(s.stx_btime.tv_nsec) + ":" +
               std::to_string(s.stx_ino);
    if (s.stx_mask & STATX_INO) return "i:" + std::to_string(s.stx_ino);
    return {};
#else
    const QFileInfo i(QString::fromStdString(bezUkosnikaNaKoncu(folder).string()));
    if (i.isSymLink() || !i.isDir()) return {};
    const QDateTime t = i.birthTime();
    return t.isValid() ? "b:" + std::to_string(t.toMSecsSinceEpoch()) : std::string();
#endif
}

} // namespace

fs::path plikArchiwumKorzeniaSql(const fs::path& kopia)
{
    const fs::path f = bezUkosnikaNaKoncu(kopia);
    return f.parent_path() / ("." + f.filename().string() + ".archiwum-sql");
}

void zapiszArchiwumKorzeniaSql(const fs::path& kopia, const std::string& archiwum)
{
    const std::string folder = tozsamoscFolderu(kopia);
    if (folder.empty() || archiwum.empty() || archiwum.find_first_of(std::string("\0\n\r", 3)) != std::string::npos)
        throw BladWykonania("nie można zapisać, z którego archiwum pochodzą dane w folderze " + kopia.string());
    if (const std::string blad = zapiszPlikCalyZPowodem(plikArchiwumKorzeniaSql(kopia), archiwum + "\n" + folder + "\n");
        !blad.empty())
        throw BladWykonania(blad);
}

std::string tozsamoscKorzeniaSql(const fs::path& plik)
{
    std::string tozsamosc = tozsamoscPlikuKorzeniaSql(plik);
    if (tozsamosc.empty()) return tozsamosc;
    // A working copy the office's check-out unpacked from the company's archive is that archive's
    // data root, whichever check-out made it: the record beside it names the archive and this very
    // folder (a copy of the folder, or of the archive under another name, is not it).
    const fs::path folder = bezUkosnikaNaKoncu(plik).parent_path();
    const std::optional<std::string> zapis = czytajPlikCaly(plikArchiwumKorzeniaSql(folder), 16 * 1024);
    if (!zapis) return tozsamosc;
    const std::size_t koniec = zapis->find('\n');
    if (koniec == std::string::npos || koniec == 0) return tozsamosc;
    const std::string archiwum = zapis->substr(0, koniec);
    std::string jego = zapis->substr(koniec + 1);
    while (!jego.empty() && (jego.back() == '\n' || jego.back() == '\r'))
        jego.pop_back();
    const std::string tenFolder = tozsamoscFolderu(folder);
    if (tenFolder.empty() || jego != tenFolder) return tozsamosc;
    const QByteArray skrot =
        QCryptographicHash::hash(QByteArray::fromStdString(archiwum), QCryptographicHash::Sha256).toHex();
    return "a:" + skrot.left(60).toStdString();
}

std::string odmowaBezUstawienSql()
{
    const QString plik = plikUstawienSql();
    if (plik.isEmpty() || !jestPlik(plikKorzenia())) return {};
    const UstawieniaPliku s = czytajUstawieniaPliku(plik.toStdString());
    if (s.odmowiony() || (s.jest && s.contains("Sql/FirmaId"))) return {};
    return "Tabele firmy z folderu danych " + korzen().string() + " przeniesiono na serwer SQL (zapisano to w pliku " +
           kPlikKorzeniaSql + "), a plik " + plik.toStdString() +
           (s.jest ? " nie podaje numeru firmy na serwerze (FirmaId)" : " nie istnieje") +
           ". Pliki DBF tych tabel zawierają ich stan z chwili przeniesienia, więc nic nie jest z nich odczytywane ani "
           "w nich zapisywane. Przywróć plik Sql.ini z kopii zapasowej tej firmy (albo z innego stanowiska, które "
           "pracuje na tych danych)";
}

void potwierdzFirmeSql(const std::vector<std::string>& tabeleKorzenia, bool zTabelami)
{
    const QString plik = plikUstawienSql();
    if (plik.isEmpty()) return;
    auto& p = PolaczenieSql::biezace();
    if (!p.polaczone()) return;
    std::lock_guard l(p.blokada());
    FirmaWPliku f = firmaWPliku(plik);
    std::vector<std::string> tabele = f.tabele;
    for (const std::string& t : tabeleKorzenia)
        if (std::find(tabele.begin(), tabele.end(), t) == tabele.end()) tabele.push_back(t);
    const std::string nazwa = plik.toStdString();
    if (!f.numer) {
        if (const std::string odmowa = odmowaBezUstawienSql(); !odmowa.empty()) throw BladWykonania(odmowa);
        if (!tabele.empty())
            throw BladWykonania("plik " + nazwa +
                                " wymienia tabele przechowywane na serwerze SQL, lecz nie podaje numeru "
                                "firmy na serwerze (FirmaId), więc nie wiadomo, które wiersze są tej firmy; przywróć "
                                "plik Sql.ini z kopii zapasowej tej firmy. Do tego czasu nic nie jest odczytywane z "
                                "serwera SQL ani na nim zapisywane");
        return; // no number given yet: the first move gives one
    }
    const std::string numer = std::to_string(*f.numer);
    const std::string nip = nipDanychFirmy(*f.numer, f);
    // Inside a caller's transaction (a year put on the server) the record commits with it.
    std::optional<TransakcjaSql> transakcja;
    if (!p.wTransakcji()) transakcja.emplace();
    p.wykonaj("SELECT pg_advisory_xact_lock(74220001)");
    utworzTabeleFirm(p);
    const WynikSql w = p.wykonaj("SELECT coalesce(btrim(nip), ''), coalesce(btrim(znak), ''), coalesce(btrim(korzen), "
                                 "''), coalesce(dawne, '') FROM jx_firmy WHERE firma_id = $1",
                                 {numer});
    const std::string zapisanyNip = w.wiersze() ? w.tekst(0, 0) : std::string();
    const std::string zapisanyZnak = w.wiersze() ? w.tekst(0, 1) : std::string();
    const std::string zapisanyKorzen = w.wiersze() ? w.tekst(0, 2) : std::string();
    const std::string dawne = w.wiersze() ? w.tekst(0, 3) : std::string();
    if (!zapisanyZnak.empty() && zapisanyZnak != f.znak)
        throw BladWykonania(opisZnaku(nazwa) + ": numer firmy " + numer + " (FirmaId) został na serwerze SQL nadany " +
                            "innemu folderowi danych" +
                            (zapisanyNip.empty() ? "" : " (firmy o NIP " + zapisanyNip + ")") +
                            ". Nic nie zostało odczytane z serwera SQL ani na nim zapisane; przywróć plik Sql.ini z "
                            "kopii zapasowej tej firmy");
    const bool nadany = !zapisanyZnak.empty();
    // A number bound to its folder is proved by the folder itself; the company's NIP is then the
    // company's to correct (its editor records it, and a correction that did not reach the record
    // is recorded now). A number not bound yet is proved by the NIP.
    const bool zwiazany = nadany && !zapisanyKorzen.empty();
    if (zwiazany) {
        potwierdzKorzen(p, *f.numer, f, zapisanyKorzen, dawne, zapisanyNip);
    } else if (!zapisanyNip.empty() && !nip.empty() && !tenSamNip(zapisanyNip, nip)) {
        throw BladWykonania(
            "numer firmy " + numer + " (FirmaId w pliku " + nazwa +
            ") należy na serwerze SQL do firmy o "
            "NIP " +
            zapisanyNip + ", a dane tej firmy podają NIP " + nip +
            ". Plik Sql.ini (albo cały "
            "folder danych) skopiowano z danych innej firmy; nic nie zostało odczytane z serwera SQL ani "
            "na nim zapisane");
    }
    // The tables whose rows of this number the server holds are the ones the data root keeps
    // there: a table left off the list would be moved from its older files over its rows. One
    // question, each table asked through its index on the number.
    std::vector<std::string> zWierszami, pominiete;
    if (zTabelami || !nadany) {
        const WynikSql kolumny = p.wykonaj("SELECT upper(table_name) FROM information_schema.columns WHERE "
                                           "table_schema = current_schema() AND column_name = 'firma_id' AND "
                                           "table_name <> 'jx_firmy' ORDER BY 1");
        std::vector<std::string> wszystkie;
        for (int i = 0; i < kolumny.wiersze(); ++i)
            if (nazwaSqlPoprawna(kolumny.tekst(i, 0))) wszystkie.push_back(kolumny.tekst(i, 0));
        if (const std::string q = zapytanieTabelZWierszamiFirmySql(wszystkie, *f.numer); !q.empty()) {
            const WynikSql z = p.wykonaj(q + " ORDER BY 1", {numer});
            for (int i = 0; i < z.wiersze(); ++i) {
                const std::string t = z.tekst(i, 0);
                zWierszami.push_back(t);
                if (std::find(tabele.begin(), tabele.end(), t) == tabele.end()) pominiete.push_back(t);
            }
        }
    }
    const auto lista = [](const std::vector<std::string>& t) {
        std::string n;
        for (const std::string& x : t)
            n += (n.empty() ? "" : ", ") + x;
        return n;
    };
    if (nadany) {
        if (zTabelami && !pominiete.empty())
            throw BladWykonania("serwer SQL przechowuje wiersze firmy o numerze " + numer + " w tabelach " +
                                lista(pominiete) + ", których plik " + nazwa +
                                " nie wymienia (Tabele=); ich pliki DBF "
                                "mogą być starsze niż wiersze na serwerze, więc nic nie zostało przeniesione ani "
                                "odczytane. Przywróć plik Sql.ini z kopii zapasowej tej firmy albo dopisz te tabele w "
                                "wierszu Tabele=");
        if (!zwiazany) potwierdzKorzen(p, *f.numer, f, zapisanyKorzen, dawne, zapisanyNip);
        if (!nip.empty() && (zapisanyNip.empty() || !tenSamNip(zapisanyNip, nip)))
            p.wykonaj("UPDATE jx_firmy SET nip = $2 WHERE firma_id = $1", {numer, nip});
        if (transakcja) transakcja->zatwierdz();
        return;
    }
    // Rows of a number recorded with no data root: they prove to be this company's only when the
    // data root lists tables there and every table holding them is listed (its FIRMA rows, where
    // kept there, giving the NIP its files give, nipDanychFirmy above). Else nobody's to take.
    if (!zWierszami.empty() && (f.tabele.empty() || !pominiete.empty()))
        throw BladWykonania("serwer SQL przechowuje wiersze firmy o numerze " + numer + " (tabele " +
                            lista(zWierszami) +
                            "), lecz nie zapisał tego numeru jako nadanego temu folderowi danych, a plik " + nazwa +
                            (f.tabele.empty() ? " nie wymienia żadnej tabeli przechowywanej na serwerze"
                                              : " nie wymienia tabel " + lista(pominiete)) +
                            ", więc nie wiadomo, czy są to wiersze tej firmy; nie usunięto ich ani nie odczytano. "
                            "Przywróć plik Sql.ini z kopii zapasowej tej firmy");
    // A number an earlier version gave (0 never recorded, or recorded bare): the data root's file
    // names it, no other data root was recorded with it, its company's data give one NIP and the
    // server holds its rows only in the tables the file lists. It is recorded now with this data
    // root's mark and NIP, kept in Sql.ini first, and bound to the folder.
    if (f.znak.empty()) {
        f.znak = nowyZnakKorzenia();
        const std::string blad = zmienUstawieniaPliku(
            plik.toStdString(), [&](QSettings& s) { s.setValue("Sql/Znak", QString::fromStdString(f.znak)); });
        if (!blad.empty())
            throw BladWykonania("nie można zapisać znaku folderu danych w pliku " + nazwa + " (" + blad +
                                "); bez niego numer firmy na serwerze SQL nie jest z nią związany");
    }
    p.wykonaj("INSERT INTO jx_firmy (firma_id, nip, znak) VALUES ($1, $2, $3) ON CONFLICT (firma_id) DO UPDATE SET "
              "nip = excluded.nip, znak = excluded.znak",
              {numer, nip.empty() ? ParametrSql() : ParametrSql(nip), f.znak});
    potwierdzKorzen(p, *f.numer, f, {}, dawne, nip);
    if (transakcja) transakcja->zatwierdz();
}

void rozstrzygnijKopieFolderuSql(bool taSama)
{
    const QString plik = plikUstawienSql();
    if (plik.isEmpty()) throw BladWykonania("Nie ustalono katalogu danych (KatalogKorzenia).");
    auto& p = PolaczenieSql::biezace();
    if (!p.polaczone()) throw BladWykonania("brak połączenia z serwerem SQL");
    std::lock_guard l(p.blokada());
    const FirmaWPliku f = firmaWPliku(plik);
    const KorzenWPliku k = korzenWPliku(plikKorzenia());
    if (!f.numer || !k.jest || k.znak != f.znak || k.tozsamosc.empty())
        throw BladWykonania("folder danych " + korzen().string() + " nie jest kopią folderu danych firmy na serwerze "
                            "SQL; nic nie zostało zmienione");
    const std::string numer = std::to_string(*f.numer);
    const std::string nip = taSama ? std::string() : nipDanychFirmy(*f.numer, f);
    {
        // Proofs kept by this process are made again under the new record.
        std::lock_guard lp(gBlokadaPotwierdzen);
        gPotwierdzone.clear();
    }
    // The server's record read again under the numbers' lock: still a copy of the folder bound.
    const auto kopia = [&] {
        p.wykonaj("SELECT pg_advisory_xact_lock(74220001)");
        utworzTabeleFirm(p);
        const WynikSql w = p.wykonaj("SELECT coalesce(btrim(znak), ''), coalesce(btrim(korzen), ''), coalesce(dawne, "
                                     "'') FROM jx_firmy WHERE firma_id = $1",
                                     {numer});
        if (w.wiersze() != 1 || w.tekst(0, 0) != f.znak || w.tekst(0, 1).empty() || w.tekst(0, 1) == k.tozsamosc ||
            wsrodDawnych(w.tekst(0, 2), k.tozsamosc))
            throw BladWykonania("folder danych " + korzen().string() +
                                " nie jest już kopią folderu danych firmy o numerze " + numer +
                                " na serwerze SQL; nic nie zostało zmienione");
    };
    if (taSama) {
        TransakcjaSql t;
        kopia();
        // An office archive's identity is its path as one computer names the shared folder: another
        // computer may name it otherwise, so it is never refused from then on, only asked again.
        p.wykonaj("UPDATE jx_firmy SET dawne = CASE WHEN korzen LIKE 'a:%' THEN dawne ELSE btrim(coalesce(dawne, "
                  "'') || ' ' || korzen) END, korzen = $2 WHERE firma_id = $1",
                  {numer, k.tozsamosc});
        t.zatwierdz();
        return;
    }
    // A new company: a record file of its own made beside the old one first (its identity is
    // recorded with the new number), put in place only once the server committed.
    const fs::path nowy = korzen() / (std::string(kPlikKorzeniaSql) + ".nowy");
    usunPlikDanych(nowy);
    struct Sprzatanie {
        const fs::path& plik;
        ~Sprzatanie() { usunPlikDanych(plik); }
    } sprzatanie{nowy};
    const std::string znak = nowyZnakKorzenia();
    std::string nowyNumer;
    {
        TransakcjaSql t;
        kopia();
        nowyNumer = wolnyNumerFirmy(p);
        zapiszPlikKorzenia(nowy, znak, nowyNumer);
        const std::string tozsamosc = tozsamoscKorzeniaSql(nowy);
        if (tozsamosc.empty()) throw BladWykonania("nie można odczytać pliku " + nowy.string());
        p.wykonaj("INSERT INTO jx_firmy (firma_id, nip, znak, korzen) VALUES ($1, $2, $3, $4)",
                  {nowyNumer, nip.empty() ? ParametrSql() : ParametrSql(nip), znak, tozsamosc});
        // The rows the copied folder showed, of every table it keeps on the server, become the
        // new company's own; the original's stay as they are.
        for (const std::string& tabela : f.tabele) {
            const WynikSql kol = p.wykonaj(
                "SELECT upper(column_name) FROM information_schema.columns WHERE table_schema = current_schema() AND "
                "table_name = lower($1) AND column_name NOT IN ('jx_recno', 'firma_id') AND is_generated = 'NEVER' "
                "ORDER BY ordinal_position",
                {tabela});
            if (kol.wiersze() == 0) continue;
            std::string nazwy;
            for (int i = 0; i < kol.wiersze(); ++i)
                if (nazwaSqlPoprawna(kol.tekst(i, 0)))
                    nazwy += (nazwy.empty() ? "" : ", ") + identyfikatorSql(kol.tekst(i, 0));
            p.wykonaj("INSERT INTO " + identyfikatorSql(tabela) + " (" + nazwy + ", firma_id) SELECT " + nazwy +
                          ", $1::numeric FROM " + identyfikatorSql(tabela) + " WHERE " +
                          warunekFirmySql(*f.numer, "$2") + " ORDER BY jx_recno",
                      {nowyNumer, numer});
        }
        t.zatwierdz();
    }
    if (const std::string b = zmienNazwePlikuDanych(nowy, plikKorzenia()); !b.empty())
        throw BladWykonania("nie można zapisać pliku " + plikKorzenia().string() + " (" + b + ")");
    const std::string blad = zmienUstawieniaPliku(plik.toStdString(), [&](QSettings& s) {
        s.setValue("Sql/FirmaId", QString::fromStdString(nowyNumer));
        s.setValue("Sql/Znak", QString::fromStdString(znak));
    });
    if (!blad.empty())
        throw BladWykonania("nie można zapisać numeru nowej firmy " + nowyNumer + " w pliku " + plik.toStdString() +
                            " (" + blad + "); wpisz w nim FirmaId=" + nowyNumer + " i Znak=" + znak);
}

void zapiszNipFirmySql(const std::string& nip)
{
    const QString plik = plikUstawienSql();
    auto& p = PolaczenieSql::biezace();
    if (plik.isEmpty() || !p.polaczone() || !poprawnyNip(nip)) return;
    const FirmaWPliku f = firmaWPliku(plik);
    if (!f.numer) return;
    const long numer = idFirmySql(); // proved before it is written to
    std::optional<TransakcjaSql> transakcja;
    if (!p.wTransakcji()) transakcja.emplace();
    utworzTabeleFirm(p);
    p.wykonaj("UPDATE jx_firmy SET nip = $2 WHERE firma_id = $1", {std::to_string(numer), nip});
    if (transakcja) transakcja->zatwierdz();
}

long idFirmySql()
{
    const QString plik = plikUstawienSql();
    if (plik.isEmpty()) return 0;
    // Asked at every query: the file is read again only when it changed.
    const FirmaWPliku f = firmaWPliku(plik);
    if (!f.numer) {
        if (const std::string odmowa = odmowaBezUstawienSql(); !odmowa.empty()) throw BladWykonania(odmowa);
        if (!f.tabele.empty() || !tabeleSerweraKorzenia().empty())
            throw BladWykonania("plik " + plik.toStdString() +
                                " nie podaje numeru firmy na serwerze SQL (FirmaId), choć "
                                "jej tabele są przechowywane na serwerze; przywróć plik Sql.ini z kopii zapasowej tej "
                                "firmy. Do tego czasu nic nie jest odczytywane z serwera SQL ani na nim zapisywane");
        return 0; // no table on the server: no row carries the number
    }
    // The number is the company's only once the server's record of it is proved against this
    // data root (once per identity in a process: the number, the mark, and the record file's).
    auto& p = PolaczenieSql::biezace();
    if (p.polaczone()) {
        const auto klucz = [&](const FirmaWPliku& x) {
            return std::to_string(*x.numer) + "|" + x.znak + "|" + plik.toStdString() + "|" +
                   tozsamoscKorzeniaSql(plikKorzenia());
        };
        {
            std::lock_guard l(gBlokadaPotwierdzen);
            if (gPotwierdzone.count(klucz(f))) return *f.numer;
        }
        potwierdzFirmeSql(tabeleSerweraKorzenia(), false);
        const FirmaWPliku po = firmaWPliku(plik);
        std::lock_guard l(gBlokadaPotwierdzen);
        gPotwierdzone.insert(klucz(po));
    }
    return *f.numer;
}

long nadajIdFirmySql()
{
    const QString plik = plikUstawienSql();
    if (plik.isEmpty()) throw BladWykonania("Nie ustalono katalogu danych (KatalogKorzenia).");
    const FirmaWPliku f = firmaWPliku(plik);
    if (f.numer) return idFirmySql();
    if (const std::string odmowa = odmowaBezUstawienSql(); !odmowa.empty())
        throw BladWykonania(odmowa + ". Żadna tabela nie została przeniesiona");
    if (!f.tabele.empty())
        throw BladWykonania("plik " + plik.toStdString() +
                            " wymienia tabele przechowywane na serwerze SQL, lecz nie "
                            "podaje numeru firmy na serwerze (FirmaId); przywróć plik Sql.ini z kopii zapasowej tej "
                            "firmy. Żadna tabela nie została przeniesiona");
    auto& p = PolaczenieSql::biezace();
    std::string numer = "0";
    const std::string znak = nowyZnakKorzenia();
    const std::string nip = nipDanychFirmy(0, f);
    {
        // Two data roots numbered at the same moment wait for each other: the one that comes
        // second sees the first one's number taken. The number is recorded in jx_firmy with the
        // company's NIP and the data root's mark in the same transaction, before any row carries
        // it: a company whose first move fails keeps its number, and no other data root is given it.
        TransakcjaSql transakcja;
        p.wykonaj("SELECT pg_advisory_xact_lock(74220001)");
        utworzTabeleFirm(p);
        // Taken: every number a server table's rows carry and every one given.
        numer = wolnyNumerFirmy(p);
        p.wykonaj("INSERT INTO jx_firmy (firma_id, nip, znak) VALUES ($1, $2, $3)",
                  {numer, nip.empty() ? ParametrSql() : ParametrSql(nip), znak});
        transakcja.zatwierdz();
    }
    // The number is the data root's only once its file keeps it (with the mark): a company whose
    // number could be lost would take another's rows at the next move.
    const bool zapisano = zmienUstawieniaPliku(plik.toStdString(), [&](QSettings& s) {
                              s.setValue("Sql/FirmaId", QString::fromStdString(numer));
                              s.setValue("Sql/Znak", QString::fromStdString(znak));
                          }).empty();
    std::optional<long> zapisany;
    if (zapisano) {
        const FirmaWPliku po = firmaWPliku(plik);
        if (po.znak == znak) zapisany = po.numer;
    }
    if (!zapisany || std::to_string(*zapisany) != numer)
        throw BladWykonania("nie można zapisać numeru firmy na serwerze SQL w pliku " + plik.toStdString() +
                            "; bez niego dane firmy nie mogą być przechowywane w bazie danych wspólnej z innymi "
                            "firmami");
    // Bound to the folder (its record file made, its identity recorded) by the proof.
    return idFirmySql();
}

bool wierszeFirmyWTabeliSql(const std::string& tabela, bool cicho)
{
    auto& p = PolaczenieSql::biezace();
    const QString plik = plikUstawienSql();
    if (plik.isEmpty() || !p.polaczone() || !nazwaSqlPoprawna(tabela)) return false;
    std::string powod;
    try {
        if (!firmaWPliku(plik).numer) return false;
        const long firma = idFirmySql();
        const std::string numer = std::to_string(firma);
        if (p.wykonaj("SELECT 1 FROM information_schema.columns WHERE table_schema = current_schema() AND table_name = "
                      "lower($1) AND column_name = 'firma_id'",
                      {tabela})
                .wiersze() == 0)
            return false;
        if (p.wykonaj("SELECT 1 FROM " + identyfikatorSql(tabela) + " WHERE " + warunekFirmySql(firma) + " LIMIT 1",
                      {numer})
                .wiersze() == 0)
            return false;
        powod = "serwer SQL przechowuje wiersze tej firmy w tabeli " + tabela + ", której plik " + plik.toStdString() +
                " nie wymienia (Tabele=); jej pliki DBF mogą być starsze niż te wiersze. Przywróć plik Sql.ini z kopii "
                "zapasowej tej firmy albo dopisz tę tabelę w wierszu Tabele=";
    } catch (const std::exception& e) {
        powod = trescBledu(e);
    }
    if (!cicho) NIEPOWODZENIE("Tabela " + tabela + " nie została przeniesiona na serwer SQL: " + powod);
    return true;
}

int rokSql()
{
    return static_cast<int>(ZmiennePubliczne::pobierz("RokKsiegowy").liczbaLubZero());
}

ParametrSql parametrSql(const PoleTabeli& p, const Wartosc& w)
{
    switch (p.typ) {
    case 'C':
    case 'M':
        return w.jestNil() ? std::string() : RTRIM(w.jakoTekst());
    case 'N':
    case 'F':
    case 'I':
        return tekstLiczby(w.jestLiczba() ? w.liczba() : 0.0, p.typ == 'I' ? 0 : p.dziesietne);
    case 'D': {
        if (!w.jestData() || w.data().pusta()) return std::nullopt;
        const std::string s = w.data().dtos();
        return s.substr(0, 4) + "-" + s.substr(4, 2) + "-" + s.substr(6, 2);
    }
    case 'L':
        return std::string(w.jestLogiczna() && w.logiczna() ? "t" : "f");
    default:
        return w.jakoTekst();
    }
}

Wartosc wartoscSql(const PoleTabeli& p, const WynikSql& w, int wiersz, int kolumna)
{
    const bool pusta = w.pusta(wiersz, kolumna);
    const std::string t = pusta ? std::string() : w.tekst(wiersz, kolumna);
    switch (p.typ) {
    case 'N':
    case 'F':
    case 'I': {
        if (pusta) return Wartosc(0.0);
        // A number no table file holds (NaN, digits past the width) is a damaged number, as a
        // damaged file's is: never a number (bajtyUszkodzonejLiczbySql keeps it so in a record).
        WartoscZapisana z = liczbaPola(t, p, {}, 0);
        if (z.liczba) return Wartosc(*z.liczba);
        if (z.odmowa.empty()) return Wartosc(0.0);
        return Wartosc::uszkodzonaLiczba(std::move(z.odmowa), t);
    }
    case 'D':
        return pusta ? Wartosc(Data()) : Wartosc(Data::zIso(t));
    case 'L':
        return Wartosc(t == "t");
    default:
        return Wartosc(t);
    }
}

bool bajtyLiczbySql(const PoleTabeli& p, std::string_view tekst, char* pole)
{
    const auto cyfra = [](char c) { return c >= '0' && c <= '9'; };
    const bool minus = !tekst.empty() && tekst[0] == '-';
    const std::size_t poczatek = minus ? 1 : 0;
    std::size_t i = poczatek;
    while (i < tekst.size() && cyfra(tekst[i]))
        ++i;
    const std::size_t calkowite = i - poczatek;
    // A digit before the point and no leading zero: the server's own form.
    if (calkowite == 0 || (calkowite > 1 && tekst[poczatek] == '0')) return false;
    std::size_t dziesietne = 0;
    if (i < tekst.size()) {
        if (tekst[i] != '.') return false;
        const std::size_t poKropce = ++i;
        while (i < tekst.size() && cyfra(tekst[i]))
            ++i;
        dziesietne = i - poKropce;
        if (i != tekst.size() || dziesietne == 0) return false;
    }
    if (static_cast<int>(dziesietne) != p.dziesietne) return false;
    // Up to 15 digits a double keeps exactly: rounded to the field's decimals and printed, it
    // gives these digits back.
    const bool zeroPrzedKropka = calkowite == 1 && tekst[poczatek] == '0';
    if ((zeroPrzedKropka ? 0 : calkowite) + dziesietne > 15) return false;
    // A zero is written without its sign.
    const bool zero = tekst.find_first_not_of("-0.") == std::string_view::npos;
    const std::string_view bajty = minus && zero ? tekst.substr(1) : tekst;
    const auto dl = static_cast<std::size_t>(std::max(p.dlugosc, 0));
    if (bajty.size() > dl) return false;
    std::memset(pole, ' ', dl - bajty.size());
    std::memcpy(pole + dl - bajty.size(), bajty.data(), bajty.size());
    return true;
}

bool bajtyUszkodzonejLiczbySql(const PoleTabeli& p, std::string_view tekst, char* pole)
{
    if ((p.typ != 'N' && p.typ != 'F') || p.dlugosc <= 0) return false;
    if (liczbaPola(tekst, p, {}, 0).odmowa.empty()) return false;
    const auto dl = static_cast<std::size_t>(p.dlugosc);
    if (tekst.size() > dl) {
        std::memset(pole, '*', dl);
    } else {
        std::memset(pole, ' ', dl - tekst.size());
        std::memcpy(pole + dl - tekst.size(), tekst.data(), tekst.size());
    }
    return true;
}

void ustawPoleZTekstuSql(TabelaDbf& tabela, char* rekord, int pozycja, const WynikSql& w, int wiersz, int kolumna)
{
    const PoleTabeli& p = tabela.pola().at(static_cast<std::size_t>(pozycja));
    // A number the server holds none of (NULL, or an empty text in a column of texts) is a blank
    // field, as in a table file: read as 0 where that is meant, and seen as blank by every reader
    // that refuses a blank number.
    if ((p.typ == 'N' || p.typ == 'F') &&
        (w.pusta(wiersz, kolumna) || w.widok(wiersz, kolumna).find_first_not_of(' ') == std::string_view::npos)) {
        std::memset(rekord + p.przesuniecie, ' ', static_cast<std::size_t>(p.dlugosc));
        return;
    }
    if (!w.pusta(wiersz, kolumna) && bajtyUszkodzonejLiczbySql(p, w.widok(wiersz, kolumna), rekord + p.przesuniecie))
        return;
    tabela.ustawWartosc(rekord, pozycja, wartoscSql(p, w, wiersz, kolumna));
}

bool bajtyDatySql(std::string_view tekst, char* pole)
{
    if (tekst.size() != 10 || tekst[4] != '-' || tekst[7] != '-') return false;
    int czesci[3] = {0, 0, 0};
    constexpr std::size_t od[3] = {0, 5, 8}, ile[3] = {4, 2, 2};
    for (int c = 0; c < 3; ++c)
        for (std::size_t k = od[c]; k < od[c] + ile[c]; ++k) {
            if (tekst[k] < '0' || tekst[k] > '9') return false;
            czesci[c] = czesci[c] * 10 + (tekst[k] - '0');
        }
    const int rok = czesci[0], miesiac = czesci[1], dzien = czesci[2];
    // An impossible date is an empty one through the value.
    if (rok < 1 || dzien < 1 || dzien > Data::dniWMiesiacu(rok, miesiac)) return false;
    std::memcpy(pole, tekst.data(), 4);
    std::memcpy(pole + 4, tekst.data() + 5, 2);
    std::memcpy(pole + 6, tekst.data() + 8, 2);
    return true;
}

namespace {

// Every live row of a table file inserted into the server table: the file's columns that the
// server has, then the company and, for a per-year table, the year.
void wstawWierszePliku(const OpisTabeli& t, const fs::path& plik, int rok, long firma)
{
    auto& p = PolaczenieSql::biezace();
    const std::vector<PoleTabeli> kol = kolumnySql(t);
    // Settled as every copy of a table is: rows counted only in its record journal never stay
    // behind in files the program no longer reads once the table is on the server.
    TabelaDbf::ustalPrzedKopia(plik);
    auto tabela = TabelaDbf::otworz(plik, TrybOtwarcia::Wspolny);
    std::vector<std::pair<int, const PoleTabeli*>> pola;
    std::string nazwy, miejsca;
    int n = 0;
    for (const PoleTabeli& k : kol) {
        if (k.nazwa == "FIRMA_ID" || (k.nazwa == "ROK" && !t.pojedyncza)) continue;
        const int poz = tabela->pozycjaPola(k.nazwa);
        if (poz < 0) continue;
        pola.emplace_back(poz, &k);
        nazwy += (n ? ", " : "") + identyfikatorSql(k.nazwa);
        miejsca += n ? ", $" : "$";
        miejsca += std::to_string(++n);
    }
    nazwy += std::string(n ? ", " : "") + "firma_id";
    miejsca += n ? ", $" : "$";
    miejsca += std::to_string(++n);
    if (!t.pojedyncza) {
        nazwy += ", rok";
        miejsca += ", $" + std::to_string(++n);
    }
    const std::string wstaw = "INSERT INTO " + tabelaSql(t) + " (" + nazwy + ") VALUES (" + miejsca + ")";
    std::vector<char> rekord(tabela->dlugoscRekordu());
    const std::uint32_t liczba = tabela->odswiezLiczbeRekordow();
    for (std::uint32_t r = 1; r <= liczba; ++r) {
        tabela->czytajRekord(r, rekord.data());
        if (rekord[0] == '*') continue;
        std::vector<ParametrSql> wartosci;
        for (const auto& [poz, pole] : pola) {
            const Wartosc w = tabela->wartosc(rekord.data(), poz);
            // The server's column holds numbers only: a damaged field would become one there, so
            // the whole move is refused, naming it, for the repair to mend first.
            if (w.jestUszkodzona()) {
                const PoleTabeli& zrodlo = tabela->pola()[static_cast<std::size_t>(poz)];
                throw BladWykonania(
                    liczbaPola({rekord.data() + zrodlo.przesuniecie, static_cast<std::size_t>(zrodlo.dlugosc)}, zrodlo,
                               plik.filename().string(), r)
                        .odmowa +
                    "; tabeli nie przeniesiono na serwer SQL, nic w niej nie zmieniono. Popraw to pole (naprawa "
                    "danych) i przenieś tabelę ponownie");
            }
            wartosci.push_back(parametrSql(*pole, w));
        }
        wartosci.emplace_back(std::to_string(firma));
        if (!t.pojedyncza) wartosci.emplace_back(std::to_string(rok));
        p.wykonaj(wstaw, wartosci);
    }
}

// Before rows of the company are deleted (in the caller's transaction): the number must be one
// the server records as given (jx_firmy). A number it does not record (written into Sql.ini by
// hand, or by an older version) is recorded now only while the table holds no row of it; rows
// of a number no data root was given are nobody's to delete, and the move is refused.
void sprawdzNumerFirmy(const OpisTabeli& t, long firma)
{
    auto& p = PolaczenieSql::biezace();
    const std::string numer = std::to_string(firma);
    p.wykonaj("SELECT pg_advisory_xact_lock(74220001)");
    utworzTabeleFirm(p);
    if (p.wykonaj("SELECT 1 FROM jx_firmy WHERE firma_id = $1", {numer}).wiersze() > 0) return;
    if (p.wykonaj("SELECT 1 FROM " + tabelaSql(t) + " WHERE " + warunekFirmySql(firma) + " LIMIT 1", {numer}).wiersze() > 0)
        throw BladWykonania("serwer SQL przechowuje w tej tabeli wiersze firmy o numerze " + numer +
                            ", lecz nie zapisał tego numeru jako nadanego (tabela jx_firmy), więc nie wiadomo, czy są "
                            "to wiersze tej firmy; nie usunięto ich");
    p.wykonaj("INSERT INTO jx_firmy (firma_id) VALUES ($1)", {numer});
}

} // namespace

bool przeniesTabeleNaSerwer(const OpisTabeli& t, std::string& blad)
{
    try {
        auto& p = PolaczenieSql::biezace();
        if (!p.polaczone()) throw BladWykonania("brak połączenia z serwerem SQL");
        const long firma = nadajIdFirmySql();
        TransakcjaSql transakcja;
        aktualizujStruktureSql(t);
        sprawdzNumerFirmy(t, firma);
        p.wykonaj("DELETE FROM " + tabelaSql(t) + " WHERE " + warunekFirmySql(firma), {std::to_string(firma)});
        for (const auto& [rok, plik] : plikiTabeli(t, true))
            wstawWierszePliku(t, plik, rok, firma);
        transakcja.zatwierdz();
        return true;
    } catch (const std::exception& e) {
        blad = trescBledu(e);
        return false;
    }
}

void zapiszRokNaSerwerze(const OpisTabeli& t, const fs::path& plik, int rok)
{
    if (t.pojedyncza) throw BladWykonania("Tabela " + t.nazwa + " nie należy do roku.");
    auto& p = PolaczenieSql::biezace();
    if (!p.polaczone()) throw BladWykonania("brak połączenia z serwerem SQL");
    const long firma = idFirmySql();
    std::error_code e;
    const bool wiersze =
        fs::is_regular_file(plik, e) && TabelaDbf::otworz(plik, TrybOtwarcia::Wspolny)->liczbaRekordow() > 0;
    const bool jest = p.wykonaj("SELECT 1 FROM information_schema.tables WHERE table_schema = current_schema() AND "
                                "table_name = lower($1)",
                                {t.nazwa})
                          .wiersze() > 0;
    // A table the server does not hold yet is made only when there is a row to put in it.
    if (!jest && !wiersze) return;
    if (!jest) aktualizujStruktureSql(t);
    sprawdzNumerFirmy(t, firma);
    p.wykonaj("DELETE FROM " + tabelaSql(t) + " WHERE " + warunekFirmySql(firma) + " AND " + warunekRokuSql(rok),
              {std::to_string(firma), std::to_string(rok)});
    if (wiersze) wstawWierszePliku(t, plik, rok, firma);
}

bool zapiszTabeleZSerwera(const OpisTabeli& t, std::string& blad)
{
    try {
        auto& p = PolaczenieSql::biezace();
        if (!p.polaczone()) throw BladWykonania("brak połączenia z serwerem SQL");
        const long firma = idFirmySql();
        std::string nazwy;
        for (const PoleTabeli& k : t.pola)
            nazwy += (nazwy.empty() ? "" : ", ") + identyfikatorSql(k.nazwa);
        // One statement reads the whole table: every year's file shows the same moment, even
        // while other workstations write.
        const WynikSql w = p.wykonaj("SELECT " + nazwy + ", coalesce(rok, 0) FROM " + tabelaSql(t) +
                                         " WHERE " + warunekFirmySql(firma) + " ORDER BY coalesce(rok, 0), jx_recno",
                                     {std::to_string(firma)});
        std::map<int, std::vector<int>> wierszeRoku;
        const int kolumnaRoku = static_cast<int>(t.pola.size());
        for (int r = 0; r < w.wiersze(); ++r) {
            if (t.pojedyncza) {
                wierszeRoku[0].push_back(r);
                continue;
            }
            // The year a row belongs to decides the file it goes to: a damaged one goes nowhere.
            const WartoscZapisana rokWiersza = czytajZapisana(
                w.tekst(r, kolumnaRoku), 4, 0, {"tabeli „" + t.nazwa + "” na serwerze SQL", "ROK", std::to_string(r + 1)});
            if (!rokWiersza.liczba)
                throw BladWykonania(rokWiersza.odmowa.empty() ? "wiersz " + std::to_string(r + 1) + " bez roku" : rokWiersza.odmowa);
            wierszeRoku[static_cast<int>(*rokWiersza.liczba)].push_back(r);
        }
        std::map<int, fs::path> pliki = plikiTabeli(t, false);
        if (!t.pojedyncza) {
            // Years the server holds rows of, whose year folder exists, get their file too; rows
            // of a year without its folder have no file to go to, and are named, never left out.
            std::vector<std::string> bezFolderu;
            for (const auto& [rok, wiersze] : wierszeRoku) {
                std::error_code e;
                const fs::path folder = korzen() / std::to_string(rok);
                if (pliki.count(rok)) continue;
                if (fs::is_directory(folder, e))
                    pliki[rok] = folder / (t.nazwa + ".DBF");
                else if (!wiersze.empty())
                    bezFolderu.push_back(rok > 0 ? std::to_string(rok) : std::string("bez roku"));
            }
            if (!bezFolderu.empty()) {
                std::string lata;
                for (const std::string& r : bezFolderu)
                    lata += (lata.empty() ? "" : ", ") + r;
                throw BladWykonania("serwer SQL przechowuje wiersze tej tabeli z lat (" + lata +
                                    "), dla których w folderze danych \"" + korzen().string() +
                                    "\" nie ma folderu roku, więc nie można ich zapisać w plikach DBF");
            }
            std::erase_if(pliki, [](const auto& wpis) {
                std::error_code e;
                return !fs::exists(wpis.second, e) && !fs::is_directory(wpis.second.parent_path(), e);
            });
        } else if (pliki.empty()) {
            pliki[0] = korzen() / "Tabele" / (t.nazwa + ".DBF");
        }
        for (const auto& [rok, plik] : pliki) {
            const std::vector<int>& wiersze = wierszeRoku[rok];

            const fs::path nowy = plik.parent_path() / (plik.stem().string() + ".JXSQL.DBF");
            const fs::path nowyMemo = plik.parent_path() / (plik.stem().string() + ".JXSQL.DBT");
            // The new file's record journal goes with it: a fetch killed halfway leaves no piece.
            const fs::path nowyDziennik = plik.parent_path() / (plik.stem().string() + ".JXSQL.JXR");
            std::error_code e;
            usunPlikDanych(nowy);
            usunPlikDanych(nowyMemo);
            usunPlikDanych(nowyDziennik);
            // A file written only in part (a full disk) does not stay beside the year's tables.
            struct Sprzatanie {
                const fs::path& dbf;
                const fs::path& dbt;
                const fs::path& jxr;
                ~Sprzatanie()
                {
                    std::error_code b;
                    // The journal only of a file that was not put in place (a failed fetch).
                    if (fs::exists(dbf, b)) usunPlikDanych(jxr);
                    usunPlikDanych(dbf);
                    usunPlikDanych(dbt);
                }
            } sprzatanie{nowy, nowyMemo, nowyDziennik};
            std::uint64_t licznik = 0;
            if (fs::exists(plik, e)) licznik = TabelaDbf::otworz(plik, TrybOtwarcia::Wylaczny)->licznikZmian();
            TabelaDbf::utworz(nowy, t.pola);
            {
                auto cel = TabelaDbf::otworz(nowy, TrybOtwarcia::Wylaczny);
                std::vector<char> rekord;
                for (const int r : wiersze) {
                    rekord = cel->pustyRekord();
                    for (std::size_t k = 0; k < t.pola.size(); ++k)
                        ustawPoleZTekstuSql(*cel, rekord.data(), static_cast<int>(k), w, r, static_cast<int>(k));
                    cel->dopiszRekord(rekord.data(), &rekord);
                }
                // The index files of the old file no longer describe it: a counter they do not
                // carry has them built again when the table is next opened.
                cel->zapiszLicznikZmian((licznik | 1) + 1);
            }
            const fs::path memo = plik.parent_path() / (plik.stem().string() + ".DBT");
            // Through the door: a link at either name is moved or replaced itself, never followed.
            if (fs::exists(nowyMemo, e))
                if (const std::string b = zmienNazwePlikuDanych(nowyMemo, memo); !b.empty()) throw BladWykonania(b);
            if (const std::string b = zmienNazwePlikuDanych(nowy, plik); !b.empty()) throw BladWykonania(b);
        }
        return true;
    } catch (const std::exception& e) {
        blad = trescBledu(e);
        return false;
    }
}

} // namespace jx
