#pragma once

#include <QWidget>

// The one window of Tintaro: a frameless 5:4 form that owns every control and all state.
class TTintaroMain final : public QWidget {
    Q_OBJECT
public:
    explicit TTintaroMain(QWidget* parent = nullptr);

private:
    void FormCreate();
};
