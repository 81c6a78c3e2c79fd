#pragma once
// The program options object (public variable Opcje): created first of all by APPSYS,
// read with wczytaj, saved with zapisz into the settings folder (KatalogRdzenia +
// "Ustawienia"). Members are read and set by name, as the rest of the program does.

#include "Wartosc.h"

#include <map>
#include <string>
#include <string_view>

class QWidget;

namespace jx {

// Opcje:sql: the SQL server options: server, port, database and user, kept with the data they
// serve in the data root's "Sql.ini" (every workstation of that data reads the same). No
// password is kept here, shown or written anywhere: the connection takes it from PostgreSQL's
// own password file (~/.pgpass, or the file PGPASSFILE names), readable by its owner alone.
class OpcjeSql : public Obiekt {
public:
    std::string nazwaKlasy() const override { return "OpcjeSql"; }
    Wartosc wyslij(std::string_view metoda, Argumenty argumenty) override;
    void ustaw(std::string_view pole, const Wartosc& wartosc) override;

    // Read from and written to plikUstawien(); without a data root nothing is read or written.
    void wczytaj();
    void zapisz() const;
    int ileWczytan() const { return wczytania_; }
    // Opens the editor of these settings and returns its window without waiting; the
    // window frees itself when closed. "Zapisz" stores what was typed once it is valid
    // (otherwise it says what is wrong and keeps the window open); closing stores nothing.
    QWidget* edytuj();

    // KatalogKorzenia + "Sql.ini"; empty while the data root is not known.
    static std::string plikUstawien();

    std::string serwer;
    int port = 5432;
    std::string baza;
    std::string uzytkownik;

private:
    int wczytania_ = 0;
};

class Opcje : public Obiekt {
public:
    Opcje();

    std::string nazwaKlasy() const override { return "Opcje"; }
    // Members by name (case ignored), and the methods wczytaj, zapisz, sql.
    Wartosc wyslij(std::string_view metoda, Argumenty argumenty) override;
    void ustaw(std::string_view pole, const Wartosc& wartosc) override;

    bool ma(std::string_view nazwa) const;
    Wartosc wartosc(std::string_view nazwa) const;
    void ustawWartosc(std::string_view nazwa, const Wartosc& w);

    std::string separatorDaty() const { return wartosc("separatorDaty").jakoTekst(); }
    std::string interfejs() const { return wartosc("interfejs").jakoTekst(); }
    std::string compoundDBE() const { return wartosc("compoundDBE").jakoTekst(); }
    OpcjeSql& sql() { return *sql_; }

    // Reads the stored options over the defaults; a missing file or key keeps the default.
    // A stored date separator becomes the program's date format at once.
    void wczytaj();
    // Writes every stored option to the settings file (whole file replaced at once).
    void zapisz() const;
    int ileWczytan() const { return wczytania_; }

    // The settings file: KatalogRdzenia + "Ustawienia/Opcje.ini"; empty while the folders
    // are not known yet.
    static std::string plikOpcji();

private:
    struct Pozycja {
        Wartosc w;
        bool zapisywana = true;
    };
    std::map<std::string, Pozycja> pozycje_;
    std::map<std::string, std::string> nazwy_; // key -> the member's name as written
    std::shared_ptr<OpcjeSql> sql_;
    int wczytania_ = 0;
};

// The object held by the public variable Opcje; null when there is none.
std::shared_ptr<Opcje> opcje();

// Registers Opcje():new() in the class registry.
void zarejestrujOpcje();

} // namespace jx
