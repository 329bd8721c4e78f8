#pragma once

#include "forms/model/FmBindable.h"
#include "forms/model/FmTypes.h"

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QVariantList>
#include <QVariantMap>
#include <QWidget>
#include <functional>
#include <optional>

// An ordered group of rows with an optional title, footer and custom header and footer views. Plain
// data like its rows; the custom views are described by factories when the section is built off the
// main thread and made on the main thread when the table first asks for them.
class FmSection : public FmBindable {
    Q_GADGET
    FM_NODE
    Q_PROPERTY(QString key READ key WRITE setKey)
    Q_PROPERTY(QString bind READ bind WRITE setBind)
    Q_PROPERTY(QRectF entryPosition READ entryPosition WRITE setEntryPosition)
    Q_PROPERTY(QVariant object READ object WRITE setObject)
    Q_PROPERTY(QString headerImage READ headerImage WRITE setHeaderImage)
    Q_PROPERTY(QString footerImage READ footerImage WRITE setFooterImage)
    Q_PROPERTY(QVariantMap elementTemplate READ elementTemplate WRITE setElementTemplate)
    Q_PROPERTY(bool canDeleteRows READ canDeleteRows WRITE setCanDeleteRows)
    Q_PROPERTY(QVariantList afterTemplateElements READ afterTemplateElements WRITE setAfterTemplateElements)
    Q_PROPERTY(
        QVariantList beforeTemplateElements READ beforeTemplateElements WRITE setBeforeTemplateElements)
    Q_PROPERTY(bool hidden READ hidden WRITE setHidden)
    Q_PROPERTY(QString title READ title WRITE setTitle)
    Q_PROPERTY(QString footer READ footer WRITE setFooter)
public:
    using ViewFactory = std::function<QWidget*()>;

    FmSection();
    explicit FmSection(const QString& title);
    ~FmSection() override;
    FmSection(const FmSection&) = delete;
    FmSection& operator=(const FmSection&) = delete;

    // Visible rows: hidden ones are skipped.
    virtual FmElementPtr getVisibleElementForIndex(qint64 index) const;
    virtual qint64 visibleNumberOfElements() const;
    virtual qint64 getVisibleIndexForElement(const FmElement* element) const;
    // The section's place among the root's visible sections.
    virtual qint64 visibleIndex() const;
    // A section that answers true puts the whole table into editing mode.
    virtual bool needsEditing() const { return false; }

    virtual void addElement(const FmElementPtr& element);
    virtual void insertElement(const FmElementPtr& element, qint64 index);
    // Position among all rows, hidden ones counted; not found without any row array.
    virtual qint64 indexOfElement(const FmElement* element) const;
    // Takes the rows out (the row array stays); they no longer point back here.
    void removeAllElements();
    FmElementPtr removeElementAt(qint64 index);

    virtual void fetchValueIntoObject(QVariant& object);
    virtual void bindToObject(const QVariant& object);
    virtual void fetchValueUsingBindingsIntoObject(QVariant& object);

    // Rows in display order; empty until the first add or insert.
    QList<FmElementPtr> elements() const { return elements_.value_or(QList<FmElementPtr>()); }
    bool hasElementArray() const { return elements_.has_value(); }
    qint64 count() const { return elements_ ? elements_->size() : 0; }

    QString key() const { return key_; }
    void setKey(const QString& key) { key_ = key; }
    QString bind() const override { return bind_; }
    void setBind(const QString& bind) { bind_ = bind; }
    QRectF entryPosition() const { return entryPosition_; }
    void setEntryPosition(const QRectF& position) { entryPosition_ = position; }
    FmRootElement* rootElement() const { return rootElement_; }
    void setRootElement(FmRootElement* root) { rootElement_ = root; }
    QVariant object() const { return object_; }
    void setObject(const QVariant& object) { object_ = object; }
    QString headerImage() const { return headerImage_; }
    // Also makes the header an image view of that image, centred.
    virtual void setHeaderImage(const QString& name);
    QString footerImage() const { return footerImage_; }
    virtual void setFooterImage(const QString& name);
    QVariantMap elementTemplate() const { return elementTemplate_; }
    void setElementTemplate(const QVariantMap& description) { elementTemplate_ = description; }
    bool canDeleteRows() const { return canDeleteRows_; }
    void setCanDeleteRows(bool can) { canDeleteRows_ = can; }
    QVariantList afterTemplateElements() const { return afterTemplateElements_; }
    void setAfterTemplateElements(const QVariantList& descriptions) { afterTemplateElements_ = descriptions; }
    QVariantList beforeTemplateElements() const { return beforeTemplateElements_; }
    void setBeforeTemplateElements(const QVariantList& descriptions) {
        beforeTemplateElements_ = descriptions;
    }
    bool hidden() const { return hidden_; }
    void setHidden(bool hidden) { hidden_ = hidden; }
    QString title() const { return title_; }
    void setTitle(const QString& title) { title_ = title; }
    QString footer() const { return footer_; }
    void setFooter(const QString& footer) { footer_ = footer; }

    // Custom header and footer views. A factory may be given on any thread; the view is made from it on
    // the main thread by the first headerView() or footerView(). A view given directly (main thread) is
    // owned by the section until a table takes it as its child.
    bool hasHeaderView() const { return headerView_ || headerFactory_; }
    bool hasFooterView() const { return footerView_ || footerFactory_; }
    void setHeaderViewFactory(ViewFactory factory);
    void setFooterViewFactory(ViewFactory factory);
    void setHeaderView(QWidget* view);
    void setFooterView(QWidget* view);
    QWidget* headerView();
    QWidget* footerView();

private:
    QString key_;
    QString bind_;
    QRectF entryPosition_;
    FmRootElement* rootElement_ = nullptr;
    QPointer<QWidget> headerView_;
    QPointer<QWidget> footerView_;
    ViewFactory headerFactory_;
    ViewFactory footerFactory_;
    QVariant object_;
    QString headerImage_;
    QString footerImage_;
    QVariantMap elementTemplate_;
    bool canDeleteRows_ = false;
    QVariantList afterTemplateElements_;
    QVariantList beforeTemplateElements_;
    bool hidden_ = false;
    QString title_;
    QString footer_;
    std::optional<QList<FmElementPtr>> elements_;
};

Q_DECLARE_METATYPE(FmSectionPtr)
