// The window's part of a pick session: the handlers that hand the session's events to the
// controller (picker/PickController), and what the controller asks the window to show, drawn
// by the editor (the area, the button) and the session's view (the masks, the centre frame).
#include "window/TintaroMain.h"

#include "editor/ColorEditor.h"
#include "picker/PickController.h"
#include "picker/PickView.h"
#include "window/PickSide.h"

#include <QMessageBox>

using namespace tintaro;

void TTintaroMain::optZoomChange() {
    m_pickView->placeCenter(m_state.zoom29, m_state.pick.sample);
}

// The handlers hand the session's events to the controller.
void TTintaroMain::cbPickClick() {
    m_pick->toggle();
}

void TTintaroMain::tPickTimer() {
    m_pick->tick();
}

// What the controller asks of the window.
TAlphaColor TTintaroMain::PickSide::currentMainColor() const {
    return w.mainColor();
}

void TTintaroMain::PickSide::applyMainColor(TAlphaColor Colour) {
    w.SetMainColor(Colour, true);
}

void TTintaroMain::PickSide::storeInPalette(TAlphaColor Colour) {
    w.AddToPalette(Colour);
}

std::string TTintaroMain::PickSide::messageText() const {
    return w.m_state.message;
}

void TTintaroMain::PickSide::showMessage(const std::string& Text) {
    w.setMessage(QString::fromStdString(Text));
}

bool TTintaroMain::PickSide::largeZone() const {
    return w.state().zoom29;
}

int TTintaroMain::PickSide::sampleSize() const {
    return w.m_state.sampleSize;
}

void TTintaroMain::PickSide::showSample(int Size, bool Chosen) {
    if (Chosen) {
        w.m_state.sampleSize = Size;
        w.m_panels->drawOptions();
    }
    w.m_pickView->showSample(Size);
    w.optZoomChange();
}

void TTintaroMain::PickSide::showSession(bool Running) {
    const bool mixerOn = w.m_state.palette.mixerSlot != 0;
    if (Running) {
        w.m_editor->showMixerBadge(false);
        w.optZoomChange();
        w.m_pickView->showSession(true);
        // A start after a failed one comes from a press that released the button: the running
        // session shows it pressed all the same.
        w.m_editor->setPickChecked(true);
        return;
    }
    // A session ended from the keyboard releases the button too.
    w.m_editor->setPickChecked(false);
    w.m_pickView->showSession(false);
    if (mixerOn) {
        w.m_editor->setFillKind(ColorArea::FillKind::Gradient);
        w.m_editor->showMixerBadge(true);
    } else {
        w.m_editor->setFillKind(ColorArea::FillKind::Solid);
    }
}

void TTintaroMain::PickSide::showMagnifier(bool Shown) {
    w.m_editor->setFillKind(Shown ? ColorArea::FillKind::Picture : ColorArea::FillKind::Solid);
}

void TTintaroMain::PickSide::showPicture(const QImage& Picture) {
    w.m_editor->showPicture(Picture);
}

void TTintaroMain::PickSide::showKeysRefused(const QString& Reason) {
    // Nothing else of the start happens; the button keeps the look the press gave it.
    const QString text =
        QStringLiteral("Echec de l'assertion : le clavier n'a pas pu être capturé, la "
                       "capture de couleur à l'écran ne peut pas commencer.\n%1")
            .arg(Reason);
    if (w.m_world.criticalBox)
        w.m_world.criticalBox(text);
    else
        QMessageBox::critical(&w, QStringLiteral("Tintaro"), text);
}
