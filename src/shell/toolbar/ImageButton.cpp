/*
 * Wraps a tool button in a widget and turns its click into a call by name. The constructor tints
 * the image and passes the inner button to setButton, which connects it to sendAction; that looks
 * the method up on the target at each click. The target is held weakly, so it may be destroyed
 * before the button.
 */
#include "shell/toolbar/ImageButton.h"

#include "platform/ui/BarToolButton.h"
#include "platform/ui/ViewTag.h"
#include "shell/theme/Theme.h"
#include "shell/theme/ThemedImage.h"

#include <QHBoxLayout>
#include <QMetaMethod>
#include <QPixmap>
#include <QToolButton>

ImageButton::ImageButton(const QString& imageName, const QByteArray& action, QObject* target, int tag,
                         QWidget* parent)
    : QWidget(parent), imageName_(imageName), action_(action), target_(target) {
    const QImage image = ThemedImage::maskImage(imageName, Theme::current()->buttonTitleColor());
    auto* button = new BarToolButton(this);
    button->setRingColor(Theme::current()->buttonTitleColor());
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setAccessibleName(imageName);
    button->setToolTip(imageName);
    if (!image.isNull()) {
        button->setIcon(QIcon(QPixmap::fromImage(image)));
        button->setIconSize(image.deviceIndependentSize().toSize());
        // An image of 24 by 24 points gives 30 by 30. Without an image this stays invalid and
        // sizeHint falls back to QWidget's.
        natural_ = image.deviceIndependentSize().toSize() + QSize(6, 6);
        // As wide as the item: a toolbar short of room hands the gaps to the buttons as hit area.
        button->setMinimumSize(natural_);
        button->setMaximumHeight(natural_.height());
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    setViewTag(button, tag);
    setViewTag(this, tag);
    // The layout must exist before setButton, which adds the button to it.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    setButton(button);
}

QSize ImageButton::sizeHint() const {
    return natural_.isValid() ? natural_ : QWidget::sizeHint();
}

// Setting the same button again returns early, as a second connection would send the action twice
// per click. The old button is deleted later because it may be the one whose click is being
// handled.
void ImageButton::setButton(QToolButton* button) {
    if (button_ == button)
        return;
    if (button_)
        button_->deleteLater();
    button_ = button;
    if (!button_)
        return;
    layout()->addWidget(button_);
    connect(button_, &QToolButton::clicked, this, &ImageButton::sendAction);
}

void ImageButton::sendAction() {
    QObject* target = target_.data();
    if (!target || action_.isEmpty())
        return;
    // "add" becomes "add(QObject*)". Only signals, slots and invokable methods with exactly this
    // parameter are found.
    const QByteArray signature = action_ + "(QObject*)";
    const int index = target->metaObject()->indexOfMethod(signature.constData());
    // Screens whose data controller has no such action simply ignore the button.
    if (index < 0)
        return;
    target->metaObject()->method(index).invoke(target, Qt::DirectConnection, Q_ARG(QObject*, button_));
}
