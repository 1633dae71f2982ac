#pragma once

#include "platform/KeyCapture.h"

namespace tintaro {

// Key capture for tests: the test presses keys, and can make the next starts fail.
class FakeKeyCapture final : public KeyCapture {
    Q_OBJECT

public:
    explicit FakeKeyCapture(QObject* parent = nullptr) : KeyCapture(parent) {}
    ~FakeKeyCapture() override { stop(); }

    // While reason is not empty every start fails with it, as when another program holds a key.
    void setStartFailure(const QString& reason) { m_failure = reason; }
    // With here false, the failure is one of a desktop where keys can never be taken.
    void setAvailableHere(bool here) { m_availableHere = here; }

    bool start() override;
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }
    bool unavailableHere() const override { return !m_availableHere; }

    // A press of key on the desktop: delivered only while active, as the real capture does.
    // Returns whether it was delivered.
    bool press(Key key);
    // A press of key while another program holds the whole keyboard: seen, not taken.
    bool pressShared(Key key);

    int startCount() const { return m_starts; }
    // The zone size told before the last start.
    void setLargeZone(bool large) override { m_largeZone = large; }
    bool largeZone() const { return m_largeZone; }
    void setSampleSize(int n) override { m_sampleSize = n; }
    int sampleSize() const { return m_sampleSize; }

    // A capture that brings its own screen (as the Wayland ones do): given back by screen()
    // while active. Not owned.
    void setOwnScreen(ScreenSource* screen) { m_ownScreen = screen; }
    ScreenSource* screen() override { return m_active ? m_ownScreen : nullptr; }
    // What the desktop's picker or a portal would answer.
    void answerColour(quint32 argb) { emit picked(argb); }
    void fail(const QString& message) { emit failed(message); }
    // The user cancels the desktop's own picker.
    void cancel(const QString& message) { emit cancelled(message); }
    void say(const QString& message) { emit notice(message); }

private:
    QString m_failure;
    bool m_availableHere = true;
    bool m_active = false;
    int m_starts = 0;
    bool m_largeZone = false;
    int m_sampleSize = 0;
    ScreenSource* m_ownScreen = nullptr;
};

} // namespace tintaro
