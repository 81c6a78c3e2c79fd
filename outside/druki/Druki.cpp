#include "Druki.h"

#include "Dokumenty.h"
#include "Drukarka.h"
#include "Komunikaty.h"
#include "ObszarRoboczy.h"
#include "RejestrKlas.h"
#include "Tekst.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "WydrukPdf.h"
#include "ZusWspolnika.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPdfWriter>
#include <QTemporaryFile>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>
#include <cstdint>
#include <mutex>

namespace jx {

namespace {

const char* const MIESIACE[] = {"Styczeń", "Luty",     "Marzec",   "Kwiecień",    "Maj",      "Czerwiec",
                                "Lipiec",  "Sierpień", "Wrzesień", "Październik", "Listopad", "Grudzień"};

QString html(const std::string& tekst)
{
    return QString::fromStdString(tekst).toHtmlEscaped();
}

std::string tekst(const ObszarRoboczy& o, const char* kolumna)
{
    if (!o.maPole(kolumna)) return {};
    const Wartosc w = o.pole(kolumna);
    if (w.jestData()) return tekstDatyWydruku(w.data());
    return w.jestNil() ? std::string() : ALLTRIM(w.jakoTekst());
}

QString kwota(const Wartosc& w)
{
    if (!w.jestLiczba()) return {};
    return QString::fromStdString(KWOTA(w.liczba()));
}

QString wiersz(const QString& etykieta, const std::string& wartosc)
{
    return "<tr><td>" + etykieta + "</td><td><b>" + html(wartosc) + "</b></td></tr>";
}

QString arkusz(const ObszarRoboczy& o, const Wartosc& tabela, bool zdrowotne, bool spoleczne, bool fp)
{
    auto takNie = [](bool t) { return std::string(t ? "tak" : "nie"); };
    std::string adres = tekst(o, "ULICA");
    if (const std::string dom = tekst(o, "NRDOMU"); !dom.empty()) adres += " " + dom;
    if (const std::string lokal = tekst(o, "NRLOKALU"); !lokal.empty()) adres += "/" + lokal;
    const std::string miejscowosc = ALLTRIM(tekst(o, "KOD") + " " + tekst(o, "MIEJSCOWOS"));
    if (!miejscowosc.empty()) adres += (adres.empty() ? "" : ", ") + miejscowosc;

    // Sizes in points: the page is drawn at the printer's resolution, where headings sized
    // relative to a screen font come out as specks.
    QString h = "<html><body style=\"font-family: 'DejaVu Sans'; font-size: 10pt\">";
    h += "<p style=\"font-size: 16pt; font-weight: bold\">Dane wspólnika</p><table cellspacing=\"0\" "
         "cellpadding=\"3\">";
    h += wiersz("Nazwisko", tekst(o, "NAZWISKO"));
    h += wiersz("Imię", tekst(o, "IMIE"));
    h += wiersz("PESEL", tekst(o, "PESEL"));
    h += wiersz("NIP", tekst(o, "NIP"));
    h += wiersz("Data urodzenia", tekst(o, "DATAURODZE"));
    h += wiersz("Adres", adres);
    h += wiersz("Urząd skarbowy", tekst(o, "URZADSKARB"));
    h += wiersz("Kod tytułu ubezpieczeń", tekst(o, "KOD_T_UB"));
    h += wiersz("Składki ZUS księgowane do PKPiR", takNie(spoleczne));
    h += wiersz("Składki zdrowotne księgowane do PKPiR", takNie(zdrowotne));
    h += wiersz("Składki FP księgowane do PKPiR", takNie(fp));
    h += "</table><p style=\"font-size: 12pt; font-weight: bold\">Składki ZUS</p>";
    // Nine columns across the page: in a smaller type, so that each heading's longest word
    // and each amount fit their column with the table inside the page's width.
    h += "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" width=\"100%\" style=\"font-size: 8pt\">"
         "<tr><th>Miesiąc</th><th>Podstawa</th>"
         "<th>Emerytalna</th><th>Rentowa</th><th>Chorobowa</th><th>Wypadkowa</th><th>Fundusz Pracy</th>"
         "<th>Podstawa zdrowotna</th><th>Zdrowotna</th></tr>";
    if (tabela.jestTablica())
        for (const Wartosc& w : *tabela.tablica()) {
            // A row of the calculator: month, variant, base, sickness, health, pension,
            // disability, sickness contribution, accident ...
            if (!w.jestTablica() || w.tablica()->size() < 9) continue;
            const Tablica& t = *w.tablica();
            const int m = static_cast<int>(t[0].liczbaLubZero());
            if (m < 1 || m > 12) continue;
            h += "<tr><td>" + html(MIESIACE[m - 1]) + "</td>";
            // ... Labour Fund, health base, health contribution (older tables end before them).
            for (std::size_t k : {2u, 5u, 6u, 7u, 8u, 10u, 11u, 12u})
                h += "<td align=\"right\">" + (k < t.size() ? kwota(t[k]) : QString()) + "</td>";
            h += "</tr>";
        }
    h += "</table>";
    // Months without their contribution rates print empty, and the sheet says why.
    const Wartosc rok = ZmiennePubliczne::pobierz("RokKsiegowy");
    if (const std::string brak = ZusWspolnika::komunikatBrakuStawek(tabela, static_cast<int>(rok.liczbaLubZero()));
        !brak.empty())
        h += "<p>" + html(brak) + "</p>";
    h += "</body></html>";
    return h;
}

// The "Udział" text of the current row, as the partners list words it, with the decimal
// comma of a printed page; empty while the list's class is not in the program.
std::string udzialWiersza()
{
    auto& rejestr = RejestrKlas::instancja();
    if (!rejestr.maMetodeKlasy("PlanWspolnikow", "Udzial")) return {};
    const Wartosc w = rejestr.wywolaj("PlanWspolnikow", "Udzial");
    std::string t = w.jestTekstem() ? w.jakoTekst() : std::string();
    std::replace(t.begin(), t.end(), '.', ',');
    return t;
}

QString zestawienie(ObszarRoboczy& o)
{
    QString h = "<html><body style=\"font-family: 'DejaVu Sans'; font-size: 10pt\">";
    h += "<p style=\"font-size: 16pt; font-weight: bold\">Zestawienie wspólników</p>";
    const Wartosc rok = ZmiennePubliczne::pobierz("RokKsiegowy");
    if (rok.jestLiczba()) h += "<p>Rok " + QString::number(static_cast<int>(rok.liczba())) + "</p>";
    h += "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><tr><th>Lp.</th><th>Nazwisko</th>"
         "<th>Imię</th><th>PESEL</th><th>NIP</th><th>Udział</th></tr>";
    int lp = 0;
    for (o.naPoczatek(); !o.eof(); o.pomin()) {
        if (o.usuniety()) continue;
        h += "<tr><td align=\"right\">" + QString::number(++lp) + "</td>";
        for (const char* kolumna : {"NAZWISKO", "IMIE", "PESEL", "NIP"})
            h += "<td>" + html(tekst(o, kolumna)) + "</td>";
        h += "<td>" + html(udzialWiersza()) + "</td></tr>";
    }
    h += "</table></body></html>";
    return h;
}

std::mutex blokadaWydrukow;
std::vector<std::string> zapisaneWydruki;

// Writes the page into a new PDF file of the temporary folder and opens it for the user;
// the file's path, or empty when it could not be written (the user is told).
std::string drukujDoPdf(const QString& strona, const QString& tytul, const char* wzorNazwy, const char* bladZapisu)
{
    // The file is made under a name of its own first, so no other file is written over.
    // Qt names no folder for a TMPDIR that does not exist: the file would land at the root.
    const QString katalog = QDir::tempPath();
    QTemporaryFile plik(katalog + "/" + wzorNazwy);
    plik.setAutoRemove(false);
    if (katalog.isEmpty() || !plik.open()) {
        NIEPOWODZENIE(bladZapisu);
        return {};
    }
    const QString sciezka = plik.fileName();
    plik.close();
    {
        std::lock_guard l(blokadaWydrukow);
        zapisaneWydruki.push_back(sciezka.toStdString());
    }
    {
        QPdfWriter pdf(sciezka);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setTitle(tytul);
        pdf.setCreator(QStringLiteral("Jx"));
        QTextDocument dokument;
        // A column heading too wide for its column breaks between its words, never inside
        // one ("Wypadko-wa"): the column takes the width of its longest word.
        QTextOption opcje = dokument.defaultTextOption();
        opcje.setWrapMode(QTextOption::WordWrap);
        dokument.setDefaultTextOption(opcje);
        dokument.setHtml(strona);
        dokument.print(&pdf);
    }
    if (QFileInfo(sciezka).size() == 0) {
        QFile::remove(sciezka);
        NIEPOWODZENIE(bladZapisu);
        return {};
    }
    const std::string wynik = sciezka.toStdString();
    pokazWydruk(wynik); // a file no viewer shows: the user is told where it is
    return wynik;
}

} // namespace

std::string Druki::DrukujWspolnika(const Wartosc& tabela, bool zdrowotneDoPKPiR, bool spoleczneDoPKPiR, bool fpDoPKPiR)
{
    if (SELECT() <= 0) return {};
    const ObszarRoboczy& o = biezacyObszar();
    if (o.eof()) return {};
    return drukujDoPdf(arkusz(o, tabela, zdrowotneDoPKPiR, spoleczneDoPKPiR, fpDoPKPiR),
                       QStringLiteral("Dane wspólnika"), "Jx-wspolnik-XXXXXX.pdf", TEKST_BLEDU_ZAPISU);
}

std::string Druki::DrukujWspolnikow()
{
    if (SELECT() <= 0) return {};
    ObszarRoboczy& o = biezacyObszar();
    // The list's cursor is where the user left it once the rows have been read (a number
    // past the last record stands at the end again).
    const std::uint32_t numer = o.numerRekordu();
    const QString strona = zestawienie(o);
    o.idzDo(numer);
    return drukujDoPdf(strona, QStringLiteral("Zestawienie wspólników"), "Jx-wspolnicy-XXXXXX.pdf",
                       TEKST_BLEDU_ZAPISU_ZESTAWIENIA);
}

int Druki::usunWydruki()
{
    std::vector<std::string> pliki;
    {
        std::lock_guard l(blokadaWydrukow);
        pliki.swap(zapisaneWydruki);
    }
    int usuniete = 0;
    for (const std::string& p : pliki)
        if (QFile::remove(QString::fromStdString(p))) ++usuniete;
    return usuniete;
}

std::vector<std::string> Druki::wydruki()
{
    std::lock_guard l(blokadaWydrukow);
    return zapisaneWydruki;
}

void Druki::zarejestrujKlase()
{
    RejestrKlas::instancja().metodaKlasy("Druki", "DrukujWspolnika", [](Argumenty a) {
        auto arg = [&](std::size_t i) { return i < a.size() ? a[i] : Wartosc(); };
        return Wartosc(DrukujWspolnika(arg(1), arg(2).jakoLogiczna(), arg(3).jakoLogiczna(), arg(4).jakoLogiczna()));
    });
    RejestrKlas::instancja().metodaKlasy("Druki", "DrukujWspolnikow",
                                         [](Argumenty) { return Wartosc(DrukujWspolnikow()); });
}

} // namespace jx
