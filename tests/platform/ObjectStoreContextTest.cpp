/*
 * Checks how a context's unsaved changes combine with the rows of a store file in fetches, counts,
 * saves and rollbacks, and how the store handles failed writes and schema changes. Records are
 * made by the model, join the context by insertion, reach the file on save and come back through
 * fetch requests. The fixture opens a store file in a temporary directory before each test, and
 * its helpers work through one shared context. Some tests set a second context or store beside it,
 * to see the file without the pending changes or to be refused.
 */
#include "platform/store/ObjectStoreContext.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

EntityDescriptionPtr noteEntity(bool withColour = false) {
    QList<AttributeDescription> attributes{{"title", AttributeKind::String},
                                           {"kind", AttributeKind::Integer},
                                           {"weight", AttributeKind::Double},
                                           {"done", AttributeKind::Boolean}};
    // Appended last, so the first four attributes are the same in both schemas.
    if (withColour)
        attributes << AttributeDescription{"colour", AttributeKind::String};
    return std::make_shared<EntityDescription>("Note", attributes);
}

// The version does not follow from the colour attribute: a caller that changes the schema has to
// pass both, as in noteModel(2, true).
ObjectModelPtr noteModel(int version = 1, bool withColour = false) {
    auto model = std::make_shared<ObjectModel>("Notes", version);
    model->addEntity(noteEntity(withColour));
    return model;
}

FetchRequest notesOfKind(qint64 kind) {
    FetchRequest request("Note");
    // The empty third member makes this a comparison with a fixed value; a template names its
    // variable there and leaves the value empty.
    request.predicate << PredicateTerm{"kind", kind, {}};
    return request;
}

// Keeps the records' order, so comparing the lists checks order too. A null title comes out as an
// empty string.
QStringList titles(const QList<ManagedObjectPtr>& records) {
    QStringList list;
    for (const auto& r : records)
        list << r->primitiveValue("title").toString();
    return list;
}

} // namespace

class ObjectStoreContextTest : public ::testing::Test {
protected:
    // A fatal failure here or in open() keeps GoogleTest from running the test body, so tests can
    // count on a context.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        open();
    }

    // Also reopens the file in the middle of a test. The fixture lets go of the old context and
    // then the old store before the same path is opened again, so pending changes are lost unless
    // saved first. The default argument builds a new model at each call.
    void open(ObjectModelPtr m = noteModel()) {
        context.reset();
        store.reset();
        model = std::move(m);
        store = std::make_shared<ObjectStore>(model);
        ErrorInfo error;
        ASSERT_TRUE(store->open(path(), &error)) << error.description.toStdString();
        context = std::make_unique<ObjectStoreContext>(model, store);
    }

    // Leaves weight and done unset, so they read as null. It uses the current model and context,
    // which are new ones after open().
    ManagedObjectPtr insert(const QString& title, qint64 kind) {
        ManagedObjectPtr note = model->newObject("Note");
        note->setPrimitiveValue("title", title);
        note->setPrimitiveValue("kind", kind);
        EXPECT_TRUE(context->insertObject(note));
        return note;
    }

    bool save() {
        ErrorInfo error;
        const bool ok = context->save(&error);
        EXPECT_TRUE(ok) << error.description.toStdString();
        return ok;
    }

    // For requests that should succeed: an empty list could also mean failure, so the error is
    // checked as well. Tests that expect an error call the context directly.
    QList<ManagedObjectPtr> fetch(const FetchRequest& request) {
        ErrorInfo error;
        auto result = context->executeFetchRequest(request, &error);
        EXPECT_TRUE(error.isNull()) << error.description.toStdString();
        return result;
    }

    QString path() const { return dir.path() + "/notes.sqlite"; }

    // Members are destroyed in reverse order, so the context and store are gone before the
    // directory is removed with the file in it.
    QTemporaryDir dir;
    ObjectModelPtr model;
    std::shared_ptr<ObjectStore> store;
    std::unique_ptr<ObjectStoreContext> context;
};

TEST_F(ObjectStoreContextTest, fetchesSeeUnsavedEditsInsertsAndDeletes) {
    ManagedObjectPtr moved = insert("moved", 1);
    ManagedObjectPtr gone = insert("gone", 2);
    insert("stays", 2);
    ASSERT_TRUE(save());

    // From here nothing is saved: the file still has this record under kind 1, so the next fetches
    // must judge it by its value in memory.
    moved->setPrimitiveValue("kind", 2);
    context->deleteObject(gone);
    insert("new", 2);

    // Unsorted, the stored records come first and the unsaved insert last. The count of 3 is three
    // stored, less one deleted, plus one inserted.
    EXPECT_EQ(titles(fetch(notesOfKind(2))), (QStringList{"moved", "stays", "new"}));
    EXPECT_TRUE(fetch(notesOfKind(1)).isEmpty());
    ErrorInfo error;
    EXPECT_EQ(context->countForFetchRequest(FetchRequest("Note"), &error), 3);

    // Other contexts (another process, a reopened file) see only what was saved.
    ObjectStoreContext other(model, store);
    EXPECT_EQ(titles(other.executeFetchRequest(notesOfKind(2), &error)), (QStringList{"gone", "stays"}));
}

