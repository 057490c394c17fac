// uJumpSet: the records of one jump-button file as pages of push buttons
// under a header row (the set's name and page, the page arrows and, when
// editing is allowed, an Add button).  A click on a button raises its
// destination for the host; with editing allowed each button carries small
// Edit and Delete buttons.  Every change is written to the file at once and
// reported by Edited; HeightChange tells the host the height the buttons
// need.  The control lays out in twips, as it was designed.
#pragma once
#include "engine/controls/ControlKit.h"
#include "engine/controls/JumpButtonFile.h"
#include "engine/export.h"
#include <QHash>
#include <QRect>
#include <QWidget>
#include <vector>

class QLabel;

namespace orvale {

class iPropertyBag;
class uPanel3;

class HVORVALE3_EXPORT uJumpSet : public QWidget {
    Q_OBJECT
public:
    static constexpr char ClassId[] = "{4F102999-0A6E-40C2-B182-0381E9D59B4F}";
    static constexpr char InterfaceId[] = "{FE0E981A-EB9B-49B6-844F-E6968613E1BF}";
    static constexpr char EventInterfaceId[] = "{92FB6F4E-748C-4DB8-AABC-956E48ECB150}";
    static constexpr int32_t kBackColour = 0x00D1A89F;

    explicit uJumpSet(QWidget* parent = nullptr);
    ~uJumpSet() override;

    ControlKit& Kit() { return kit_; }

    void RefreshDisplay();
    int32_t HeightRequired() const { return heightRequired_; }
    QString JumpSetFilename() const { return fileName_; }
    void SetJumpSetFilename(const QString& name);
    QString JumpSetCaption() const { return caption_; }
    void SetJumpSetCaption(const QString& caption);
    bool CanEdit() const { return canEdit_; }
    void SetCanEdit(bool value);
    bool DisplayIcons() const { return displayIcons_; }
    void SetDisplayIcons(bool value);
    bool DisplayCaption() const { return displayCaption_; }
    void SetDisplayCaption(bool value);
    bool FontBold() const { return fontBold_; }
    void SetFontBold(bool value);
    int32_t BackColour() const { return backColour_; }
    void SetBackColour(int32_t colour);
    int16_t MaxColumns() const { return maxColumns_; }
    void SetMaxColumns(int16_t value);
    int16_t MaxRows() const { return maxRows_; }
    void SetMaxRows(int16_t value);
    int16_t MaxButtons() const { return maxButtons_; }
    void SetMaxButtons(int16_t value);
    int16_t NumberButtons() const { return numberButtons_; }
    int16_t CurrentPage() const { return page_; }
    int16_t PageCount() const { return pageCount_; }

    void InitProperties();
    void ReadProperties(iPropertyBag& bag);
    void WriteProperties(iPropertyBag& bag) const;

    // The clicks of the header and button panels.
    void AddClicked();
    void EditClicked(int index);
    void DeleteClicked(int index);
    void PageLeftClicked();
    void PageRightClicked();

    // A child's place and size in twips, as the layout set it.
    QRect TwipsGeometry(const QWidget* child) const { return twips_.value(child); }
    // Elements 1.. of the button arrays (index 0 is element 1).
    const std::vector<uPanel3*>& JumpButtons() const { return pnlJump; }
    const std::vector<uPanel3*>& DeleteButtons() const { return pnlDelete; }
    const std::vector<uPanel3*>& EditButtons() const { return pnlEdit; }

    uPanel3* cmdJumpsLeft = nullptr;
    uPanel3* pnlJumpCaption = nullptr;
    uPanel3* pnlAdd = nullptr;
    uPanel3* cmdJumpsRight = nullptr;
    QLabel* lblNoJumps = nullptr;

signals:
    void JumpClicked(const QString& Destination);
    void Edited();
    void HeightChange(int32_t NewHeight);
    void PropertyChanged(const QString& Name);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void LoadJumpButtons(bool ResizeAfter);
    void Layout();
    void LayoutPage();
    void ShowSetCaption();
    void createElement(int index);
    void place(QWidget* w, int left, int top, int width, int height);
    int scaleWidth() const;
    int buttonWidth() const;
    int firstRowTop() const;
    int buttonHeight() const;
    int perPage() const { return maxColumns_ * maxRows_; }
    bool addShown() const;

    ControlKit kit_;
    std::vector<tyJumpButton> records_;
    std::vector<uPanel3*> pnlJump, pnlDelete, pnlEdit;
    QHash<const QWidget*, QRect> twips_;
    QString fileName_;
    QString caption_ = QStringLiteral("Local Jumps");
    bool canEdit_ = false;
    bool displayIcons_ = true;
    bool displayCaption_ = true;
    bool fontBold_ = false;
    int32_t backColour_ = kBackColour;
    int16_t maxColumns_ = 5;
    int16_t maxRows_ = 2;
    int16_t maxButtons_ = 0;
    int16_t numberButtons_ = 0;
    int16_t page_ = 0;
    int16_t pageCount_ = 0;
    int32_t heightRequired_ = 0;
};

} // namespace orvale
