// A table page drawn row by row: what a reader of the PDF finds on its pages (as pdftotext reads
// them): every row once and in order, the column headings at the top of every page, the sums row
// once after the last row, the text below it, Polish letters, and fonts carried in the file.

#include "WydrukPdf.h"
#include "ZmiennePubliczne.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace testy_strona_tabeli {

using namespace jx;
using Z = ZmiennePubliczne;

namespace {

std::string uruchom(const QString& program, const QStringList& argumenty)
{
    QProcess p;
    p.start(program, argumenty);
    if (!p.waitForFinished(30000)) return {};
    return p.readAllStandardOutput().toStdString();
}

// The pages' texts as pdftotext reads them (a page ends with a form feed).
std::vector<std::string> strony(const std::string& plik)
{
    const std::string tekst = uruchom("pdftotext", {"-enc", "UTF-8", "-layout", QString::fromStdString(plik), "-"});
    std::vector<std::string> wynik;
    std::string strona;
    for (char z : tekst)
        if (z == '\f') {
            wynik.push_back(strona);
            strona.clear();
        } else {
            strona += z;
        }
    if (strona.find_first_not_of(" \n") != std::string::npos) wynik.push_back(strona);
    return wynik;
}

// The text as one line of single blanks: a cell's text may be wrapped over lines.
std::string jednymWierszem(const std::string& tekst)
{
    std::string w;
    for (char z : tekst)
        if (!std::isspace(static_cast<unsigned char>(z)) || (!w.empty() && w.back() != ' '))
            w += std::isspace(static_cast<unsigned char>(z)) ? ' ' : z;
    return w;
}

std::size_t ile(const std::string& tekst, const std::string& czego)
{
    std::size_t n = 0;
    for (auto p = tekst.find(czego); p != std::string::npos; p = tekst.find(czego, p + 1))
        ++n;
    return n;
}

// Prints silently into a folder of its own, as the period's documents are.
struct WydrukDoFolderu {
    QTemporaryDir folder;
    WydrukDoFolderu()
    {
        Z::ustaw("lDrukPDFAutomatyczny", Wartosc(true));
        Z::ustaw("cDrukPDFAutomatyczny", Wartosc(folder.path().toStdString()));
    }
    ~WydrukDoFolderu()
    {
        Z::ustaw("lDrukPDFAutomatyczny", Wartosc(false));
        Z::ustaw("cDrukPDFAutomatyczny", Wartosc(std::string()));
    }
};

} // namespace

