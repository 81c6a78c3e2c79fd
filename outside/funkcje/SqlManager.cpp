#include "SqlManager.h"

#include "BladWykonania.h"
#include "Katalog.h"
#include "Komunikaty.h"
#include "PlikiDanych.h"
#include "PolaczenieSql.h"
#include "RejestrKlas.h"
#include "Sciezki.h"
#include "SilnikTabeliSql.h"
#include "TabeleSql.h"
#include "Tekst.h"
#include "UstawieniaDanych.h"
#include "ZmiennePubliczne.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

namespace jx {

namespace {

// The data root's file of the tables kept on the server; empty while the root is not known.
QString plikUstawien()
{
    const std::string korzen = ALLTRIM(ZmiennePubliczne::pobierz("KatalogKorzenia").jakoTekst());
    if (korzen.empty()) return {};
    return QString::fromStdString(sciezkaZ(korzen).string()) + QStringLiteral("/Sql.ini");
}

bool zawiera(const Tablica& t, const std::string& nazwa)
{
    return std::any_of(t.begin(), t.end(), [&](const Wartosc& w) { return wielkieLitery(w.jakoTekst()) == nazwa; });
}

} // namespace

SqlManager::SqlManager() : allTables(std::make_shared<Tablica>()), aTable(std::make_shared<Tablica>())
{
    const QString plik = plikUstawien();
    if (plik.isEmpty()) return;
    const UstawieniaPliku s = czytajUstawieniaPliku(plik.toStdString());
    // Which tables the server keeps is not known: none is read from its files or the server.
    if (s.odmowiony()) {
        odmowaUstawien = s.odmowa;
        return;
    }
    // The data root records its move beside Sql.ini: a Sql.ini lost, or read without the
    // company's number, never sends the work back to the files the tables left.
    if (std::string odmowa = odmowaBezUstawienSql(); !odmowa.empty()) {
        odmowaUstawien = std::move(odmowa);
        return;
    }
    for (const QString& t : s.value("Sql/Tabele").toString().split(',', Qt::SkipEmptyParts)) {
        const std::string nazwa = wielkieLitery(t.trimmed().toStdString());
        if (nazwaSqlPoprawna(nazwa) && !zawiera(*aTable, nazwa)) aTable->push_back(nazwa);
    }
}

bool SqlManager::isSqlConfigured() const
{
    return ustawieniaSqlZOpcji().kompletne();
}

std::string SqlManager::Connect(bool)
{
    // A data root refused reads nothing through a connection made before either.
    if (!odmowaUstawien.empty()) {
        PolaczenieSql::biezace().rozlacz();
        return odmowaUstawien;
    }
    const UstawieniaSql u = ustawieniaSqlZOpcji();
    if (!u.kompletne()) return "Nie skonfigurowano połączenia z serwerem SQL.";
    auto& p = PolaczenieSql::biezace();
    std::string blad = p.polacz(u);
    if (!blad.empty()) return blad;
    try {
        wczytajTabeleSerwera();
        // The data root's company proved against the server's record of its number, and the
        // tables holding its rows against those it keeps there, before anything is read.
        try {
            potwierdzFirmeSql(tabeleNaSerwerze(), true);
        } catch (const BladKopiiFolderuSql& kopia) {
            // A copy of the folder the company's books are bound to: nothing was read or written.
            // The user says whose folder this is; unanswered, the start is refused.
            if (!rozstrzygnijKopie(kopia)) throw;
            potwierdzFirmeSql(tabeleNaSerwerze(), true);
        }
    } catch (const std::exception& e) {
        p.rozlacz();
        return e.what();
    }
    return {};
}

bool SqlManager::rozstrzygnijKopie(const BladKopiiFolderuSql& kopia)
{
    const std::string korzen = ALLTRIM(ZmiennePubliczne::pobierz("KatalogKorzenia").jakoTekst());
    const std::string firma = "firmy " + (kopia.nip.empty() ? std::string("bez NIP") : "o NIP " + kopia.nip) +
                              " (numer firmy na serwerze SQL: " + std::to_string(kopia.numer) + ")";
    const std::string wstep = "Folder danych \"" + korzen + "\" jest kopią folderu danych " + firma +
                              ", której dane są przechowywane na serwerze SQL, albo został z niego przeniesiony. "
                              "Dotąd nic nie zostało zapisane w danych żadnej firmy.\r\n\r\n";
    const char* tytul = "Kopia folderu danych";
    bool taSama = false;
    if (PYTANIEDOMYSLNIENIE(wstep + "Czy to ta sama firma, której dane przeniesiono do tego folderu?\r\n\r\n"
                                    "Tak: dane firmy na serwerze będą odtąd otwierane tylko z tego folderu, a "
                                    "poprzedni folder danych nie będzie już otwierany.",
                            tytul))
        taSama = true;
    else if (!PYTANIEDOMYSLNIENIE(wstep + "Czy to nowa firma, założona z kopii danych innej firmy?\r\n\r\n"
                                          "Tak: dane widoczne w tym folderze zostaną skopiowane na serwerze jako dane "
                                          "nowej firmy; dane firmy w poprzednim folderze pozostaną bez zmian.\r\n"
                                          "Nie: nic nie zostanie zmienione, a program nie otworzy danych.",
                                  tytul))
        return false;
    rozstrzygnijKopieFolderuSql(taSama);
    return true;
}

bool SqlManager::wczytajTabeleSerwera()
{
    tabeleSerweraWczytane_ = true;
    auto& p = PolaczenieSql::biezace();
    if (!p.polaczone()) return false;
    const WynikSql w = p.wykonaj("SELECT upper(table_name) FROM information_schema.tables "
                                 "WHERE table_schema = current_schema() ORDER BY 1");
    allTables->clear();
    for (int i = 0; i < w.wiersze(); ++i)
        allTables->push_back(w.tekst(i, 0));
    return true;
}

bool SqlManager::ensureGrantExecute() const
{
    return PolaczenieSql::biezace().polaczone();
}

void SqlManager::disconnect()
{
    PolaczenieSql::biezace().rozlacz();
}

bool SqlManager::isTag(const std::string& tabela, const std::string& prawo) const
{
    static const char* const kPrawa[] = {"SELECT", "INSERT", "UPDATE", "DELETE"};
    const std::string p = wielkieLitery(ALLTRIM(prawo));
    if (std::none_of(std::begin(kPrawa), std::end(kPrawa), [&](const char* k) { return p == k; })) return false;
    const std::string t = wielkieLitery(ALLTRIM(tabela));
    if (!nazwaSqlPoprawna(t) || !PolaczenieSql::biezace().polaczone()) return false;
    const WynikSql w = PolaczenieSql::biezace().wykonaj(
        "SELECT has_table_privilege(c.oid, $2) FROM pg_class c WHERE c.relname = lower($1) "
        "AND c.relnamespace = current_schema()::regnamespace AND c.relkind IN ('r', 'p', 'v')",
        {t, p});
    return w.wiersze() == 1 && w.tekst(0, 0) == "t";
}

void SqlManager::save() const
{
    const QString plik = plikUstawien();
    if (plik.isEmpty()) throw BladWykonania("Nie ustalono katalogu danych (KatalogKorzenia).");
    if (!odmowaUstawien.empty()) throw BladWykonania(odmowaUstawien);
    QStringList nazwy;
    for (const Wartosc& w : *aTable) {
        const std::string n = wielkieLitery(w.jakoTekst());
        if (nazwaSqlPoprawna(n) && !nazwy.contains(QString::fromStdString(n))) nazwy << QString::fromStdString(n);
    }
    // Through the door: a link at Sql.ini is replaced, never followed.
    const std::string blad =
        zmienUstawieniaPliku(plik.toStdString(), [&](QSettings& s) { s.setValue("Sql/Tabele", nazwy.join(',')); });
    if (!blad.empty()) throw BladWykonania("Nie można zapisać pliku " + plik.toStdString() + " (" + blad + ")");
}

Wartosc SqlManager::wyslij(std::string_view metoda, Argumenty argumenty)
{
    const std::string m = wielkieLitery(metoda);
    const auto arg = [&](std::size_t i) { return i < argumenty.size() ? argumenty[i] : Wartosc(); };
    if (m == "ISSQLCONFIGURED") return isSqlConfigured();
    if (m == "CONNECT") return Connect(arg(0).jakoLogiczna());
    if (m == "ENSUREGRANTEXECUTE") return ensureGrantExecute();
    if (m == "DISCONNECT") {
        disconnect();
        return {};
    }
    if (m == "ALLTABLES") {
        // Tried once: a server that does not answer is reported by the connection test.
        if (!tabeleSerweraWczytane_ && isSqlConfigured()) {
            tabeleSerweraWczytane_ = true;
            try {
                if (PolaczenieSql::biezace().polaczone())
                    wczytajTabeleSerwera();
                else
                    Connect(true);
            } catch (const BladWykonania&) {
                // Left as it is; the connection test reads every table kept there.
            }
        }
        return Wartosc(allTables);
    }
    if (m == "ATABLE") return Wartosc(aTable);
    if (m == "ISTAG") return isTag(arg(0).jakoTekst(), arg(1).jakoTekst());
    if (m == "SAVE") {
        save();
        return {};
    }
    // The layer keeps no function of its own on the server: there is nothing to create.
    if (m == "CREATEFUNCTIONS") return true;
    if (m == "UPDATESQL" || m == "UPDATEDBF") {
        const bool cicho = arg(0).jakoLogiczna();
        std::vector<std::string> tabele;
        const Wartosc a = arg(1);
        if (a.jestTablica())
            for (const Wartosc& t : *a.tablica())
                tabele.push_back(t.jakoTekst());
        else if (a.jestTekstem())
            tabele.push_back(a.tekst());
        // No list means every table kept on the server: an empty one would move nothing and
        // still report success.
        if (tabele.empty()) tabele = tabeleNaSerwerze();
        return m == "UPDATESQL" ? updateSQL(cicho, tabele) : updateDBF(cicho, tabele);
    }
    if (m == "STRUCTUREUPDATE") return StructureUpdate(arg(0).jakoTekst(), arg(1).jakoLogiczna());
    if (m == "GENERATESTRUCTURE") return generateStructure(arg(0).jakoTekst());
    if (m == "LASTERROR") return ostatniBlad;
    return Obiekt::wyslij(metoda, argumenty);
}

namespace {
const OpisTabeli* tabelaTrwala(const std::string& nazwa)
{
    const OpisTabeli* t = nazwaSqlPoprawna(nazwa) ? Katalog::tabela(nazwa) : nullptr;
    return t && !t->tymczasowa ? t : nullptr;
}
} // namespace

namespace {

std::map<std::string, WarunekPrzeniesieniaTabeli>& warunkiPrzeniesienia()
{
    static std::map<std::string, WarunekPrzeniesieniaTabeli> w;
    return w;
}

// "" when every kind's waiting change of the table was settled, else the first reason.
std::string przeszkodaPrzeniesienia(const std::string& tabela)
{
    for (const auto& [rodzaj, warunek] : warunkiPrzeniesienia())
        if (std::string powod = warunek(tabela); !powod.empty()) return powod;
    return {};
}

} // namespace

void ustawWarunekPrzeniesieniaTabeli(const std::string& rodzaj, WarunekPrzeniesieniaTabeli warunek)
{
    warunkiPrzeniesienia()[rodzaj] = std::move(warunek);
}

std::vector<std::string> SqlManager::tabeleNaSerwerze() const
{
    std::vector<std::string> w;
    for (const Wartosc& t : *aTable)
        if (const std::string n = wielkieLitery(t.jakoTekst());
            nazwaSqlPoprawna(n) && std::find(w.begin(), w.end(), n) == w.end())
            w.push_back(n);
    return w;
}

bool SqlManager::niepowodzenie(bool cicho, const std::string& tekst)
{
    ostatniBlad = tekst;
    if (!cicho) NIEPOWODZENIE(tekst);
    return false;
}

bool SqlManager::updateSQL(bool cicho, const std::vector<std::string>& tabele)
{
    if (!odmowaUstawien.empty()) return niepowodzenie(cicho, odmowaUstawien);
    bool wszystkie = true;
    // A connection lost on the way (the server restarted) is opened again once; when it cannot
    // be, the tables not moved are named in one message, not one each.
    bool ponowione = false;
    std::vector<std::string> bezPolaczenia;
    std::string powodPolaczenia;
    for (const std::string& nazwa : tabele) {
        const std::string n = wielkieLitery(ALLTRIM(nazwa));
        const OpisTabeli* t = tabelaTrwala(n);
        // Until its rows are on the server the table is its files' (what waits is settled there).
        std::erase_if(*aTable, [&](const Wartosc& w) { return wielkieLitery(w.jakoTekst()) == n; });
        if (t && !bezPolaczenia.empty()) {
            bezPolaczenia.push_back(n);
            continue;
        }
        std::string blad = t ? przeszkodaPrzeniesienia(n) : "tabela spoza katalogu";
        bool przeniesiona = t && blad.empty() && przeniesTabeleNaSerwer(*t, blad);
        if (!przeniesiona && t && !ponowione && !PolaczenieSql::biezace().polaczone()) {
            ponowione = true;
            const std::string polaczenie = Connect(true);
            if (polaczenie.empty()) {
                blad.clear();
                przeniesiona = przeszkodaPrzeniesienia(n).empty() && przeniesTabeleNaSerwer(*t, blad);
            } else {
                blad = polaczenie;
            }
        }
        if (przeniesiona) {
            // Switched over only now that the server holds every row.
            if (!zawiera(*aTable, n)) aTable->push_back(n);
            continue;
        }
        // The table stays in its files: it is not kept on the server.
        std::erase_if(*aTable, [&](const Wartosc& w) { return wielkieLitery(w.jakoTekst()) == n; });
        if (t && !PolaczenieSql::biezace().polaczone()) {
            bezPolaczenia.push_back(n);
            powodPolaczenia = blad;
            continue;
        }
        wszystkie = niepowodzenie(cicho, "Nie udało się przenieść tabeli " + n.substr(0, 200) +
                                             " na serwer SQL: " + blad + "\r\nTabela pozostaje w plikach DBF.");
    }
    if (!bezPolaczenia.empty()) {
        std::string nazwy;
        for (const std::string& n : bezPolaczenia)
            nazwy += (nazwy.empty() ? "" : ", ") + n.substr(0, 200);
        wszystkie = niepowodzenie(cicho, (bezPolaczenia.size() == 1 ? "Nie udało się przenieść tabeli " : "Nie udało się przenieść tabel ") +
                                             nazwy + " na serwer SQL: " + powodPolaczenia +
                                             (bezPolaczenia.size() == 1 ? "\r\nTabela pozostaje w plikach DBF."
                                                                        : "\r\nTabele pozostają w plikach DBF."));
    }
    return wszystkie;
}

bool SqlManager::updateDBF(bool cicho, const std::vector<std::string>& tabele)
{
    if (!odmowaUstawien.empty()) return niepowodzenie(cicho, odmowaUstawien);
    bool wszystkie = true;
    for (const std::string& nazwa : tabele) {
        const std::string n = wielkieLitery(ALLTRIM(nazwa));
        const OpisTabeli* t = tabelaTrwala(n);
        std::string blad = t ? przeszkodaPrzeniesienia(n) : "tabela spoza katalogu";
        if (t && blad.empty() && zapiszTabeleZSerwera(*t, blad)) continue;
        wszystkie = niepowodzenie(cicho, "Nie udało się zapisać tabeli " + n.substr(0, 200) +
                                             " z serwera SQL do plików DBF: " + blad);
    }
    return wszystkie;
}

bool SqlManager::StructureUpdate(const std::string& tabela, bool cicho)
{
    const std::string n = wielkieLitery(ALLTRIM(tabela));
    const OpisTabeli* t = tabelaTrwala(n);
    if (!t) return niepowodzenie(cicho, "Tabela spoza katalogu: " + n.substr(0, 200));
    try {
        aktualizujStruktureSql(*t);
        return true;
    } catch (const std::exception& e) {
        return niepowodzenie(cicho, "Nie udało się uaktualnić struktury tabeli " + n + " na serwerze SQL: " + e.what());
    }
}

bool SqlManager::generateStructure(const std::string& tabela)
{
    const OpisTabeli* t = tabelaTrwala(wielkieLitery(ALLTRIM(tabela)));
    const std::string program = ALLTRIM(ZmiennePubliczne::pobierz("KatalogProgramu").jakoTekst());
    if (!t || program.empty()) return false;
    const std::filesystem::path folder = sciezkaZ(program + "/Rdzen/JX/Baza danych/SQL");
    std::error_code e;
    if (!std::filesystem::is_directory(folder, e)) return false;
    const std::filesystem::path plik = folder / (t->nazwa + ".sql");
    // Written whole beside and renamed over it: a link at either name is replaced, never followed.
    return zapiszPlikDanych(plik, skryptTabeliSql(*t), 0666, ".jxnowy").empty();
}

bool tabelaNaSerwerze(const std::string& nazwa)
{
    const Wartosc m = ZmiennePubliczne::pobierz("oSqlManager");
    if (!m.jestObiektem()) return false;
    auto* menedzer = dynamic_cast<SqlManager*>(m.obiekt().get());
    // Sql.ini that cannot be read leaves unknown which tables are the server's: neither the
    // table files (stale, if the table is kept there) nor the server are read.
    if (menedzer && !menedzer->odmowaUstawien.empty()) throw BladWykonania(menedzer->odmowaUstawien);
    const std::string n = wielkieLitery(ALLTRIM(nazwa));
    // A listed table is the server's even while no server is named: its files hold the rows of
    // the day it moved, and reading them would show stale data and take new rows into oblivion.
    return menedzer && tabelaTrwala(n) && zawiera(*menedzer->aTable, n);
}

std::vector<std::string> tabeleSerweraKorzenia()
{
    const Wartosc m = ZmiennePubliczne::pobierz("oSqlManager");
    const auto* menedzer = m.jestObiektem() ? dynamic_cast<const SqlManager*>(m.obiekt().get()) : nullptr;
    return menedzer ? menedzer->tabeleNaSerwerze() : std::vector<std::string>();
}

std::string tabeleSerweraDoPlikow()
{
    const Wartosc m = ZmiennePubliczne::pobierz("oSqlManager");
    auto* menedzer = m.jestObiektem() ? dynamic_cast<SqlManager*>(m.obiekt().get()) : nullptr;
    if (!menedzer) return {};
    if (!menedzer->odmowaUstawien.empty()) return menedzer->odmowaUstawien;
    const std::vector<std::string> tabele = menedzer->tabeleNaSerwerze();
    if (tabele.empty()) return {};
    if (!menedzer->isSqlConfigured())
        return "Tabele " + polaczoneNazwy(tabele) +
               " są przechowywane na serwerze SQL, a w ustawieniach programu nie podano adresu serwera.";
    if (!PolaczenieSql::biezace().polaczone())
        if (std::string blad = menedzer->Connect(true); !blad.empty())
            return "Nie można połączyć się z serwerem SQL, na którym są przechowywane tabele " +
                   polaczoneNazwy(tabele) + ": " + blad;
    if (!menedzer->updateDBF(true, tabele)) return menedzer->ostatniBlad;
    return {};
}

std::string polaczoneNazwy(const std::vector<std::string>& tabele)
{
    std::string w;
    for (const std::string& t : tabele)
        w += (w.empty() ? "" : ", ") + t;
    return w;
}

bool plikNaSerwerze(const std::filesystem::path& plik)
{
    const std::string nazwa = wielkieLitery(plik.stem().string());
    if (!tabelaNaSerwerze(nazwa)) return false;
    const OpisTabeli* opis = Katalog::tabela(nazwa);
    return opis->pojedyncza || rokZNazwyFolderu(plik.parent_path().filename().string()).has_value();
}

ObiektPtr SQLMANAGER()
{
    return std::make_shared<SqlManager>();
}

bool IsSQLConfiguredOnLocalServer()
{
    return false;
}

void zarejestrujSqlManager()
{
    auto& r = RejestrKlas::instancja();
    r.zarejestruj("SQLMANAGER", [](Argumenty) -> ObiektPtr { return SQLMANAGER(); });
    // Tables the manager keeps on the server open with the server's engine.
    zainstalujSilnikSql();
    r.metodaKlasy("SQLMANAGER", "IsSQLConfiguredOnLocalServer",
                  [](Argumenty) -> Wartosc { return IsSQLConfiguredOnLocalServer(); });
}

} // namespace jx
