/*
 * Builds HTML pages and hands them to drukujDokumentPdf, whose answer goes back to the caller as
 * the name of the PDF. For internal proofs, the chosen rows of the selected work area give the
 * numbers, dokumentyRoku reads the year's DZIENNIK into a map by document number, and each proof
 * lists the entries found under its number. For a receipt, the XML is flattened into rows of
 * element name and text. An empty name comes back early when there is nothing to print.
 */
#include "DrukiOkresu.h"

#include "Drukarka.h"
#include "Liczby.h"
#include "ObszarRoboczy.h"
#include "SilnikTabeli.h"
#include "SilnikXql.h"
#include "Tekst.h"
#include "WydrukPdf.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <QString>
#include <QXmlStreamReader>

#include <map>

namespace jx {

namespace {

// Data goes through here before it is joined to the markup, so a contractor named "A & B <C>"
// prints as text and cannot break the table.
std::string h(const std::string& t)
{
    return QString::fromStdString(t).toHtmlEscaped().toStdString();
}

double liczba(const ObszarRoboczy& o, const std::string& nazwa)
{
    return o.maPole(nazwa) ? o.pole(nazwa).jakoLiczba() : 0;
}

std::string tekstKolumny(const ObszarRoboczy& o, const std::string& nazwa)
{
    return o.maPole(nazwa) ? ALLTRIM(o.pole(nazwa).jakoTekst()) : std::string();
}

struct Dokument {
    std::string data, numer, kontrahent;
    // In grosze, as whole numbers, so the sums add up without rounding.
    std::int64_t kwota = 0;
};

// The posted documents of the year by their trimmed number.
std::multimap<std::string, Dokument> dokumentyRoku(int rok)
{
    std::multimap<std::string, Dokument> wynik;
    // The query selects its own area, so the caller's is remembered here and selected again at the
    // end, also when the query fails.
    const int poprzedni = SELECT();
    if (XQL("FROM DZIENNIK WHERE ROK={1}", rok)) {
        while (XQLNEXT()) {
            const ObszarRoboczy& o = biezacyObszar();
            Dokument d;
            const Data data = o.maPole("DATA") ? o.pole("DATA").jakoData() : Data();
            d.data = tekstDatyWydruku(data);
            d.numer = tekstKolumny(o, "NUMER_DOK");
            d.kontrahent = tekstKolumny(o, "NAZWA_PEL");
            if (d.kontrahent.empty()) d.kontrahent = tekstKolumny(o, "NAZWA_SKR");
            d.kwota = groszeDoSumy(o, "BRUTTO");
            // An entry whose BRUTTO gives 0 takes the sum of its columns K_7 to K_16 instead.
            if (d.kwota == 0)
                for (int k = 7; k <= 16; ++k)
                    d.kwota += groszeDoSumy(o, "K_" + std::to_string(k));
            wynik.emplace(d.numer, d);
        }
        XQLCLOSE();
    }
    DBSELECTAREA(poprzedni);
    return wynik;
}

} // namespace

std::string numerDowoduWewnetrznego(int rok, int miesiac, int numer)
{
    // A proof without a number has no text at all. Otherwise 7 in month 3 of 2025 gives
    // "7/03/2025", and month 0 gives "7/2025".
    if (numer == 0) return {};
    if (miesiac == 0) return std::to_string(numer) + "/" + std::to_string(rok);
    return std::to_string(numer) + "/" + (miesiac < 10 ? "0" : "") + std::to_string(miesiac) + "/" +
           std::to_string(rok);
}

std::string DRUKUJDOWODWEWNETRZNY(const Wartosc&, const std::vector<std::uint32_t>& rekordy)
{
    if (rekordy.empty() || SELECT() <= 0) return {};
    ObszarRoboczy& dw = biezacyObszar();
    const std::uint32_t pozycja = dw.numerRekordu();
    const int obszarDw = SELECT();
    struct Proof {
        std::string numer, data;
    };
    std::vector<Proof> dowody;
    int rok = 0;
    for (std::uint32_t r : rekordy) {
        dw.idzDo(r);
        // A record number that leads past the end of the table is skipped, not printed as an empty
        // proof.
        if (dw.eof()) continue;
        // The last row read sets the one year whose documents are searched, so the rows passed in
        // must share a year.
        rok = static_cast<int>(liczba(dw, "ROK"));
        const Data d = dw.maPole("DATA") ? dw.pole("DATA").jakoData() : Data();
        dowody.push_back({numerDowoduWewnetrznego(rok, static_cast<int>(liczba(dw, "MIESIAC")),
                                                  static_cast<int>(liczba(dw, "NUMER"))),
                          tekstDatyWydruku(d)});
    }
    // Put back before the early return, so the position is kept also when no row was found.
    dw.idzDo(pozycja);
    if (dowody.empty()) return {};
    const auto dokumenty = dokumentyRoku(rok);
    DBSELECTAREA(obszarDw);

    std::string s = "<html><body style=\"font-family:sans-serif; font-size:9pt\">";
    std::int64_t razem = 0;
    std::string okres;
    for (const Proof& p : dowody) {
        s += "<h3>Dowód wewnętrzny nr " + h(p.numer) + "</h3><p>Data: " + h(p.data) +
             "</p><table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" width=\"100%\">"
             "<tr><th>Data</th><th>Dokument</th><th>Kontrahent</th><th>Kwota</th></tr>";
        std::int64_t suma = 0;
        // The match is exact, under either wording. A proof without a number looks for "DW " with
        // its trailing blank, which no trimmed key equals, so it prints with a zero sum.
        for (const std::string& numer : {"DW " + p.numer, "Dowód wewnętrzny nr " + p.numer}) {
            const auto [od, doKonca] = dokumenty.equal_range(numer);
            for (auto it = od; it != doKonca; ++it) {
                s += "<tr><td>" + h(it->second.data) + "</td><td>" + h(it->second.numer) + "</td><td>" +
                     h(it->second.kontrahent) + "</td><td>" + KWOTA(zGroszy(it->second.kwota)) + "</td></tr>";
                suma += it->second.kwota;
            }
        }
        s += "<tr><td></td><td></td><td><b>Suma dowodu</b></td><td><b>" + KWOTA(zGroszy(suma)) +
             "</b></td></tr></table>";
        razem += suma;
        // The title takes what follows the first slash: "03/2025" from "7/03/2025". An empty
        // number leaves this empty and the next proof may fill it.
        if (okres.empty()) okres = p.numer.substr(p.numer.find('/') + 1);
    }
    s += "<p><b>Razem dowody wewnętrzne: " + KWOTA(zGroszy(razem)) + "</b></p></body></html>";
    return drukujDokumentPdf("Dowody wewnętrzne " + okres, s);
}

std::string DRUKUJUPO(const std::string& xml, const std::string& nazwaDokumentu)
{
    QXmlStreamReader r(QString::fromStdString(xml));
    std::vector<std::pair<std::string, std::string>> pola;
    std::string element;
    bool jestElement = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            element = r.name().toString().toStdString();
            jestElement = true;
        } else if (r.isCharacters() && !r.isWhitespace() && jestElement) {
            // Text is filed under the element opened last. Blanks between tags are dropped, and
            // repeated names each keep their row, in document order.
            pola.emplace_back(element, r.text().toString().trimmed().toStdString());
        }
    }
    // A damaged or empty receipt prints nothing: the row after it becomes a warning.
    if (r.hasError() || !jestElement) {
        const bool cicho = ZmiennePubliczne::istnieje("lDrukPDFAutomatyczny") &&
                           ZmiennePubliczne::pobierz("lDrukPDFAutomatyczny").jakoLogiczna();
        // In automatic mode the public file name is emptied too, so that one left by an earlier
        // printout is not taken for this receipt's.
        if (cicho) ZmiennePubliczne::ustaw("cDrukPDFNazwaPliku", Wartosc(std::string()));
        return {};
    }
    std::string s = "<html><body style=\"font-family:sans-serif; font-size:9pt\"><h3>Urzędowe poświadczenie "
                    "odbioru</h3><p>Dokument: " +
                    h(nazwaDokumentu) + "</p><table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">";
    for (const auto& [n, w] : pola)
        s += "<tr><td>" + h(n) + "</td><td>" + h(w) + "</td></tr>";
    s += "</table></body></html>";
    return drukujDokumentPdf("UPO " + nazwaDokumentu, s);
}

} // namespace jx
