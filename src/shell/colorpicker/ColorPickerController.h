#pragma once

#include "platform/ui/ImageView.h"
#include "shell/colorpicker/HsvColor.h"
#include "shell/colorpicker/RgbColor.h"
#include "shell/controllers/OrietnationViewController.h"

#include <QColor>
#include <QLineEdit>
#include <QPointer>
#include <QString>

class ColorPickerDelegate;
class ColorSwatchView;
class GradientView;
class QLabel;

// A screen for choosing one colour three ways at once: a hue-saturation field and a brightness bar
// to drag on, hue, saturation and brightness or red, green and blue to type, and six hexadecimal
// digits. Every view shows the same colour. Cancel and Save in the navigation bar tell the delegate,
// which reads selectedColor and removes the screen. Pushed on a navigation stack; main thread only.
class ColorPickerController : public OrietnationViewController {
    Q_OBJECT
public:
    static inline const QString hexadecimalCharacters = QStringLiteral("0123456789ABCDEF");
    static inline const QString decimalCharacters = QStringLiteral("0123456789");

    ColorPickerController(const QColor& color, const QString& title, QObject* parent = nullptr);
    ~ColorPickerController() override;

    QColor selectedColor() const { return selectedColor_; }
    // Also shows the colour in every view once they exist.
    void setSelectedColor(const QColor& color);
    ColorPickerDelegate* delegate() const;
    // Not owned; a delegate that is a QObject is dropped when it is destroyed.
    void setDelegate(ColorPickerDelegate* delegate);

    // Conversions. Components are read as red, green and blue whatever the colour's model.
    static RgbColor rgbColorFromColor(const QColor& color);
    static HsvColor hsvColorFromRgbColor(const RgbColor& rgb);
    static HsvColor hsvColorFromColor(const QColor& color);
    static QString hexValueFromRgbColor(const RgbColor& rgb);
    static QString hexValueFromColor(const QColor& color);
    static QColor colorFromHexValue(const QString& hex);
    static bool isValidHexValue(const QString& hex);
    static bool stringIsValid(const QString& text, const QString& characterSet);

    // The views, made when the view loads.
    ColorSwatchView* colorView() const { return colorView_; }
    ImageView* hueSaturationView() const { return hueSaturationView_; }
    GradientView* brightnessView() const { return brightnessView_; }
    ImageView* horizontalSelector() const { return horizontalSelector_; }
    ImageView* crosshairSelector() const { return crosshairSelector_; }
    QWidget* hueSaturationContainer() const { return container_; }
    QLineEdit* hueField() const { return hueField_; }
    QLineEdit* saturationField() const { return saturationField_; }
    QLineEdit* brightnessField() const { return brightnessField_; }
    QLineEdit* redField() const { return redField_; }
    QLineEdit* greenField() const { return greenField_; }
    QLineEdit* blueField() const { return blueField_; }
    QLineEdit* hexField() const { return hexField_; }
    const HsvColor& hsvColor() const { return hsvColor_; }
    QLineEdit* entryField() const { return entryField_.data(); }
    ImageView* movingView() const { return movingView_.data(); }

    // Touches, at points of the root view.
    void touchesBegan(const QPointF& point);
    void touchesMoved(const QPointF& point);
    void touchesEnded(const QPointF& point);
    void evaluateTouchForHueSaturation(const QPointF& point);
    void evaluateTouchForBrightness(const QPointF& point);
    void moveSelectors();
    void setColorValues();

    // Typing: whether the field may show the text that an edit would leave.
    bool textFieldShouldChange(const QLineEdit* field, const QString& text) const;
    void textFieldDidBeginEditing(QLineEdit* field);
    void textFieldDidEndEditing(QLineEdit* field);
    bool textFieldShouldReturn(QLineEdit* field);

    void cancelButtonPressed();
    void saveButtonPressed();

    void viewDidAppear(bool animated) override;
    void orientationChanged() override;

protected:
    void loadView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* makeField(QWidget* root, const QRect& frame, bool hexadecimal);
    QLabel* makeLabel(QWidget* root, const QString& text, int y);
    // Places the views for the root view's size, as their resizing rules would.
    void layoutViews();
    bool isColorField(const QObject* object) const;

    QColor selectedColor_;
    ColorSwatchView* colorView_ = nullptr;
    ImageView* hueSaturationView_ = nullptr;
    GradientView* brightnessView_ = nullptr;
    ImageView* horizontalSelector_ = nullptr;
    ImageView* crosshairSelector_ = nullptr;
    QWidget* container_ = nullptr;
    QLineEdit* hueField_ = nullptr;
    QLineEdit* saturationField_ = nullptr;
    QLineEdit* brightnessField_ = nullptr;
    QLineEdit* redField_ = nullptr;
    QLineEdit* greenField_ = nullptr;
    QLineEdit* blueField_ = nullptr;
    QLineEdit* hexField_ = nullptr;
    HsvColor hsvColor_;
    ColorPickerDelegate* delegate_ = nullptr;
    QPointer<QObject> delegateObject_;
    bool delegateIsObject_ = false;
    QPointer<QLineEdit> entryField_;
    QPointer<ImageView> movingView_;
};