TEST_F(ObjectStoreContextTest, aStoredRecordIsOneObjectPerContext) {
    insert("one", 1);
    ASSERT_TRUE(save());
    const auto first = fetch(FetchRequest("Note"));
    const auto second = fetch(notesOfKind(1));
    ASSERT_EQ(first.size(), 1);
    ASSERT_EQ(second.size(), 1);
    // Compares addresses, not values: two different requests must hand out the same object, or
    // edits made through one would be missed by the other.
    EXPECT_EQ(first.first().get(), second.first().get());
    EXPECT_GT(first.first()->storeKey(), 0);
}

TEST_F(ObjectStoreContextTest, rollbackForgetsInsertsAndRestoresEditsAndDeletes) {
    ManagedObjectPtr edited = insert("edited", 1);
    ManagedObjectPtr deleted = insert("deleted", 1);
    ASSERT_TRUE(save());

    ManagedObjectPtr added = insert("added", 1);
    edited->setPrimitiveValue("title", "changed");
    edited->setPrimitiveValue("weight", 2.5);
    context->deleteObject(deleted);
    ASSERT_TRUE(context->hasChanges());

    context->rollback();
    EXPECT_FALSE(context->hasChanges());
    // A forgotten insert loses its context but keeps its values, unlike a record whose deletion
    // was saved, which becomes a fault.
    EXPECT_EQ(added->managedObjectContext(), nullptr);
    EXPECT_FALSE(added->isFault());
    EXPECT_EQ(edited->primitiveValue("title"), "edited");
    // The weight was null when saved, so rollback must bring back null, not merely drop the
    // title's change.
    EXPECT_TRUE(edited->primitiveValue("weight").isNull());
    EXPECT_FALSE(deleted->isDeleted());
    EXPECT_EQ(titles(fetch(FetchRequest("Note"))), (QStringList{"edited", "deleted"}));
}

TEST_F(ObjectStoreContextTest, deletingAnUnsavedInsertNeverTouchesTheFile) {
    ManagedObjectPtr draft = insert("draft", 1);
    EXPECT_TRUE(context->deleteObject(draft));
    // The insert and the delete cancel out, leaving nothing to save, and the record is released at
    // once without waiting for a save.
    EXPECT_FALSE(context->hasChanges());
    EXPECT_EQ(draft->managedObjectContext(), nullptr);
}

TEST_F(ObjectStoreContextTest, savedDeletionTurnsHeldRecordsIntoFaults) {
    ManagedObjectPtr note = insert("note", 1);
    ASSERT_TRUE(save());
    context->deleteObject(note);
    // The deletion becomes final only with this save; until then a rollback could restore the
    // record.
    ASSERT_TRUE(save());
    EXPECT_TRUE(note->isFault());
    EXPECT_EQ(note->managedObjectContext(), nullptr);
    EXPECT_TRUE(fetch(FetchRequest("Note")).isEmpty());

    ManagedObjectPtr kept = insert("kept", 1);
    ASSERT_TRUE(save());
    // Ending the context also turns records still held into faults, even though their rows remain
    // in the file.
    context.reset();
    EXPECT_TRUE(kept->isFault());
}

TEST_F(ObjectStoreContextTest, recordOfAnotherContextIsRefused) {
    ManagedObjectPtr note = insert("mine", 1);
    ObjectStoreContext other(model, store);
    // A refusal must leave no trace: the other context gains no pending change and the record
    // stays with its first owner.
    EXPECT_FALSE(other.insertObject(note));
    EXPECT_FALSE(other.deleteObject(note));
    EXPECT_FALSE(other.hasChanges());
    EXPECT_EQ(note->managedObjectContext(), context.get());
}

TEST_F(ObjectStoreContextTest, failedWriteLeavesTheFileAsItWas) {
    insert("before", 1);
    ASSERT_TRUE(save());
    StoreChanges changes;
    // The first row is good and the second names an entity the model lacks. The write must
    // therefore undo a row it could have stored, and hand out no keys.
    changes.inserted << StoreRow{"Note", 0, {{"title", "half"}}} << StoreRow{"Nowhere", 0, {}};
    ErrorInfo error;
    QList<qint64> keys;
    EXPECT_FALSE(store->write(changes, &keys, &error));
    EXPECT_FALSE(error.isNull());
    EXPECT_TRUE(keys.isEmpty());
    EXPECT_EQ(titles(fetch(FetchRequest("Note"))), QStringList{"before"});
}

