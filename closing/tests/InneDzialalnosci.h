#pragma once
// The advance of March 2021 with the partner's other businesses (tab "Inne działalności"), the
// tables on the files or, through the hook, on the server.

#include "OkresFormularzy.h"

#include <string>
#include <vector>

namespace testy_formularze_okresu {

// March 2021 on the full ZUS, 20 000 zl of income a month (2 902 on the scale and 3 281 flat
// alone), with the partner's other businesses on the tab "Inne działalności": half of 5 000 zl of revenue less 2 000 of costs a month, 1 500 a month, on the
// scale's PIT-5 joins its income (62 503 at 17 % less 525,12 and 657,56 -> 9 443 less February's
// 6 286 = 3 157), on the flat PIT-5L (11 218 less 7 652 = 3 566); one of another form is taxed
// apart and named on the printout; two on the scale, 3 000 a month (67 003 -> 10 208 less 6 796 =
// 3 412). Up to 2021 a business's contributions come off as well (100 social and 50 health a
// month: 62 203 -> 9 242 less 6 152 = 3 090).
inline void zaliczkiZInnymiDzialalnosciami(const PrzedPrzygotowaniem& przedPrzygotowaniem)
{
    struct Dzialalnosc {
        const char* forma;
        const char* nazwa;
        double zus = 0, zdrowotna = 0;
    };
    struct Przypadek {
        const char* opis;
        std::vector<Dzialalnosc> inne; // D1, then D2
        double pit5, pit5l;
        std::vector<std::string> naPit5, naPit5l; // the printouts say
    };
    const std::vector<Przypadek> przypadki = {
        {"one on the scale",
         {{"PIT5", "Sklep"}},
         3157,
         3281,
         {"Dochód od początku roku 64 500,00", "w tym z tej działalności 60 000,00",
          "w tym z innej działalności: Sklep 4 500,00"},
         {"Inna działalność Sklep (PIT-5) jest opodatkowana odrębnie"}},
        {"one on each form",
         {{"PIT5", "Sklep"}, {"PIT5L", "Usługi"}},
         3157,
         3566,
         {"w tym z innej działalności: Sklep 4 500,00", "Inna działalność Usługi (PIT-5L) jest opodatkowana odrębnie"},
         {"w tym z innej działalności: Usługi 4 500,00"}},
        {"two on the scale",
         {{"PIT5", "Sklep"}, {"PIT5", "Warsztat"}},
         3412,
         3281,
         {"w tym z innej działalności: Sklep 4 500,00", "w tym z innej działalności: Warsztat 4 500,00"},
         {}},
        {"a lump-sum one taxed apart",
         {{"RYCZALT", "Najem"}},
         2902,
         3281,
         {"Inna działalność Najem (Ryczałt) jest opodatkowana odrębnie"},
         {"Inna działalność Najem (Ryczałt) jest opodatkowana odrębnie"}},
        {"one on the scale with its contributions", {{"PIT5", "Sklep", 100, 50}}, 3090, 3281, {}, {}},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opis);
        Okres o(2021, 3);
        ASSERT_NO_FATAL_FAILURE(tabelaSkladek(o.korzen.korzen()));
        std::vector<Wiersz> dokumenty;
        for (int m = 1; m <= 3; ++m)
            dokumenty.push_back(sprzedazWKsiedze(2021, m, 1, "FV " + std::to_string(m), 20000.0));
        o.korzen.tabela("DZIENNIK", 2021, dokumenty);
        ZusWspolnika zus;
        zus.nRok = 2021;
        for (auto& m : zus.miesiace) {
            m.wariant = "S";
            m.podstawa = 3155.40;
            m.chorobowe = true;
            m.zdrowotne = true;
            m.podstawaZdrowotna = 4242.38;
        }
        Wiersz w = {{"IMIE", "Jan"},    {"NAZWISKO", "Kowalski"}, {"NIP", "5260001246"}, {"PESEL", "80010112345"},
                    {"KOD_T_UB", "051000"}, {"PIT5L", 0},         {"POD_OKRES", 0},      {"ULGA", false},
                    {"ZUS_WSP", zus.toXML()}};
        for (int m = 1; m <= 12; ++m)
            w.emplace_back(std::string("UDZIAL") + (m < 10 ? "0" : "") + std::to_string(m), 100);
        for (std::size_t n = 0; n < c.inne.size(); ++n) {
            const std::string p = "D" + std::to_string(n + 1);
            w.emplace_back(p + "FORMA", c.inne[n].forma);
            w.emplace_back(p + "NAZWA", c.inne[n].nazwa);
            for (int m = 1; m <= 12; ++m) {
                const std::string mm = std::string(m < 10 ? "0" : "") + std::to_string(m);
                w.emplace_back(p + "UDZ" + mm, 50);
                w.emplace_back(p + "PRZ" + mm, 5000);
                w.emplace_back(p + "KOS" + mm, 2000);
                w.emplace_back(p + "ZUS" + mm, c.inne[n].zus);
                w.emplace_back(p + "ZD" + mm, c.inne[n].zdrowotna);
            }
        }
        o.korzen.tabela("WSPOLNIK", 2021, {w});
        const std::shared_ptr<void> zachowany = przedPrzygotowaniem ? przedPrzygotowaniem() : nullptr;
        const auto wiersze = o.przygotuj();
        ASSERT_EQ(wiersze.size(), 2u) << "PIT-5 and PIT-5L";
        EXPECT_EQ(P::element(wiersze[0], "KWOTA"), Wartosc(c.pit5));
        EXPECT_EQ(P::element(wiersze[1], "KWOTA"), Wartosc(c.pit5l));
        for (int f = 0; f < 2; ++f) {
            const std::string pdf = testy::jednymWierszem(tekstPdf(s(wiersze[static_cast<std::size_t>(f)], "PLIK")));
            for (const std::string& t : f == 0 ? c.naPit5 : c.naPit5l)
                EXPECT_NE(pdf.find(t), std::string::npos) << t << "\n" << pdf;
        }
    }
}

} // namespace testy_formularze_okresu
