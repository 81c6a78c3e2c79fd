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

    // Reads the file at sciezka, or the given text when sciezka is empty. A missing file
    // gives an empty set and false.
    bool load(const std::string& sciezka, const std::string& tekst = "");
    // "" for an absent section or key.
    std::string get(const std::string& sekcja, const std::string& klucz) const;
    bool istnieje(const std::string& sekcja, const std::string& klucz) const;
    void update(const std::string& sekcja, const std::string& klucz, const std::string& wartosc);
    void usun(const std::string& sekcja, const std::string& klucz); // `delete` of the platform
    // Written to a temporary file and renamed into place; false when that failed.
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
    std::vector<Sekcja> sekcje_;
};

} // namespace jx
