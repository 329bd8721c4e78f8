#pragma once

#include <QString>
#include <optional>

class FmEntryElement;
class FmEntryTableViewCell;

// Hooks a form author can put on an entry row; each is optional. The two that answer do so with
// nullopt when they are not implemented, so the row's own rule decides. The system's forms set none.
class FenmarchEntryElementDelegate {
public:
    virtual ~FenmarchEntryElementDelegate() = default;

    virtual void FmEntryEditingChangedForElement(FmEntryElement& element, FmEntryTableViewCell* cell) {
        Q_UNUSED(element);
        Q_UNUSED(cell);
    }
    // The edit replaces length characters from location with the replacement.
    virtual std::optional<bool> FmEntryShouldChangeCharactersInRange(qsizetype location, qsizetype length,
                                                                     const QString& replacement,
                                                                     FmEntryElement& element,
                                                                     FmEntryTableViewCell* cell) {
        Q_UNUSED(location);
        Q_UNUSED(length);
        Q_UNUSED(replacement);
        Q_UNUSED(element);
        Q_UNUSED(cell);
        return std::nullopt;
    }
    virtual void FmEntryDidBeginEditingElement(FmEntryElement& element, FmEntryTableViewCell* cell) {
        Q_UNUSED(element);
        Q_UNUSED(cell);
    }
    virtual void FmEntryDidEndEditingElement(FmEntryElement& element, FmEntryTableViewCell* cell) {
        Q_UNUSED(element);
        Q_UNUSED(cell);
    }
    virtual std::optional<bool> FmEntryShouldReturnForElement(FmEntryElement& element,
                                                              FmEntryTableViewCell* cell) {
        Q_UNUSED(element);
        Q_UNUSED(cell);
        return std::nullopt;
    }
    virtual void FmEntryMustReturnForElement(FmEntryElement& element, FmEntryTableViewCell* cell) {
        Q_UNUSED(element);
        Q_UNUSED(cell);
    }
};
