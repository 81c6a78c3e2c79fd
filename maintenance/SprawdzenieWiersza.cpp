/*
 * Checks stored table data against what the program itself would write: the layout of the fields,
 * the code page byte, the values of the current row, the record count in a header, symbolic links
 * among the files and server rows of years that are not held. Nothing is repaired here; the
 * findings go back to the caller, and an empty result also covers input that cannot be judged,
 * such as a header cut short. The row check reads the current record of the current work area and
 * combines its raw bytes with two remembered facts, the server's NULLs and the memo file sizes.
 * Both are kept for the process, each under its own mutex, until zapomnijOdczytaneTabele drops
 * them, so a run that needs fresh data has to call that first.
 */
#include "SprawdzenieWiersza.h"

#include "BladWykonania.h"
#include "Katalog.h"
#include "KodowanieZnakow.h"
#include "ObszarRoboczy.h"
#include "PolaLiczbowe.h"
#include "PolaczenieSql.h"
#include "PlikiDanych.h"
#include "Sciezki.h"
#include "SilnikTabeliSql.h"
#include "TabelaDbf.h"
#include "Tekst.h"
#include "Zbiory.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

namespace jx {

namespace {

// The symbols the warehouse documents are kept under ("20 " marks a document the repair deletes).
constexpr std::string_view kSymbole = "PZ |KPZ|PW |BO |MM+|MM-|PR |RR |KRR|RW |WZ |WZ+|KWZ|FA |FA+|KFA|"
                                      "FZ |KFZ|FP |KFP|FW |KFW|KWP|PA |KPA|RA |KRA|ZO |20 ";

std::string hex(unsigned char b)
{
    // Two upper-case digits with a leading zero: byte 10 gives 0x0A. The longest result takes five
    // bytes with its NUL, so the buffer always suffices.
    char t[8];
    std::snprintf(t, sizeof t, "0x%02X", b);
    return t;
}

bool cyfry(std::string_view t)
{
    // Empty text is refused explicitly, because all_of is true for an empty range and the callers
    // pass accepted text on to stoi or stoull, which throw when there is no digit.
    return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool rokPrzestepny(int r)
{
    // 2000 and 2012 are leap years, 1900 is not.
    return (r % 4 == 0 && r % 100 != 0) || r % 400 == 0;
}

// Eight digits of a date of the calendar, or eight blanks (the empty date).
bool tekstDaty(std::string_view t)
{
    if (t.find_first_not_of(' ') == std::string_view::npos) return true;
    // Length and digits are checked before stoi, which therefore gets plain digits only. A partly
    // blank date such as "2011 5 1" is refused here.
    if (t.size() != 8 || !cyfry(t)) return false;
    const int r = std::stoi(std::string(t.substr(0, 4))), m = std::stoi(std::string(t.substr(4, 2))),
              d = std::stoi(std::string(t.substr(6, 2)));
    static constexpr int dni[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month has to be within 1 to 12 before it serves as an index into dni.
    if (r < 1 || m < 1 || m > 12 || d < 1) return false;
    // For 20120229 the limit is 28 + 1 = 29 and the date passes; for 20110229 it stays 28 and the
    // date is refused.
    return d <= dni[m - 1] + (m == 2 && rokPrzestepny(r) ? 1 : 0);
}

// Bytes of text the program never writes: control characters (NUL among them) and bytes the
// table's code page gives no character for.
std::optional<unsigned char> obcyBajt(std::string_view t, const KodowanieZnakow& k)
{
    for (const char c : t) {
        // A plain char may be signed; without the cast, bytes from 0x80 up would be negative and
        // be taken for control characters.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) return b;
        // A real question mark is 0x3F and never reaches this test, so "?" here can only be the
        // conversion's substitute.
        if (b >= 0x80 && k.doUtf8(std::string_view(&c, 1)) == "?") return b; // undefined in the code page
    }
    return std::nullopt;
}

// The text as a finding gives it: in UTF-8, trimmed, each control byte by its code.
std::string czytelnie(std::string_view t, const KodowanieZnakow& k)
{
    std::string w;
    for (const char c : t) {
        const auto b = static_cast<unsigned char>(c);
        // A byte 0x01 between A and B comes out as A<0x01>B, so it stays visible in the message.
        // Bytes are converted one at a time, which relies on a code page of one byte per
        // character.
        w += b < 0x20 || b == 0x7F ? "<" + hex(b) + ">" : k.doUtf8(std::string_view(&c, 1));
    }
    return ALLTRIM(w);
}

// NULLs the server holds where the program always writes a value (every type but the date,
// whose NULL is the empty date): per table (its path), the row's columns. Read once per run
// (zapomnijOdczytaneTabele starts it afresh), not at each lock or write of a row, which would
// read the whole table for every row: the rows the run writes or appends are the program's,
// which never writes NULL.
struct PusteSerwera {
    // Set only after the whole read has succeeded; a query that throws leaves it false and the
    // next call reads again.
    bool odczytane = false;
    // Keyed by jx_recno. Only rows with at least one NULL among the checked columns are here, so a
    // row not found has none.
    std::map<std::int64_t, std::set<std::string>> wiersze;
};
std::mutex blokadaPustych;
std::map<std::string, PusteSerwera>& pusteSerwera()
{
    static std::map<std::string, PusteSerwera> p;
    return p;
}

bool wartoscNalezna(const PoleTabeli& p)
{
    return p.typ != 'D';
}

// Names the columns of one record that are NULL on the server, reading the whole table at the
// first call for its path and answering later calls from memory. The set is returned by value, so
// the caller uses it without holding the lock.
std::set<std::string> pusteNaSerwerze(SilnikTabeliSql& s, std::uint32_t rekord)
{
    if (s.wybrane()) return {};
    const std::string klucz = s.sciezka().string();
    // Held during the query as well: a second thread asking for the same table waits for the
    // result instead of reading the table again or seeing it half filled.
    std::lock_guard l(blokadaPustych);
    PusteSerwera& p = pusteSerwera()[klucz];
    if (!p.odczytane) {
        p.wiersze.clear(); // what a read that failed half-way left
        std::vector<const PoleTabeli*> pola;
        for (const PoleTabeli& q : s.opis().pola)
            if (wartoscNalezna(q)) pola.push_back(&q);
        // A table made up of date fields alone needs no query and is remembered as having no
        // NULLs.
        if (!pola.empty()) {
            std::vector<std::optional<std::string>> parametry;
            std::string sql = "SELECT jx_recno", ktorakolwiek;
            for (const PoleTabeli* q : pola) {
                sql += ", " + identyfikatorSql(q->nazwa) + " IS NULL";
                ktorakolwiek += (ktorakolwiek.empty() ? "" : " OR ") + identyfikatorSql(q->nazwa) + " IS NULL";
            }
            // For fields A and B the query selects jx_recno, A IS NULL, B IS NULL and ends in AND
            // (A IS NULL OR B IS NULL). The brackets are needed, as AND binds tighter than OR and
            // rows outside warunekWierszy would otherwise come in. That call also fills parametry,
            // so it has to run before the query is executed.
            sql += " FROM " + identyfikatorSql(s.opis().nazwa) + " WHERE " + s.warunekWierszy(parametry) + " AND (" +
                   ktorakolwiek + ")";
            const WynikSql w = PolaczenieSql::biezace().wykonaj(sql, parametry);
            for (int r = 0; r < w.wiersze(); ++r) {
                auto& kolumny = p.wiersze[std::stoll(w.tekst(r, 0))];
                // Result column 0 is jx_recno, so the answer for pola[k] is in column k + 1; the
                // server gives a true value as "t".
                for (std::size_t k = 0; k < pola.size(); ++k)
                    if (w.tekst(r, static_cast<int>(k) + 1) == "t") kolumny.insert(pola[k]->nazwa);
            }
        }
        p.odczytane = true;
    }
    // find is used rather than [], which would add an empty entry for each sound row asked about.
    const auto it = p.wiersze.find(s.wiersz(rekord));
    return it == p.wiersze.end() ? std::set<std::string>{} : it->second;
}

// Whether the memo block lies inside the table's memo file (its size looked at again only when
// a pointer lies past the size last seen: the file grows, never shrinks, while it is open).
std::mutex blokadaRozmiarow;
// Keyed by the path of the DBF, not of the memo file, and guarded by blokadaRozmiarow. A size of 0
// stands for a memo file that is missing or cannot be measured.
std::map<std::string, std::uint64_t> rozmiaryNotatek;

bool blokWPlikuNotatek(const TabelaDbf& dbf, unsigned long long blok)
{
    auto& rozmiary = rozmiaryNotatek;
    constexpr unsigned long long kBlok = 512;
    // Tested before the multiplication below: a block number within 32 bits times 512 fits in 64
    // bits, a larger one might wrap round and seem to lie inside the file.
    if (blok > UINT32_MAX) return false;
    std::lock_guard l(blokadaRozmiarow);
    const std::string klucz = dbf.sciezka().string();
    auto it = rozmiary.find(klucz);
    // Block n starts at byte n * 512. With a remembered size of 1024, blocks 0 and 1 are answered
    // at once, while block 2 starts at 1024 and makes the size be read again. A remembered 0 is
    // therefore looked at again every time.
    if (it == rozmiary.end() || blok * kBlok >= it->second) {
        const std::filesystem::path dbt = znajdzPlikBezWielkosciLiter(dbf.sciezka().parent_path(),
                                                                      dbf.sciezka().stem().string() + ".DBT");
        std::error_code e;
        const std::uint64_t rozmiar = dbt.empty() ? 0 : std::filesystem::file_size(dbt, e);
        it = rozmiary.insert_or_assign(klucz, e ? 0 : rozmiar).first;
    }
    return blok * kBlok < it->second;
}

} // namespace

bool znanySymbolMagazynowy(std::string_view s)
{
    // Symbols are compared with their padding: "PZ " is known, "PZ" is not.
    if (s.size() != 3) return false;
    // Each entry takes three characters and a separator, so steps of four keep the comparison on
    // whole entries; a plain search would also accept pieces such as "Z |".
    for (std::size_t i = 0; i + 3 <= kSymbole.size(); i += 4)
        if (kSymbole.substr(i, 3) == s) return true;
    return false;
}

std::string UsterkiWiersza::tekstOpisow() const
{
    std::string t;
    for (std::size_t i = 0; i < opisy.size(); ++i)
        t += (i ? "; " : "") + opisy[i];
    return t;
}

void zapomnijOdczytaneTabele()
{
    {
        // This lock is released at the end of its block, before the other one is taken, so the two
        // are never held together and cannot deadlock.
        std::lock_guard l(blokadaPustych);
        pusteSerwera().clear();
    }
    std::lock_guard l(blokadaRozmiarow);
    rozmiaryNotatek.clear();
}

namespace {

// Compares the fields found with the catalogue's, by name and in the catalogue's order. A table
// the catalogue does not know gives no findings, and neither does an extra field or a different
// order of fields.
std::vector<std::string> usterkiPol(const std::vector<PoleTabeli>& pola, const std::string& tabela)
{
    std::vector<std::string> w;
    const OpisTabeli* opis = Katalog::tabela(tabela);
    if (!opis) return w;
    const auto uklad = [](const PoleTabeli& p) {
        return std::string(1, p.typ) + "," + std::to_string(p.dlugosc) + "," + std::to_string(p.dziesietne);
    };
    for (const PoleTabeli& k : opis->pola) {
        const auto p = std::find_if(pola.begin(), pola.end(), [&](const PoleTabeli& q) { return q.nazwa == k.nazwa; });
        // Decimals count only for N and F. A number of 8 with 2 decimals where the catalogue has
        // 10 with 2 is reported as N,8,2 instead of N,10,2.
        if (p == pola.end())
            w.push_back("brak pola " + k.nazwa);
        else if (p->typ != k.typ || p->dlugosc != k.dlugosc || ((k.typ == 'N' || k.typ == 'F') && p->dziesietne != k.dziesietne))
            w.push_back("pole " + k.nazwa + " ma układ " + uklad(*p) + " zamiast " + uklad(k));
    }
    return w;
}

} // namespace

std::vector<std::string> usterkiUkladu(const SilnikTabeli& t, const std::string& tabela)
{
    return usterkiPol(t.pola(), tabela);
}

std::vector<std::string> usterkiUkladu(const std::filesystem::path& plikDbf, const std::string& tabela)
{
    // The header: its length at byte 8, then a description of 32 bytes a field (name, type at
    // 11, length at 16, decimals at 17; a text's decimals are its length's high byte) up to 0x0D.
    std::istringstream f(czytajPlikDanych(plikDbf, 1 << 16));
    char n[32];
    if (!f.read(n, sizeof n)) return {};
    // The length is stored low byte first: 0x61, 0x01 is 97 + 256 = 353, which is 32 bytes of
    // header, ten fields of 32 and the end mark. Two bytes give at most 65535, below the 1 << 16
    // asked for above.
    const std::size_t dlugosc = static_cast<unsigned char>(n[8]) | (static_cast<std::size_t>(static_cast<unsigned char>(n[9])) << 8);
    std::vector<PoleTabeli> pola;
    for (std::size_t od = 32; od + 32 <= dlugosc; od += 32) {
        char o[32];
        // One byte is read first, because the end mark 0x0D may be the last byte there is; reading
        // 32 at once would then fail and lose the fields already gathered.
        if (!f.read(o, 1)) return {};
        if (o[0] == 0x0D) break;
        if (!f.read(o + 1, 31)) return {};
        PoleTabeli p;
        // The name ends at a NUL or fills all 11 bytes, hence strnlen. It is put in capitals
        // because usterkiPol compares names exactly.
        p.nazwa = wielkieLitery(std::string(o, strnlen(o, 11)));
        p.typ = o[11];
        p.dlugosc = static_cast<unsigned char>(o[16]);
        p.dziesietne = static_cast<unsigned char>(o[17]);
        if (p.typ == 'C' && p.dziesietne) {
            // A text with length byte 44 and decimals byte 1 is 44 + 256 = 300 characters long.
            p.dlugosc += p.dziesietne * 256;
            p.dziesietne = 0;
        }
        pola.push_back(std::move(p));
    }
    return pola.empty() ? std::vector<std::string>{} : usterkiPol(pola, tabela);
}

namespace {

std::string usterkaBajtuStrony(std::uint8_t bajt)
{
    const KodowanieZnakow* k = KodowanieZnakow::dlaBajtuJezyka(bajt);
    // An empty answer means the byte is accepted: it names code page 852 or CP1250. A byte with no
    // known code page gives a null pointer and is reported like a wrong one.
    if (k && (k == &KodowanieZnakow::cp852() || k->nazwa() == "CP1250")) return {};
    return "ma w nagłówku bajt strony kodowej " + hex(bajt) + " zamiast " +
           hex(KodowanieZnakow::cp852().bajtJezyka()) +
           " (strony kodowej 852, w której program zapisuje tabele): jej teksty czytane byłyby jako inne litery, niż "
           "zapisano";
}

} // namespace

std::string usterkaStronyKodowej(SilnikTabeli& t)
{
    const TabelaDbf* dbf = t.plikDbf();
    // A table without a DBF file has no such byte and therefore no finding.
    return dbf ? usterkaBajtuStrony(dbf->bajtStronyKodowej()) : std::string();
}

std::string usterkaStronyKodowej(const std::filesystem::path& plikDbf)
{
    std::istringstream f(czytajPlikDanych(plikDbf, 32));
    char n[32];
    if (!f.read(n, sizeof n)) return {};
    // The code page byte is at offset 29 of the header, so the first 32 bytes are enough.
    return usterkaBajtuStrony(static_cast<std::uint8_t>(n[29]));
}

// Checks the current record of the current work area; the caller has to have selected the table
// and positioned it. Each unsound field gets one finding, the first that applies, and its name
// goes into wadliwe. The symbol and key numbers are handed back only when they passed, so a caller
// can tell which parts of the key may be relied on.
UsterkiWiersza usterkiWiersza(const std::string& tabela, int rok)
{
    UsterkiWiersza u;
    ObszarRoboczy& a = biezacyObszar();
    const auto rekord = a.rekord();
    const KodowanieZnakow& kod = a.tabela().kodowanie();
    const bool magazynowa = tabela == "OBROTYD" || tabela == "OBROTYT";
    // The view points into rekord and is not checked against its length, so both loops below test
    // the field's end before calling this.
    const auto bajty = [&](const PoleTabeli& p) {
        return std::string_view(rekord.data() + p.przesuniecie, static_cast<std::size_t>(p.dlugosc));
    };
    const auto usterka = [&](const std::string& pole, std::string opis) {
        // The name and the description are added together, so a row with an entry in wadliwe also
        // has a text that explains it. The deletion mark belongs to no field and goes in under an
        // empty name.
        u.wadliwe.insert(pole);
        u.opisy.push_back(std::move(opis));
    };
    if (!rekord.empty() && rekord[0] != ' ' && rekord[0] != '*')
        usterka("", "znacznik usunięcia rekordu zawiera " + hex(static_cast<unsigned char>(rekord[0])) +
                        " zamiast spacji lub gwiazdki");
    std::set<std::string> puste;
    if (auto* s = dynamic_cast<SilnikTabeliSql*>(&a.tabela())) puste = pusteNaSerwerze(*s, a.numerRekordu());
    // The key's numbers as stored; blank, text and NULL are none.
    std::map<std::string, std::optional<double>> klucz;
    // The key is gathered in a pass of its own, since the main loop needs pustyKlucz while judging
    // SYMBOL and DATA_DOK, which may come before the key's fields in the table.
    for (const auto& p : a.tabela().pola())
        if (magazynowa && (p.nazwa == "ROK" || p.nazwa == "MIESIAC" || p.nazwa == "NUMER") &&
            p.przesuniecie + static_cast<std::size_t>(p.dlugosc) <= rekord.size()) {
            const std::string_view t = bajty(p);
            klucz[p.nazwa] =
                !puste.count(p.nazwa) && t.find_first_not_of(' ') != std::string_view::npos && tekstLiczby(t)
                    ? std::optional<double>(a.pole(p.nazwa.c_str()).liczbaLubZero())
                    : std::nullopt;
        }
    // Requires all three numbers to be present and stored as 0. A blank, NULL or textual one makes
    // the key unsound rather than empty, and the checks below then apply in full.
    const bool pustyKlucz = klucz.size() == 3 && std::all_of(klucz.begin(), klucz.end(),
                                                             [](const auto& k) { return k.second && *k.second == 0; });
    for (const auto& p : a.tabela().pola()) {
        // A field that would reach past the end of the record is passed over without a finding, as
        // there are no bytes to judge.
        if (p.przesuniecie + static_cast<std::size_t>(p.dlugosc) > rekord.size()) continue;
        const std::string_view t = bajty(p);
        const bool kluczowe = magazynowa && (p.nazwa == "SYMBOL" || klucz.count(p.nazwa));
        // Comes before the check by type, so that a NULL is reported as such and not by whatever
        // bytes the record holds in its place. The continue here and in the switch moves on to the
        // next field and skips the key checks further down.
        if (puste.count(p.nazwa)) {
            usterka(p.nazwa, "pole " + p.nazwa + " nie ma wartości (NULL)");
            continue;
        }
        switch (p.typ) {
        case 'N':
        case 'F':
            if (!tekstLiczby(t)) {
                // The stored bytes are in the table's code page; the findings are UTF-8.
                usterka(p.nazwa, "pole " + p.nazwa + " zawiera tekst \"" + ALLTRIM(kod.doUtf8(t)) +
                                     "\", który nie jest liczbą");
                continue;
            }
            if (const auto kropka = t.find('.'); kropka != std::string_view::npos) {
                // In "12.345 " the point is at 2 and the last character at 5, giving 3 decimals,
                // too many for a field of 2. In "12." both are at 2, giving 0.
                const std::size_t poPrzecinku = t.find_last_not_of(' ') - kropka;
                if (static_cast<int>(poPrzecinku) > p.dziesietne) {
                    usterka(p.nazwa, "pole " + p.nazwa + " zawiera " + ALLTRIM(std::string(t)) + ", liczbę o " +
                                         std::to_string(poPrzecinku) + " miejscach po przecinku zamiast najwyżej " +
                                         std::to_string(p.dziesietne));
                    continue;
                }
            }
            break;
        case 'D':
            if (!tekstDaty(t)) {
                usterka(p.nazwa, "pole " + p.nazwa + " zawiera \"" + czytelnie(t, kod) + "\", który nie jest datą");
                continue;
            }
            // A document's date outside its table's year would be copied into its items and
            // order its goods' lines among another year's: the row is not sound (the empty key
            // names a header the repair deletes, whatever it holds).
            if (magazynowa && p.nazwa == "DATA_DOK" && !pustyKlucz && t.find_first_not_of(' ') != std::string_view::npos &&
                std::string(t.substr(0, 4)) != std::to_string(rok)) {
                usterka(p.nazwa, "pole DATA_DOK zawiera " + std::string(t.substr(6, 2)) + "-" +
                                     std::string(t.substr(4, 2)) + "-" + std::string(t.substr(0, 4)) +
                                     ", datę spoza roku tabeli " + std::to_string(rok));
                continue;
            }
            break;
        case 'L':
            // A blank passes, as a logical value not filled in.
            if (std::string_view("TtFfYyNn ").find(t[0]) == std::string_view::npos) {
                usterka(p.nazwa, "pole " + p.nazwa + " zawiera \"" + czytelnie(t, kod) +
                                     "\" zamiast wartości logicznej (T lub F)");
                continue;
            }
            break;
        case 'M': {
            const std::string numer = ALLTRIM(std::string(t));
            // A blank pointer means no text, and 0 passes without a look at the memo file. cyfry
            // comes before stoull, which would throw on text without digits. For a table with no
            // DBF file the digits alone are checked.
            bool dobry = numer.empty() || cyfry(numer);
            if (dobry && !numer.empty() && std::stoull(numer) > 0)
                if (const TabelaDbf* dbf = a.tabela().plikDbf())
                    dobry = blokWPlikuNotatek(*dbf, std::stoull(numer));
            if (!dobry) {
                usterka(p.nazwa, "pole " + p.nazwa + " zawiera \"" + czytelnie(t, kod) +
                                     "\", który nie wskazuje tekstu w pliku notatek tabeli");
                continue;
            }
            break;
        }
        case 'C':
            // Only the first foreign byte is named by its code; the text quoted beside it shows
            // any further control bytes.
            if (const auto b = obcyBajt(t, kod)) {
                usterka(p.nazwa, "pole " + p.nazwa + " zawiera bajt " + hex(*b) + " (\"" + czytelnie(t, kod) +
                                     "\"), którego program nie zapisuje w tekście");
                continue;
            }
            // A goods row and a document's line always name their goods.
            if (p.nazwa == "INDEX" && (tabela == "TOWAR" || tabela == "OBROTYT") &&
                t.find_first_not_of(' ') == std::string_view::npos) {
                usterka(p.nazwa, "pole INDEX jest puste");
                continue;
            }
            break;
        default:
            break;
        }
        // From here on only the key of a warehouse document is checked, and its value has already
        // passed the check of its type.
        if (!kluczowe) continue;
        const std::string tekst = ALLTRIM(kod.doUtf8(t));
        if (p.nazwa == "SYMBOL") {
            // The empty key names a header the pass deletes whatever its symbol.
            if (pustyKlucz)
                u.symbol = std::string(t);
            else if (tekst.empty())
                usterka(p.nazwa, "pole SYMBOL jest puste");
            else if (!znanySymbolMagazynowy(t))
                usterka(p.nazwa, "pole SYMBOL zawiera \"" + tekst + "\", który nie jest symbolem dokumentu magazynowego");
            else
                u.symbol = std::string(t);
            continue;
        }
        // The entry exists, because kluczowe is true for a field other than SYMBOL only when klucz
        // has it.
        const std::optional<double> liczba = klucz[p.nazwa]; // text and NULL are listed above: blank
        if (!liczba) {
            usterka(p.nazwa, "pole " + p.nazwa + " jest puste");
            continue;
        }
        const double v = *liczba;
        const bool calkowita = v == std::floor(v);
        std::string zamiast;
        if (p.nazwa == "ROK") {
            // An empty key has year 0, which never equals the table's year; without this exception
            // the header meant for deletion would be reported as damaged.
            if (v != rok && !pustyKlucz) zamiast = "roku tabeli " + std::to_string(rok);
        } else if (p.nazwa == "MIESIAC") {
            // Month 0 is allowed for any key, while 2.5 and 13 are refused.
            if (!calkowita || v < 0 || v > 12) zamiast = "liczby całkowitej od 0 do 12";
        } else if (!pustyKlucz && (!calkowita || v < 1)) {
            zamiast = "liczby całkowitej większej od 0";
        }
        if (!zamiast.empty())
            usterka(p.nazwa, "pole " + p.nazwa + " zawiera " + tekst + " zamiast " + zamiast);
        else
            (p.nazwa == "ROK" ? u.r : p.nazwa == "MIESIAC" ? u.m : u.n) = v;
    }
    return u;
}

// Compares the record count in the header with the one the file's size allows. No value means that
// they agree, or that the file is too short or cannot be measured.
std::optional<TabelaDbf::NiezgodnaLiczba> niezgodnaLiczbaRekordow(const std::filesystem::path& plik)
{
    std::istringstream f(czytajPlikDanych(plik, 12));
    unsigned char b[12];
    std::error_code e;
    const std::uint64_t rozmiar = std::filesystem::file_size(plik, e);
    if (!f.read(reinterpret_cast<char*>(b), sizeof b) || e) return std::nullopt;
    // The count is stored low byte first. The top byte is widened to unsigned before the shift, as
    // a value from 0x80 up would otherwise run into the sign bit of an int.
    const std::uint32_t wNaglowku = b[4] | (b[5] << 8) | (b[6] << 16) | (static_cast<std::uint32_t>(b[7]) << 24);
    const std::uint64_t naglowek = b[8] | (b[9] << 8), dlugosc = b[10] | (b[11] << 8);
    // Prevents a division by zero below.
    if (dlugosc == 0) return std::nullopt;
    const std::uint32_t wPliku = rozmiar > naglowek ? static_cast<std::uint32_t>((rozmiar - naglowek) / dlugosc) : 0;
    // One byte past the last record is allowed, for the end-of-file mark. With a header of 353,
    // records of 100 and a count of 10, a file of 1353 or 1354 bytes agrees; one of 1355 is
    // reported although both counts are 10.
    if (wPliku == wNaglowku && rozmiar <= naglowek + wPliku * dlugosc + 1) return std::nullopt;
    TabelaDbf::NiezgodnaLiczba n;
    n.tabela = plik;
    n.wNaglowku = wNaglowku;
    n.wPliku = wPliku;
    return n;
}

std::vector<std::filesystem::path> dowiazaniaTabeli(const std::string& tabela, int rok)
{
    namespace fs = std::filesystem;
    std::vector<fs::path> w;
    // A table kept on the server has no files of its own to look at.
    if (XDLISSQLTABLE(tabela)) return w;
    // A link on the way from the data root (the year's folder, the data root's own) is named,
    // and the folder is not looked into through it.
    if (const fs::path d = dowiazanieNaSciezce(sciezkaTabeli(tabela, rok)); !d.empty()) {
        const std::string n = wielkieLitery(d.filename().string());
        // A link whose name starts with the table's and is longer counts as one of its files: the
        // search goes on, so that the table's other links are listed too. Any other link is a
        // folder on the way and is returned alone.
        if (n.size() <= tabela.size() || n.compare(0, tabela.size(), wielkieLitery(tabela)) != 0) return {d};
    }
    const fs::path folder = sciezkaTabeli(tabela, rok).parent_path();
    const std::string nazwa = wielkieLitery(tabela);
    std::error_code blad;
    // A folder that cannot be read ends the loop through the error code without throwing; links
    // found before that are kept.
    for (fs::directory_iterator it(folder, blad), koniec; !blad && it != koniec; it.increment(blad)) {
        const std::string plik = wielkieLitery(it->path().filename().string());
        // The table's name has to be followed by a point or an underscore: for OBROTYD,
        // OBROTYD.DBF and OBROTYD_1.CDX match, OBROTYD2.DBF does not.
        if (plik.size() <= nazwa.size() || plik.compare(0, nazwa.size(), nazwa) != 0 ||
            (plik[nazwa.size()] != '.' && plik[nazwa.size()] != '_'))
            continue;
        std::error_code b;
        if (it->is_symlink(b)) w.push_back(it->path());
    }
    // Directory order is unspecified; sorting gives the same list on every run.
    std::sort(w.begin(), w.end());
    return w;
}

std::string opisDowiazan(const std::vector<std::filesystem::path>& pliki)
{
    std::string w;
    for (const auto& p : pliki) {
        std::error_code b;
        const auto cel = std::filesystem::read_symlink(p, b);
        // is_directory follows the link and so tells what it leads to. A link whose target is gone
        // is described as a file, still with the target's path.
        w += (w.empty() ? "" : ", ") + std::string(std::filesystem::is_directory(p, b) ? "folder \"" : "plik \"") +
             p.string() + "\" jest dowiązaniem symbolicznym do \"" + cel.string() + "\"";
    }
    return w;
}

std::vector<WierszPozaLatami> wierszePozaLatami(const std::string& tabela, const std::vector<int>& lata)
{
    std::vector<WierszPozaLatami> w;
    // Without years there is nothing to compare with, and the list in NOT IN would be empty, which
    // is not valid SQL.
    if (lata.empty() || !XDLISSQLTABLE(tabela)) return w;
    const OpisTabeli* opis = Katalog::tabela(tabela);
    if (!opis || !opis->pole("ROK")) return w;
    // Opened with the first year merely to get the company's condition, which does not depend on
    // the year. silnik owns the object s points to and has to outlive it.
    const auto silnik = SilnikTabeliSql::dla(sciezkaTabeli(tabela, lata.front()), TrybOtwarcia::Wspolny);
    auto* s = dynamic_cast<SilnikTabeliSql*>(silnik.get());
    if (!s) return w;
    std::vector<std::optional<std::string>> parametry;
    // The company's rows of any year: the rows wanted are those of no year.
    const std::string warunek = s->warunekFirmy(parametry);
    std::string lista;
    // The years are integers, so they can be written straight into the query without parameters.
    for (int rok : lata)
        lista += (lista.empty() ? "" : ", ") + std::to_string(rok);
    std::vector<std::string> kolumny;
    for (const char* k : {"SYMBOL", "MIESIAC", "NUMER", "MAGAZYN", "INDEX"})
        if (opis->pole(k)) kolumny.push_back(k);
    std::string sql = "SELECT jx_recno, rok";
    for (const std::string& k : kolumny)
        sql += ", " + identyfikatorSql(k);
    // NULL needs a test of its own: NULL NOT IN (...) is itself NULL, not true, and such a row
    // would be left out.
    sql += " FROM " + identyfikatorSql(opis->nazwa) + " WHERE " + warunek + " AND (rok IS NULL OR rok NOT IN (" +
           lista + ")) ORDER BY jx_recno";
    const WynikSql wynik = PolaczenieSql::biezace().wykonaj(sql, parametry);
    for (int r = 0; r < wynik.wiersze(); ++r) {
        WierszPozaLatami x;
        x.wiersz = std::stoll(wynik.tekst(r, 0));
        x.opis = wynik.pusta(r, 1) ? "pole ROK nie ma wartości (NULL)"
                                   : "pole ROK zawiera " + wynik.tekst(r, 1) + " zamiast roku, którego dane są w programie";
        for (std::size_t k = 0; k < kolumny.size(); ++k) {
            // Columns 0 and 1 are jx_recno and rok, so the optional ones start at 2. A NULL among
            // them leaves the member at its default.
            const int kol = static_cast<int>(k) + 2;
            if (wynik.pusta(r, kol)) continue;
            const std::string t = wynik.tekst(r, kol);
            if (kolumny[k] == "SYMBOL") {
                std::string s3 = t;
                // Pads or cuts the text to the three characters znanySymbolMagazynowy expects:
                // "PZ" becomes "PZ ". An unknown symbol is not passed on.
                s3.resize(3, ' ');
                if (znanySymbolMagazynowy(s3)) x.symbol = s3;
            } else if (kolumny[k] == "MIESIAC" || kolumny[k] == "NUMER") {
                (kolumny[k] == "MIESIAC" ? x.m : x.n) = std::stod(t);
            } else {
                (kolumny[k] == "MAGAZYN" ? x.magazyn : x.indeks) = t;
            }
        }
        w.push_back(std::move(x));
    }
    return w;
}

} // namespace jx
