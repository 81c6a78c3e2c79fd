#pragma once
// One owner or partner of the company: a snapshot of a WSPOLNIK row (new + wczytaj), and
// the class operations on that table: the ZUS identity with its fallbacks, the forms of
// the partner's other businesses, the partner across the years, the December closing
// inventory switch, the shares by month and the exemption periods.

#include "Data.h"
#include "Liczby.h"
#include "Wartosc.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace jx::podstawy {

class Wspolnik : public Obiekt {
public:
    // ---- the snapshot of one row; init gives these values ----
    std::string imie;
    std::string nazwisko;
    Data dataUrodzenia;
    std::string kodTytuluUbezpieczen;
    std::string nip;
    std::string pesel;
    std::string zusPesel;
    double zusTypIdentyfikatora = 0;
    std::string zusIdentyfikator;
    std::string urzadSkarbowy;
    std::string ulica;
    std::string nrDomu;
    std::string nrLokalu;
    std::string kod;
    std::string miejscowosc;
    bool lUlgaDlaPracujacychSeniorow = false;
    bool lUlgaDlaRodzin4plus = false;
    bool lUlgaNaPowrot = false;
    std::string mikroRachunek;
    std::string numerRachunkuSkladkowego;
    // POD_OKRES as stored: a damaged period stays damaged, so nothing is computed from it.
    Wartosc podOkres = Wartosc(0.0);

    Wspolnik& init();
    // Copies the current row of the current work area (the caller has positioned WSPOLNIK).
    Wspolnik& wczytaj();
    // "1" identity card, "2" passport, else "P" (PESEL); by name _ZusTypIdentyfikatora.
    std::string ZusTypIdentyfikatora() const;
    // By name _ZusIdentyfikator.
    std::string ZusIdentyfikator() const;
    // The PESEL the partner's ZUS declarations carry: his ZUS PESEL, else his own.
    std::string peselZus() const;

    std::string nazwaKlasy() const override { return "Wspolnik"; }
    Wartosc wyslij(std::string_view metoda, Argumenty argumenty) override;
    void ustaw(std::string_view pole, const Wartosc& wartosc) override;

    // ---- class operations on the current row ----
    static std::string Z_NAZWISKO();
    static std::string Z_IMIE();
    static std::string Z_PESEL();
    static std::string Z_RDOK();
    static std::string Z_DOKUMENT();
    static std::string D1FORMA();
    static std::string D2FORMA();

    // NIP key, PESEL key, name key: one person across the tables of different years.
    using Identyfikator = std::array<std::string, 3>;
    static Identyfikator IdentyfikatorWspolnika();

    // ---- class operations that open the table ----
    // True: that year's WSPOLNIK is open, selected and on the partner's row; the caller
    // closes it. False: the caller's work area is selected again and nothing is left open.
    static bool otworzZbiorWspolnikaPoIdentyfikatorze(const std::string& folder, std::optional<int> rok,
                                                      const Identyfikator& identyfikator, bool jedynyWiersz = false);
    // The record number of the partner's row, or nothing; nothing is left open.
    static std::optional<std::uint32_t> znajdzNumerWspolnikaPoIdentyfikatorze(const std::string& folder,
                                                                              std::optional<int> rok,
                                                                              const Identyfikator& identyfikator,
                                                                              bool jedynyWiersz = false);

    struct Inwentaryzacja {
        bool uwzgledniaj = false; // the value stored after the call
        bool zapisano = false;    // a new value reached the row
    };
    // Whether the December closing inventory counts in income tax; with a value and exactly
    // one partner it is also stored. zapisano tells whether the write took place.
    static Inwentaryzacja inwentaryzacjaKoncowaGrudnia(std::optional<bool> nowaWartosc = std::nullopt);
    static bool
    wPodatkuDochodowymUwzgledniajInwentaryzacjeKoncowaGrudnia(std::optional<bool> nowaWartosc = std::nullopt)
    {
        return inwentaryzacjaKoncowaGrudnia(nowaWartosc).uwzgledniaj;
    }
    static bool wPodatkuDochodowymUwzgledniajInwentaryzacjeKoncowaGrudniaDostepne();
    static int liczbaWspolnikow();

    // ---- shares by month ----
    // The items "day=share" of a month's change text, in the order of the text.
    static std::vector<std::pair<double, double>> parsujZmiany(const std::string& zmiany);
    // The same, with why the first refused item "day=share" is no stored number, naming the
    // given place, in odmowa (left as it was when each item is a number or no change at all).
    static std::vector<std::pair<double, double>> parsujZmiany(const std::string& zmiany,
                                                               const MiejsceWartosci& miejsce, std::string& odmowa);
    // ParsujZmiany by name: mode "N" pairs of day and share, "D" of date and share.
    static Wartosc ParsujZmiany(const std::string& zmiany, const std::string& tryb = "N", int miesiac = 0);
    static double udzialNaDzien(const Data& data, const std::string& zmiany, double udzialPierwszegoDnia);
    static double maksymalnyUdzial(const std::string& zmiany, double udzialPierwszegoDnia);
    // ZMIANA01 .. ZMIANA12 of the current row; empty texts for a table without them.
    static std::array<std::string, 12> przeczytajZmianyZDBDoTablicy();

    // ---- the change list of a share and its stored columns ----
    // One entry: the share (percent) in force from that date.
    struct ZmianaUdzialu {
        Data od;
        double udzial = 0;
        bool operator==(const ZmianaUdzialu&) const = default;
    };
    using ZmianyUdzialu = std::vector<ZmianaUdzialu>;
    // UDZIAL01..12 (the share on the 1st of each month) and ZMIANA01..12 ("dd=share;...").
    struct KolumnyUdzialu {
        std::array<double, 12> udzial{};
        std::array<std::string, 12> zmiana;
        bool operator==(const KolumnyUdzialu&) const = default;
    };
    // The stored form of a list: an entry that repeats the share before it leaves no trace.
    static KolumnyUdzialu kolumnyUdzialu(const ZmianyUdzialu& lista);
    // The list the columns stand for in year rok: 1 January first, then one entry per
    // change of the share, in the order of the months and of each month's text.
    static ZmianyUdzialu zmianyUdzialu(int rok, const KolumnyUdzialu& kolumny);
    // A share as a change text carries it: the shortest exact text of its value at the
    // columns' six decimals ("50", "33.333333").
    static std::string tekstUdzialu(double udzial);
    // Two shares are the same when they are at the stored six decimals.
    static bool rowneUdzialy(double a, double b);
    // Ascending by date; entries of one date keep their order in the list.
    static void sortujZmianyUdzialu(ZmianyUdzialu& lista);

    // ---- exemption periods ----
    struct OkresZwolnienia {
        std::string powod; // "L4", "Inny" or as stored
        Data od;
        Data doDnia;
        double kod = 0; // sickness code, 0 when none
        bool operator==(const OkresZwolnienia&) const = default;
    };
    static std::string okresyZwolnieniaDoXML(const std::vector<OkresZwolnienia>& okresy);
    static std::vector<OkresZwolnienia> okresyZwolnieniaZXML(const std::string& xml);
    static std::string powodOkresuZwolnieniaPelen(const std::string& powod);

    // Wspolnik():new() and the class and object operations in the class registry.
    static void zarejestrujKlase();
};

} // namespace jx::podstawy
