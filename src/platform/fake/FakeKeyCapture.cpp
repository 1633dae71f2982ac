/*
 * Simulates key presses for tests: start() opens the gate, and presses emit their signals only
 * while it is open.
 */
#include "platform/fake/FakeKeyCapture.h"

namespace tintaro {

bool FakeKeyCapture::start() {
    if (m_active)
        return true;
    ++m_starts;
    // An empty m_failure also clears the reason left by an earlier refusal.
    setErrorString(m_failure);
    if (!m_failure.isEmpty())
        return false;
    m_active = true;
    return true;
}

bool FakeKeyCapture::press(Key key) {
    if (!m_active)
        return false;
    emit keyPressed(key);
    return true;
}

bool FakeKeyCapture::pressShared(Key key) {
    if (!m_active)
        return false;
    emit sharedKeyPressed(key);
    return true;
}

} // namespace tintaro
