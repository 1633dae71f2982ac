#pragma once
// What a pick session asks of the window: the window's side of PickHost, kept apart from its
// public face. Its methods are in window/Pick.cpp.

#include "picker/PickHost.h"
#include "window/TintaroMain.h"

class TTintaroMain::PickSide final : public tintaro::PickHost {
public:
    explicit PickSide(TTintaroMain& Window) : w(Window) {}

    tintaro::TAlphaColor currentMainColor() const override;
    void applyMainColor(tintaro::TAlphaColor Colour) override;
    void storeInPalette(tintaro::TAlphaColor Colour) override;
    std::string messageText() const override;
    void showMessage(const std::string& Text) override;
    bool largeZone() const override;
    int sampleSize() const override;
    void showSample(int Size, bool Chosen) override;
    void showSession(bool Running) override;
    void showMagnifier(bool Shown) override;
    void showPicture(const QImage& Picture) override;
    void showKeysRefused(const QString& Reason) override;

private:
    TTintaroMain& w;
};
