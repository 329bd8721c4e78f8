#pragma once

#include "forms/elements/FmControllerRef.h"
#include "forms/elements/FmLabelElement.h"

class QAbstractButton;

// An on/off row: a switch in the theme's colours, or, with an on and an off image, a button showing
// one of them. Tapping the row flips the value too.
class FmBooleanElement : public FmLabelElement {
    Q_GADGET
    FM_NODE
    Q_PROPERTY(bool boolValue READ boolValue WRITE setBoolValue)
    Q_PROPERTY(QVariant numberValue READ numberValue WRITE setNumberValue)
    Q_PROPERTY(QImage onImage READ onImage WRITE setOnImage)
    Q_PROPERTY(QImage offImage READ offImage WRITE setOffImage)
    Q_PROPERTY(QString onImageName READ noName WRITE setOnImageName)
    Q_PROPERTY(QString offImageName READ noName WRITE setOffImageName)
public:
    // On, without a title.
    FmBooleanElement();
    FmBooleanElement(const QString& title, bool value);

    TableViewCell* getCellForTableView(FmTableViewProtocol* tableView,
                                       FmControllerProtocol* controller) override;
    void selected(FmTableViewProtocol* tableView, FmControllerProtocol* controller,
                  const FmIndexPath& indexPath) override;
    void fetchValueIntoObject(QVariant& object) override;

    // The switch was flipped.
    void switched(bool on);
    // The image button was pressed; it has flipped its own state.
    void buttonPressed(QAbstractButton* button);

    bool boolValue() const { return boolValue_; }
    // Stores the value and runs the row's value-changed callback.
    void setBoolValue(bool value);
    // The value as a number; a number written sets it by its truth.
    QVariant numberValue() const { return QVariant(boolValue_); }
    void setNumberValue(const QVariant& number);
    QImage onImage() const;
    void setOnImage(const QImage& image);
    QImage offImage() const;
    void setOffImage(const QImage& image);
    // The plain bundle images of those names, looked up on the main thread.
    void setOnImageName(const QString& name);
    void setOffImageName(const QString& name);
    QString noName() const { return {}; }

    FmControllerProtocol* controller() const { return controller_.get(); }

private:
    bool hasImages() const;

    bool boolValue_ = false;
    mutable QImage onImage_;
    mutable QImage offImage_;
    FmNamedImage onImageName_;
    FmNamedImage offImageName_;
    FmControllerRef controller_;
};
