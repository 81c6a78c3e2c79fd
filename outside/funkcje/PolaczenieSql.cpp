#include "PolaczenieSql.h"

#include "BladWykonania.h"
#include "Sciezki.h"
#include "Tekst.h"
#include "ZmiennePubliczne.h"

#include <QString>

#include <cctype>

#include <libpq-fe.h>

namespace jx {

namespace {
std::string pierwszaLinia(std::string t)
{
    while (!t.empty() && (t.back() == '\n' || t.back() == '\r' || t.back() == ' '))
        t.pop_back();
    return t;
}
} // namespace

bool nazwaSerweraSqlPoprawna(const std::string& serwer)
{
    if (!serwer.empty() && serwer[0] == '/') return serwer.find_first_of("=@?# \t") == std::string::npos;
    for (const char c : serwer)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
              c == ':' || c == '_'))
            return false;
    return true;
}

UstawieniaSql ustawieniaSqlZOpcji()
{
    UstawieniaSql u;
    const Wartosc opcje = ZmiennePubliczne::pobierz("Opcje");
    if (!opcje.jestObiektem()) return u;
    try {
        const Wartosc sql = opcje.obiekt()->wyslij("sql", {});
        if (!sql.jestObiektem()) return u;
        auto& o = *sql.obiekt();
        u.serwer = ALLTRIM(o.wyslij("serwer", {}).jakoTekst());
        u.baza = ALLTRIM(o.wyslij("baza", {}).jakoTekst());
        u.uzytkownik = ALLTRIM(o.wyslij("uzytkownik", {}).jakoTekst());
        const int port = static_cast<int>(o.wyslij("port", {}).liczbaLubZero());
        if (port > 0 && port <= 65535) u.port = port;
    } catch (const BladWykonania&) {
        // Options without SQL settings: nothing is configured.
    }
    return u;
}

WynikSql::WynikSql(pg_result* r) : r_(r, PQclear) {}
int WynikSql::wiersze() const
{
    return r_ ? PQntuples(r_.get()) : 0;
}
int WynikSql::kolumny() const
{
    return r_ ? PQnfields(r_.get()) : 0;
}
bool WynikSql::pusta(int w, int k) const
{
    return PQgetisnull(r_.get(), w, k) != 0;
}
std::string WynikSql::tekst(int w, int k) const
{
    return std::string(PQgetvalue(r_.get(), w, k), static_cast<std::size_t>(PQgetlength(r_.get(), w, k)));
}
std::string_view WynikSql::widok(int w, int k) const
{
    return {PQgetvalue(r_.get(), w, k), static_cast<std::size_t>(PQgetlength(r_.get(), w, k))};
}
unsigned WynikSql::typKolumny(int k) const
{
    return PQftype(r_.get(), k);
}
std::string WynikSql::nazwaKolumny(int k) const
{
    return PQfname(r_.get(), k);
}
long WynikSql::zmienione() const
{
    const char* t = r_ ? PQcmdTuples(r_.get()) : "";
    return *t ? std::stol(t) : 0;
}

PolaczenieSql& PolaczenieSql::biezace()
{
    static PolaczenieSql p;
    return p;
}

PolaczenieSql::~PolaczenieSql()
{
    rozlacz();
}

