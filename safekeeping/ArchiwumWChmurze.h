#pragma once
// The cloud archive of the company's data under "-c": check-out into the local working copy
// (KatalogProgramu/DaneLokalne) at start, check-in at the end.
// Stand-in: the portal transfer is still to come; the check-out works on the local working
// copy as it stands and does not claim to have taken anything out, so the check-in, which
// returns data only after a completed check-out, has nothing to return.

namespace jx {

class ArchiwumWChmurze {
public:
    static void checkOut();
    static void checkIn();
    static bool lCheckedOut();

    static int ileCheckOut();
    static int ileCheckIn();
    static void resetuj(); // for tests
};

} // namespace jx
