#pragma once
// The maintenance run of the data root: one object per run, made and run to its end by
// nowe() (the runtime's Indeksowanie():new()). It brings the data into working order
// before the program or a larger operation uses it, with a progress window on the step.

#include "Wartosc.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace jx {

class Data;
class OknoOczekiwania;

class Indeksowanie : public Obiekt {
public:
    // Indeksowanie():new(xLata, lAutomatycznaArchiwizacja, lPelne, lQuick): every argument
    // may be NIL (left out): the newest year, backup allowed, no full index rebuild, not quick.
    static std::shared_ptr<Indeksowanie> nowe(const Wartosc& xLata = {}, const Wartosc& lAutomatycznaArchiwizacja = {},
                                              const Wartosc& lPelne = {}, const Wartosc& lQuick = {});
    // Indeksowanie():Indeksuj(xLata, lPelne): the indexing the user starts; asks to close the
    // open windows first. Null when the user declines.
    static std::shared_ptr<Indeksowanie> Indeksuj(const Wartosc& xLata = {}, const Wartosc& lPelne = {});

    // The run of a year that the roll-over has just made: the year's own table and index files
    // only. The server's tables, shared by every year and company, keep the structure that the
    // start's run gave them, and no other year's or company's rows are walked.
    static std::shared_ptr<Indeksowanie> nowegoRoku(int rok);

    Indeksowanie();
    ~Indeksowanie() override;
    std::string nazwaKlasy() const override { return "Indeksowanie"; }
    Indeksowanie(const Indeksowanie&) = delete;
    Indeksowanie& operator=(const Indeksowanie&) = delete;

    // Members, set by Init (oOkno by Start) and only read afterwards.
    bool lQueit = false;
    std::unique_ptr<OknoOczekiwania> oOkno;
    int nLata = 0;
    std::vector<int> aLataIndeksowane;
    std::vector<int> aLata;
    bool lAutomatycznaArchiwizacja = true;
    bool lQuick = false;
    bool lNowyRok = false; // the run of nowegoRoku

    bool WersjaSieciowa() const;
    bool PojedynczyRok() const;
    void UstawOpis(const std::string& cOpis, bool lNowyKrok = false);

    // The steps of the run: SQL connection test, legacy fixed-asset archives, table
    // structures, index files, and the completion of the statutory tables.
    void TestowaniePolaczenia();
    void PrzenoszenieTabel();
    void UaktualnienieStrukturyBazyDanych();
    void ZarejestrowanieLeniwychTabel();
    void TworzeniePlikowIndeksowych(bool lTylkoSql = false);
    void UzupelnienieDanych();
    void UzupelnianieSkladekZUS();
    void UzupelnianieSkladekSrodkowTrwalych();
    void UzupelnianieStawekZa1Km();
    void UzupelnianieSkaliPodatkowej();
    void UzupelnianieUIDZaplat();
    // The country dictionary KRAJ: the catalogue's countries that the table lacks (by ALPHA3).
    void UzupelnianieSlownikaKrajow();

    // Removal of index and leftover files.
    void UsuwaniePlikowIndeksowych();
    void UsuwaniePlikowIndeksowychZKatalogu(const std::string& cKatalog, bool lRekurencyjnie = true);
    void UsuwanieTymczasowychZalacznikow(const std::string& cKatalog);
    void UsuwaniePlikowUaktualnien();
    void UsuwaniePlikowUaktualnien(const Data& dzis); // the day taken as today
    void OczyszczaniePlikowTymczasowych();
    void SprawdzaniePlikowBazyDanych();

    // The data version in Wersja.xml; true when the file was written.
    bool SprawdzanieWersjiBazyDanych();
    // True after the version check found data written by a newer program: this run then
    // neither rewrites Wersja.xml nor changes the tables' structures.
    bool daneNowsze() const { return daneNowsze_; }

    // The automatic backup of the data root (the start-up run sends it without arguments).
    void AutomatycznaArchiwizacja(bool lDzienneZawsze = false, int nMiesieczne = -1);
    // The writer of the backup archive, which the backup subsystem installs; without one no
    // archive is written. A failure is thrown as an exception.
    using ZapisArchiwum = std::function<void(bool lDzienneZawsze, int nMiesieczne)>;
    static void ustawZapisArchiwum(ZapisArchiwum zapis);
    static const ZapisArchiwum& zapisArchiwum();

    void Init(const Wartosc& xLata, const Wartosc& lAutomatyczna, const Wartosc& lPelne, const Wartosc& lSzybko);
    void Start(bool lPelne = false);

    // Indeksowanie():new(), :Indeksuj() and the members by name in the class registry.
    static void zarejestrujKlase();

private:
    void DostarczenieMapowania();
    void KonwersjaStopek();
    bool daneNowsze_ = false;
};

// The creation date of a file: its birth time where the file system keeps one, otherwise
// its modification time; empty when the file cannot be read.
Data dataUtworzeniaPliku(const std::string& sciezka);

} // namespace jx
