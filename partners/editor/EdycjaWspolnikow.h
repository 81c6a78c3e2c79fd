#pragma once
// The editor of one owner or partner: one row of the year's WSPOLNIK on the record editor
// of the framework. Its field slots are those of the partner record (SlotyWspolnika.h); a
// slot the form does not create for the company or year stays empty, and every method
// tests a slot before it touches it. At most one partner editor is open at a time.

#include "Data.h"
#include "OknoEdycji.h"
#include "SlotyWspolnika.h"
#include "years/Wspolnik.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace jx {

class GrupaZakladek;
class PoleUdzialuWspolnika;
class PrzegladarkaZUSWspolnika;
class PrzyciskGraficzny;
class PrzyciskZIkona;
class Napis;
class ZusWspolnika;

class EdycjaWspolnikow : public OknoEdycji {
public:
    // EdycjaWspolnikow():new(title, area, record, browser, allow adding). Every argument may
    // be left out: no area opens WSPOLNIK itself, record 0 or none is a new row, allow
    // adding defaults to true. nullptr while another partner editor is open (nothing is
    // shown and nothing said). Opened before the main window shows, it is a window of its
    // own, so the caller can wait for it.
    static EdycjaWspolnikow* nowe(const std::string& tytul = "", std::shared_ptr<ZbiorRekordow> obszar = nullptr,
                                  long rekord = -1, QWidget* przegladarka = nullptr,
                                  std::optional<bool> dodawanie = std::nullopt);
    // The class variable nLiczbaInstancji: none until the first init, then 0 or 1.
    static std::optional<int> nLiczbaInstancji();
    static int iloscOtwartych() { return nLiczbaInstancji().value_or(0); }
    // EdycjaWspolnikow():new(...) and the class variable by name.
    static void zarejestrujKlase();

    ~EdycjaWspolnikow() override;

    // Slots of the identity that the form always has.
    enum NumerPola { URZADSKARB = 1, NAZWISKO = 3, IMIE = 4, DATAURODZE = 5, NIP = 6, PESEL = 127 };

    // ---- the methods, in the order the class defines them ----
    void obliczZUSWspolnika();
    void autoObliczZUSWspolnika();
    void MenuWprowadzZUS();
    // Fills the ZUS table from the month with the base of the variant (" ", "S", "M", "M+",
    // "U", "P", "W"), recomputes it and sets the insurance title code of the variant.
    void WprowadzZUS(int odMiesiaca, const std::string& wariant, bool chorobowe, bool zdrowotne);
    void OtworzOkresyZwolnienia();
    void WprowadzOkresyZwolnienia(const std::vector<podstawy::Wspolnik::OkresZwolnienia>& okresy);
    // The one-editor rule, then the base's init; false when another editor is open.
    bool init(const std::string& tytul, std::shared_ptr<ZbiorRekordow> obszar, long rekord, QWidget* przegladarka,
              std::optional<bool> dodawanie);
    // Lowers the counter, then closes the window through the base.
    void destroy();
    void Drukuj();
    void zmianaPESELu();
    void zmianaNIPu();
    void zmianaDatyUrodzenia();
    void zmianaRozliczeniaPodatkuDochodowego();
    void zmianaWakacjiSkladkowych();
    void zmianaObliczajUbezpieczenieZdrowotneAutomatycznie();
    void zmianaKoduTytuluUbezpieczenia();
    void zmianaDatyRozpoczeciaDzialalnosci();
    void TworzPola() override;
    bool SaZmiany() override;
    void ZapiszZmiany() override;
    bool PolaWypelnione() override;
    void WypelnijPola() override;
    void zmianaRodzajuDokumentuZUS();
    void odswiezZUS();
    void wypelnijZRejestruKontrahentow(const Wartosc& wpis);
    void poPobieraniuDanych(const Wartosc& wpis);
    void kopiujDoZusPlatnika();
    bool ksiegowanieSkladekZUSDoPKPiR() const;
    bool ksiegowanieFPDoPKPiR() const;
    bool ksiegowanieSkladekZdrowotneDoPKPiR() const;
    bool dodawanieSkladekZdrowotnychDoKosztow() const;
    void pobierzPrzychodZPoprzedniegoRoku();
    bool nieObliczajZdrowotnego() const;
    std::string wakacjeZUS() const;
    std::string wakacjeZUSzwolnienieZchorobowego() const;
    std::vector<podstawy::Wspolnik::OkresZwolnienia> okresyZwolnienia() const;
    Data dataRozpoczeciaDzialalnosci() const;
    void zmianaFormyOpodatkowaniaInnejDzialalnosci(int dzialalnosc);
    // initClass: nothing beyond the base's; the class variable is set by the first init.
    static void initClass() {}

