#pragma once

#include "core/PickKey.h"

class QKeyEvent;

namespace tintaro {

// The key of a pick session for a key press in one of the program's own windows, or None (any
// key with Alt, any other key). The key left of 1 counts by its place, whatever it types.
PickKey PickKeyOfEvent(const QKeyEvent& event);

} // namespace tintaro
