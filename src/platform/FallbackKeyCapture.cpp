/*
 * Runs a pick session through the first of several captures that agrees to start, and stands in
 * for it towards the caller. start() makes and tries them in the makers' order; adopt() then takes
 * the winner over and relays its signals. Later calls go to that capture, which stays in m_running
 * after stop() until the next successful choice or start replaces it.
 */
#include "platform/FallbackKeyCapture.h"

namespace tintaro {

FallbackKeyCapture::FallbackKeyCapture(std::vector<Maker> makers, QObject* parent)
    : KeyCapture(parent), m_makers(std::move(makers)) {}

FallbackKeyCapture::~FallbackKeyCapture() {
    stop();
}

bool FallbackKeyCapture::start() {
    if (isActive())
        return true;
    m_running.reset(); // a capture from an earlier session: each start chooses again
    // These values stand when there is no maker or each one gives null.
    QString reason = QStringLiteral("Aucun moyen de capturer l'écran ici");
    bool unavailable = true;
    for (const Maker& make : m_makers) {
        std::unique_ptr<KeyCapture> capture = make ? make() : nullptr;
        if (!capture)
            continue;
        // Set before start(), so that the capture begins with the sizes chosen.
        capture->setLargeZone(m_largeZone);
        capture->setSampleSize(m_sampleSize);
        if (capture->start()) {
            setErrorString({});
            m_unavailable = false;
            adopt(std::move(capture));
            return true;
        }
        // Each refusal overwrites the one before: if the first can never work and the second fails
        // only this time, the second's answer is reported.
        reason = capture->errorString();
        unavailable = capture->unavailableHere();
    }
    setErrorString(reason);
    m_unavailable = unavailable;
    return false;
}

void FallbackKeyCapture::adopt(std::unique_ptr<KeyCapture> capture) {
    m_running = std::move(capture);
    // The unique_ptr must be the sole owner; a QObject parent would delete the capture as well.
    m_running->setParent(nullptr);
    KeyCapture* c = m_running.get();
    connect(c, &KeyCapture::keyPressed, this, &KeyCapture::keyPressed);
    connect(c, &KeyCapture::sharedKeyPressed, this, &KeyCapture::sharedKeyPressed);
    connect(c, &KeyCapture::picked, this, &KeyCapture::picked);
    connect(c, &KeyCapture::failed, this, &KeyCapture::failed);
    connect(c, &KeyCapture::cancelled, this, &KeyCapture::cancelled);
    connect(c, &KeyCapture::notice, this, &KeyCapture::notice);
}

void FallbackKeyCapture::setSampleSize(int n) {
    m_sampleSize = n;
    if (m_running)
        m_running->setSampleSize(n);
}

// The capture is stopped but not destroyed here, so a slot answering one of its signals can call
// this.
void FallbackKeyCapture::stop() {
    if (m_running)
        m_running->stop();
}

bool FallbackKeyCapture::isActive() const {
    return m_running && m_running->isActive();
}

ScreenSource* FallbackKeyCapture::screen() {
    return isActive() ? m_running->screen() : nullptr;
}

} // namespace tintaro
