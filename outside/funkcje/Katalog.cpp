/*
 * Parses the table descriptions embedded in the library into one sorted list and answers lookups,
 * structure queries and file creation from it. The list is built by the first call that needs it;
 * later lookups return pointers into it, which stay valid because nothing changes it afterwards. A
 * second piece of shared state, a map under a mutex, remembers which missing files may be created
 * on demand: XDLCREATELAZY fills it, leniwaTabela looks a path up in it, and utworzPlikTabeli
 * makes a file from a description. Table and field names are compared in capitals.
 */
#include "Katalog.h"
#include "SqlManager.h"

#include "BladWykonania.h"
#include "PlikiDanych.h"
#include "Sciezki.h"
#include "Tekst.h"
#include "Zbiory.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <mutex>
#include <set>

namespace jx {

// Generated at build time from katalog/*.json (see CMakeLists.txt).
namespace katalog_osadzony {
// dlugosc bounds dane: tabele() builds a string_view from the two and does not look for a closing
// zero.
struct Plik {
    const char* nazwa;
    const unsigned char* dane;
    unsigned long dlugosc;
};
extern const Plik kPliki[];
extern const unsigned long kLiczbaPlikow;
} // namespace katalog_osadzony

namespace fs = std::filesystem;
using json = nlohmann::json;

// Only the argument is turned to capitals, because zJson has already stored the names that way.
// The pointer leads into pola, so it must not be kept while fields are still being added.
const PoleTabeli* OpisTabeli::pole(std::string_view nazwaPola) const
{
    const std::string n = wielkieLitery(nazwaPola);
    for (const auto& p : pola)
        if (p.nazwa == n) return &p;
    return nullptr;
}

namespace {

// The field's type picks the one JSON kind accepted, with no conversion: "12" in quotes is refused
// for an N field. A type letter the switch does not list reaches the last return and is refused as
// well, but only once a built-in row gives that field a value.
Wartosc wartoscZJson(const json& j, const PoleTabeli& pole, const std::string& zrodlo)
{
    // Declared to return a Wartosc so that it fits the conditional expressions below; in fact it
    // always throws.
    auto zle = [&]() -> Wartosc {
        throw BladWykonania("Katalog tabel, " + zrodlo + ": nieprawidłowa wartość pola " + pole.nazwa + ".");
    };
    switch (pole.typ) {
    case 'C':
    case 'M':
        return j.is_string() ? Wartosc(j.get<std::string>()) : zle();
    case 'N':
    case 'F':
    case 'I':
        return j.is_number() ? Wartosc(j.get<double>()) : zle();
    case 'L':
        return j.is_boolean() ? Wartosc(j.get<bool>()) : zle();
    case 'D': {
        if (!j.is_string()) return zle();
        const std::string s = j.get<std::string>();
        // An empty text is a blank date on purpose. It is handled before zIso, because an empty
        // result from there means an unreadable date.
        if (s.empty()) return Wartosc(Data());
        const Data d = Data::zIso(s);
        return d.pusta() ? zle() : Wartosc(d);
    }
    }
    return zle();
}

} // namespace

// Gives a complete description or throws. Both catch blocks turn the JSON library's exceptions
// into BladWykonania, so a caller sees one kind of error, naming zrodlo.
OpisTabeli Katalog::zJson(std::string_view tekst, const std::string& zrodlo)
{
    // Does not return normally, and later lines count on it: typ[0] is read right after the check
    // that typ has one character.
    auto blad = [&](const std::string& co) -> void {
        throw BladWykonania("Katalog tabel, " + zrodlo + ": " + co + ".");
    };
    json j;
    try {
        j = json::parse(tekst);
    } catch (const json::exception& e) {
        blad(std::string("nieprawidłowy JSON (") + e.what() + ")");
    }
    OpisTabeli t;
    try {
        // at() throws on a missing key while value() falls back, which makes nazwa and pola
        // required and the two flags optional.
        t.nazwa = wielkieLitery(j.at("nazwa").get<std::string>());
        t.pojedyncza = j.value("pojedyncza", false);
        t.tymczasowa = j.value("tymczasowa", false);
        if (j.contains("wypelnienieStron")) {
            const json& w = j.at("wypelnienieStron");
            if (!w.is_number_integer() || w.get<long long>() < 10 || w.get<long long>() > 100)
                blad("nieprawidłowe wypełnienie stron (wypelnienieStron: liczba całkowita od 10 do 100)");
            t.wypelnienieStron = w.get<int>();
        }
        for (const auto& p : j.at("pola")) {
            if (!p.is_array() || p.size() < 3 || p.size() > 4)
                blad("opis pola musi mieć postać [nazwa, typ, długość, dziesiętne]");
            PoleTabeli pole;
            pole.nazwa = wielkieLitery(p[0].get<std::string>());
            const std::string typ = p[1].get<std::string>();
            if (typ.size() != 1) blad("nieprawidłowy typ pola " + pole.nazwa);
            pole.typ = typ[0];
            pole.dlugosc = p[2].get<int>();
            pole.dziesietne = p.size() == 4 ? p[3].get<int>() : 0;
            // Checked before the field is added, so it cannot find itself. Names are in capitals
            // by now, so "Rok" and "ROK" count as the same field.
            if (t.pole(pole.nazwa)) blad("pole " + pole.nazwa + " występuje dwukrotnie");
            t.pola.push_back(pole);
        }
        if (j.contains("indeksy"))
            for (const auto& i : j.at("indeksy"))
                t.indeksy.push_back({i.at("tag").get<std::string>(), i.at("klucz").get<std::string>()});
        if (j.contains("dane"))
            for (const auto& w : j.at("dane")) {
                WierszDanych wiersz;
                // Unknown keys have to be refused here: the loop below goes by the table's own
                // fields and would pass over them silently.
                for (const auto& [k, v] : w.items())
                    if (!t.pole(k)) blad("wiersz danych ma pole " + k + ", którego tabela nie ma");
                for (const auto& pole : t.pola) // in the table's order of fields
                    for (const auto& [k, v] : w.items())
                        if (wielkieLitery(k) == pole.nazwa)
                            wiersz.emplace_back(pole.nazwa, wartoscZJson(v, pole, zrodlo));
                t.dane.push_back(std::move(wiersz));
            }
    } catch (const json::exception& e) {
        blad(std::string("nieprawidłowy opis tabeli (") + e.what() + ")");
    }
    if (t.nazwa.empty() || t.pola.empty()) blad("tabela musi mieć nazwę i pola");
    // The same checks as a file's creation, so a wrong entry shows at the first start.
    std::size_t dl = 1;
    // The sum starts at 1 for the deletion mark that opens a DBF record: fields of 40 and 8
    // characters make 49 bytes. The limit is what the header's 16-bit record length can hold.
    for (const auto& p : t.pola)
        dl += static_cast<std::size_t>(p.dlugosc);
    if (dl > 65535) blad("rekord jest za długi");
    return t;
}

const std::vector<OpisTabeli>& Katalog::tabele()
{
    // A local static is initialised once even when several threads arrive together. If a
    // description is wrong, the exception leaves the list unbuilt and the next call tries again.
    static const std::vector<OpisTabeli> wszystkie = [] {
        std::vector<OpisTabeli> w;
        for (unsigned long i = 0; i < katalog_osadzony::kLiczbaPlikow; ++i) {
            const auto& p = katalog_osadzony::kPliki[i];
            w.push_back(zJson(std::string_view(reinterpret_cast<const char*>(p.dane), p.dlugosc), p.nazwa));
        }
        std::sort(w.begin(), w.end(), [](const auto& a, const auto& b) { return a.nazwa < b.nazwa; });
        return w;
    }();
    return wszystkie;
}

const OpisTabeli* Katalog::tabela(std::string_view nazwa)
{
    // Spaces are trimmed as well, so a name taken from a fixed-width field, such as "firma   ",
    // still finds FIRMA.
    const std::string n = wielkieLitery(ALLTRIM(std::string(nazwa)));
    for (const auto& t : tabele())
        if (t.nazwa == n) return &t;
    return nullptr;
}

// ---- catalogue entries as runtime objects ----

namespace {

// Keeps a reference, not a copy, so it may be made only from descriptions that outlive it, as
// those in the static catalogue list do.
class WpisKatalogu : public Obiekt {
public:
    explicit WpisKatalogu(const OpisTabeli& t) : t_(t) {}
    std::string nazwaKlasy() const override { return "XDLTableEntry"; }
    Wartosc wyslij(std::string_view metoda, Argumenty argumenty) override
    {
        const std::string m = wielkieLitery(metoda);
        if (m == "NAME") return Wartosc(t_.nazwa);
        if (m == "ISTEMPORARYTABLE") return Wartosc(t_.tymczasowa);
        if (m == "ISSINGLETABLE") return Wartosc(t_.pojedyncza);
        if (m == "STRUCT") {
            Tablica s;
            for (const auto& p : t_.pola)
                s.push_back(Wartosc{Wartosc(p.nazwa), Wartosc(std::string(1, p.typ)), Wartosc(p.dlugosc),
                                    Wartosc(p.dziesietne)});
            return Wartosc(std::move(s));
        }
        if (m == "INDEXES") {
            Tablica s;
            for (const auto& i : t_.indeksy)
                s.push_back(Wartosc{Wartosc(i.tag), Wartosc(i.klucz)});
            return Wartosc(std::move(s));
        }
        // Unknown messages go to the base class in the caller's own spelling, not in capitals.
        return Obiekt::wyslij(metoda, argumenty);
    }

private:
    const OpisTabeli& t_;
};

Wartosc wpis(const OpisTabeli& t)
{
    return Wartosc(ObiektPtr(std::make_shared<WpisKatalogu>(t)));
}

} // namespace

Wartosc XDLTABLES()
{
    Tablica w;
    for (const auto& t : Katalog::tabele())
        w.push_back(wpis(t));
    return Wartosc(std::move(w));
}

// With wedlugPliku the table is found from the file's name alone, without looking at the disk:
// "firma.dbt" has a known extension and the stem "firma", so it gives FIRMA. An index file named
// otherwise than its table gives NIL.
Wartosc XDLTABLE(const std::string& nazwa, bool wedlugPliku)
{
    if (!wedlugPliku) {
        const OpisTabeli* t = Katalog::tabela(nazwa);
        return t ? wpis(*t) : Wartosc();
    }
    const fs::path p = sciezkaZ(nazwa);
    const std::string rozszerzenie = wielkieLitery(p.extension().string());
    if (rozszerzenie != ".DBF" && rozszerzenie != ".DBT" && rozszerzenie != ".NTX") return {};
    const OpisTabeli* t = Katalog::tabela(p.stem().string());
    return t ? wpis(*t) : Wartosc();
}

bool XDLISSINGLETABLE(const std::string& nazwa)
{
    const OpisTabeli* t = Katalog::tabela(nazwa);
    return t && t->pojedyncza;
}

bool XDLISSQLTABLE(const std::string& nazwa)
{
    return tabelaNaSerwerze(nazwa);
}

// An unknown table gives an empty array, the same as a table without built-in rows.
Wartosc XDLDATA(const std::string& nazwa)
{
    Tablica wiersze;
    if (const OpisTabeli* t = Katalog::tabela(nazwa))
        for (const auto& w : t->dane) {
            Tablica pary;
            for (const auto& [pole, wartosc] : w)
                pary.push_back(Wartosc{Wartosc(pole), wartosc});
            wiersze.push_back(Wartosc(std::move(pary)));
        }
    return Wartosc(std::move(wiersze));
}

int XDLLENGTH(const std::string& tabela, const std::string& pole)
{
    const OpisTabeli* t = Katalog::tabela(tabela);
    const PoleTabeli* p = t ? t->pole(pole) : nullptr;
    return p ? p->dlugosc : 0;
}

std::string XDLFILL(const std::string& wartosc, const std::string& tabela, const std::string& pole)
{
    const int n = XDLLENGTH(tabela, pole);
    // Width 0 means an unknown table or field; the value then comes back unchanged instead of
    // being padded to nothing.
    return n > 0 ? PADR(wartosc, n) : wartosc;
}

// ---- creation, lazy creation ----

namespace {

struct Leniwe {
    std::mutex blokada;
    std::map<std::string, std::string> sciezki; // DBF path in capitals -> table name
};

Leniwe& leniwe()
{
    static Leniwe l;
    return l;
}

// Brings different spellings of one file to one key: the .DBF extension is dropped, the path made
// canonical and put in capitals, so "x/../firma.dbf" and "FIRMA" in the same folder match.
// weakly_canonical is used because the file usually does not exist yet.
std::string kluczSciezki(const fs::path& p)
{
    fs::path bez = p;
    if (wielkieLitery(bez.extension().string()) == ".DBF") bez.replace_extension();
    std::error_code e;
    return wielkieLitery(fs::weakly_canonical(bez, e).string());
}

fs::path plikDbfZ(const std::string& sciezka)
{
    fs::path p = sciezkaZ(sciezka);
    // The extension is appended, not replaced, so a dot in the name survives: "DANE.2024" becomes
    // "DANE.2024.DBF".
    if (wielkieLitery(p.extension().string()) != ".DBF") p += ".DBF";
    return plikTabeli(p);
}

fs::path sciezkaPojedynczej(const std::string& nazwa)
{
    return sciezkaTabeli(nazwa);
}

} // namespace

// Creates the structure only; unlike utworzPlikTabeli it does not write the built-in rows,
// whatever the table.
bool XDLCREATE(const std::string& sciezka, const std::string& nazwa)
{
    const OpisTabeli* t = Katalog::tabela(nazwa);
    if (!t) return false;
    const fs::path plik = plikDbfZ(sciezka);
    std::error_code e;
    if (fs::exists(plik, e)) return false;
    utworzFolderDanych(plik.parent_path(), 0777, true);
    TabelaDbf::utworz(plik, t->pola);
    return true;
}

// A later registration of the same path replaces the earlier one. The name is not checked here;
// one the catalogue lacks makes leniwaTabela return nullptr.
void XDLCREATELAZY(const std::string& sciezka, const std::string& nazwa)
{
    auto& l = leniwe();
    std::lock_guard lock(l.blokada);
    l.sciezki[kluczSciezki(sciezkaZ(sciezka))] = wielkieLitery(nazwa);
}

// A slash or backslash tells a path from a table name. For a path the table is the file name
// without .DBF: "2024/firma.dbf" registers FIRMA. The mutex is not recursive, so it is left to
// XDLCREATELAZY to take.
void XDLREGISTERCREATELAZY(const std::string& nazwaLubSciezka)
{
    if (nazwaLubSciezka.find_first_of("/\\") == std::string::npos) {
        XDLCREATELAZY(sciezkaPojedynczej(nazwaLubSciezka).string(), nazwaLubSciezka);
        return;
    }
    const fs::path p = sciezkaZ(nazwaLubSciezka);
    fs::path bez = p;
    if (wielkieLitery(bez.extension().string()) == ".DBF") bez.replace_extension();
    XDLCREATELAZY(nazwaLubSciezka, bez.filename().string());
}

void XDLRESETLAZY()
{
    auto& l = leniwe();
    std::lock_guard lock(l.blokada);
    l.sciezki.clear();
}

void porzucLeniweWFolderze(const std::string& folder)
{
    std::error_code e;
    std::string przedrostek = wielkieLitery(fs::weakly_canonical(sciezkaZ(folder), e).string());
    if (przedrostek.empty()) return;
    // The closing slash keeps neighbours out: without it, dropping ".../2024" would also drop what
    // is registered under ".../2024A".
    if (przedrostek.back() != '/') przedrostek += '/';
    auto& l = leniwe();
    std::lock_guard lock(l.blokada);
    std::erase_if(l.sciezki, [&](const auto& wpis) { return wpis.first.rfind(przedrostek, 0) == 0; });
}

void utworzPlikTabeli(const fs::path& plikDbf, const OpisTabeli& opis)
{
    std::error_code e;
    utworzFolderDanych(plikDbf.parent_path(), 0777, true);
    // The statutory tables whose completion appends every built-in row it finds missing; the
    // year parameters (ROK) get a row per year from the year's own settings instead.
    static const std::set<std::string> ustawowe = {"WSPLAC", "WSST", "STAWKI"};
    // Unless the table is kept once, has built-in rows and is on the list, it is created empty,
    // directly in its final place; the working file below is needed only when rows must be
    // written.
    if (!opis.pojedyncza || opis.dane.empty() || ustawowe.count(wielkieLitery(opis.nazwa)) == 0) {
        TabelaDbf::utworz(plikDbf, opis.pola);
        return;
    }
    // The working file lies in the target's folder, so the final step is a rename and not a copy:
    // WSPLAC.DBF is built as .WSPLAC.tworzenie.DBF. A leftover from an interrupted run is removed
    // first.
    fs::path roboczy = plikDbf;
    roboczy.replace_filename("." + plikDbf.stem().string() + ".tworzenie" + plikDbf.extension().string());
    usunPlikDanych(roboczy);
    try {
        TabelaDbf::utworz(roboczy, opis.pola);
        {
            // The inner block ends the life of t before the file is renamed or removed. The
            // address of kto, not its value, is what identifies the owner when appending and
            // unlocking.
            const auto t = TabelaDbf::otworz(roboczy, TrybOtwarcia::Wylaczny);
            const int kto = 0;
            for (const WierszDanych& w : opis.dane) {
                std::vector<char> rekord = t->pustyRekord();
                for (const auto& [pole, wartosc] : w)
                    if (const int p = t->pozycjaPola(pole); p >= 0) t->ustawWartosc(rekord.data(), p, wartosc);
                t->dopiszRekord(rekord.data(), &kto);
                t->odblokujRekordy(&kto);
            }
        }
        // Another program that made the table in the meantime keeps its own.
        if (fs::exists(plikDbf, e))
            usunPlikDanych(roboczy);
        else if (const std::string powod = zmienNazwePlikuDanych(roboczy, plikDbf); !powod.empty())
            throw BladWykonania(powod);
    } catch (...) {
        // Reached by failures in creating, filling or renaming, so no working file is left behind
        // before the error goes on.
        usunPlikDanych(roboczy);
        throw;
    }
}

// The mutex guards only the map; the returned description belongs to the catalogue and may be used
// after the lock is released.
const OpisTabeli* leniwaTabela(const fs::path& plikDbf)
{
    auto& l = leniwe();
    std::lock_guard lock(l.blokada);
    const auto it = l.sciezki.find(kluczSciezki(plikDbf));
    return it == l.sciezki.end() ? nullptr : Katalog::tabela(it->second);
}

} // namespace jx
