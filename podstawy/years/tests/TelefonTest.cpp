/*
 * Checks how Telefon::parsuj cuts free text into phone numbers. Separators and labels such as tel,
 * fax, kom and phone, in either letter case, divide the entries, while spaces, dashes, dots and
 * brackets within a number stay as typed.
 */
#include "years/Telefon.h"

#include <gtest/gtest.h>

using jx::podstawy::Telefon;

TEST(Telefon, SplitsFreeTextIntoNumbers)
{
    struct Przypadek {
        const char* tekst;
        std::vector<std::string> numery;
    };
    // A label is cut even from the start of a longer word, so "Komputer 123" yields "puter 123".
    // Short remainders such as "12" or "wew. 12" yield no entry.
    const Przypadek przypadki[] = {
        {"12 345 67 89", {"12 345 67 89"}},
        {"(12) 345-67-89", {"(12) 345-67-89"}},
        {"Tel. 12 345 67 89 Fax 12 345 67 90", {"12 345 67 89", "12 345 67 90"}},
        {"Tel +48 600 100 200", {"+48 600 100 200"}},
        {"tel: 600-100-200 / 700-200-300", {"600-100-200", "700-200-300"}},
        {"600-100-200 / 700-200-300", {"600-100-200", "700-200-300"}},
        {"tel:+48(600)100-200; fax:12 345 67 89 kom.700.200.300", {"+48(600)100-200", "12 345 67 89", "700.200.300"}},
        {"brak telefonu", {}},
        {"kontakt: biuro tel 600 100 200 po 16", {"600 100 200 po 16"}},
        {"Telefon 600 100 200", {"600 100 200"}},
        {"TELEFON: 600 100 200", {"600 100 200"}},
        {"600 100 200, wew. 12", {"600 100 200"}},
        {"Komputer 123", {"puter 123"}},
        {"PHONE: 600100200 | phone 700200300", {"600100200", "700200300"}},
        {"KOM: 600 100 200,FAX.12 345 67 90", {"600 100 200", "12 345 67 90"}},
        {"Łódź 600 100 200", {"Łódź 600 100 200"}}, // letters kept as they stood
        {"12", {}},
        {";;;", {}},
        {"", {}},
        {"    ", {}},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(Telefon::parsuj(p.tekst), p.numery) << "\"" << p.tekst << "\"";
    // A left-out argument and nullopt both act like empty text.
    EXPECT_TRUE(Telefon::parsuj().empty());
    EXPECT_TRUE(Telefon::parsuj(std::nullopt).empty());
}
