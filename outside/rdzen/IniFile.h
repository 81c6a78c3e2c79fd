#pragma once
// A settings file of sections and keys, kept in the order read and written, UTF-8.
// Sections and keys match without regard to case, as on the original platform.

#include <string>
#include <utility>
#include <vector>

namespace jx {

class IniFile {
public:
    IniFile() = default;
    explicit IniFile(std::string sciezka) : sciezka_(std::move(sciezka)) {}

    // Reads the file at sciezka through the door to settings files (PlikUstawien.h), or the given
    // text when sciezka is empty. A missing file gives an empty set and false. A file that is there
    // and cannot be read (no right to read it, a folder in its place, damaged bytes, a line not of
    // this form) gives an empty set, false and odmowa(), which names it: it is then never saved
    // over, as its values are not known.
    bool load(const std::string& sciezka, const std::string& tekst = "");
    // Why the file read last could not be read, the file named; empty when it was read or absent.
    const std::string& odmowa() const { return odmowa_; }
    // "" for an absent section or key.
    std::string get(const std::string& sekcja, const std::string& klucz) const;
    bool istnieje(const std::string& sekcja, const std::string& klucz) const;
    void update(const std::string& sekcja, const std::string& klucz, const std::string& wartosc);
    void usun(const std::string& sekcja, const std::string& klucz); // `delete` of the platform
    // Written to a temporary file and renamed into place; false when that failed, or when the
    // file was refused when read (odmowa()).
    bool save(const std::string& sciezka = "");

    std::string tekst() const;
    const std::string& sciezka() const { return sciezka_; }
    std::vector<std::string> sekcje() const;
    std::vector<std::string> klucze(const std::string& sekcja) const;

private:
    struct Sekcja {
        std::string nazwa;
        std::vector<std::pair<std::string, std::string>> wpisy;
    };
    Sekcja* znajdz(const std::string& sekcja);
    const Sekcja* znajdz(const std::string& sekcja) const;

    std::string sciezka_;
    std::string odmowa_;
    std::vector<Sekcja> sekcje_;
};

} // namespace jx
