#pragma once

#include "reports/pdf/DoralinTemplate.h"

#include <kainjow/mustache.hpp>
#include <map>
#include <memory>
#include <vector>

// The lookup of one page render: list items first, then the page sections, the page number and the data
// source. A page section renders its content in the current context between markers, so the page can be
// cut by position afterwards (cutting by the rendered text would also strip equal text elsewhere, such as
// a footer "1" out of every row).
class DoralinTemplateContext : public kainjow::mustache::basic_context<std::string> {
public:
    using Data = kainjow::mustache::data;
    enum class Section { DocumentHeader, PageHeader, PageContent, PageFooter };

    DoralinTemplateContext(quint64 pageNumber, quint64 firstItem, const DoralinTemplate::Lookup& lookup);
    ~DoralinTemplateContext() override;

    void push(const Data* data) override;
    void pop() override;
    const Data* get(const std::string& name) const override;
    const Data* get_partial(const std::string& name) const override;

    qsizetype longestList() const { return longestList_; }

    // The rendered page without the given sections and without any marker.
    static QString cut(const std::string& text, std::initializer_list<Section> removed);

private:
    const Data* rootValue(const std::string& name) const;
    Data convert(const QVariant& value, bool topLevel) const;

    quint64 pageNumber_;
    quint64 firstItem_;
    const DoralinTemplate::Lookup& lookup_;
    std::vector<const Data*> stack_;
    std::map<std::string, std::unique_ptr<Data>> sections_;
    mutable std::map<std::string, std::unique_ptr<Data>> values_;
    mutable qsizetype longestList_ = 0;
};
