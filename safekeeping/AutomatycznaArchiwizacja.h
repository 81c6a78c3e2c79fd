#pragma once
// The automatic backup archives of the data root: a daily archive at start-up (when the
// day has none yet) and at every exit, a monthly archive of the past month at the first
// start-up of a month, pruning by the options' limits, the copy of each daily archive to
// the cloud folder and the portal's backup notice. It is the archive writer that the
// maintenance run's automatic backup step calls; the program installs it at start.

#include <QDateTime>

#include <functional>
#include <string>

namespace jx {

class AutomatycznaArchiwizacja {
public:
    // The writer of Indeksowanie:AutomatycznaArchiwizacja(lDzienneZawsze, nMiesieczne). Any
    // failure is thrown: the maintenance step reports it, and nothing is pruned after it.
    static void wykonaj(bool lDzienneZawsze, int nMiesieczne);
    // Installs wykonaj as the maintenance run's archive writer.
    static void zainstaluj();

    // A daily archive of the data root made now, whatever the options; its path. Throws.
    static std::string archiwumDzienne();
    // The copy of the data root that a restore keeps before it replaces the data: packed as a
    // daily archive, in a folder of its own that the rotation never prunes; its path. Throws.
    static std::string archiwumPrzedPrzywroceniem();
    static constexpr const char* FOLDER_PRZED_PRZYWROCENIEM = "Przed przywróceniem";

    // The description record packed into every archive (the restore tells a daily archive
    // by it) and its reading back.
    static constexpr const char* PLIK_OPISU = "OpisArchiwum.ini";
    static std::string opis(const std::string& cOpis, bool lDzienne);
    static bool opisDzienny(const std::string& tresc);

    // The path itself when nothing is there, else the first free one with "_1", "_2" ... before
    // the extension: an archive made in the same second never replaces another.
    static std::string wolnaNazwa(const std::string& sciezka);

    // The time of day the archives are named and pruned by; tests set their own clock.
    using Zegar = std::function<QDateTime()>;
    static void ustawZegar(Zegar zegar);
    static QDateTime teraz();
};

} // namespace jx