std::string PolaczenieSql::polacz(const UstawieniaSql& u)
{
    std::lock_guard l(blokada_);
    rozlacz();
    if (!u.kompletne()) return "Nie skonfigurowano połączenia z serwerem SQL.";
    // A setting written by hand may hold more than a server: it is neither used nor repeated.
    if (!nazwaSerweraSqlPoprawna(u.serwer))
        return "Nie można połączyć się z serwerem SQL: nazwa serwera w ustawieniach może zawierać tylko litery, cyfry, "
               "kropki, myślniki i dwukropki (bez nazwy użytkownika i hasła).";
    const std::string port = std::to_string(u.port);
    // Keywords and values apart, so that no setting can add a keyword of its own.
    // An empty user leaves libpq's default (the system user's name), so it comes last.
    // Keepalives on both ends: a workstation that froze or lost its network has its session
    // (and the row locks it holds) ended by the server within minutes, and a server gone is
    // found by the workstation as well, instead of whenever the system's defaults would.
    const char* klucze[] = {"host",
                            "port",
                            "dbname",
                            "connect_timeout",
                            "application_name",
                            "client_encoding",
                            "keepalives",
                            "keepalives_idle",
                            "keepalives_interval",
                            "keepalives_count",
                            "options",
                            u.uzytkownik.empty() ? nullptr : "user",
                            nullptr};
    const char* wartosci[] = {u.serwer.c_str(),
                              port.c_str(),
                              u.baza.c_str(),
                              "5",
                              "Jx",
                              "UTF8",
                              "1",
                              "60",
                              "10",
                              "6",
                              "-c tcp_keepalives_idle=60 -c tcp_keepalives_interval=10 -c tcp_keepalives_count=6",
                              u.uzytkownik.c_str(),
                              nullptr};
    pol_ = PQconnectdbParams(klucze, wartosci, 0);
    if (!pol_ || PQstatus(pol_) != CONNECTION_OK) {
        std::string blad = pol_ ? pierwszaLinia(PQerrorMessage(pol_)) : "brak pamięci";
        rozlacz();
        return "Nie można połączyć się z serwerem SQL " + u.serwer + ":" + port + " (baza " + u.baza + "): " + blad;
    }
    PQclear(PQexec(pol_, "SET client_min_messages TO warning"));
    return {};
}

void PolaczenieSql::rozlacz()
{
    std::lock_guard l(blokada_);
    wDrodze_ = false;
    wynikNaprzod_.reset();
    naprzod_ = 0;
    if (pol_) PQfinish(pol_);
    pol_ = nullptr;
    przygotowane_.clear();
    zapomniecPrzygotowane_ = false;
    ++wersjaStruktury_;
}

bool PolaczenieSql::polaczone() const
{
    std::lock_guard l(blokada_);
    return pol_ && PQstatus(pol_) == CONNECTION_OK;
}

bool PolaczenieSql::wTransakcji() const
{
    std::lock_guard l(blokada_);
    return pol_ && PQtransactionStatus(pol_) != PQTRANS_IDLE;
}

void PolaczenieSql::dokonczNaprzod()
{
    if (!wDrodze_) return;
    wDrodze_ = false;
    bool pierwszy = true;
    while (PGresult* r = PQgetResult(pol_)) {
        if (pierwszy && PQresultStatus(r) == PGRES_TUPLES_OK)
            wynikNaprzod_ = WynikSql(r);
        else
            PQclear(r);
        pierwszy = false;
    }
}

namespace {
std::function<void(const std::string&)>& sladPolecen()
{
    static std::function<void(const std::string&)> slad;
    return slad;
}
} // namespace

void PolaczenieSql::ustawSladPolecen(std::function<void(const std::string&)> slad)
{
    sladPolecen() = std::move(slad);
}

std::uint64_t PolaczenieSql::wyslijNaprzod(const std::string& sql, const std::vector<ParametrSql>& parametry)
{
    std::lock_guard l(blokada_);
    if (!pol_) return 0;
    dokonczNaprzod();
    wynikNaprzod_.reset();
    naprzod_ = 0;
    const auto it = przygotowane_.find(sql);
    if (it == przygotowane_.end() || zapomniecPrzygotowane_ || PQtransactionStatus(pol_) != PQTRANS_IDLE) return 0;
    std::vector<const char*> wartosci;
    for (const auto& p : parametry)
        wartosci.push_back(p ? p->c_str() : nullptr);
    if (!PQsendQueryPrepared(pol_, it->second.c_str(), static_cast<int>(wartosci.size()), wartosci.data(), nullptr,
                             nullptr, 0))
        return 0;
    ++liczbaPolecen_;
    if (sladPolecen()) sladPolecen()(sql);
    wDrodze_ = true;
    return naprzod_ = ++licznikNaprzod_;
}

std::optional<WynikSql> PolaczenieSql::odbierz(std::uint64_t numer)
{
    std::lock_guard l(blokada_);
    if (numer == 0 || numer != naprzod_) return std::nullopt;
    dokonczNaprzod();
    naprzod_ = 0;
    std::optional<WynikSql> w = std::move(wynikNaprzod_);
    wynikNaprzod_.reset();
    return w;
}

WynikSql PolaczenieSql::wykonaj(const std::string& sql, const std::vector<ParametrSql>& parametry)
{
    return wykonajZ(sql, parametry, false);
}

