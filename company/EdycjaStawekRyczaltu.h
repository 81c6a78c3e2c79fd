#pragma once
// The lump-sum rate editor: the layout of the value columns of the lump-sum revenue
// register of one year (the rate columns STAWKAR1..9 and the total columns SUMAR1..9 of
// its ROK row), and the repointing of the booking accounts after the rates moved.

#include "EdycjaWierszaRoku.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace jx {

class ObszarRoboczy;
class OknoModalne;
class Przegladarka;

class EdycjaStawekRyczaltu : public EdycjaWierszaRoku {
public:
    static constexpr const char* TEKST_ROKU = "Pole roku księgowego zostało podane błędnie";
    static constexpr const char* TEKST_MIGRACJI =
        "Zmieniono zapisy kont księgowych, aby dopasować je do nowych stawek ryczałtu. Proszę sprawdzić ustawienia "
        "konta księgowych.";

    // One used register column: kind "STAWKAR" (rate, value in percent) or "SUMAR"
    // (total, value = how many rate columns before it it adds up), and its digit 1..9.
    struct Kolumna {
        std::string rodzaj;
        int cyfra = 0;
        double wartosc = 0;
        // The stored value another program damaged (wartosc then 0 and never used); Nil when sound.
        Wartosc uszkodzona;
        bool operator==(const Kolumna& k) const
        {
            return rodzaj == k.rodzaj && cyfra == k.cyfra && wartosc == k.wartosc &&
                   uszkodzona.jestUszkodzona() == k.uszkodzona.jestUszkodzona() &&
                   (!uszkodzona.jestUszkodzona() || uszkodzona == k.uszkodzona);
        }
    };
    static constexpr const char* TEKST_DZIEWIATEJ =
        "Nie można wstawić stawki w tym miejscu: rejestr mieści dziewięć stawek ryczałtu, a ostatnia z nich "
        "wypadłaby poza rejestr. Usuń najpierw jedną ze stawek.";
    static constexpr const char* TEKST_STAWKI = "Stawka ryczałtu musi być liczbą od 0 do 99,9.";
    using Stawki = std::array<double, 9>;
    using Para = std::pair<int, int>;

    // ---- the logic, without a window ----
    // The list rows {register column, description, value}; empty for an empty layout.
    static Tablica wierszeListy(const std::vector<Kolumna>& typ);
    // "(5+6+8)": the rate columns that the total at position p (1-based) adds up.
    static std::string kolumnySumy(const std::vector<Kolumna>& typ, std::size_t p);
    // The eighteen pairs STAWKAR1..9, SUMAR1..9 of a layout.
    static std::vector<std::pair<std::string, double>> pelnaTabela(const std::vector<Kolumna>& typ);
    // The layout stored in a row, in register order.
    static std::vector<Kolumna> zWiersza(const ZbiorRekordow& wiersz);
    // The built-in layout of a year: its own built-in row's, else the nearest earlier year's;
    // nullopt when no built-in row is that early.
    static std::optional<std::vector<Kolumna>> domyslne(int rok);
    // Whether a ROK row holds no lump-sum layout at all (every rate and total blank or 0).
    static bool bezStawek(const ObszarRoboczy& wiersz);
    // Gives every row of the selected area's ROK table (of that year only, when given) whose
    // layout is wholly blank the year's built-in layout; a row with a rate or total of its
    // own keeps it, a row another workstation holds is left. The rows filled.
    static int uzupelnijPusteStawki(std::optional<int> rok = {});
    static constexpr const char* TEKST_BEZ_STAWEK =
        "Nie zapisano stawek ryczałtu: rok nie ma żadnej stawki. Dodaj stawki przyciskiem \"Nowa stawka\" "
        "albo pobierz je przyciskiem \"Pobierz\".";
    // Rate column i whose rate moved goes to the first column j that now holds it.
    static std::vector<Para> paryKolumn(const Stawki& stare, const Stawki& nowe);

    // The column operations on a layout, positions 1-based. A rate column goes after row
    // `biezacy`, its digit one above the entry before it, later digits one up: the new
    // position, 0 when the rules refuse it, WYPCHNIETA when a rate column 9 would move past
    // the register. A total column goes after a rate column not followed by a total: the
    // new position or 0. usunKolumne deletes entry n and the totals left without a place.
    static constexpr int WYPCHNIETA = -1;
    static int wstawStawke(std::vector<Kolumna>& typ, int biezacy);
    static int wstawSume(std::vector<Kolumna>& typ, int biezacy);
    static bool usunKolumne(std::vector<Kolumna>& typ, int n);

    // ---- the editor ----
    ~EdycjaStawekRyczaltu() override;
    std::vector<std::pair<std::string, double>> pelnaTabelaRyczaltu() const { return pelnaTabela(Typ); }
    bool pobierz();
    EdycjaStawekRyczaltu& aktualizuj(bool moznaPobrac = false);
    // The column operations of the list's buttons.
    EdycjaStawekRyczaltu& NowaStawka();
    EdycjaStawekRyczaltu& NowaSuma();
    EdycjaStawekRyczaltu& UsunRyczalt(std::optional<int> pozycja = {});
    EdycjaStawekRyczaltu& EdycjaRyczaltu(std::optional<int> pozycja = {});

    void TworzPola() override;
    void WypelnijPola() override;
    bool SaZmiany() override;
    bool PolaWypelnione() override;
    void ZapiszZmiany() override;

    // The guided editing of a year's rates over the selected work area's current row
    // (ROK): the list starts with the year's defaults and is stored when the user
    // confirms, or at once when lExit is true.
    static void otworz(std::optional<int> rok = {}, bool lExit = false);
    // A company that has just become a lump-sum one: the year's blank rates get the built-in
    // ones (a company's own kept) and the editor is shown over the year's row, so the user
    // sees and confirms what every lump sum of the year will be taken at. The caller's area
    // stays selected; false when the year has no row to show.
    static bool zaproponuj(int rok);
    // Repoints the accounts of the current year (KONTA.KSIEGA) from the rate columns of
    // the old rates to those of the new. Each is a year (its ROK row's rates) or an
    // array of nine rates; anything else counts as nine zeros.
    static void migracjaKontKsiegowych(const Wartosc& stare, const Wartosc& nowe);

    std::vector<Kolumna> Typ;
    jx::Przegladarka* Przegladarka = nullptr;
    TablicaPtr aRyczalt = std::make_shared<Tablica>();
    std::vector<PrzyciskZIkona*> PrzyciskRyczalt;
    // The open dialog of one column (EdycjaRyczaltu), while it is shown.
    QPointer<OknoModalne> OknoKolumny;

private:
    // otworz's guided editing; pobrac false shows a row's own rates as they are (the defaults
    // a button away), a row without any still starts from the defaults.
    static void prowadz(std::optional<int> rok, bool lExit, bool pobrac);
    int biezacyWiersz() const;
    // The year's defaults shown over a row that held no layout yet.
    std::optional<std::vector<Kolumna>> wczytaneDomyslne_;
    // What the dialog's "Anuluj" and its frame's close do.
    void anulujKolumne(int n);
    // Under otworz the guided start fetches the defaults once: the row's load does not.
    bool prowadzonyStart_ = false;
};

} // namespace jx
