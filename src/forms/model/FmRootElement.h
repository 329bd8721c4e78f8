#pragma once

#include "forms/model/FmElement.h"

#include <QList>
#include <QVariantMap>

// A whole form: ordered sections of rows. Being a row itself, a root inside a section stands for a
// sub-form that opens when its row is tapped (a choice list).
class FmRootElement : public FmElement {
    Q_GADGET
    FM_NODE
    Q_PROPERTY(bool grouped READ grouped WRITE setGrouped)
    Q_PROPERTY(QString title READ title WRITE setTitle)
    Q_PROPERTY(QString controllerName READ controllerName WRITE setControllerName)
    Q_PROPERTY(QVariantMap sectionTemplate READ sectionTemplate WRITE setSectionTemplate)
    Q_PROPERTY(qint32 presentationMode READ presentationMode WRITE setPresentationMode)
    Q_PROPERTY(bool showKeyboardOnAppear READ showKeyboardOnAppear WRITE setShowKeyboardOnAppear)
    Q_PROPERTY(QString emptyMessage READ emptyMessage WRITE setEmptyMessage)
public:
    // How a sub-form opens from its row.
    enum PresentationMode : qint32 {
        Normal = 0,
        Popover = 1,
        NavigationInPopover = 2,
        ModalForm = 3,
        ModalFullScreen = 4,
        ModalPage = 5,
    };

    FmRootElement();
    ~FmRootElement() override;

    // Forms described as JSON in the bundle (":/<name>.json"), with an optional record to bind.
    static FmRootElementPtr initWithJSONFile(const QString& name, const QVariant& data = QVariant());
    static FmRootElementPtr initWithJSON(const QVariant& description, const QVariant& data);
    static FmRootElementPtr initWithJSONFileAndDataJSONFile(const QString& name, const QString& dataName);
    static FmRootElementPtr rootForJSON(const QString& name);
    static FmRootElementPtr rootForJSON(const QString& name, const QVariant& object);

    virtual void addSection(const FmSectionPtr& section);
    // Takes the sections out (the section array stays); they no longer point back here.
    void removeAllSections();

    // Raw sections, hidden ones included.
    virtual FmSectionPtr getSectionForIndex(qint64 index) const;
    virtual qint64 numberOfSections() const;
    // Visible sections: what the table shows.
    virtual FmSectionPtr getVisibleSectionForIndex(qint64 index) const;
    virtual qint64 visibleNumberOfSections() const;
    virtual qint64 getVisibleIndexForSection(const FmSection* section) const;

    TableViewCell* getCellForTableView(FmTableViewProtocol* tableView,
                                       FmControllerProtocol* controller) override;
    void selected(FmTableViewProtocol* tableView, FmControllerProtocol* controller,
                  const FmIndexPath& indexPath) override;
    // Runs onValueChanged; rows call it on themselves after their value changed.
    virtual void handleEditingChanged();

    void fetchValueIntoObject(QVariant& object) override;
    void fetchValueUsingBindingsIntoObject(QVariant& object) override;
    void bindToObject(const QVariant& object) override;

    // Lookup by key, hidden nodes included.
    virtual FmSectionPtr sectionWithKey(const QString& key) const;
    virtual FmElementPtr elementWithKey(const QString& key) const;
    virtual FmElementPtr rootWithKey(const QString& key) const;
    // The rows that can take the keyboard, in form order (nested roots not entered).
    virtual FmElementPtr findElementToFocusOnBefore(const FmElement* element) const;
    virtual FmElementPtr findElementToFocusOnAfter(const FmElement* element) const;

    QString caption() const override { return title_; }

    QList<FmSectionPtr> sections() const { return sections_.value_or(QList<FmSectionPtr>()); }
    bool hasSectionArray() const { return sections_.has_value(); }
    bool grouped() const { return grouped_; }
    void setGrouped(bool grouped) { grouped_ = grouped; }
    QString title() const { return title_; }
    void setTitle(const QString& title) { title_ = title; }
    QString controllerName() const { return controllerName_; }
    void setControllerName(const QString& name) { controllerName_ = name; }
    QVariantMap sectionTemplate() const { return sectionTemplate_; }
    void setSectionTemplate(const QVariantMap& description) { sectionTemplate_ = description; }
    qint32 presentationMode() const { return presentationMode_; }
    void setPresentationMode(qint32 mode) { presentationMode_ = mode; }
    bool showKeyboardOnAppear() const { return showKeyboardOnAppear_; }
    void setShowKeyboardOnAppear(bool show) { showKeyboardOnAppear_ = show; }
    QString emptyMessage() const { return emptyMessage_; }
    void setEmptyMessage(const QString& message) { emptyMessage_ = message; }
    const std::function<void(FmRootElement&)>& onValueChanged() const { return onValueChanged_; }
    void setOnValueChanged(std::function<void(FmRootElement&)> callback) {
        onValueChanged_ = std::move(callback);
    }
    std::optional<FmIndexPath> preselectedElementIndex() const { return preselectedElementIndex_; }
    void setPreselectedElementIndex(std::optional<FmIndexPath> indexPath) {
        preselectedElementIndex_ = indexPath;
    }

private:
    bool grouped_ = false;
    QString title_;
    std::optional<QList<FmSectionPtr>> sections_;
    QString controllerName_;
    QVariantMap sectionTemplate_;
    qint32 presentationMode_ = Normal;
    bool showKeyboardOnAppear_ = false;
    QString emptyMessage_;
    std::function<void(FmRootElement&)> onValueChanged_;
    std::optional<FmIndexPath> preselectedElementIndex_;
};

Q_DECLARE_METATYPE(FmRootElementPtr)
