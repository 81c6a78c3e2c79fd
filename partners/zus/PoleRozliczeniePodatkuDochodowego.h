#pragma once
// "Rozliczenie podatku dochodowego": the income-tax return form of a partner of a company
// that keeps the tax book, kept as a number in WSPOLNIK.PIT5L: 0 both forms (offered up
// to 2021), 1 PIT-5 (tax scale), 2 PIT-5L (flat rate).

#include "KsiegowanieSkladek.h"

#include <optional>
#include <string>

namespace jx {

class PoleRozliczeniePodatkuDochodowego : public PoleWyboruSkladek {
public:
    static constexpr const char* OBA = "PIT-5 oraz PIT-5L";
    static constexpr const char* PIT5 = "PIT-5";
    static constexpr const char* PIT5L = "PIT-5L";

    PoleRozliczeniePodatkuDochodowego(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar);
    // The items follow oFirma:powrotNaPKPiR (PIT-5 alone) and RokKsiegowy (both forms up
    // to 2021).
    PoleRozliczeniePodatkuDochodowego& create(const Wartosc& podpowiedz = {});

    // The chosen text as a whole: 0, 1 or 2; any other text, or none, 0.
    Wartosc pobierzDana() const override;
    // 1 PIT-5, 2 PIT-5L, 0 both forms or PIT-5 where the list lacks them; any other
    // number leaves the choice. A damaged stored number is chosen as an item showing its
    // bytes, and pobierzDana gives it back unchanged while that item stays chosen.
    void ustawDana(const Wartosc& wartosc) override;

private:
    std::optional<Wartosc> uszkodzona_;
    std::string tekstUszkodzonej_;
};

} // namespace jx