WynikSql PolaczenieSql::wykonajZPlanemStalym(const std::string& sql, const std::vector<ParametrSql>& parametry)
{
    return wykonajZ(sql, parametry, true);
}

WynikSql PolaczenieSql::wykonajZ(const std::string& sql, const std::vector<ParametrSql>& parametry, bool planStaly)
{
    std::lock_guard l(blokada_);
    const std::string poczatek = sql.substr(0, 200);
    if (!pol_) throw BladWykonania("Brak połączenia z serwerem SQL: " + poczatek);
    dokonczNaprzod();
    std::vector<const char*> wartosci;
    wartosci.reserve(parametry.size());
    for (const auto& p : parametry)
        wartosci.push_back(p ? p->c_str() : nullptr);
    ++liczbaPolecen_;
    if (sladPolecen()) sladPolecen()(sql);
    PGresult* r = wykonajPrzygotowane(sql, wartosci, planStaly);
    WynikSql w(r);
    const auto status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        const std::string blad = pierwszaLinia(r ? PQresultErrorMessage(r) : PQerrorMessage(pol_));
        throw BladWykonania("Błąd serwera SQL: " + blad + " (" + poczatek + ")");
    }
    return w;
}

pg_result* PolaczenieSql::wykonajZPlanemOgolnym(const char* nazwa, const std::vector<const char*>& wartosci)
{
    // Three statements and a sync in one round trip. A SET is part of the transaction it runs
    // in: when the statement fails, the transaction's end undoes it with the rest.
    const int n = static_cast<int>(wartosci.size());
    if (!PQenterPipelineMode(pol_)) return PQexecPrepared(pol_, nazwa, n, wartosci.data(), nullptr, nullptr, 0);
    const bool wyslane =
        PQsendQueryParams(pol_, "SET plan_cache_mode = force_generic_plan", 0, nullptr, nullptr, nullptr, nullptr, 0) &&
        PQsendQueryPrepared(pol_, nazwa, n, wartosci.data(), nullptr, nullptr, 0) &&
        PQsendQueryParams(pol_, "RESET plan_cache_mode", 0, nullptr, nullptr, nullptr, nullptr, 0);
    // Synced whatever was sent, so that the connection leaves the pipeline with nothing pending.
    const bool zsynchronizowane = PQpipelineSync(pol_) == 1;
    // The statement's result, unless one of the three failed: then the first failure (the
    // others are then skipped by the server).
    PGresult* wynik = nullptr;
    PGresult* blad = nullptr;
    int konce = 0; // each statement's results end with a null; the sync's result comes last
    while (zsynchronizowane && konce <= 3) {
        PGresult* r = PQgetResult(pol_);
        if (!r) {
            ++konce;
            if (PQstatus(pol_) != CONNECTION_OK) break;
            continue;
        }
        const auto stan = PQresultStatus(r);
        if (stan == PGRES_PIPELINE_SYNC) {
            PQclear(r);
            break;
        }
        if (stan == PGRES_FATAL_ERROR && !blad)
            blad = r;
        else if (konce == 1 && !wynik)
            wynik = r;
        else
            PQclear(r);
    }
    PQexitPipelineMode(pol_);
    if (!wyslane && !blad) {
        if (wynik) PQclear(wynik);
        return nullptr; // the connection's own error
    }
    if (blad) {
        if (wynik) PQclear(wynik);
        return blad;
    }
    return wynik;
}

