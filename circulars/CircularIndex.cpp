#include "circulars/CircularIndex.h"

// The index loading comes with the circulars browser; until then nothing is loaded.
void LoadCircularIndexes() {}
