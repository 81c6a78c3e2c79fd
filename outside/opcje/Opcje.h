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

// A whole number of the options and settings (Opcje.ini, Ustawienia.ini) with the room the
// options window allows it, its default and its label there. Every reading of such a number
// keeps to this room, so no stored value outside it (a damaged file's) decides anything, such
// as which archives are deleted.
struct ZakresLiczbyOpcji {
    const char* nazwa; // an option's name, or "Section/Key" of Ustawienia.ini
    int od;
    int doLiczby;
    int domyslna;
    const char* opis;
    int miejsca = 0; // decimals a stored value may have
};
// Every number of the options and settings has its room here: a name without one is never read
// as a number (its default is kept and the name told).
inline constexpr ZakresLiczbyOpcji ZAKRESY_LICZB_OPCJI[] = {
    {"trybMenu", 1, 9, 1, "Tryb menu"},
    {"wielkoscPaskaNarzedzi", 1, 2, 1, "Ikony paska narzędzi", 1},
    {"skalowanie", 100, 200, 100, "Skalowanie okien"},
    // Every slot up to it is read and written by the toolbar and its editor.
    {"maxIloscIkonPaskaNarzedzi", 1, 100, 30, "Największa liczba ikon paska narzędzi"},
    {"Kartoteki/CzasOczekiwania", 0, 300, 15, "Czas oczekiwania na odpowiedź wykazu podatników VAT", 3},
    {"Aktualizacja/Interwał", 1, 365, 30, "Przypomnienie o aktualizacji"},
    {"Kursy/CzasOczekiwania", 1, 300, 15, "Czas oczekiwania na tabelę kursów"},
    {"Archiwum/Interwał", 1, 365, 30, "Przypomnienie o kopii bezpieczeństwa"},
    {"ArchiwumDzienne", 1, 365, 14, "Liczba dni przechowywania archiwów dziennych"},
    {"ArchiwumMiesieczne", 1, 120, 12, "Liczba miesięcy przechowywania archiwów miesięcznych"},
    {"nPocztaPort", 1, 65535, 587, "Port serwera poczty"},
    {"Sql/Port", 1, 65535, 5432, "Port serwera SQL"},
    {"FTPS/CzasOczekiwania", 1, 600, 30, "Czas oczekiwania na serwer FTP"},
};
// The room of a number by its name (case ignored); nullptr for one without a room of its own.
const ZakresLiczbyOpcji* zakresLiczbyOpcji(std::string_view nazwa);
// A number stored in a settings file, by the one reading of a stored number, within its room; an
// empty text is the default, silently; anything else (a name without a room too) is the default,
// and the value is named once (the file, the key) to the user. Never throws.
double liczbaUstawienia(const std::string& tekst, std::string_view nazwa, double domyslna, const std::string& plik);
// A number already read (an option's value) kept to its room: outside it, or without a room, the
// default.
double wZakresie(std::string_view nazwa, double liczba, double domyslna);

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
    // Why the last wczytaj could not read the file (empty when it could, or there is none).
    const std::string& odmowa() const { return odmowa_; }

private:
    int wczytania_ = 0;
    std::string odmowa_;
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
    // A number option within its room (ZAKRESY_LICZB_OPCJI): outside it, the room's default. A
    // name without a room raises the runtime error: it cannot be read as a number.
    double liczba(std::string_view nazwa) const;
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
    // Why the last wczytaj could not read the file (empty when it could, or there is none): the
    // defaults held then are never saved over it.
    const std::string& odmowa() const { return odmowa_; }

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
    std::string odmowa_;
};

// The object held by the public variable Opcje; null when there is none.
std::shared_ptr<Opcje> opcje();

// Registers Opcje():new() in the class registry.
void zarejestrujOpcje();

} // namespace jx
