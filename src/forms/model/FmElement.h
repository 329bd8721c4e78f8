#pragma once

#include "forms/model/FmBindable.h"
#include "forms/model/FmIndexPath.h"
#include "forms/model/FmTypes.h"

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class FmControllerProtocol;
class FmTableViewCell;
class FmTableViewProtocol;
class ImageView;
class TableViewCell;

// One row of a form. Row kinds derive from it and override the cell they make, their height, what a
// tap does and how they store their value. Rows are plain data: they are built on any thread (forms are
// built on the background pool) and make their cells only on the main thread, when the table asks.
class FmElement : public FmBindable, public std::enable_shared_from_this<FmElement> {
    Q_GADGET
    FM_NODE
    Q_PROPERTY(QString key READ key WRITE setKey)
    Q_PROPERTY(QString bind READ bind WRITE setBind)
    Q_PROPERTY(double height READ height WRITE setHeight)
    Q_PROPERTY(bool hidden READ hidden WRITE setHidden)
    Q_PROPERTY(QString controllerAction READ controllerAction WRITE setControllerAction)
    Q_PROPERTY(QVariant object READ object WRITE setObject)
    Q_PROPERTY(
        QString controllerAccessoryAction READ controllerAccessoryAction WRITE setControllerAccessoryAction)
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled)
    Q_PROPERTY(qint32 labelingPolicy READ labelingPolicy WRITE setLabelingPolicy)
public:
    // Title and value of a row share its width: the value is cut (0), or the title (1).
    enum LabelingPolicy : qint32 { TrimValue = 0, TrimTitle = 1 };
    static constexpr double DefaultHeight = 44;

    FmElement();
    explicit FmElement(const QString& key);
    ~FmElement() override;
    FmElement(const FmElement&) = delete;
    FmElement& operator=(const FmElement&) = delete;

    // Cells and selection (main thread).
    virtual TableViewCell* getCellForTableView(FmTableViewProtocol* tableView,
                                               FmControllerProtocol* controller);
    // A reused or new base cell for this row's key and class.
    virtual FmTableViewCell* getOrCreateEmptyCell(FmTableViewProtocol* tableView);
    virtual void handleElementSelected(FmControllerProtocol* controller);
    virtual void selectedAccessory(FmTableViewProtocol* tableView, FmControllerProtocol* controller,
                                   const FmIndexPath& indexPath);
    virtual void selected(FmTableViewProtocol* tableView, FmControllerProtocol* controller,
                          const FmIndexPath& indexPath);
    virtual double getRowHeightForTableView(FmTableViewProtocol* tableView);
    // Makes the image view tappable when the row shows an image and wants to hear of taps on it.
    virtual void attachImageOnSelected(ImageView* imageView);
    virtual void imageTouched();

    // Place among the visible rows.
    virtual qint64 visibleIndex() const;
    // None while the row or its section is hidden, or the row is in no form.
    virtual std::optional<FmIndexPath> getIndexPath() const;

    // Values.
    virtual void fetchValueIntoObject(QVariant& object);
    virtual void bindToObject(const QVariant& object);
    virtual void fetchValueUsingBindingsIntoObject(QVariant& object);

    // What other parts of the toolkit ask of a row kind.
    // The caption a person sees on the row and a screen reader reads for its field.
    virtual QString caption() const { return {}; }
    // Counts for the keyboard's previous and next (entry rows that can take the keyboard).
    virtual bool canTakeFocus() const { return false; }
    // Takes part in the section's shared title column (label and entry rows).
    virtual bool alignsTitleColumn() const { return false; }
    virtual bool hasImage() const { return false; }

    // The appearance shared by a class and its subclasses; by default one for the whole toolkit.
    static FmAppearancePtr appearanceForClass(const QMetaObject* cls = &staticMetaObject);
    static void setAppearanceForClass(const QMetaObject* cls, FmAppearancePtr appearance);
    // The row's own appearance, else its form's, else its class's (which it then keeps).
    FmAppearancePtr appearance();
    void setAppearance(FmAppearancePtr appearance) { appearance_ = std::move(appearance); }

    FmSection* parentSection() const { return parentSection_; }
    void setParentSection(FmSection* section) { parentSection_ = section; }
    QString key() const { return key_; }
    void setKey(const QString& key) { key_ = key; }
    QString bind() const override { return bind_; }
    void setBind(const QString& bind) { bind_ = bind; }
    double height() const { return height_; }
    void setHeight(double height) { height_ = height; }
    bool hidden() const { return hidden_; }
    void setHidden(bool hidden) { hidden_ = hidden; }
    const std::function<void()>& onSelected() const { return onSelected_; }
    void setOnSelected(std::function<void()> callback) { onSelected_ = std::move(callback); }
    const std::function<void(FmElement&)>& onImageSelected() const { return onImageSelected_; }
    void setOnImageSelected(std::function<void(FmElement&)> callback) {
        onImageSelected_ = std::move(callback);
    }
    QString controllerAction() const { return controllerAction_; }
    void setControllerAction(const QString& action) { controllerAction_ = action; }
    QVariant object() const { return object_; }
    void setObject(const QVariant& object) { object_ = object; }
    QString controllerAccessoryAction() const { return controllerAccessoryAction_; }
    void setControllerAccessoryAction(const QString& action) { controllerAccessoryAction_ = action; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    qint32 labelingPolicy() const { return labelingPolicy_; }
    void setLabelingPolicy(qint32 policy) { labelingPolicy_ = policy; }

protected:
    // Sends a row operation named by text to the controller with this row; logs one it lacks.
    void sendControllerAction(FmControllerProtocol* controller, const QString& action);

private:
    FmSection* parentSection_ = nullptr;
    QString key_;
    QString bind_;
    double height_ = 0;
    bool hidden_ = false;
    std::function<void()> onSelected_;
    std::function<void(FmElement&)> onImageSelected_;
    QString controllerAction_;
    QVariant object_;
    QString controllerAccessoryAction_;
    bool enabled_ = true;
    qint32 labelingPolicy_ = TrimValue;
    FmAppearancePtr appearance_;
};

Q_DECLARE_METATYPE(FmElementPtr)