TEST(StronaTabeli, AManyPageRegisterHasEveryRowTheHeadingsOnEachPageAndTheSumOnce)
{
    struct Przypadek {
        const char* nazwa;
        bool poziomo;
        std::vector<std::string> naglowki;
        int wierszy;
        // Row n's cells; the first is its number, the second its only mark.
        std::vector<std::string> (*wiersz)(int n);
        std::string stopka;
        std::vector<std::string> wStopce;
    };
    const std::vector<Przypadek> przypadki = {
        // The tax book's shape: fourteen columns across a landscape page.
        {"księga",
         true,
         {"Lp.", "Data", "Numer dowodu", "Kontrahent", "Kol. 7", "Kol. 8", "Kol. 9", "Kol. 10", "Kol. 11", "Kol. 12",
          "Kol. 13", "Kol. 14", "Kol. 15", "Kol. 16"},
         260,
         [](int n) {
             std::vector<std::string> w = {std::to_string(n), "DOW-" + std::to_string(n) + "/12", "31.12.2025",
                                           "Przedsiębiorstwo Handlowe Żółć " + std::to_string(n % 7)};
             for (int k = 7; k <= 16; ++k)
                 w.push_back(k == 7 ? "1 234,56" : "0,00");
             return w;
         },
         "<p>Przychód (kol. 7+8): 320 987,56<br>Koszty (kol. 10-13): 0,00</p>",
         {"Przychód (kol. 7+8): 320 987,56", "Koszty (kol. 10-13): 0,00"}},
        // A portrait page whose counterparty does not fit one line: wrapped between words.
        {"długie nazwy",
         false,
         {"Lp.", "Numer", "Kontrahent", "Wartość"},
         150,
         [](int n) {
             return std::vector<std::string>{std::to_string(n), "NR-" + std::to_string(n),
                                             "Spółdzielnia Mleczarska Łąka Źródlana imienia Żwirki i Wigury "
                                             "w Gąsawie oddział zamiejscowy w Ślesinie numer " +
                                                 std::to_string(n),
                                             "12,50"};
         },
         "<p><b>Stawka w kolumnie 9 jest uszkodzona.</b></p>",
         {"Stawka w kolumnie 9 jest uszkodzona."}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        WydrukDoFolderu wydruk;
        StronaTabeli strona;
        strona.tytul = std::string("Rejestr próbny ") + p.nazwa;
        strona.podtytul = "Okres: 2025-12";
        strona.naglowki = p.naglowki;
        for (int n = 1; n <= p.wierszy; ++n)
            strona.wiersze.push_back(p.wiersz(n));
        strona.suma = std::vector<std::string>(p.naglowki.size(), "");
        strona.suma[1] = "Razem";
        strona.stopka = p.stopka;
        const std::string plik = drukujTabelePdf(strona.tytul, strona, p.poziomo);
        ASSERT_FALSE(plik.empty()) << Z::pobierz("cDrukPDFBlad").jakoTekst();
        EXPECT_EQ(Z::pobierz("cDrukPDFNazwaPliku").jakoTekst(), plik);
        const auto tekstStron = strony(plik);
        ASSERT_GT(tekstStron.size(), 2u);

        std::string calosc;
        for (std::size_t s = 0; s < tekstStron.size(); ++s) {
            SCOPED_TRACE("strona " + std::to_string(s + 1));
            const std::string jeden = jednymWierszem(tekstStron[s]);
            // The headings, in their order, at the top of every page.
            std::size_t od = 0;
            for (const auto& n : p.naglowki) {
                od = jeden.find(n, od);
                ASSERT_NE(od, std::string::npos) << n << " in\n" << tekstStron[s];
            }
            EXPECT_LT(od, jeden.find(p.wiersz(1)[1].substr(0, 3))) << "the headings above the rows\n" << jeden;
            // The page's number at its foot.
            const std::string numer = std::to_string(s + 1);
            const auto koniec = jeden.find_last_not_of(' ');
            EXPECT_EQ(jeden.substr(koniec + 1 - numer.size(), numer.size()), numer) << jeden;
            calosc += jeden + " ";
        }
        EXPECT_EQ(ile(calosc, strona.tytul), 1u) << "the title on the first page only";
        // Every row once, in order, with all its words whole.
        std::size_t od = 0;
        for (int n = 1; n <= p.wierszy; ++n) {
            const auto w = p.wiersz(n);
            const std::string znak = w[1] + " ";
            ASSERT_EQ(ile(calosc, znak), 1u) << znak;
            const std::size_t gdzie = calosc.find(znak);
            EXPECT_GT(gdzie, od) << znak;
            od = gdzie;
            for (std::size_t k = 2; k < w.size(); ++k) {
                std::string slowo;
                for (char z : w[k] + " ")
                    if (z != ' ') {
                        slowo += z;
                    } else if (!slowo.empty()) {
                        EXPECT_NE(calosc.find(slowo), std::string::npos) << slowo;
                        slowo.clear();
                    }
            }
        }
        // The sums row once, on the last page after the last row; the text below after it.
        EXPECT_EQ(ile(calosc, "Razem"), 1u);
        EXPECT_NE(tekstStron.back().find("Razem"), std::string::npos);
        EXPECT_GT(calosc.find("Razem"), od);
        for (const auto& t : p.wStopce) {
            EXPECT_EQ(ile(calosc, t), 1u) << t << "\n" << tekstStron.back();
            EXPECT_GT(calosc.find(t), calosc.find("Razem")) << t;
        }
        // Polish letters come out as themselves.
        EXPECT_NE(calosc.find(p.naglowki.back() == "Wartość" ? "Wartość" : "Żółć"), std::string::npos);
        EXPECT_NE(calosc.find("Rejestr próbny"), std::string::npos);
        // Every font the text is set in travels in the file.
        const std::string fonty = uruchom("pdffonts", {QString::fromStdString(plik)});
        int wierszyFontow = 0;
        std::size_t poczatek = fonty.find("\n---");
        ASSERT_NE(poczatek, std::string::npos) << fonty;
        poczatek = fonty.find('\n', poczatek + 1);
        for (std::size_t l = poczatek; l != std::string::npos && l + 1 < fonty.size(); l = fonty.find('\n', l + 1)) {
            const std::string linia = fonty.substr(l + 1, fonty.find('\n', l + 1) - l - 1);
            if (linia.empty()) continue;
            ++wierszyFontow;
            EXPECT_NE(linia.find(" yes "), std::string::npos) << "embedded: " << linia;
        }
        EXPECT_GT(wierszyFontow, 0) << fonty;
    }
}

// A row whose text does not fit on a page (a note of thousands of words) is carried over the
// pages line by line under the headings again: none of its words is lost.
TEST(StronaTabeli, ARowTallerThanAPageGoesOnOverThePages)
{
    WydrukDoFolderu wydruk;
    StronaTabeli strona;
    strona.tytul = "Rejestr z długą uwagą";
    strona.naglowki = {"Lp.", "Uwagi", "Kwota"};
    std::string uwaga;
    for (int n = 1; n <= 1500; ++n)
        uwaga += "słowo" + std::to_string(n) + " ";
    strona.wiersze = {{"1", "przed", "1,00"}, {"2", uwaga, "2,00"}, {"3", "po", "3,00"}};
    strona.suma = {"", "Razem", "6,00"};
    const std::string plik = drukujTabelePdf(strona.tytul, strona);
    ASSERT_FALSE(plik.empty()) << Z::pobierz("cDrukPDFBlad").jakoTekst();
    const auto tekstStron = strony(plik);
    ASSERT_GE(tekstStron.size(), 2u);
    std::string calosc;
    for (std::size_t s = 0; s < tekstStron.size(); ++s) {
        const std::string jeden = jednymWierszem(tekstStron[s]);
        EXPECT_NE(jeden.find("Lp. Uwagi Kwota"), std::string::npos) << "page " << s + 1 << "\n" << jeden;
        calosc += jeden + " ";
    }
    std::size_t od = calosc.find("przed");
    ASSERT_NE(od, std::string::npos);
    for (int n = 1; n <= 1500; ++n) {
        const std::string slowo = "słowo" + std::to_string(n) + " ";
        ASSERT_EQ(ile(calosc, slowo), 1u) << slowo;
        EXPECT_GT(calosc.find(slowo), od) << slowo;
        od = calosc.find(slowo);
    }
    EXPECT_GT(calosc.find(" po "), od);
    EXPECT_EQ(ile(calosc, "Razem"), 1u);
}

} // namespace testy_strona_tabeli
