// The program entry of Jx.

#include "Start.h"

int main(int argc, char* argv[]) { return jx::shell::start(argc, argv); }
