#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

class ImageView;
class QLabel;

// One row of a table: a content view holding a title, a detail text and an image placed by the cell's
// style, an accessory on the right (a disclosure arrow, a check mark, a detail button or any view), a
// selection background and, while the table edits, a reorder grip. Subclasses place their own views in
// layoutSubviews after calling the base. Made and used on the main thread only.
class TableViewCell : public QWidget {
    Q_OBJECT
public:
    enum class CellStyle { Default = 0, Value1 = 1, Value2 = 2, Subtitle = 3 };
    enum class SelectionStyle { None = 0, Blue = 1, Gray = 2, Default = 3 };
    enum class AccessoryType { None = 0, DisclosureIndicator = 1, DetailDisclosureButton = 2, Checkmark = 3 };

    static constexpr int Margin = 15;

    TableViewCell(CellStyle style, const QString& reuseIdentifier, QWidget* parent = nullptr);

    CellStyle cellStyle() const { return style_; }
    QString reuseIdentifier() const { return reuseIdentifier_; }

    QWidget* contentView() const { return content_; }
    QLabel* textLabel() const { return textLabel_; }
    // Null in the default style, which has no detail text.
    QLabel* detailTextLabel() const { return detailLabel_; }
    ImageView* imageView() const { return imageView_; }
    bool hasImage() const;

    AccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(AccessoryType type);
    // A view of the caller's in place of the accessory type; the cell owns it and deletes the one before.
    QWidget* accessoryView() const { return accessoryView_; }
    void setAccessoryView(QWidget* view);

    SelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(SelectionStyle style);
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    // Drawn behind the content while selected; owned by the cell, null for the plain highlight.
    void setSelectedBackgroundView(QWidget* view);
    QWidget* selectedBackgroundView() const { return selectedBackground_; }

    bool showsReorderControl() const { return showsReorderControl_; }
    void setShowsReorderControl(bool shows);
    bool isEditing() const { return editing_; }
    void setEditing(bool editing);

    QColor backgroundColor() const { return background_; }
    void setBackgroundColor(const QColor& color);

    // A row that runs an action when pressed (a form's Save) rather than showing or opening something:
    // screen readers see it as a button.
    bool actsAsButton() const { return actsAsButton_; }
    void setActsAsButton(bool button) { actsAsButton_ = button; }

    // Gives the keyboard to the cell's editor; a plain cell has none and answers false.
    virtual bool becomeFirstResponder() { return false; }

    // Places the subviews now.
    void layoutIfNeeded();

signals:
    // The detail button of the accessory was pressed.
    void accessoryButtonTapped();

protected:
    // The style's placement of image, title and detail; subclasses call it first, then adjust.
    virtual void layoutSubviews();
    // Width kept free on the right for the accessory and the reorder grip.
    int trailingWidth() const;

    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void placeTrailingViews();
    QWidget* makeAccessory(AccessoryType type);

    CellStyle style_;
    QString reuseIdentifier_;
    QWidget* content_;
    QLabel* textLabel_;
    QLabel* detailLabel_ = nullptr;
    ImageView* imageView_;
    AccessoryType accessoryType_ = AccessoryType::None;
    QPointer<QWidget> accessoryView_;
    bool customAccessory_ = false;
    QPointer<QWidget> selectedBackground_;
    SelectionStyle selectionStyle_ = SelectionStyle::Blue;
    bool selected_ = false;
    bool showsReorderControl_ = false;
    bool editing_ = false;
    bool actsAsButton_ = false;
    bool ringShown_ = false;
    QColor background_ = Qt::white;
};
