#include "widgets/ControlStyle.h"

#include <QString>
#include <QWidget>

namespace tintaro {

namespace {
// Group boxes and menus share one look; the check-box and radio indicators are drawn by
// IndicatorStyle, in proportion to their text.
const char* const ControlStyle = R"(
QGroupBox { border: 1px solid #A0A0A0; border-radius: 3px; margin-top: 0.6em; }
QGroupBox::title { subcontrol-origin: margin; left: 7px; padding: 0 3px; }
QMenu { background: #F4F4F4; border: 1px solid #A0A0A0; padding: 2px; }
QMenu::item { padding: 3px 22px 3px 18px; color: #000000; }
QMenu::item:selected { background: #8EC2E4; }
QMenu::item:disabled { color: #A0A0A0; }
QMenu::separator { height: 1px; background: #A0A0A0; margin: 3px 4px; }
)";
} // namespace

void ApplyControlStyle(QWidget* on) {
    if (on->styleSheet().isEmpty())
        on->setStyleSheet(QString::fromLatin1(ControlStyle));
}

} // namespace tintaro
