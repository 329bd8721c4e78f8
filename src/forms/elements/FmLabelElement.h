#pragma once

#include "forms/elements/FmNamedImage.h"
#include "forms/model/FmRootElement.h"

#include <QImage>
#include <QMutex>

// A read-only row: a title and a value shown as text, with an optional image. The base of the entry,
// boolean, button and choice rows, which are therefore roots as well (a choice row holds its list).
class FmLabelElement : public FmRootElement {
    Q_GADGET
    FM_NODE
    Q_PROPERTY(QVariant value READ value WRITE setValue)
    Q_PROPERTY(QImage image READ image WRITE setImage)
    Q_PROPERTY(qint64 accessoryType READ accessoryType WRITE setAccessoryType)
    Q_PROPERTY(bool keepSelected READ keepSelected WRITE setKeepSelected)
    Q_PROPERTY(QString imageNamed READ imageNamed WRITE setImageNamed)
public:
    FmLabelElement();
    // The row made with a title and a value; it stays selected after a tap. Subclasses made this way
    // skip their own initialisation (entry rows keep zero input traits).
    FmLabelElement(const QString& title, const QVariant& value);

    TableViewCell* getCellForTableView(FmTableViewProtocol* tableView,
                                       FmControllerProtocol* controller) override;
    void selected(FmTableViewProtocol* tableView, FmControllerProtocol* controller,
                  const FmIndexPath& indexPath) override;

    bool alignsTitleColumn() const override { return true; }
    bool hasImage() const override { return !image().isNull(); }

    QVariant value() const { return value_; }
    void setValue(const QVariant& value) { value_ = value; }
    // The image set directly, else the named one once it was looked up on the main thread; on the main
    // thread a named image is looked up here on first use.
    QImage image() const;
    void setImage(const QImage& image);
    // The image of that name in the user's image theme.
    void setImageNamed(const QString& name);
    // Write-only: reading answers nothing.
    QString imageNamed() const { return {}; }
    // The bundle image of that name, drawn in the tint colour.
    void setIconNamed(const QString& name);
    qint64 accessoryType() const { return accessoryType_; }
    void setAccessoryType(qint64 type) { accessoryType_ = type; }
    bool keepSelected() const { return keepSelected_; }
    void setKeepSelected(bool keep) { keepSelected_ = keep; }

    // A value as a row shows it: numbers and texts as such, flags as 1 and 0, nothing as no text.
    static QString describe(const QVariant& value);

protected:
    void setNamedImage(const FmNamedImage& image);
    // Deselects the row unless it keeps its selection.
    void deselectUnlessKept(FmTableViewProtocol* tableView, const FmIndexPath& indexPath);

private:
    QVariant value_;
    mutable QMutex imageLock_;
    mutable QImage image_;
    FmNamedImage namedImage_;
    qint64 accessoryType_ = 0;
    bool keepSelected_ = false;
};
