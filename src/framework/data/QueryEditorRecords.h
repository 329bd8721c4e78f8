#pragma once

#include "core/messages/MessageHelper.h"
#include "core/strings/LocalizedStrings.h"
#include "framework/data/QueryEditorSupport.h"

#include <QList>
#include <QVariantList>
#include <memory>
#include <utility>

// What the filter and the sort editor do alike to the records of the list they edit (the record type is
// all that differs): the rows are the list's own records, the form edits a new record or a copy of a
// shown one, and a checked save is kept in the list.
template <typename Record> class QueryEditorRecords {
public:
    using RecordPtr = std::shared_ptr<Record>;

    static QVariantList rowsOf(const QList<RecordPtr>* list) {
        QVariantList rows;
        if (list) {
            for (const RecordPtr& record : *list)
                rows.append(QVariant::fromValue(record));
        }
        return rows;
    }

    // Saving this record appends it to the list.
    void startNew(const RecordPtr& record) {
        added_ = record;
        edited_.reset();
        editCopy_.reset();
    }

    // The copy the form edits; saving it writes it back over the shown record.
    RecordPtr startCopy(const RecordPtr& shown) {
        added_.reset();
        edited_ = shown;
        editCopy_ = std::make_shared<Record>(*shown);
        return editCopy_;
    }

    // Checks the form's record on a copy: Column from its header, then complete(candidate) fills what the
    // kind adds and says whether its choices are made. A refused record changes nothing the list sends.
    template <typename Complete>
    bool save(const RecordPtr& record, QList<RecordPtr>* list, const TableDataController* editor,
              bool addClicked, Complete complete) {
        if (!record || !list)
            return false;
        Record candidate = *record;
        BaseDataController* owner = QueryEditorSupport::listController(editor);
        candidate.Column =
            owner && owner->table ? owner->table->columnForHeader(candidate.Header) : QString();
        if (!complete(candidate) ||
            !MessageHelper::ValidateTextStringInObject(candidate, &Record::staticMetaObject)) {
            MessageHelper::ShowMessage(LocalizedStrings::InvalidData(), false);
            return false;
        }
        *record = candidate;
        const bool isNew = record == added_ || (addClicked && record != editCopy_);
        if (isNew) {
            if (QueryEditorSupport::indexOfSame(*list, record) < 0)
                list->append(record);
            added_.reset();
        } else if (record == editCopy_ && edited_) {
            *edited_ = candidate;
        }
        return true;
    }

    // False when the list does not hold the shown record.
    static bool remove(QList<RecordPtr>* list, const RecordPtr& shown) {
        const qsizetype at = list ? QueryEditorSupport::indexOfSame(*list, shown) : -1;
        if (at < 0)
            return false;
        list->removeAt(at);
        return true;
    }

    // A drag's new order of the rows becomes the list's order; anything but a reorder of the same
    // records leaves the list alone.
    static void reorder(QList<RecordPtr>* list, const QVariantList& rows) {
        if (!list)
            return;
        QList<RecordPtr> ordered;
        for (const QVariant& row : rows) {
            if (const RecordPtr record = row.value<RecordPtr>();
                QueryEditorSupport::indexOfSame(*list, record) >= 0)
                ordered.append(record);
        }
        if (ordered.size() == list->size())
            *list = std::move(ordered);
    }

private:
    // The record a new row was made as, and the list record the form's copy stands for.
    RecordPtr added_;
    RecordPtr edited_;
    RecordPtr editCopy_;
};
