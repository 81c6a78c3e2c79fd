#pragma once
// What ends once the user has answered a message: the message functions call it on the message's
// own thread after every answer, so a layer above can end what stood only while the user looked
// at the message (a wait for a row whose lock was refused).

namespace jx {

// None (the default): nothing is called.
void ustawPoOdpowiedzi(void (*poOdpowiedzi)());

} // namespace jx
