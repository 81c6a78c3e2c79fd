#pragma once
// Polish words and phrases of descriptions, in small letters, with their letters on the bytes
// CP1250, CP852 and UTF-8 share: "ÓŁ" and "ĘŚ" in CP1250 are valid UTF-8, 0xA5 is "Ą" in CP1250
// and "ą" in CP852, 0x8F "Ź" in one and "Ć" in the other. Each in three forms.

#include <QString>

#include <string>
#include <vector>

namespace jx::testy {

inline const std::vector<std::string>& slowaPolskie()
{
    static const std::vector<std::string> slowa = {
        "spółka",          "różnice kursowe",   "zakup stółu",       "czynsz za pół roku",   "autoczęści",
        "dźwig",           "zakup dźwigu",      "dźwignia",          "dźwięk",               "choćby",
        "część",           "ćwierć",            "ćma",               "ćwiczenia",            "źródło",
        "źle",             "groźba",            "późno",             "przyjaźń",             "jeździec",
        "więź",            "gałąź",             "łódź",              "żółć",                 "zażółć gęślą jaźń",
        "sprzedaż",        "podróż służbowa",   "opłata skarbowa",   "należność",            "zwrot pieniądza",
        "robią",           "mąka",              "ząb",               "świadczenie",          "środki trwałe",
        "koń",             "miesięczna składka", "wyposażenie biura", "usługi księgowe",     "pięćset",
        "pięćdziesiąt",    "odsetki od zaległości", "ubezpieczenie społeczne", "nieściągalność", "książka",
        "wzięli",          "mówią",             "ciąża",             "ósemka"};
    return slowa;
}

// A word in small letters, with its first letter a capital, and in capitals.
inline std::vector<std::string> formySlowa(const std::string& slowo)
{
    const QString s = QString::fromStdString(slowo);
    QString tytul = s;
    if (!tytul.isEmpty()) tytul[0] = tytul[0].toUpper();
    return {slowo, tytul.toStdString(), s.toUpper().toStdString()};
}

} // namespace jx::testy
