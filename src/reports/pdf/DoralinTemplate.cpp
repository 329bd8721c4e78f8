/*
 * Parses a Mustache report template once and renders it page by page. Each render runs the
 * template against a fresh context, which puts markers around the page sections, and then cuts the
 * one rendered text three times, each time leaving out the sections that belong to the other
 * parts. Failures of parsing and of rendering both come back as the parser's message in *error.
 */
#include "reports/pdf/DoralinTemplate.h"

#include "reports/pdf/DoralinTemplateContext.h"

#include <kainjow/mustache.hpp>

struct DoralinTemplate::Parsed {
    explicit Parsed(const std::string& text) : mustache(text) {}
    kainjow::mustache::mustache mustache;
};

DoralinTemplate::DoralinTemplate(std::unique_ptr<Parsed> parsed) : parsed_(std::move(parsed)) {}

DoralinTemplate::~DoralinTemplate() = default;

std::unique_ptr<DoralinTemplate> DoralinTemplate::parse(const QString& text, QString* error) {
    auto parsed = std::make_unique<Parsed>(text.toStdString());
    if (!parsed->mustache.is_valid()) {
        *error = QString::fromStdString(parsed->mustache.error_message());
        return nullptr;
    }
    return std::unique_ptr<DoralinTemplate>(new DoralinTemplate(std::move(parsed)));
}

bool DoralinTemplate::renderPage(quint64 pageNumber, quint64 firstItem, const Lookup& lookup,
                                 DoralinRenderedPage* page, QString* error) {
    DoralinTemplateContext context(pageNumber, firstItem, lookup);
    const std::string text = parsed_->mustache.render(context);
    // A render can fail after a clean parse, so validity is tested again; *page is left untouched
    // then.
    if (!parsed_->mustache.is_valid()) {
        *error = QString::fromStdString(parsed_->mustache.error_message());
        return false;
    }
    using Section = DoralinTemplateContext::Section;
    page->header = DoralinTemplateContext::cut(text, {Section::PageContent, Section::PageFooter});
    page->content = DoralinTemplateContext::cut(
        text, {Section::DocumentHeader, Section::PageHeader, Section::PageFooter});
    page->footer = DoralinTemplateContext::cut(
        text, {Section::DocumentHeader, Section::PageHeader, Section::PageContent});
    // Known only after the render, because lists are converted when a tag first asks for them.
    page->listLength = context.longestList();
    return true;
}
