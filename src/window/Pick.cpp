// The window's part of a pick session: the handlers that hand the session's events to the
// controller (picker/PickController), and what the controller asks the window to show, drawn
// by the editor (the area, the button) and the session's view (the masks, the centre frame).
#include "window/TintaroMain.h"

#include "core/PickRules.h"
#include "editor/ColorEditor.h"
#include "picker/PickController.h"
#include "picker/PickView.h"

#include <QMessageBox>

using namespace tintaro;

void TTintaroMain::optZoomChange() {
    m_pickView->placeCenter(zoom29());
}

// The handlers hand the session's events to the controller.
void TTintaroMain::KeyboardHookProc(quint32 Key) {
    m_pick->takeKey(PickKeyOf(Key));
}

void TTintaroMain::cbPickClick() {
    m_pick->toggle();
}

void TTintaroMain::tPickTimer() {
    m_pick->tick();
}

// What the controller asks of the window.
TAlphaColor TTintaroMain::currentMainColor() const {
    return mainColor();
}

void TTintaroMain::applyMainColor(TAlphaColor Colour) {
    SetMainColor(Colour, true);
}

void TTintaroMain::storeInPalette(TAlphaColor Colour) {
    AddToPalette(Colour);
}

std::string TTintaroMain::messageText() const {
    return m_state.message;
}

void TTintaroMain::showMessage(const std::string& Text) {
    setMessage(QString::fromStdString(Text));
}

bool TTintaroMain::largeZone() const {
    return zoom29();
}

void TTintaroMain::showSession(bool Running) {
    const bool mixerOn = m_state.palette.mixerSlot != 0;
    if (Running) {
        m_editor->showMixerBadge(false);
        optZoomChange();
        m_pickView->showSession(true);
        // A start after a failed one comes from a press that released the button: the running
        // session shows it pressed all the same.
        m_editor->setPickChecked(true);
        return;
    }
    // A session ended from the keyboard releases the button too.
    m_editor->setPickChecked(false);
    m_pickView->showSession(false);
    if (mixerOn) {
        m_editor->setFillKind(ColorArea::FillKind::Gradient);
        m_editor->showMixerBadge(true);
    } else {
        m_editor->setFillKind(ColorArea::FillKind::Solid);
    }
}

void TTintaroMain::showMagnifier(bool Shown) {
    m_editor->setFillKind(Shown ? ColorArea::FillKind::Picture : ColorArea::FillKind::Solid);
}

void TTintaroMain::showPicture(const QImage& Picture) {
    m_editor->showPicture(Picture);
}

void TTintaroMain::showKeysRefused(const QString& Reason) {
    // Nothing else of the start happens; the button keeps the look the press gave it.
    const QString text =
        QStringLiteral("Echec de l'assertion : le clavier n'a pas pu être capturé, la "
                       "capture de couleur à l'écran ne peut pas commencer.\n%1")
            .arg(Reason);
    if (m_world.criticalBox)
        m_world.criticalBox(text);
    else
        QMessageBox::critical(this, QStringLiteral("Tintaro"), text);
}
