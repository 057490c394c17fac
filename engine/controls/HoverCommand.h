// HoverCommand: the picture button of the player and recorder faces.  It
// shows NormalPicture, HoverPicture while the pointer is over it and
// PressedPicture while a mouse button is held on it, centred on its back
// colour; that is all the highlighting there is.
//
// Events, in this order for one click: MouseDown, MouseUp, Click.  Points are
// pixels relative to the button.  Drags over it and drops on it are passed on
// as OLEDragOver and OLEDragDrop (manual mode: nothing is accepted by itself).
#pragma once
#include "engine/export.h"
#include <QImage>
#include <QWidget>
#include <cstdint>

class QMimeData;

namespace orvale {

class HVORVALE3_EXPORT HoverCommand : public QWidget {
    Q_OBJECT
public:
    explicit HoverCommand(QWidget* parent = nullptr);

    QImage NormalPicture() const { return normal_; }
    void SetNormalPicture(const QImage& picture);
    QImage HoverPicture() const { return hover_; }
    void SetHoverPicture(const QImage& picture);
    QImage PressedPicture() const { return pressed_; }
    void SetPressedPicture(const QImage& picture);
    // All three at once.
    void SetPictures(const QImage& normal, const QImage& hover, const QImage& pressed);
    int32_t BackColour() const { return backColour_; }
    void SetBackColour(int32_t colour);
    QString ToolTipText() const { return toolTip(); }
    void SetToolTipText(const QString& text) { setToolTip(text); }
    // The picture showing now.
    const QImage& ShownPicture() const;

signals:
    void Click();
    void MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void OLEDragOver(const QMimeData* Data, int32_t& Effect, int16_t Button, int16_t Shift, float X, float Y,
                     int16_t State);
    void OLEDragDrop(const QMimeData* Data, int32_t& Effect, int16_t Button, int16_t Shift, float X, float Y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QImage normal_, hover_, pressed_;
    int32_t backColour_ = 0x00D1A89F;
    bool over_ = false;
    bool held_ = false;
};

} // namespace orvale
