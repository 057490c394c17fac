// uTabStrip3: a column of tabs stacked from top to bottom along one side of a
// page, drawn from the tab pieces of the picture store, each caption written
// along its tab in a rotated font.  The rest of the control is the page; it
// is a container on which the host places the controls of all its pages and
// shows one page's controls when the strip reports a Click.
#pragma once
#include "engine/controls/ControlKit.h"
#include "engine/export.h"
#include <QImage>
#include <QStringList>
#include <QWidget>
#include <vector>

namespace orvale {

class iPropertyBag;

enum enTabStripOrientation : int32_t { tsoLeft = 1, tsoRight = 2 };

class HVORVALE3_EXPORT uTabStrip3 : public QWidget {
    Q_OBJECT
public:
    static constexpr char ClassId[] = "{8FE3D694-C459-4A07-9834-B6F6D9A65933}";
    static constexpr char InterfaceId[] = "{6D275145-51A9-4C79-9D07-3DFED7C4BB65}";
    static constexpr char EventInterfaceId[] = "{2B38B946-3C4B-43FA-AFAD-7F9A14C5DBA6}";
    static constexpr char OrientationId[] = "{05184042-5DE8-4870-B760-FA9C539CA155}";
    static constexpr int kMinimumWidth = 90;   // pixels

    // One piece of a redraw: the image-list key drawn with its top-left at (x, y).
    struct Piece {
        QString key;
        int x;
        int y;
        bool operator==(const Piece&) const = default;
    };
    // One caption of a redraw: where it starts and which way it runs.
    struct CaptionPlace {
        int tab;
        double x;
        double y;
        bool upwards;
    };

    explicit uTabStrip3(QWidget* parent = nullptr);
    ~uTabStrip3() override;

    ControlKit& Kit() { return kit_; }

    FontObject Font() const { return font_; }
    void SetFont(const FontObject& font);
    int32_t TextColour() const { return textColour_; }
    void SetTextColour(int32_t colour);
    int16_t Tabs() const { return int16_t(captions_.size()); }
    void SetTabs(int16_t tabs);
    QString TabCaption(int16_t Index) const;
    void SetTabCaption(int16_t Index, const QString& caption);
    QString Caption() const { return TabCaption(selected_); }
    void SetCaption(const QString& caption);
    int16_t SelectedTab() const { return selected_; }
    void SetSelectedTab(int16_t tab);
    int32_t TabSize() const { return tabSize_; }
    void SetTabSize(int32_t size);
    enTabStripOrientation TabOrientation() const { return orientation_; }
    void SetTabOrientation(enTabStripOrientation orientation);
    bool DisplayOppositeEdge() const { return displayOppositeEdge_; }
    void SetDisplayOppositeEdge(bool display);
    // Redraws the whole strip.
    void UpdateDisplay();

    // The distance between two tabs' tops as the last redraw worked it out.
    int32_t TabStep() const { return tabStep_; }
    // The pieces and captions of the last redraw, in drawing order.
    const std::vector<Piece>& DrawnPieces() const { return pieces_; }
    const std::vector<CaptionPlace>& DrawnCaptions() const { return captionPlaces_; }
    // The persistent surface as last drawn.
    const QImage& Surface() const { return surface_; }

    void InitProperties();
    void ReadProperties(iPropertyBag& bag);
    void WriteProperties(iPropertyBag& bag) const;

signals:
    void Click(int16_t PreviousTab);
    void DblClick();
    void MouseDown(int16_t Button, int16_t Shift, float x, float Y);
    void MouseUp(int16_t Button, int16_t Shift, float x, float Y);
    void Resize();
    void PropertyChanged(const QString& Name);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void DrawTab(QPainter& painter, int i, const QString& topKey, const QString& bottomKey, const QString& middleKey,
                 int top, int length, const QString& caption);
    void drawPiece(QPainter& painter, const QString& key, int x, int y);
    void drawCaption(QPainter& painter, int i, int top, int length, const QString& caption);

    ControlKit kit_;
    FontObject font_;
    QStringList captions_;
    int32_t textColour_ = 0x00FFFFFF;
    int16_t selected_ = 1;
    int32_t tabSize_ = 0;
    int32_t tabStep_ = 0;
    enTabStripOrientation orientation_ = tsoLeft;
    bool displayOppositeEdge_ = true;
    QImage surface_;
    std::vector<Piece> pieces_;
    std::vector<CaptionPlace> captionPlaces_;
};

} // namespace orvale
