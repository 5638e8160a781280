#include "art.h"
namespace Art {
void MakeUiArt(const UiStyle&, Output&) {}
}
