#include "sound.h"
namespace Sound {
void MakeSounds(const std::string&, Art::Output&) {}
}
