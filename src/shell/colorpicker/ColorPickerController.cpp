/*
 * Builds the colour picker's views, keeps them in step with one colour and reports Cancel or Save
 * to the delegate. selectedColor_ is the source: setColorValues turns it into RGB and HSV numbers,
 * fills the swatch, fields and gradients, and keeps the HSV result in hsvColor_. moveSelectors
 * turns hsvColor_ into marker positions, so it has to follow a change of colour as well as a
 * change of size. The view pointers stay null until loadView runs, and the refreshing methods
 * return early until then.
 */
#include "shell/colorpicker/ColorPickerController.h"

#include "core/strings/LocalizedStrings.h"
#include "platform/NavigationController.h"
#include "platform/ui/CapitalsKeyFilter.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TextChangeValidator.h"
#include "shell/colorpicker/ColorPickerDelegate.h"
#include "shell/colorpicker/ColorSwatchView.h"
#include "shell/controls/GradientView.h"
#include "shell/theme/Theme.h"
#include "shell/theme/ThemedImage.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

// Kept outside the unnamed namespace below because Q_INIT_RESOURCE cannot be used inside a
// namespace.
static void registerPickerImages() {
    // The pictures live in this static library; their resource must be registered by hand.
    static const bool registered = [] {
        // The initializer of a function's static variable runs once, so later pickers skip this
        // step.
        Q_INIT_RESOURCE(colorpicker);
        return true;
    }();
    Q_UNUSED(registered);
}

namespace {

QPixmap pickerImage(const char* name) {
    return QPixmap::fromImage(ThemedImage::imageNamed(QString::fromLatin1(name)));
}

// An image view as large as its picture in points.
void fitToImage(ImageView* view) {
    // The picture's pixel size is divided by its device pixel ratio: 60 pixels at a ratio of 2
    // give a view 30 wide.
    view->resize(view->image().deviceIndependentSize().toSize());
}

// The button is made without a parent; loadView passes it on as a bar button item.
QToolButton* barItem(const QString& title) {
    auto* item = new QToolButton;
    item->setText(title);
    item->setAccessibleName(title);
    item->setAutoRaise(true);
    item->setFont(Theme::current()->buttonTitleFont());
    return item;
}

} // namespace

// Only stores the colour; loadView shows it through setColorValues once the views exist.
ColorPickerController::ColorPickerController(const QColor& color, const QString& title, QObject* parent)
    : OrietnationViewController(parent), selectedColor_(color) {
    setTitle(title);
}

ColorPickerController::~ColorPickerController() = default;

void ColorPickerController::setSelectedColor(const QColor& color) {
    selectedColor_ = color;
    setColorValues();
}

// delegate_ would dangle once a QObject delegate is destroyed, but the QPointer turns null then.
// The flag tells that case from a delegate that was never a QObject, whose lifetime cannot be
// watched and whose pointer is returned as it is.
ColorPickerDelegate* ColorPickerController::delegate() const {
    if (delegateIsObject_ && delegateObject_.isNull())
        return nullptr;
    return delegate_;
}

void ColorPickerController::setDelegate(ColorPickerDelegate* delegate) {
    delegate_ = delegate;
    // A cross-cast from the interface to QObject; it gives null for a null delegate or one of
    // another kind.
    delegateObject_ = dynamic_cast<QObject*>(delegate);
    // Has to be recorded now: after the delegate's destruction a null QPointer no longer tells
    // whether there was an object.
    delegateIsObject_ = !delegateObject_.isNull();
}

// ---- views ----

