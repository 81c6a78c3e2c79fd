#pragma once
// The owner under which the attachment store keeps what is attached to an accounting
// document: the owner kind and the owner key. Reached by name as
// FunkcjeZalacznikowDokumentowKsiegowych():obiekt and :identyfikator.

#include <optional>
#include <string>

namespace jx::podstawy {

class FunkcjeZalacznikowDokumentowKsiegowych {
public:
    // "Dokument ksiegowy".
    static std::string obiekt();
    // The trimmed number, "-" and the trimmed UID; the number alone without a UID; "" without
    // a number. An argument left out is the current row's NUMER_DOK or UID.
    static std::string identyfikator(std::optional<std::string> numer = std::nullopt,
                                     std::optional<std::string> uid = std::nullopt);

    static void zarejestrujKlase();
};

} // namespace jx::podstawy
