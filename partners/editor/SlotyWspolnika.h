#pragma once
// The partner record: every WSPOLNIK column with its type, the slot of the partner editor's
// field array that shows it, the tab that holds the slot, the condition under which the form
// creates the slot, and how the value is stored. The slot number ties together the form, the
// loading, the change test and the save, so all of them read this one table.

#include "Data.h"

#include <string>
#include <vector>

namespace jx {

// What decides which slots a form has, read once when the form is built.
struct FaktyFormy {
    bool pkpir = false;
    bool ryczalt = false;
    bool powrotNaPKPiR = false;
    bool kartaPodatkowa = false;
    bool ewidencjaPrzychoduNaPotrzebyNajmuPrywatnego = false;
    int iloscWspolnikow = 0;
    int iloscOsobFizycznych = 0;
    std::string formaPrawna;
    bool pit5P = false; // oUstawieniaFirmy:PIT5P is not empty
    int rok = 0;
    int miesiac = 1;

    // From oFirma, oUstawieniaFirmy, RokKsiegowy and MiesiacKsiegowy.
    static FaktyFormy biezace();

    // The tax book: kept, or returned to from the lump sum by the end of the current month.
    bool ksiegaPodatkowa() const;
    // The lump sum of the ZUS tab: no tax book (as above) and a lump-sum company.
    bool ryczaltBezKsiegi() const;
    // The income-tax tab's PIT-5 side and lump-sum side.
    bool stronaPIT5() const;
    bool stronaRyczaltu() const;
    bool jedenWlasciciel() const { return iloscWspolnikow <= 1; }
    bool wakacjeSkladkowe() const;
    // The other activities are cleared and locked: a PIT-5P setting before 2022.
    bool inneDzialalnosciZablokowane() const { return pit5P && rok < 2022; }
};

enum class Warunek {
    Zawsze,
    KsiegaPodatkowa,
    KsiegaPodatkowaOd2022,
    ZdrowotneAutomatycznie, // tax book or the ZUS tab's lump sum, from 2022
    RyczaltBezKsiegi,
    JedenWlasciciel,
    WakacjeSkladkowe,
    StronaPIT5,
    StronaPIT5Bez2022Powrotu, // PIT-5 side, 2022, not returned to the tax book
    StronaPIT5W2022,
    UlgiOd2022, // PIT-5 or lump-sum side, from 2022
    StronaPIT5Do2022,
    StrataLatUbieglych, // PIT-5 side of a returned company, or the lump-sum side
    LimitNajmu,         // from 2023: PIT-5 side with the private-rental register, or lump-sum side
    StronaRyczaltuDo2021,
    Do2021,
    Do2022,
};

bool spelniony(Warunek warunek, const FaktyFormy& fakty);

// How a slot's value is kept in its columns.
enum class Kodowanie {
    Wprost,
    Zanegowane,              // the column holds the opposite of the check box
    PozycjaMinusJeden,       // the drop-down's item number less one
    BezKoncowychSpacji,      // loaded and saved with trailing blanks removed
    NumerZKodemKraju,        // NIP and NIP_KOD in one NIP field
    KontoZNipem,             // the account field also receives the NIP
    PoleUdzialu,             // the share field reads and writes its columns itself
    WyborSkladekZdrowotnych, // item 1 PKPIR_Z, item 3 ZDRO_PIT, item 2 neither
    ZaznaczonyGdyNiePusty,   // a check box ticked when the column is not empty
    MiesiaceTN,              // a month button: "T" for a marked month, else "N"
    MiesiaceTSpacja,         // a month button: "T" for a marked month, else " "
    KwotaZaznaczenia,        // the amount when its check box is ticked, else 0
    WyborJednegoMiesiaca,    // the single choice of the marked month, loaded trimmed
    FormaInnejDzialalnosci,  // loaded with the form derived from the company when empty
    NieZapisywany,
};

enum class Tabela { Wspolnik, Firma, Brak };

struct KolumnaSlotu {
    std::string nazwa;
    char typ = 'C';             // C, N, D, L, M
    int dlugosc = 0;            // the characters the form lets the user type; 0: no bound given
    int miejscaDziesietne = -1; // -1: none given
};

struct OpisSlotu {
    int slot = 0;
    int zakladka = 0; // 1 to 7
    Warunek warunek = Warunek::Zawsze;
    Tabela tabela = Tabela::Wspolnik;
    std::vector<KolumnaSlotu> kolumny;
    Kodowanie kodowanie = Kodowanie::Wprost;
    bool falszGdyBrak = false; // the save writes .F. to the columns when the slot is absent
};

constexpr int LICZBA_SLOTOW = 339;

// Every slot the form can create, in slot order.
const std::vector<OpisSlotu>& slotyWspolnika();
// The slot's description; nullptr for a slot that is never created.
const OpisSlotu* opisSlotu(int slot);
bool slotIstnieje(int slot, const FaktyFormy& fakty);
// An existing slot of the other activities (178 to 305) cleared and locked by PIT-5P.
bool slotZablokowany(int slot, const FaktyFormy& fakty);
std::vector<int> istniejaceSloty(const FaktyFormy& fakty);

// Columns of the year's FIRMA row that the partner editor reads or writes.
struct KolumnaFirmy {
    std::string nazwa;
    std::vector<int> sloty;
    std::string uzycie;
};
const std::vector<KolumnaFirmy>& kolumnyFirmy();

// The income-tax tab's caption for the company.
std::string tytulZakladkiPodatku(const FaktyFormy& fakty);

} // namespace jx
