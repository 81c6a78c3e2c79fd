#pragma once
// The company master-data editor: one window over the FIRMA row of the current
// accounting year, in three modes (edit; new company, record 0; new year, record -2).
// TworzPola builds the fields of the two tabs into the slots of Pole; which optional
// fields exist depends on the accounting year when the window opens. The dependency
// handlers (zmianaVAT ...) work on the slots only and can be run without showing the
// window.

#include "OknoEdycji.h"
#include "parties/KontrolaDanych.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QMenu;

namespace jx {

class GrupaZakladek;
class Panel;
class RamkaGrupujaca;

class EdycjaFirmy : public OknoEdycji {
public:
    static constexpr const char* TYTUL = "Edycja danych firmy";
    static constexpr const char* TYTUL_NOWEJ_FIRMY = "Tworzenie nowej firmy";
    static constexpr const char* TYTUL_NOWEGO_ROKU = "Poprawianie danych firmy";
    static constexpr const char* PRAWO = "Otworzenie okna \"Firma\"";
    static constexpr const char* TEKST_UPRAWNIEN = "Nie posiadasz wystarczających uprawnień aby skorzystać z opcji:";
    static constexpr const char* PYTANIE_O_OKNA =
        "Przed rozpoczęciem edycji danych firmy należy zamknąć wszystkie okna. Czy chcesz to zrobić teraz?";
    static constexpr const char* TEKST_ZAMKNIECIA = "Należy zakończyć wprowadzanie danych firmy";
    static constexpr const char* ZAKLADKA_1 = "Informacje ogólne";
    static constexpr const char* ZAKLADKA_2 = "Adres siedziby";
    static constexpr const char* WIECEJ_OPCJI = "   Więcej opcji";
    static constexpr int ILOSC_POL = 233;

    // new(title, area, record, browser): record absent edits the year's row, 0 creates a
    // new company, -2 corrects the data for a new year. Nothing (nullptr) when the user
    // lacks the right or keeps other windows open. The window is shown when pokaz is true.
    static EdycjaFirmy* nowe(std::optional<std::string> tytul = std::nullopt,
                             std::shared_ptr<ZbiorRekordow> obszar = nullptr, std::optional<long> rekord = std::nullopt,
                             QWidget* przegladarka = nullptr, bool pokaz = true);

    // Asks the next focus of an open editor to reload the business start date (set by the
    // owner and partner editor after it wrote DATA_R_DZ or ZAWIESZONA).
    static bool lOdswiezDateRozpoczeciaDzialalnosci;

    static constexpr const char* BRAK_NAZWY_SKROCONEJ = "Pole nazwy skróconej firmy nie zostało wypełnione";
    static constexpr const char* BRAK_NAZWY_PELNEJ = "Pole nazwy pełnej nie zostało wypełnione";
    static constexpr const char* BRAK_NIP = "Pole NIPu firmy nie zostało wypełnione";
    static constexpr const char* PYTANIE_O_REGON =
        "Pole numeru REGON firmy nie zostało wypełnione. Czy chcesz mimo to kontynuować?";
    static constexpr const char* PYTANIE_O_URZAD =
        "Pole urzędu skarbowego nie zostało wypełnione. Czy chcesz mimo to kontynuować?";
    static constexpr const char* PYTANIE_O_URZAD_WLASCICIELI =
        "Zmieniono urząd skarbowy. Czy chcesz zmienić urząd skarbowy również w danych właściciela?";
    static constexpr const char* DANE_WLASCICIELA = "     Dane właściciela";
    // The owner-data button's answer while the owner list is not part of the program.
    static constexpr const char* TEKST_BRAKU_WLASCICIELI =
        "Funkcja \"Dane właściciela\" nie jest jeszcze dostępna w tej wersji programu.";

    void TworzPola() override;
    // Loads the year's FIRMA row into the fields (a new company keeps its defaults).
    void WypelnijPola() override;
    // Whether the form differs from the stored row.
    bool SaZmiany() override;
    // The checks before a save; the first failure tells the user and ends with false.
    bool PolaWypelnione() override;
    // Writes the form into the row and carries the save into the owners, the bank account,
    // the form of taxation and the company object.
    void ZapiszZmiany() override;
    // The change of the form of taxation the user made here is asked about before the row is locked.
    bool przedBlokada() override;
    void setInputFocus() override;

    void UstawZakladke(const std::string& zakladka);

