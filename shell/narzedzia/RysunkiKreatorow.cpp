// Writes the pictures of the wizard-style windows into the program folder's icon library:
// jx_rysunki_kreatorow <folder>.

#include "NarzedzieRysunkow.h"
#include "ikony/RysunkiKreatorow.h"

int main(int argc, char* argv[])
{
    return jx::shell::uruchomNarzedzieRysunkow(argc, argv, jx::shell::zapiszRysunkiKreatorow, "rysunków");
}
