#pragma once
// The process's connection to the PostgreSQL server of the SQL-server mode (libpq). Every
// statement goes with its values as bound parameters; no value is ever written into the
// text. The password is never part of the settings: libpq takes it from the user's password
// file (~/.pgpass or PGPASSFILE), so it cannot reach a trace, a message or an error text.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct pg_conn;
struct pg_result;

namespace jx {

struct UstawieniaSql {
    std::string serwer;
    int port = 5432;
    std::string baza;
    std::string uzytkownik;
    bool kompletne() const { return !serwer.empty() && !baza.empty(); }
};

// A server as the settings may name it: a host name, an IPv4 or IPv6 address, or the folder
// of the server's socket; nothing that could carry a user name, a password or further
// connection keywords (so none of them can reach an error text).
bool nazwaSerweraSqlPoprawna(const std::string& serwer);

// The settings of the public options (Opcje:sql); empty when there are none.
UstawieniaSql ustawieniaSqlZOpcji();

// One result of a statement: rows of texts (NULL as nullopt).
class WynikSql {
public:
    WynikSql() = default;
    explicit WynikSql(pg_result* r);
    int wiersze() const;
    int kolumny() const;
    bool pusta(int wiersz, int kolumna) const;
    std::string tekst(int wiersz, int kolumna) const;
    // The same text without a copy, valid while the result lives.
    std::string_view widok(int wiersz, int kolumna) const;
    std::string nazwaKolumny(int kolumna) const;
    // The server's type of a column (its oid).
    unsigned typKolumny(int kolumna) const;
    // Rows an UPDATE, DELETE or INSERT touched.
    long zmienione() const;

private:
    std::shared_ptr<pg_result> r_;
};

using ParametrSql = std::optional<std::string>;

class PolaczenieSql {
public:
    static PolaczenieSql& biezace();
    ~PolaczenieSql();

    // Connects (dropping an earlier connection); gives the error text, empty when connected.
    std::string polacz(const UstawieniaSql& u);
    void rozlacz();
    bool polaczone() const;
    // Whether a transaction is open on the connection (its statements then commit with it).
    bool wTransakcji() const;

    // Runs one statement with bound parameters ($1, $2, ...). A refused statement raises the
    // runtime error with the server's message and the statement's first 200 bytes.
    WynikSql wykonaj(const std::string& sql, const std::vector<ParametrSql>& parametry = {});
    // The same for a statement whose plan is the same whatever its values (a look-up of the
    // first row in a range of one tag's index, read in that index's order): the server keeps
    // one plan for it instead of planning it again at every run. The setting that asks for it
    // goes with the statement in the same round trip and is undone after it.
    WynikSql wykonajZPlanemStalym(const std::string& sql, const std::vector<ParametrSql>& parametry);
    // A SELECT sent ahead of need (a walk's next page): the server answers it while the caller
    // goes on, and odbierz() takes its rows; any other statement first reads them in. One at a
    // time: sending another drops the earlier. Only a statement this session has prepared is
    // sent, outside a transaction; 0 when it was not (the caller runs it when it needs it).
    std::uint64_t wyslijNaprzod(const std::string& sql, const std::vector<ParametrSql>& parametry);
    // The rows of that statement; nullopt when it was dropped or failed (the caller runs it).
    std::optional<WynikSql> odbierz(std::uint64_t numer);

    // Runs a script of several statements without parameters: only for the layer's own
    // structure scripts, built of checked identifiers.
    void wykonajSkrypt(const std::string& sql);

    // Changes with every connection and every structure change this session sent: what was
    // checked of the server's structure at one value holds while it stays.
    std::uint64_t wersjaStruktury() const { return wersjaStruktury_; }

    // Statements this connection has run (a script, or one sent ahead, counting as one): what
    // a piece of work costs in round trips to the server.
    std::uint64_t liczbaPolecen() const { return liczbaPolecen_; }

    // What watches the statements this process sends (a test, a trace): the text of each as
    // liczbaPolecen counts it, its values never; none by default, an empty function ends it.
    static void ustawSladPolecen(std::function<void(const std::string&)> slad);

    // The lock of the connection, for a caller running several statements as one whole
    // (a transaction): libpq's connection serves one caller at a time.
    std::recursive_mutex& blokada() { return blokada_; }

private:
    PolaczenieSql() = default;
    WynikSql wykonajZ(const std::string& sql, const std::vector<ParametrSql>& parametry, bool planStaly);
    pg_result* wykonajPrzygotowane(const std::string& sql, const std::vector<const char*>& wartosci, bool planStaly);
    pg_result* wykonajZPlanemOgolnym(const char* nazwa, const std::vector<const char*>& wartosci);
    void dokonczNaprzod();
    // The statement sent ahead: its number, whether its answer is still on the way, its rows.
    std::uint64_t naprzod_ = 0, licznikNaprzod_ = 0;
    bool wDrodze_ = false;
    std::optional<WynikSql> wynikNaprzod_;
    pg_conn* pol_ = nullptr;
    // The statements this session has prepared (text -> name): the layer's statements repeat
    // with other values, so each is parsed and planned once. Forgotten (and deallocated at the
    // next statement outside a transaction) when a structure script may have changed a table.
    std::unordered_map<std::string, std::string> przygotowane_;
    bool zapomniecPrzygotowane_ = false;
    std::uint64_t licznikPrzygotowanych_ = 0;
    std::uint64_t wersjaStruktury_ = 0;
    std::uint64_t liczbaPolecen_ = 0;
    mutable std::recursive_mutex blokada_;
};

// A transaction on the connection: BEGIN now, COMMIT by zatwierdz(), ROLLBACK when left
// without it (an exception on the way).
class TransakcjaSql {
public:
    TransakcjaSql();
    ~TransakcjaSql();
    TransakcjaSql(const TransakcjaSql&) = delete;
    TransakcjaSql& operator=(const TransakcjaSql&) = delete;
    void zatwierdz();

private:
    std::unique_lock<std::recursive_mutex> blokada_;
    bool otwarta_ = true;
};

// A name that may stand in a statement as an identifier: letters, digits and "_", not
// beginning with a digit; written quoted in small letters (as PostgreSQL folds plain names).
bool nazwaSqlPoprawna(const std::string& nazwa);
std::string identyfikatorSql(const std::string& nazwa);

} // namespace jx