    // Dependency handlers: they keep dependent fields in step with the VAT status, the form
    // of taxation, the return to the tax scale, the legal form and the NIP.
    void zmianaVAT();
    void zmianaRyczaltu();
    // pole: the form-of-taxation box that was clicked, or none.
    void zmianaFormyOpodatkowania(PoleEdycyjne* pole = nullptr);
    void zmianaPowrotuNaSkale();
    void zmianaFormyPrawnej();
    void zmianaNIPu();
    // Pops up the menu of example exemption bases at the "Przykład" button.
    void podstawaZwolnieniaZVAT();
    // The menu's items (shortened captions); choosing item n puts text n, whole, into slot 176.
    QMenu* menuPodstawyZwolnienia(QWidget* rodzic);
    void wybierzPodstaweZwolnienia(int n);
    static const std::vector<std::string>& tekstyPodstawyZwolnienia();
    static std::string podpisPodstawyZwolnienia(const std::string& tekst);

    // The register actions: fills the form from one register entry (an object with the
    // members nazwa, NIP, Adres ...), and checks the NIP in the VAT registers. A value of
    // the entry that its field cannot store fills nothing: the user is told, false.
    bool wypelnijZRejestruKontrahentow(const Wartosc& oWpis);
    void sprawdzWVat(const std::string& cNIP);
    // Splits a register's address into street (slot 12), house (13) and premises (14).
    struct CzesciAdresu {
        std::string ulica, nrDomu, nrLokalu;
    };
    static CzesciAdresu podzielAdres(const std::string& adres);

    // The owner-data button of a natural person's company, when the load added it.
    PrzyciskZIkona* przyciskWlasciciela() const { return przyciskWlasciciela_; }

    bool nowaFirma() const { return lNowaFirma_; }
    bool nowyRok() const { return lNowyRok_; }

    GrupaZakladek* oGrupaZakladek = nullptr;
    PrzyciskZIkona* oPodstawaZwolnieniaZVAT = nullptr;
    // aZbiornik[1]: the scrolling panel of the first tab; the second tab has none.
    Panel* panel() const { return panel_; }
    RamkaGrupujaca* ramkaRozliczenia() const { return ramkaRozliczenia_; }
    RamkaGrupujaca* ramkaVat() const { return ramkaVat_; }
    PrzyciskZIkona* przyciskOpcji() const { return przyciskOpcji_; }

    // The y of the first row of the first tab for an accounting year.
    static int pierwszyWiersz(int rok);

    // The tax office given to every owner of the year's WSPOLNIK (the user agreed after the
    // save), all or none: owners' rows another workstation holds are named and the others
    // keep the change; a run killed part-way is finished by the next start (below).
    // widziane: the owners' rows as they were when the user was asked; only those still holding
    // the office seen then are changed.
    struct WierszWlasciciela {
        std::uint32_t rekord = 0;
        std::string urzad;
    };
    static void zmienUrzadWlascicieli(const std::string& urzad,
                                      const std::vector<WierszWlasciciela>* widziane = nullptr);
    // At the start: the owners' rows a killed change of their tax office left get the office,
    // where they still hold the one they had; the user is told. True when there was a marker.
    static bool dokonczPrzerwanaZmianeUrzedu();

private:
    // The quick start of a new company: a small window asks for the NIP and the REGON
    // register fills the form; it returns when that window is closed.
    void szybkiStart();
    void tworzPierwszaZakladke(int rok);
    void tworzDrugaZakladke();

    // The text fields of the form with their captions and columns, in the form's order, as
    // the data rules check them; what a slot's column holds.
    struct PoleDanych {
        int slot;
        const char* kolumna;
        const char* podpis;
        podstawy::RodzajDanej rodzaj;
    };
    static const std::vector<PoleDanych>& polaDanych();
    static podstawy::OpisDanej opisDanych(int slot);
    // The first field whose value cannot be stored, told to the user with the focus on it.
    bool daneDoZapisania();

    // Steps of the load and the save.
    void wczytajPola(const ZbiorRekordow& z);
    void dodajPrzyciskWlasciciela();
    // True when an owner (a row with a PESEL) has another office; wiersze: every row with another.
    bool inneUrzedyWlascicieli(const std::string& urzad, std::vector<WierszWlasciciela>& wiersze) const;
    // Fills the blank lump-sum rates of the accounting year's ROK row with the built-in ones.
    static void uzupelnijStawkiRyczaltuRoku();
    void zapiszPola(ZbiorRekordow& z);
    void przywrocFormeOpodatkowania(const ZbiorRekordow& z);

    bool lNowaFirma_ = false;
    // The form of taxation the user agreed to change to (przedBlokada), for the save that follows.
    std::optional<bool> potwierdzonaForma_;
    bool lNowyRok_ = false;
    Panel* panel_ = nullptr;
    RamkaGrupujaca* ramkaRozliczenia_ = nullptr;
    RamkaGrupujaca* ramkaVat_ = nullptr;
    PrzyciskZIkona* przyciskOpcji_ = nullptr;
    PrzyciskZIkona* przyciskWlasciciela_ = nullptr;
};

} // namespace jx
