// Writes the document icons of the browsers into the program folder's icon library:
// jx_ikony_dokumentow <folder>.

#include "NarzedzieRysunkow.h"
#include "accounting/IkonyDokumentow.h"

int main(int argc, char* argv[])
{
    return jx::shell::uruchomNarzedzieRysunkow(argc, argv, jx::podstawy::zapiszIkonyDokumentow, "ikon");
}
