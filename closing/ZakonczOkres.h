#pragma once
// "Zakończ okres księgowy": the modal window in which the user closes one accounting month
// of the current company. It holds the year (always the accounting year), the month, the
// file-name prefix of the saved documents, the documents browser with the summary pane
// beside it, and the buttons. "Przygotuj" prepares the month's documents once per window;
// then "Drukuj", "Zapisz" and "Wyślij" deliver them and "Portal" pushes them.

#include "OknoNormalne.h"
#include "Wartosc.h"

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace jx {

namespace podstawy {
class Wspolnik;
}
class DeklaracjaKedu;

class ObszarRoboczy;

class OknoOczekiwania;
class PoleZwijane;
class PoleWyboruMiesiaca;
class PoleTekstowe;
class PoleOpisu;
class PrzyciskZIkona;
class PrzegladarkaZakonczeniaOkresu;

class ZakonczOkres : public OknoModalne {
public:
    enum Przycisk { PORTAL = 0, PRZYGOTUJ, DRUKUJ, ZAPISZ, WYSLIJ, ANULUJ };

    static constexpr const char* TYTUL = "Zakończ okres księgowy";
    static constexpr const char* PYTANIE_O_OKNA =
        "Należy zamknąć wszystkie okna, aby zakończyć okres. Czy chcesz to zrobić teraz?";
    static constexpr const char* TEKST_OCZEKIWANIA = "Trwa przygotowywanie danych";

    // Builds and shows the window (month: the accounting month when NIL). nullptr when the
    // user would not close the other windows: then no window is made.
    static ZakonczOkres* nowe(const Wartosc& rok = {}, const Wartosc& miesiac = {});
    // ZakonczOkres():new([year], [month]), :wybierzOznaczenie, :identyfikatorWspolnika by name.
    static void zarejestrujKlase();

    // The kinds of the period's documents, walked by "Przygotuj" between the frame's start
    // and end; they add their rows to the browser. Until they are built the walk adds none.
    using Przygotowanie = std::function<void(ZakonczOkres&)>;
    static void ustawPrzygotowanie(Przygotowanie p);

    // ---- the symbol of a tax due and the partner label of its row ----
    using ListaWspolnikow = std::vector<std::pair<long, std::shared_ptr<podstawy::Wspolnik>>>;
    // The symbol on the "Symbol formularza" line, as the program option
    // cZakonczOkresKsiegowyPokazujKodPodatkuPrzyDoZaplaty asks: "podatek", "formularz", "oba".
    static std::string wybierzOznaczenie(const std::string& kodPodatku, const std::string& symbolFormularza);
    // "(" first name and surname ")" (the PESEL when both are blank) when the company has more
    // than one partner; the empty text otherwise.
    static std::string identyfikatorWspolnika(const podstawy::Wspolnik& wspolnik, const ListaWspolnikow& lista);
    static std::string identyfikatorWspolnika(const std::string& imie, const std::string& nazwisko,
                                              const std::string& pesel, std::size_t iloscWspolnikow);

    // The year, the month and the trimmed prefix, as the fields hold them now.
    int nRok() const;
    int nMiesiac() const;
    std::string cPrefiks() const;
    // The prefix with %nip%, %rokKsiegowy%, %miesiacKsiegowy% and %identyfikator% replaced.
    std::string przetworzPrefiks(const std::string& prefiks) const;
    // The month field's choice: the default prefix again, for the new month.
    ZakonczOkres& zmianaMiesiacaKsiegowego();
    // "Przygotuj": the month's documents into the browser, then the prepared state.
    void przygotujDokumenty();

    // ---- "Portal": the pushes to the web portal and the closing of the period ----
    static constexpr const char* TEKST_ZAKANCZANIA = "Trwa zakańczanie okresu";
    static constexpr const char* PYTANIE_O_ZAMKNIECIE = "Czy chcesz teraz zamknąć okres księgowy?";
    static constexpr const char* NIE_ZSYNCHRONIZOWANO_FIRMY = "Nie można zsynchronizować danych firmy";
    static constexpr const char* NIE_ZSYNCHRONIZOWANO_KONTA = "Nie można zsynchronizować konta księgowego";
    static constexpr const char* NIE_ZSYNCHRONIZOWANO_DOKUMENTU = "Nie można zsynchronizować dokumentu";
    static constexpr const char* NIE_USUNIETO_DOKUMENTOW = "Nie można usunąć dokumentów";
    static constexpr const char* NIE_PRZESLANO_DOKUMENTU = "Nie można przesłać dokumentu";
    // The company's settings, the ledger accounts, the journal entries not sent yet and the
    // ticked results; then poZakonczeniu.
    void zakoncz();
    // With the run's success: the closing question, the closing date, the month advanced and
    // the window closed; after a refusal the window stays open and nothing is stored.
    void poZakonczeniu(bool sukces, OknoOczekiwania* oczekiwanie);
    // The pushes of the company's settings, the accounts of the year and the sole owner's data.
    static bool synchronizujFirma();
    static bool synchronizujKonto();
    static bool synchronizujDaneWlasciciela();
    // The portal texts of the company's settings and of the owner row the area stands on.
    static std::string tekstUstawienFirmy();
    static std::string tekstDanychWlasciciela(ObszarRoboczy& wspolnik);
    // How long a journal row's lock is waited for (tests shorten it).
    static void ustawCzasBlokadyPortalu(std::chrono::milliseconds czas);

    std::array<QWidget*, 3> aPole{}; // year, month, prefix
    PoleZwijane* poleRoku() const;
    PoleWyboruMiesiaca* poleMiesiaca() const;
    PoleTekstowe* polePrefiksu() const;
    std::array<PrzyciskZIkona*, 6> aPrzycisk{};
    PrzegladarkaZakonczeniaOkresu* oPrzegladarka = nullptr;
    PoleOpisu* oOpis = nullptr;

    // The description pane's width beside the browser in a drawing area of that width: 350;
    // 0 in an area of 800 or less, where the pane lies under the browser, so that the browser
    // spans the window and the documents' names read whole.
    static int szerokoscOpisu(int szerokosc);

    // ---- delivery of the period's documents (Dostarczanie.cpp) ----
    // The files of the rows ticked "Załącz", in row order.
    std::vector<std::string> pliki() const;
    // "Drukuj": the ticked PDF files in one printout.
    void drukuj();
    // "Zapisz": the ticked files and Informacja.txt into a folder the user chooses.
    void zapisz();
    // "Wyślij": the ticked files and the summary by mail, after the user's confirmation.
    void wyslij();
    static constexpr const char* TEKST_NIE_WSZYSTKIE_PLIKI = "Nie wszystkie pliki mogły być skopiowane";
    static constexpr const char* TEKST_ZAPISANO = "Dokumenty okresu zapisano w folderze: ";
    static constexpr const char* TEKST_BRAK_ZALACZNIKOW = "Brak zaznaczonych załączników i/lub informacji tekstowej";
    // Why the prefix cannot start the names of the saved files (a folder's separator, "..", a
    // control character or one a file name cannot hold), the field named; "" when it can.
    static std::string bladPrefiksu(const std::string& prefiks);

    // ---- the month's ZUS declarations (DeklaracjeZUS.cpp) ----
    // The kind "DRA" of the preparation: each partner's declarations from KEDU, or his DRA
    // form, then the employees' DRA.
    void przygotujDeklaracjeZUS();
    // A preparation of the ZUS declarations alone, within the print-to-PDF protocol (the
    // period's temporary folder, the PDF password), until the walk of every kind takes over.
    static void przygotowanieDeklaracjiZUS(ZakonczOkres& okno);
    // The report identifier shown in a ZUS document's name.
    std::string ustalIdentyfikatorRaportuDlaPlikuZUS(const std::string& identyfikator = {}) const;
    bool dodajRCADoPrzegladarki(const DeklaracjaKedu& rca, const podstawy::Wspolnik& wspolnik,
                                const ListaWspolnikow& lista);
    // false, with nothing added, when the current KEDU row is in the added list already.
    bool dodajDRADoPrzegladarki(std::vector<long>& dodane, const DeklaracjaKedu& dra,
                                const podstawy::Wspolnik* wspolnik, const ListaWspolnikow& lista);
    bool dodajDRADoPrzegladarkiZFormularza(std::vector<long>& dodane, const podstawy::Wspolnik& wspolnik,
                                           const ListaWspolnikow& lista);
    bool dodajDokumentZUSDoPrzegladarki(const podstawy::Wspolnik* wspolnik, const ListaWspolnikow& lista,
                                        const std::string& nazwa, const std::string& opis, const Wartosc& kwota,
                                        const Wartosc& alternatywny, const std::string& rachunek,
                                        const std::string& xml = {});

    ~ZakonczOkres() override;

protected:
    void closeEvent(QCloseEvent* zdarzenie) override;

private:
    ZakonczOkres() = default;
    void init(const Wartosc& rok, const Wartosc& miesiac);
    void niedostepne(const std::string& nazwa);
    // Turns the main window back on once this window is closed.
    std::function<void()> przywrocGlowne_;
};

} // namespace jx
