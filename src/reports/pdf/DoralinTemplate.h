#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

// One page of a report template rendered and cut into its three parts. Each part keeps what lies outside
// the page sections (the document's head and styles), so each lays out on its own.
struct DoralinRenderedPage {
    QString header;
    QString content;
    QString footer;
    // The length of the longest list a data tag gave (the page's items).
    qsizetype listLength = 0;
};

// A parsed Mustache report template. The sections "documentHeader", "pageHeader", "pageContent" and
// "pageFooter" mark the parts of a page, "pageNumber" is the page's number from 1; every other tag is
// asked of the lookup. Items of a list get "alternateRow" (true on every other item of the report).
class DoralinTemplate {
public:
    using Lookup = std::function<QVariant(const QString& tag)>;

    // Null with the parser's reason in *error when the text is not a template.
    static std::unique_ptr<DoralinTemplate> parse(const QString& text, QString* error);
    ~DoralinTemplate();

    // firstItem is the report index of the page's first item (for the alternating rows).
    bool renderPage(quint64 pageNumber, quint64 firstItem, const Lookup& lookup, DoralinRenderedPage* page,
                    QString* error);

private:
    struct Parsed;
    explicit DoralinTemplate(std::unique_ptr<Parsed> parsed);
    std::unique_ptr<Parsed> parsed_;
};