void ColorPickerController::loadView() {
    // Comes before the first pickerImage call below, which reads from this resource.
    registerPickerImages();
    auto* root = new QWidget;
    root->setObjectName(QStringLiteral("colorPicker"));
    // Takes the focus only from the program, so that a touch away from a field reaches the picker.
    root->setFocusPolicy(Qt::NoFocus);
    // A plain child widget paints its palette's Window colour only with this set.
    root->setAutoFillBackground(true);
    QPalette palette = root->palette();
    const float grey = 0.9f;
    palette.setColor(QPalette::Window, QColor::fromRgbF(grey, grey, grey));
    palette.setColor(QPalette::WindowText, Qt::black);
    root->setPalette(palette);
    NavigationController* navigation = navigationController();
    // layoutViews works from this size, so the root needs one before it is called; 320 by 480
    // serves when there is no navigation controller.
    root->resize(navigation ? navigation->size() : QSize(320, 480));

    auto* cancel = barItem(LocalizedStrings::getLocalizedString(QStringLiteral("Cancel")));
    connect(cancel, &QToolButton::clicked, this, &ColorPickerController::cancelButtonPressed);
    setLeftBarButtonItem(cancel);
    auto* save = barItem(LocalizedStrings::getLocalizedString(QStringLiteral("Save")));
    connect(save, &QToolButton::clicked, this, &ColorPickerController::saveButtonPressed);
    setRightBarButtonItem(save);

    // Each label is 21 high and starts 5 below its 31-high field, so both share a centre line: 15
    // + 10.5 and 10 + 15.5 are both 25.5.
    makeLabel(root, QStringLiteral("HSV"), 15);
    makeLabel(root, QStringLiteral("RGB"), 51);
    makeLabel(root, QStringLiteral("HEX"), 87);
    hueField_ = makeField(root, QRect(50, 10, 35, 31), false);
    saturationField_ = makeField(root, QRect(90, 10, 35, 31), false);
    brightnessField_ = makeField(root, QRect(130, 10, 35, 31), false);
    redField_ = makeField(root, QRect(50, 46, 35, 31), false);
    greenField_ = makeField(root, QRect(90, 46, 35, 31), false);
    blueField_ = makeField(root, QRect(130, 46, 35, 31), false);
    hexField_ = makeField(root, QRect(50, 82, 75, 31), true);
    // Names and fields are paired by index, so both arrays must keep the same order and match the
    // loop's count of 7.
    const char* names[] = {"Hue", "Saturation", "Brightness", "Red", "Green", "Blue", "Hex"};
    QLineEdit* fields[] = {hueField_,   saturationField_, brightnessField_, redField_,
                           greenField_, blueField_,       hexField_};
    for (int i = 0; i < 7; ++i)
        fields[i]->setAccessibleName(LocalizedStrings::getLocalizedString(QString::fromLatin1(names[i])));

    colorView_ = new ColorSwatchView(root);
    colorView_->setObjectName(QStringLiteral("colorView"));
    colorView_->setCornerRadius(5);
    colorView_->setAccessibleName(LocalizedStrings::getLocalizedString(QStringLiteral("Selected colour")));

    brightnessView_ = new GradientView(root);
    brightnessView_->setObjectName(QStringLiteral("brightnessView"));
    // A starting gradient only; setColorValues replaces it at the end of loadView.
    brightnessView_->setColors({selectedColor_, QColor::fromRgbF(0, 0, 0, 1)});
    brightnessView_->setAccessibleName(
        LocalizedStrings::getLocalizedString(QStringLiteral("Brightness bar")));
    // Drags belong to the root view, which tells the field from the bar.
    brightnessView_->setAttribute(Qt::WA_TransparentForMouseEvents);

    // Created after the bar, its sibling, and therefore stacked above it.
    horizontalSelector_ = new ImageView(root);
    horizontalSelector_->setImage(pickerImage("HorizontalSelector"), QStringLiteral("HorizontalSelector"));
    fitToImage(horizontalSelector_);

    container_ = new QWidget(root);
    container_->setObjectName(QStringLiteral("hueSaturationContainer"));
    container_->setAccessibleName(LocalizedStrings::getLocalizedString(QStringLiteral("Hue and saturation")));
    // The attribute also covers the container's children, the gradient picture and the crosshair.
    container_->setAttribute(Qt::WA_TransparentForMouseEvents);
    container_->setAutoFillBackground(true);
    QPalette black = container_->palette();
    black.setColor(QPalette::Window, Qt::black);
    container_->setPalette(black);
    hueSaturationView_ = new ImageView(container_);
    hueSaturationView_->setImage(pickerImage("HueSaturationGradient"),
                                 QStringLiteral("HueSaturationGradient"));
    // Stretched without regard to proportions, so that hue spans the full width and saturation the
    // full height, as moveSelectors assumes.
    hueSaturationView_->setContentMode(ImageView::ContentMode::ScaleToFill);
    // A child of the container, so its position is in the container's coordinates and it is
    // clipped at the container's edges.
    crosshairSelector_ = new ImageView(container_);
    crosshairSelector_->setImage(pickerImage("CrosshairSelector"), QStringLiteral("CrosshairSelector"));
    fitToImage(crosshairSelector_);

    root->installEventFilter(this);
    // layoutViews checks isViewLoaded() and reads the size through view(), so the root is handed
    // over first.
    setView(root);
    layoutViews();
    setColorValues();
}

