#pragma once
// The cloud archive of the company's data under "-c": the portal's archive is taken out into
// the working copy KatalogProgramu/DaneLokalne at start (checkOut) and the working copy is
// returned at the end (checkIn): pictures and PDF files become hash stubs, temporary files go,
// the data root is packed and uploaded, and the working copy is removed.

#include <functional>
#include <string>

namespace jx {

class ArchiwumWChmurze {
public:
    // ArchiwumWChmurze():checkOut(): returns with the working copy in place, or ends the program.
    static void checkOut();
    // ArchiwumWChmurze():checkIn(final): final true (the end of the run) removes the working copy
    // after a successful upload; false uploads in the middle of the run, after the windows closed.
    static void checkIn(bool ostateczne = true);
    static bool lCheckedOut();
    static void ustawLCheckedOut(bool wartosc);

    static constexpr const char* PRZED_PRZESLANIEM =
        "Przed przesyłaniem danych do chmury należy zamknąć wszystkie okna. Czy chcesz to zrobić teraz?";

    static int ileCheckOut();
    static int ileCheckIn();
    static void resetuj(); // for tests
    // Tests stop the setting aside and the return of a working copy at a named step (by throwing
    // from the hook, or by killing the process there), as a killed run would. The steps, in order:
    // "odkladanie-zapis", "odkladanie-przeniesiona", "odkladanie-koniec" for each copy set aside,
    // then "powrot-starsza" for each older copy given up and "powrot-zapis", "powrot-przeniesiona",
    // "powrot-koniec" for the copy brought back.
    static void ustawPunktKontrolny(std::function<void(const std::string&)> punkt);
};

} // namespace jx