pg_result* PolaczenieSql::wykonajPrzygotowane(const std::string& sql, const std::vector<const char*>& wartosci,
                                              bool planStaly)
{
    const int n = static_cast<int>(wartosci.size());
    const bool bezczynne = PQtransactionStatus(pol_) == PQTRANS_IDLE;
    if ((zapomniecPrzygotowane_ || przygotowane_.size() > 1000) && bezczynne) {
        PQclear(PQexec(pol_, "DEALLOCATE ALL"));
        przygotowane_.clear();
        zapomniecPrzygotowane_ = false;
    }
    // Only the plain statements the layer repeats; anything else (transaction control) as it is.
    const bool powtarzalne = sql.rfind("SELECT ", 0) == 0 || sql.rfind("INSERT ", 0) == 0 ||
                             sql.rfind("UPDATE ", 0) == 0 || sql.rfind("DELETE ", 0) == 0;
    if (!powtarzalne) {
        // A change of structure sent as a statement: the plans made may no longer fit.
        std::string slowo = sql.substr(0, 8);
        for (char& c : slowo)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (slowo.rfind("ALTER", 0) == 0 || slowo.rfind("CREATE", 0) == 0 || slowo.rfind("DROP", 0) == 0 ||
            slowo.rfind("TRUNCATE", 0) == 0) {
            zapomniecPrzygotowane_ = zapomniecPrzygotowane_ || !przygotowane_.empty();
            ++wersjaStruktury_;
        }
        if (slowo.rfind("ROLLBACK", 0) == 0) ++wersjaStruktury_; // what the transaction made is gone
    }
    if (!powtarzalne || zapomniecPrzygotowane_)
        return PQexecParams(pol_, sql.c_str(), n, nullptr, wartosci.data(), nullptr, nullptr, 0);
    auto it = przygotowane_.find(sql);
    if (it == przygotowane_.end()) {
        const std::string nazwa = "jx_" + std::to_string(++licznikPrzygotowanych_);
        PGresult* p = PQprepare(pol_, nazwa.c_str(), sql.c_str(), n, nullptr);
        if (!p || PQresultStatus(p) != PGRES_COMMAND_OK) return p; // the server's refusal, as unprepared
        PQclear(p);
        it = przygotowane_.emplace(sql, nazwa).first;
    }
    PGresult* r = planStaly ? wykonajZPlanemOgolnym(it->second.c_str(), wartosci)
                            : PQexecPrepared(pol_, it->second.c_str(), n, wartosci.data(), nullptr, nullptr, 0);
    const char* stan = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    if (stan && std::string(stan) == "0A000") {
        // A table another program changed since ("cached plan must not change result type"):
        // planned again, once, unless a transaction has already failed with it.
        const std::string nazwa = it->second;
        przygotowane_.erase(it);
        if (PQtransactionStatus(pol_) == PQTRANS_IDLE) {
            PQclear(PQexec(pol_, ("DEALLOCATE " + nazwa).c_str()));
            PQclear(r);
            return PQexecParams(pol_, sql.c_str(), n, nullptr, wartosci.data(), nullptr, nullptr, 0);
        }
    }
    return r;
}

} // namespace jx

namespace jx {

void PolaczenieSql::wykonajSkrypt(const std::string& sql)
{
    std::lock_guard l(blokada_);
    if (!pol_) throw BladWykonania("Brak połączenia z serwerem SQL: " + sql.substr(0, 200));
    dokonczNaprzod();
    ++liczbaPolecen_;
    if (sladPolecen()) sladPolecen()(sql);
    PGresult* r = PQexec(pol_, sql.c_str());
    zapomniecPrzygotowane_ = zapomniecPrzygotowane_ || !przygotowane_.empty(); // a table may have changed
    ++wersjaStruktury_;
    const WynikSql w(r);
    const auto status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw BladWykonania("Błąd serwera SQL: " + pierwszaLinia(r ? PQresultErrorMessage(r) : PQerrorMessage(pol_)) +
                            " (" + sql.substr(0, 200) + ")");
}

TransakcjaSql::TransakcjaSql() : blokada_(PolaczenieSql::biezace().blokada())
{
    PolaczenieSql::biezace().wykonaj("BEGIN");
}

TransakcjaSql::~TransakcjaSql()
{
    if (!otwarta_) return;
    try {
        PolaczenieSql::biezace().wykonaj("ROLLBACK");
    } catch (const BladWykonania&) {
        // A lost connection ends its transaction on the server.
    }
}

void TransakcjaSql::zatwierdz()
{
    PolaczenieSql::biezace().wykonaj("COMMIT");
    otwarta_ = false;
}

bool nazwaSqlPoprawna(const std::string& nazwa)
{
    if (nazwa.empty() || nazwa.size() > 63 || (nazwa[0] >= '0' && nazwa[0] <= '9')) return false;
    for (char c : nazwa)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

std::string identyfikatorSql(const std::string& nazwa)
{
    if (!nazwaSqlPoprawna(nazwa)) throw BladWykonania("Niedozwolona nazwa w poleceniu SQL: " + nazwa.substr(0, 200));
    // Quoted in small letters: the name PostgreSQL folds an unquoted name to, so native
    // statements naming tables and columns plainly (in any case) reach the same objects.
    return "\"" + QString::fromStdString(nazwa).toLower().toStdString() + "\"";
}

} // namespace jx
