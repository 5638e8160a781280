#include "platform/World.h"
int main() { return 0; }