    // The button "Składka zdrowotna" beside "Okresy zwolnienia": the months' health
    // calculation choices of the partner's ZUS table in a window of their own.
    void OtworzUstawieniaUbezpieczeniaZdrowotnego();
    PrzyciskZIkona* oPrzyciskUbezpieczenieZdrowotne = nullptr;
    // The partner's monthly ZUS table (rows of the ZUS calculator), as loaded from ZUS_WSP.
    TablicaPtr aTabelaZUS = std::make_shared<Tablica>();

    // The variants of the ZUS base the entry dialog offers in a year, {code, item text}, in
    // its order; the variant a title code presets; the four digits a variant's title code
    // begins with.
    static std::vector<std::pair<std::string, std::string>> wariantyPodstawyZUS(int rok);
    static std::string wariantKoduTytulu(const std::string& kod);
    static std::string poczatekKoduTytulu(const std::string& wariant);
    // The calculator of the ZUS table on the ZUS tab: the one the browser holds, made with
    // the feeders and the partner's return form when there is none yet.
    ZusWspolnika& kalkulatorZUS();
    // Gives a calculator of this partner the feeders, the callbacks of the return form and
    // of the lump sum's previous-year revenue, and the row's return form.
    void przygotujKalkulatorZUS(ZusWspolnika& zus);
    // The table the ZUS tab shows: the browser's array, which is the editor's aTabelaZUS.
    TablicaPtr tabelaZUS() const;

    // How a value of the form is compared with the stored one: both trimmed, exactly as it
    // stands (the stored text without its column's padding), or by value.
    enum class Porownanie { Przyciete, Dokladne, Zwykle };

    // A register's address ("ul. Długa 5/3") split into street, house and flat number; a
    // part not found is none, and its field keeps what it holds.
    struct CzesciAdresu {
        std::string ulica;
        std::optional<std::string> nrDomu, nrLokalu;
    };
    static CzesciAdresu podzielAdres(const std::string& adres);

    // The "Nowy" button: closes this editor, then opens an empty one titled "Nowy wspólnik";
    // with unsaved edits only when the user agrees to drop them (nullptr otherwise).
    EdycjaWspolnikow* nowyWspolnik();
    // The save of the buttons that print or post the row: the checks, then the row written
    // under its lock. False when it was not written (the user has been told why).
    bool zapiszPrzedAkcja();

    // ---- members ----
    bool lAllowAdd = true;
    GrupaZakladek* oGrupaZakladek = nullptr;
    PrzegladarkaZUSWspolnika* oPrzegladarkaZUS = nullptr; // the monthly ZUS table of the payroll library
    // Over the browser, while the table has months without contribution rates: which months
    // were not computed. The text shown, "" while hidden.
    Napis* oNapisBrakuStawek = nullptr;
    std::string brakStawek() const;
    PrzyciskZIkona* oPrzyciskWprowadzZUS = nullptr;
    PrzyciskZIkona* oPrzyciskOkresyZwolnienia = nullptr;
    // The share field of tab 2 (slot 128): the dated changes of the partner's share.
    PoleUdzialuWspolnika* oPoleUdzialu = nullptr;
    // The facts the form was built from (read once, in TworzPola).
    const FaktyFormy& fakty() const { return fakty_; }

    // For tests: the class as before the first init.
    static void zapomnijKlase();

