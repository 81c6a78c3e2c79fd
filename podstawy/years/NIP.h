#pragma once
// The Polish tax identification number (NIP) held as text: normalising, comparing,
// the check digit and the fixed-width index key.

#include <string>

namespace jx::podstawy {

class NIP {
public:
    // Without every blank and dash of any kind; with bezPrefiksu also without a leading "PL" in
    // either case (nipNormalny). An empty number (an empty text or blanks only) comes back as it
    // came.
    static std::string normalizuj(const std::string& numer, bool bezPrefiksu = false);
    // The same text once both are normalised without the prefix. It proves no company (two empty
    // texts are equal here): a company's number is compared by tenSamNip, as the class method
    // NIP:tenSam does.
    static bool tenSam(const std::string& pierwszy, const std::string& drugi);
    // True for an empty number and for ten digits whose last is the right check digit.
    static bool crc(const std::string& numer);
    // The normalised number (prefix kept) padded with blanks to 17 characters.
    static std::string klucz(const std::string& numer);

    static constexpr long dlugoscKlucza = 17;

    // NIP:normalizuj, NIP:tenSam, NIP:crc, NIP:klucz in the class registry.
    static void zarejestrujKlase();
};

} // namespace jx::podstawy
