#pragma once
// Answers of the national bank's API to a request for the euro's rate of 15 March 2024 that are
// about another day or another currency, or give a field twice, in JSON and in XML: each is
// refused with its reason and the rate saved for that day stays.

#include <string>
#include <vector>

namespace jx::testy {

struct OdpowiedzKursu {
    const char* opis;
    std::string tekst;
    std::string powod;
};

inline std::string jsonKursu(const std::string& kod, const std::string& dzien, const std::string& dodatek = "")
{
    return R"({"table":"A","currency":"euro","code":")" + kod + R"(","rates":[{"no":"052/A/NBP/2024",)" + dodatek +
           R"("effectiveDate":")" + dzien + R"(","mid":4.3001}]})";
}

inline std::string xmlKursu(const std::string& kod, const std::string& dzien, const std::string& dodatek = "")
{
    return R"(<?xml version="1.0" encoding="utf-8"?><ExchangeRatesSeries><Table>A</Table><Currency>euro</Currency>)"
           "<Code>" +
           kod + "</Code><Rates><Rate><No>052/A/NBP/2024</No>" + dodatek + "<EffectiveDate>" + dzien +
           "</EffectiveDate><Mid>4.3001</Mid></Rate></Rates></ExchangeRatesSeries>";
}

inline std::vector<OdpowiedzKursu> obceOdpowiedziKursu()
{
    const std::string nieczytelna = "Odpowiedź serwisu kursów NBP jest nieczytelna ";
    const std::string innyDzien = "Serwis kursów NBP podał kurs z dnia 2024-03-14 zamiast z dnia 2024-03-15.";
    const std::string innaWaluta = "Serwis kursów NBP podał kurs waluty USD zamiast waluty EUR.";
    std::string jsonDwaKody = jsonKursu("EUR", "2024-03-15");
    jsonDwaKody.insert(1, R"("code":"USD",)");
    std::string xmlDwaKody = xmlKursu("EUR", "2024-03-15");
    xmlDwaKody.insert(xmlDwaKody.find("<Rates>"), "<Code>USD</Code>");
    std::string xmlDwieTabele = xmlKursu("EUR", "2024-03-15");
    xmlDwieTabele.insert(xmlDwieTabele.find("<Currency>"), "<Table>B</Table>");
    std::string xmlZPrzestrzenia = xmlKursu("EUR", "2024-03-15", "<a:Mid>3.9115</a:Mid>");
    xmlZPrzestrzenia.replace(xmlZPrzestrzenia.find("<ExchangeRatesSeries>"), 21,
                             R"(<ExchangeRatesSeries xmlns="urn:kursy" xmlns:a="urn:kursy">)");
    std::string xmlZElementemWKursie = xmlKursu("EUR", "2024-03-15");
    xmlZElementemWKursie.replace(xmlZElementemWKursie.find("<Mid>4.3001</Mid>"), 17,
                                 "<Mid>3.9114<Extra>1</Extra></Mid>");
    std::string jsonBezDaty = jsonKursu("EUR", "2024-03-15");
    jsonBezDaty.replace(jsonBezDaty.find(R"("effectiveDate")"), 29, "");
    return {
        {"JSON z innego dnia", jsonKursu("EUR", "2024-03-14"), innyDzien},
        {"JSON innej waluty", jsonKursu("USD", "2024-03-15"), innaWaluta},
        {"JSON z datą dwa razy", jsonKursu("EUR", "2024-03-15", R"("effectiveDate":"2024-03-14",)"),
         nieczytelna + "(pole effectiveDate powtórzone)."},
        {"JSON z kodem dwa razy", jsonDwaKody, nieczytelna + "(pole code powtórzone)."},
        {"JSON bez daty", jsonBezDaty, nieczytelna + "(brak daty kursu)."},
        {"XML z innego dnia", xmlKursu("EUR", "2024-03-14"), innyDzien},
        {"XML innej waluty", xmlKursu("USD", "2024-03-15"), innaWaluta},
        {"XML z datą dwa razy", xmlKursu("EUR", "2024-03-15", "<EffectiveDate>2024-03-14</EffectiveDate>"),
         nieczytelna + "(pole EffectiveDate powtórzone)."},
        {"XML z kodem dwa razy", xmlDwaKody, nieczytelna + "(pole Code powtórzone)."},
        {"XML z tabelą dwa razy", xmlDwieTabele, nieczytelna + "(pole Table powtórzone)."},
        {"XML z kursem dwa razy pod prefiksem domyślnej przestrzeni nazw", xmlZPrzestrzenia,
         nieczytelna + "(pole Mid powtórzone)."},
        {"XML z elementem w kursie", xmlZElementemWKursie,
         nieczytelna + "(pole Mid zawiera element zamiast samego tekstu)."},
    };
}

// Answers whose rate element is split by a comment or CDATA, or which begin with a byte-order
// mark: each is read whole, as the rate it holds.
struct OdpowiedzCzytanaCalo {
    const char* opis;
    std::string tekst;
    const char* kurs;
};

inline std::vector<OdpowiedzCzytanaCalo> odpowiedziCzytaneCalo()
{
    const auto zKursem = [](const std::string& mid) {
        std::string t = xmlKursu("EUR", "2024-03-15");
        t.replace(t.find("<Mid>4.3001</Mid>"), 17, "<Mid>" + mid + "</Mid>");
        return t;
    };
    const std::string bom = "\xEF\xBB\xBF";
    return {
        {"XML z komentarzem w kursie", zKursem("3.<!-- c -->9107"), "3.9107"},
        {"XML z kursem częściowo w CDATA", zKursem("3<![CDATA[.9108]]>"), "3.9108"},
        {"XML z kursem całym w CDATA", zKursem("<![CDATA[3.9109]]>"), "3.9109"},
        {"JSON ze znacznikiem kolejności bajtów", bom + jsonKursu("EUR", "2024-03-15"), "4.3001"},
        {"XML ze znacznikiem kolejności bajtów", bom + zKursem("3.9110"), "3.9110"},
    };
}

} // namespace jx::testy