    // At the start: an owner's save killed between the owner's row and the company's row is
    // finished when the owner's row holds what that save wrote, and the user told; a marker
    // that cannot be acted on is told and left. True when there was a marker.
    static bool dokonczPrzerwanyZapis();

protected:
    void closeEvent(QCloseEvent* zdarzenie) override;

private:
    EdycjaWspolnikow();
    // Hands the ten feeder blocks to a ZUS calculator or its browser: each reads the form
    // at the moment it is called.
    void ustawFeederyDla(Obiekt& cel);
    // The caption of "Okresy zwolnienia" with the number of periods, "[n]", when there are any.
    void aktualizujPrzyciskOkresyZwolnienia();
    // The reliefs and options open under the return form of slot 88; true for the flat rate.
    bool wlaczUlgiFormyRozliczenia();
    // Lowers the counter once for this editor, on whichever way it goes.
    void zwolnij();
    // Tab 3 (EdycjaWspolnikowZakladkaZUS.cpp): its fields, buttons and browser; the FIRMA
    // row's start date and suspended months it shows, loaded there and written back by the
    // save with the owner's row (zapiszZDanymiFirmy, EdycjaWspolnikowZapis.cpp).
    void tworzZakladkeZUS(int y0, int w);
    void wczytajZakladkeZUS();
    void wczytajDaneFirmy();
    void wczytajTabeleZUS();
    void zapiszZDanymiFirmy(ZbiorRekordow& wiersz);
    bool daneFirmyZmienione() const;
    std::string zawieszenieZFormularza() const;
    void tworzZakladkePodatku(int y0);
    void tworzZakladkeInnychDzialalnosci(int y0);
    void tworzZakladkeNajmu(int y0);
    void tworzZakladkePlatnika(int y0);
    void ustawWartoscSlotu(const OpisSlotu& opis, const ZbiorRekordow& wiersz);
    // The columns whose fields the save writes itself: the health contributions' posting
    // (312: PKPIR_Z, ZDRO_PIT) and the holidays (333-335: WAKACJEZUS, WAKACJE_CH), loaded
    // from the row and compared with it.
    void wczytajSkladkiIWakacje(const ZbiorRekordow& wiersz);
    bool skladkiIWakacjeZmienione(const ZbiorRekordow& wiersz) const;
    // The monthly ZUS table as the tab's browser shows it, unsaved edits included.
    TablicaPtr tabelaZUSPokazana() const;
    // Brings the field's tab to the front and puts the focus on the field.
    void ustawFokus(int numerPola);
    // The insurance title code field's own check (slot 157); it reports what it refuses.
    bool kodTytuluPoprawny();
    Wartosc wartoscSlotuDoZapisu(const OpisSlotu& opis, std::size_t kolumna) const;

    // ---- the change test (EdycjaWspolnikowWczytanie.cpp) ----
    // What a walk over the comparisons does: compare; note a new row's values as loaded
    // (they stand for its stored row); note the values an existing row's fields show other
    // than the row holds (the form cannot show them), which then stand for the row.
    enum class TrybPorownania { Porownaj, ZapamietajNowy, ZapamietajPokazane };
    bool przegladajZmiany();
    // One comparison: true when the form's value (in the form its column keeps it) differs
    // from the stored one; klucz names the stored value (a column). zapisana, when given, is
    // an existing row's stored value worked out from the row. slot 0: no field stands for it.
    bool porownaj(int slot, const std::string& klucz, const Wartosc& zFormy, Porownanie jak,
                  const std::optional<Wartosc>& zapisana = std::nullopt);
    Wartosc kolumnaWiersza(const std::string& kolumna) const;
    // The year's company row: the columns asked for that it has; empty when not found.
    std::map<std::string, Wartosc> wierszFirmy(const std::vector<std::string>& kolumny) const;
    // The ZUS table shown on the form as the calculator writes it (ZUS_WSP).
    std::string tabelaZUSJakoXML();

    bool lBlokujAutoObliczZUSWspolnika = false;
    PrzyciskGraficzny* oCalculate = nullptr; // computes last year's revenue; lump sum, one partner
    Data dDataRozpoczeciaDzialalnosci;
    std::string cDzialalnoscZawieszona;
    std::vector<podstawy::Wspolnik::OkresZwolnienia> aOkresyZwolnienia;
    FaktyFormy fakty_;
    // What the share field stood for when the form was loaded: a new row's "stored" shares.
    podstawy::Wspolnik::KolumnyUdzialu udzialyPoZaladowaniu_;
    std::string nipMikrorachunku_; // the NIP the micro-account field last learned
    TrybPorownania trybPorownania_ = TrybPorownania::Porownaj;
    std::map<std::pair<int, std::string>, Wartosc> pokazanePoZaladowaniu_; // {slot, column}: shown, not stored
    std::map<std::string, Wartosc> wierszNowego_;                          // a new row's values as loaded, by column
    std::string formyZaladowane_[2];         // the other activities' forms as loaded (stored or derived)
    bool formyPochodne_[2] = {false, false}; // loaded from a blank column: derived, not stored
    bool policzony_ = false;
    bool zmienionoTabeleZUS_ = false; // the table was edited or recomputed since loading
    std::shared_ptr<ZusWspolnika> oZUS_;
    // Takes a recomputed table into the one shown and redraws the browser n times.
    void pokazTabeleZUS(const Wartosc& tabela, int odswiezen);
    // Shows or hides the words over the browser about months without rates, the browser
    // giving up or taking back their row.
    void pokazBrakStawek();
    int wysokoscPrzegladarkiZUS_ = 0;
};

} // namespace jx
