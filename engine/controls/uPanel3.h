// uPanel3: the bevelled panel.  A rectangle painted with a raised (released)
// or sunken (pressed) bevel, an optional picture at the top or centre and a
// centred, word-wrapped caption.  One control serves as plain panel or frame,
// push button, check box and option button (Style); it is also a container on
// which hosts place their own controls.
//
// Option panels form one group per host: the window they sit on, or the
// nearest ancestor that marks itself as a user control with the dynamic
// property "OrvaleUserControl" set to true.  Pressing one releases the others.
#pragma once
#include "engine/export.h"
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <cstdint>

class QLabel;
class QMimeData;

namespace orvale {

class iPropertyBag;

enum enPanel3Style : int32_t { p3sPanel = 0, p3sButton = 1, p3sCheckBox = 2, p3sOption = 3 };

class HVORVALE3_EXPORT uPanel3 : public QWidget {
    Q_OBJECT
public:
    static constexpr int32_t kDefaultTextColour = 0x00FFFFFF;
    static constexpr int32_t kDefaultPressedInnerColour = 0x00B1775B;
    static constexpr int32_t kDefaultUnPressedInnerColour = 0x00D1A89F;

    explicit uPanel3(QWidget* parent = nullptr);
    ~uPanel3() override;

    QFont Font() const { return font_; }
    void SetFont(const QFont& font);
    QString Caption() const { return caption_; }
    // Line breaks of any form (CR LF, lone CR, lone LF) are stored as CR LF.
    void SetCaption(const QString& caption);
    int32_t TextColour() const { return textColour_; }
    void SetTextColour(int32_t colour);
    int32_t PressedInnerColour() const { return pressedInnerColour_; }
    void SetPressedInnerColour(int32_t colour);
    int32_t UnPressedInnerColour() const { return unPressedInnerColour_; }
    void SetUnPressedInnerColour(int32_t colour);
    enPanel3Style Style() const { return style_; }
    void SetStyle(enPanel3Style style);
    int32_t Value() const { return value_; }
    void SetValue(int32_t value);
    bool DisplayPressedBevel() const { return displayPressedBevel_; }
    void SetDisplayPressedBevel(bool display);
    bool DisplayUnPressedBevel() const { return displayUnPressedBevel_; }
    void SetDisplayUnPressedBevel(bool display);
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled);
    QPixmap Picture() const { return picture_; }
    void SetPicture(const QPixmap& picture);
    // A click from code that shows the pressed look whatever the style; a
    // check box keeps its state and an option panel clears no other panel.
    void Press();
    int16_t OLEDropMode() const { return oleDropMode_; }
    void SetOLEDropMode(int16_t mode);
    int16_t MousePointer() const { return mousePointer_; }
    void SetMousePointer(int16_t pointer);
    QPixmap MouseIcon() const { return mouseIcon_; }
    void SetMouseIcon(const QPixmap& icon);

    // What the host keeps for the control (the window's extender properties).
    QString Tag;

    // The control's stored properties: a newly placed control, loading and
    // saving through the container's property store.
    void InitProperties();
    void ReadProperties(iPropertyBag& bag);
    void WriteProperties(iPropertyBag& bag) const;

    // The face (the persistent back buffer), and where the picture sits on it.
    const QImage& Face() const {
        paintFace();
        return face_;
    }
    QRect PictureRect() const;
    // The caption's lines as painted, after word wrapping.
    QStringList PaintedLines() const {
        paintFace();
        return paintedLines_;
    }

    // Word-wraps a caption for a face `scaleWidth` pixels wide in `font`.
    static QString WrapCaption(const QString& caption, const QFont& font, int scaleWidth);
    // The panel that owns the option group of `panel` (see the header comment).
    static QWidget* HostOf(const QWidget* panel);

signals:
    void Click();
    void DblClick();
    void MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void Resize();
    void PressedDown();
    void ReleasedUp();
    // The surface's own drags, declared in the host's order; the panel
    // starts no drag itself, so they reach a host only through a subclass.
    void OLECompleteDrag(int32_t& Effect);
    void OLEDragDrop(const QMimeData* Data, int32_t& Effect, int16_t Button, int16_t Shift, float X, float Y);
    void OLEDragOver(const QMimeData* Data, int32_t& Effect, int16_t Button, int16_t Shift, float X, float Y,
                     int16_t State);
    void OLEGiveFeedback(int32_t& Effect, bool& DefaultCursors);
    void OLESetData(QMimeData* Data, int16_t& DataFormat);
    void OLEStartDrag(QMimeData* Data, int32_t& AllowedEffects);
    // A property changed (the host's designer is told its name).
    void PropertyChanged(const QString& Name);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void DrawPanel();
    void paintFace() const;
    void placePicture();
    void paintCaption(QImage& face) const;
    void handleClick();
    void UpdateOptionGroup();
    void raiseValueEvent();
    bool dragInTwips() const;

    QFont font_;
    QString caption_;
    int32_t textColour_ = kDefaultTextColour;
    int32_t pressedInnerColour_ = kDefaultPressedInnerColour;
    int32_t unPressedInnerColour_ = kDefaultUnPressedInnerColour;
    enPanel3Style style_ = p3sPanel;
    int32_t value_ = 0;
    bool displayPressedBevel_ = true;
    bool displayUnPressedBevel_ = true;
    bool HasPicture = false;
    QPixmap picture_;
    int16_t oleDropMode_ = 1;
    int16_t mousePointer_ = 0;
    QPixmap mouseIcon_;
    QLabel* imgpic = nullptr;
    // The face is painted when it is next shown or read, not at each change
    // of a property: a form sets several on each panel as it is built, and a
    // window that is never shown paints none.
    mutable QImage face_;
    mutable QStringList paintedLines_;
    mutable bool faceStale_ = true;
    bool secondRelease_ = false;   // the release that ends a double click
};

} // namespace orvale
