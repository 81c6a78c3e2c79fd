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
    };
}

} // namespace jx::testy
