/*
 * Parses settings text into an ordered list of sections, answers and changes entries in memory,
 * and writes the whole list back as text. Loading passes its entries through update, so a file and
 * a caller's change follow the same matching rules. A refusal noted in odmowa_ by load later
 * blocks save from writing over that path. Comments and unrecognised lines are not kept, so a load
 * followed by a save drops them.
 */
#include "IniFile.h"
#include "PlikUstawien.h"
#include "PlikiDanych.h"

#include "Tekst.h"

#include <filesystem>
#include <sstream>

namespace jx {

namespace {

bool takieSame(const std::string& a, const std::string& b)
{
    return UPPER(a) == UPPER(b);
}

std::string bezBialych(const std::string& t)
{
    // "\r" is trimmed too, because getline leaves it at the end of lines that finish in CR LF.
    const auto p = t.find_first_not_of(" \t\r");
    if (p == std::string::npos) return "";
    const auto k = t.find_last_not_of(" \t\r");
    return t.substr(p, k - p + 1);
}

} // namespace

bool IniFile::load(const std::string& sciezka, const std::string& tekst)
{
    sekcje_.clear();
    odmowa_.clear();
    std::string zawartosc = tekst;
    bool wczytano = true;
    if (!sciezka.empty()) {
        sciezka_ = sciezka;
        PlikUstawien plik = czytajPlikUstawien(sciezka);
        if (plik.odmowiony()) {
            odmowa_ = plik.odmowa;
            return false;
        }
        // An absent file leaves odmowa_ empty, unlike the refusals around it, so a later save may
        // create it.
        if (!plik.jest) return false;
        if (const std::string postac = bladPostaciUstawien(plik.tresc); !postac.empty()) {
            odmowa_ = odmowaPlikuUstawien(sciezka, "jest uszkodzony: " + postac);
            return false;
        }
        zawartosc = std::move(plik.tresc);
    }
    // A UTF-8 byte order mark would otherwise stick to the first line, and a "[section]" there
    // would not be recognised.
    if (zawartosc.rfind("\xEF\xBB\xBF", 0) == 0) zawartosc.erase(0, 3);

    std::istringstream linie(zawartosc);
    std::string linia;
    Sekcja* biezaca = nullptr;
    while (std::getline(linie, linia)) {
        linia = bezBialych(linia);
        if (linia.empty() || linia[0] == ';' || linia[0] == '#') continue;
        if (linia.front() == '[' && linia.back() == ']') {
            const std::string nazwa = bezBialych(linia.substr(1, linia.size() - 2));
            biezaca = znajdz(nazwa);
            // A section name met again continues the earlier section, so its keys are merged
            // there.
            if (biezaca == nullptr) biezaca = &sekcje_.emplace_back(Sekcja{nazwa, {}});
            continue;
        }
        // Only the first "=" splits: "a=b=c" gives key "a" and value "b=c". Entries before the
        // first section header are dropped.
        const auto rowna = linia.find('=');
        if (rowna == std::string::npos || biezaca == nullptr) continue;
        const std::string klucz = bezBialych(linia.substr(0, rowna));
        const std::string wartosc = bezBialych(linia.substr(rowna + 1));
        // Pointers into sekcje_ last only until the vector grows, which update can cause, so the
        // name is copied and the section looked up afresh afterwards.
        const std::string nazwa = biezaca->nazwa;
        update(nazwa, klucz, wartosc);
        biezaca = znajdz(nazwa);
    }
    return wczytano;
}

IniFile::Sekcja* IniFile::znajdz(const std::string& sekcja)
{
    for (auto& s : sekcje_)
        if (takieSame(s.nazwa, sekcja)) return &s;
    return nullptr;
}

const IniFile::Sekcja* IniFile::znajdz(const std::string& sekcja) const
{
    for (const auto& s : sekcje_)
        if (takieSame(s.nazwa, sekcja)) return &s;
    return nullptr;
}

std::string IniFile::get(const std::string& sekcja, const std::string& klucz) const
{
    // An entry with an empty value also answers ""; istnieje tells it from an absent one.
    if (const Sekcja* s = znajdz(sekcja))
        for (const auto& [k, w] : s->wpisy)
            if (takieSame(k, klucz)) return w;
    return "";
}

bool IniFile::istnieje(const std::string& sekcja, const std::string& klucz) const
{
    if (const Sekcja* s = znajdz(sekcja))
        for (const auto& [k, w] : s->wpisy)
            if (takieSame(k, klucz)) return true;
    return false;
}

void IniFile::update(const std::string& sekcja, const std::string& klucz, const std::string& wartosc)
{
    // A line end in a value would start a new key when the file is read again.
    std::string bezpieczna = wartosc;
    for (char& c : bezpieczna)
        if (c == '\n' || c == '\r') c = ' ';
    Sekcja* s = znajdz(sekcja);
    if (s == nullptr) s = &sekcje_.emplace_back(Sekcja{sekcja, {}});
    // An existing key keeps its place and its first spelling; only the value changes. After
    // "Kolor=1" and "KOLOR=2" the list holds "Kolor=2".
    for (auto& [k, w] : s->wpisy)
        if (takieSame(k, klucz)) {
            w = bezpieczna;
            return;
        }
    s->wpisy.emplace_back(klucz, bezpieczna);
}

void IniFile::usun(const std::string& sekcja, const std::string& klucz)
{
    Sekcja* s = znajdz(sekcja);
    if (s == nullptr) return;
    // The section stays even when its last key goes, and tekst still writes its header.
    std::erase_if(s->wpisy, [&](const auto& wpis) { return takieSame(wpis.first, klucz); });
}

std::string IniFile::tekst() const
{
    std::string t;
    for (const auto& s : sekcje_) {
        // The blank line goes between sections only: A with x=1 and an empty B give "[A]", "x=1",
        // "", "[B]".
        if (!t.empty()) t += "\n";
        t += "[" + s.nazwa + "]\n";
        for (const auto& [k, w] : s.wpisy)
            t += k + "=" + w + "\n";
    }
    return t;
}

bool IniFile::save(const std::string& sciezka)
{
    // A file whose values could not be read is not replaced by what little is known of it.
    if (!odmowa_.empty() && (sciezka.empty() || sciezka == sciezka_)) return false;
    // The new path is taken before the write, so it stays set even when writing fails.
    if (!sciezka.empty()) sciezka_ = sciezka;
    if (sciezka_.empty()) return false;
    namespace fs = std::filesystem;
    const fs::path cel(sciezka_);
    // A bare file name has no parent path, so there is no folder to create.
    if (cel.has_parent_path()) utworzFolderDanych(cel.parent_path(), 0777, true);
    // Written whole beside it and renamed over it, through the door: a link at the file or at
    // "<file>.tmp" is replaced, never followed.
    return zapiszPlikDanych(cel, tekst()).empty();
}

std::vector<std::string> IniFile::sekcje() const
{
    std::vector<std::string> wynik;
    for (const auto& s : sekcje_)
        wynik.push_back(s.nazwa);
    return wynik;
}

std::vector<std::string> IniFile::klucze(const std::string& sekcja) const
{
    std::vector<std::string> wynik;
    if (const Sekcja* s = znajdz(sekcja))
        for (const auto& [k, w] : s->wpisy)
            wynik.push_back(k);
    return wynik;
}

} // namespace jx
