#pragma once
// The program's display scale: every size and position that the windows give in
// unscaled pixels passes through Scale on its way to the screen.

namespace jx {

class DpiScale {
public:
    // The program's scale (1.0 = 100 %); the "Wygląd" options set it.
    static double skala();
    static void ustawSkale(double skala);
    // The desktop's own scale, which the program may lag behind.
    static double SystemScale();

    static int Scale(int piksele);
    static int DeScale(int piksele);
};

} // namespace jx
