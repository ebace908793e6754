#pragma once
// The program's icon resources at the sizes the screen asks for.
#include <windows.h>

// Icon resource id of this program at pixels x pixels, made from the image of the nearest size
// that the resource holds. Loaded once per size and kept while the program runs, so windows and
// controls may hold it without owning it. Null when the resource is missing.
HICON ResourceIcon(int id, int pixels);