TEST_F(ObjectStoreContextTest, valuesTakeTheirAttributesKind) {
    struct Case {
        const char* key;
        QVariant in;
        QVariant stored;
    };
    // Values are converted to the attribute's kind: the text "42" becomes the number 42, while
    // "x", which is no number, becomes null instead of 0.
    const Case cases[] = {
        {"kind", QString("42"), qint64(42)},
        {"kind", 7.0, qint64(7)},
        {"kind", QString("x"), QVariant()},
        {"weight", QString("1.5"), 1.5},
        {"done", 1, true},
        {"done", QString("false"), false},
        {"title", 12, QString("12")},
        {"title", QVariant(), QVariant()},
    };
    for (const auto& c : cases) {
        ManagedObjectPtr note = insert("n", 1);
        // Succeeds even where the value ends up null; the false further down is for a name the
        // entity does not have.
        EXPECT_TRUE(note->setPrimitiveValue(c.key, c.in));
        EXPECT_EQ(note->primitiveValue(c.key), c.stored)
            << c.key << " from " << c.in.toString().toStdString();
    }
    ManagedObjectPtr note = insert("n", 1);
    EXPECT_FALSE(note->setPrimitiveValue("unknown", 1));

    // And read back from the file as the same kinds.
    context->rollback();
    ManagedObjectPtr typed = insert("typed", 3);
    typed->setPrimitiveValue("weight", 0.25);
    typed->setPrimitiveValue("done", true);
    ASSERT_TRUE(save());
    // A new store and context, so the values below come from the file and not from the record
    // still held in typed.
    open();
    const auto read = fetch(notesOfKind(3));
    ASSERT_EQ(read.size(), 1);
    // QVariant compares numbers by value across numeric types, so equality alone would not show
    // which integer type came back.
    EXPECT_EQ(read.first()->primitiveValue("kind").typeId(), QMetaType::LongLong);
    EXPECT_EQ(read.first()->primitiveValue("weight"), 0.25);
    EXPECT_EQ(read.first()->primitiveValue("done"), true);
}

TEST_F(ObjectStoreContextTest, sortAndLimitApplyAfterUnsavedInsertsAreMerged) {
    insert("b", 1);
    insert("d", 1);
    ASSERT_TRUE(save());
    // These titles fall before and between the stored b and d, so adding unsaved records after the
    // sorted rows would give the wrong order.
    insert("a", 1);
    insert("c", 1);
    ManagedObjectPtr untitled = model->newObject("Note");
    context->insertObject(untitled);

    FetchRequest request("Note");
    request.sortDescriptors << SortDescriptor{"title", false};
    // A null title sorts below every text: last when descending, first when ascending.
    EXPECT_EQ(titles(fetch(request)), (QStringList{"d", "c", "b", "a", ""}));
    request.sortDescriptors = {SortDescriptor{"title", true}};
    // In ascending order the five are untitled, a, b, c, d, and three remain. Two of those are
    // unsaved, so limiting the file's rows alone could not give this.
    request.fetchLimit = 3;
    EXPECT_EQ(titles(fetch(request)), (QStringList{"", "a", "b"}));
}

TEST_F(ObjectStoreContextTest, templatesNeedTheirVariablesBound) {
    FetchRequest byKind("Note");
    byKind.predicate << PredicateTerm{"kind", {}, "KIND"};
    EXPECT_TRUE(byKind.hasUnboundVariables());
    ErrorInfo error;
    // An unbound variable is an error, not a term that matches nothing or is skipped.
    EXPECT_TRUE(context->executeFetchRequest(byKind, &error).isEmpty());
    EXPECT_FALSE(error.isNull());

    insert("five", 5);
    EXPECT_EQ(titles(fetch(byKind.withSubstitutionVariables({{"KIND", 5}}))), QStringList{"five"});
}

TEST_F(ObjectStoreContextTest, olderFileGainsNewColumnsAndKeepsItsRows) {
    insert("old", 1);
    ASSERT_TRUE(save());
    // The same path with a larger model: the stored row stays, and its new column reads as null
    // until it is set.
    open(noteModel(2, true));
    const auto read = fetch(FetchRequest("Note"));
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read.first()->primitiveValue("title"), "old");
    EXPECT_TRUE(read.first()->primitiveValue("colour").isNull());
    read.first()->setPrimitiveValue("colour", "red");
    ASSERT_TRUE(save());
    ErrorInfo error;
    EXPECT_EQ(store->fileSchemaVersion(&error), 2);

    // The older application refuses the newer file instead of guessing at it.
    auto older = std::make_shared<ObjectStore>(noteModel(1));
    // The file is now at version 2 and this model at 1. The description is checked to tell this
    // refusal from other failures to open.
    EXPECT_FALSE(older->open(path(), &error));
    EXPECT_TRUE(error.description.contains("newer version"));
}

TEST_F(ObjectStoreContextTest, withoutAnOpenStoreOnlyUnsavedInsertsAreSeenAndSavesFail) {
    auto closed = std::make_shared<ObjectStore>(model);
    ObjectStoreContext offline(model, closed);
    ManagedObjectPtr note = model->newObject("Note");
    ASSERT_TRUE(offline.insertObject(note));
    ErrorInfo error;
    // With no file to read, the count is made from pending inserts alone and is not an error.
    EXPECT_EQ(offline.countForFetchRequest(FetchRequest("Note"), &error), 1);
    EXPECT_TRUE(error.isNull());
    EXPECT_FALSE(offline.save(&error));
    EXPECT_FALSE(error.isNull());
    // The failed save keeps the insert pending, so the record is not taken for stored.
    EXPECT_TRUE(note->isInserted());
}