QLabel* ColorPickerController::makeLabel(QWidget* root, const QString& text, int y) {
    auto* label = new QLabel(LocalizedStrings::getLocalizedString(text), root);
    label->setGeometry(10, y, 35, 21);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// Makes one entry field, owned by the root, with its typing check, event filter and Return key
// connected.
QLineEdit* ColorPickerController::makeField(QWidget* root, const QRect& frame, bool hexadecimal) {
    auto* field = new QLineEdit(root);
    field->setGeometry(frame);
    field->setAlignment(Qt::AlignCenter);
    field->setFrame(true);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    field->setPalette(palette);
    // The hints only guide an on-screen keyboard; what may be entered is decided by the validator
    // below.
    field->setInputMethodHints(hexadecimal ? Qt::ImhUppercaseOnly | Qt::ImhNoPredictiveText
                                           : Qt::ImhDigitsOnly | Qt::ImhNoPredictiveText);
    if (hexadecimal)
        CapitalsKeyFilter::install(field);
    // setValidator does not take ownership. With the field as parent, the validator goes when the
    // field it captures goes.
    field->setValidator(new TextChangeValidator(
        [this, field](const QString& text) { return textFieldShouldChange(field, text); }, field));
    field->installEventFilter(this);
    // With a validator set, QLineEdit emits returnPressed only while the text is acceptable.
    connect(field, &QLineEdit::returnPressed, this, [this, field] { textFieldShouldReturn(field); });
    return field;
}

// What the resizing rules give for the root view's size: the swatch and the bar follow the width,
// the bar and its marker keep to the bottom, and the hue-saturation field takes what is left.
void ColorPickerController::layoutViews() {
    if (!isViewLoaded() || !colorView_)
        return;
    const int w = view()->width();
    const int h = view()->height();
    // For a root of 320 by 480 the swatch is 135 wide and ends at y 113, the container covers 300
    // by 300 from y 123 to 423, and the bar starts at y 433, leaving gaps of 10 between them.
    colorView_->setGeometry(175, 10, w - 185, 103);
    brightnessView_->setGeometry(10, h - 47, w - 20, 37);
    horizontalSelector_->move(10, h - 47);
    container_->setGeometry(10, 123, w - 20, h - 180);
    hueSaturationView_->setGeometry(container_->rect());
    // Marker positions are fractions of the sizes just set, so they are worked out again last.
    moveSelectors();
}

// Refreshes everything that shows the colour, in one direction: selectedColor_ to RGB, RGB to HSV,
// then to the views. The markers are left alone; moveSelectors places them.
void ColorPickerController::setColorValues() {
    if (!colorView_)
        return;
    colorView_->setColor(selectedColor_);
    const RgbColor rgb = rgbColorFromColor(selectedColor_);
    redField_->setText(QString::number(rgb.redValue));
    greenField_->setText(QString::number(rgb.greenValue));
    blueField_->setText(QString::number(rgb.blueValue));
    hexField_->setText(hexValueFromRgbColor(rgb));
    // Kept as a member because moveSelectors reads its fractions, while the fields show the
    // separate whole-number values.
    hsvColor_ = hsvColorFromRgbColor(rgb);
    hueField_->setText(QString::number(hsvColor_.hueValue));
    saturationField_->setText(QString::number(hsvColor_.saturationValue));
    brightnessField_->setText(QString::number(hsvColor_.brightnessValue));
    // The left end is the current hue and saturation at full brightness and the right end is
    // black, the same direction in which moveSelectors places the marker.
    brightnessView_->setColors({QColor::fromHsvF(static_cast<float>(hsvColor_.hue),
                                                 static_cast<float>(hsvColor_.saturation), 1.0f, 1.0f),
                                QColor::fromRgbF(0, 0, 0, 1)});
    // The black container shows through as the brightness falls.
    hueSaturationView_->setAlpha(hsvColor_.brightness);
}

// Centres the crosshair and the bar's marker on the point that stands for hsvColor_.
void ColorPickerController::moveSelectors() {
    if (!hueSaturationView_)
        return;
    const QSizeF area = hueSaturationView_->size();
    // Hue grows to the right and saturation upwards: in a 300 by 300 area, hue 0.5 and saturation
    // 0.25 give the point (150, 225).
    const QPointF cross(hsvColor_.hue * area.width(), area.height() * (1.0 - hsvColor_.saturation));
    const QSizeF crossSize = crosshairSelector_->size();
    // move() sets the top left corner, so half the marker's size is taken off to centre it.
    crosshairSelector_->move((cross - QPointF(crossSize.width() / 2, crossSize.height() / 2)).toPoint());
    // Brightness 1 sits at the left end of the bar.
    const QRectF bar = brightnessView_->geometry();
    // In the root's coordinates, since bar and marker are both its children. With the bar at x 10
    // and 300 wide, brightness 0.75 gives x 85.
    const QPointF mark(bar.x() + (1.0 - hsvColor_.brightness) * bar.width(), bar.y() + bar.height() / 2);
    const QSizeF markSize = horizontalSelector_->size();
    horizontalSelector_->move((mark - QPointF(markSize.width() / 2, markSize.height() / 2)).toPoint());
}

void ColorPickerController::viewDidAppear(bool animated) {
    OrietnationViewController::viewDidAppear(animated);
    // No field is being edited when the screen opens, whichever field the window handed the focus to.
    view()->setFocus(Qt::OtherFocusReason);
    // The layout in loadView placed the markers before setColorValues had filled hsvColor_; this
    // moves them to the shown colour.
    moveSelectors();
}

void ColorPickerController::orientationChanged() {
    OrietnationViewController::orientationChanged();
    // The colour is unchanged, but its place depends on the size of the field and the bar.
    moveSelectors();
}

// ---- buttons ----

void ColorPickerController::cancelButtonPressed() {
    // Asked through delegate(), so a destroyed QObject delegate is passed over and the press does
    // nothing. The colour given at construction is not restored: selectedColor_ keeps its latest
    // value.
    if (ColorPickerDelegate* target = delegate())
        target->colorPickerCancelled(this);
}

void ColorPickerController::saveButtonPressed() {
    // The colour is not passed along; the delegate gets this controller and reads it from there,
    // so the controller must still exist during the call.
    if (ColorPickerDelegate* target = delegate())
        target->colorPickerSaved(this);
}
