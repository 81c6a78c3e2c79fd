#include "Druki.h"

#include "Dokumenty.h"
#include "Drukarka.h"
#include "Komunikaty.h"
#include "ObszarRoboczy.h"
#include "RejestrKlas.h"
#include "Tekst.h"
#include "Zbiory.h"

#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPdfWriter>
#include <QTemporaryFile>
#include <QTextDocument>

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
    if (w.jestData()) return w.data().pusta() ? std::string() : DTOC(w.data());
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
    h += "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><tr><th>Miesiąc</th><th>Podstawa</th>"
         "<th>Emerytalna</th><th>Rentowa</th><th>Chorobowa</th><th>Wypadkowa</th><th>Fundusz Pracy</th>"
         "<th>Podstawa zdrowotna</th><th>Zdrowotna</th></tr>";
    if (tabela.jestTablica())
        for (const Wartosc& w : *tabela.tablica()) {
            // A row of the calculator: month, variant, base, sickness, health, pension,
            // disability, sickness contribution, accident ...
            if (!w.jestTablica() || w.tablica()->size() < 9) continue;
            const Tablica& t = *w.tablica();
            const int m = static_cast<int>(t[0].jakoLiczba());
            if (m < 1 || m > 12) continue;
            h += "<tr><td>" + html(MIESIACE[m - 1]) + "</td>";
            // ... Labour Fund, health base, health contribution (older tables end before them).
            for (std::size_t k : {2u, 5u, 6u, 7u, 8u, 10u, 11u, 12u})
                h += "<td align=\"right\">" + (k < t.size() ? kwota(t[k]) : QString()) + "</td>";
            h += "</tr>";
        }
    h += "</table></body></html>";
    return h;
}

} // namespace

std::string Druki::DrukujWspolnika(const Wartosc& tabela, bool zdrowotneDoPKPiR, bool spoleczneDoPKPiR, bool fpDoPKPiR)
{
    if (SELECT() <= 0) return {};
    const ObszarRoboczy& o = biezacyObszar();
    if (o.eof()) return {};

    // The file is made under a name of its own first, so no other file is written over.
    QTemporaryFile plik(QDir::tempPath() + "/Jx-wspolnik-XXXXXX.pdf");
    plik.setAutoRemove(false);
    if (!plik.open()) {
        NIEPOWODZENIE(TEKST_BLEDU_ZAPISU);
        return {};
    }
    const QString sciezka = plik.fileName();
    plik.close();
    {
        QPdfWriter pdf(sciezka);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setTitle(QStringLiteral("Dane wspólnika"));
        pdf.setCreator(QStringLiteral("Jx"));
        QTextDocument dokument;
        dokument.setHtml(arkusz(o, tabela, zdrowotneDoPKPiR, spoleczneDoPKPiR, fpDoPKPiR));
        dokument.print(&pdf);
    }
    if (QFileInfo(sciezka).size() == 0) {
        QFile::remove(sciezka);
        NIEPOWODZENIE(TEKST_BLEDU_ZAPISU);
        return {};
    }
    const std::string wynik = sciezka.toStdString();
    if (!OTWORZDOKUMENT(wynik)) NIEPOWODZENIE(TEKST_BLEDU_OTWARCIA + wynik);
    return wynik;
}

void Druki::zarejestrujKlase()
{
    RejestrKlas::instancja().metodaKlasy("Druki", "DrukujWspolnika", [](Argumenty a) {
        auto arg = [&](std::size_t i) { return i < a.size() ? a[i] : Wartosc(); };
        return Wartosc(DrukujWspolnika(arg(1), arg(2).jakoLogiczna(), arg(3).jakoLogiczna(), arg(4).jakoLogiczna()));
    });
}

} // namespace jx
