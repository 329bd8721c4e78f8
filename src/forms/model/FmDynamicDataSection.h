#pragma once

#include "forms/model/FmSection.h"

// A section whose rows come from a bound collection ("iterate"): a spinner row until the first bind,
// a row with emptyMessage when the collection is empty, and, when no collection is bound, a spinner
// again if showLoading is set (which only key-value coding sets).
class FmDynamicDataSection : public FmSection {
    Q_GADGET
    FM_NODE
    Q_PROPERTY(QString emptyMessage READ emptyMessage WRITE setEmptyMessage)
    Q_PROPERTY(bool showLoading MEMBER showLoading_)
public:
    FmDynamicDataSection();

    void bindToObject(const QVariant& object) override;

    QString emptyMessage() const { return emptyMessage_; }
    void setEmptyMessage(const QString& message) { emptyMessage_ = message; }

private:
    QString emptyMessage_ = QStringLiteral("Empty");
    bool showLoading_ = false;
};
