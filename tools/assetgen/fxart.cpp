#include "art.h"
namespace Art {
void MakeFxArt(const UiStyle&, const std::vector<Look>&, Output&) {}
void MakeMockups(const UiStyle&, const std::vector<Look>&, const std::string&, const std::string&) {}
}
