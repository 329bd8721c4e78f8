#pragma once

#include "FormHarness.h"
#include "forms/model/FmSection.h"

#include <gtest/gtest.h>
#include <memory>

// A grouped form of the given rows in one section (a fresh one unless the test brings its own), shown
// in the harness.
class OneSectionFormFixture : public ::testing::Test {
protected:
    FormHarnessController& show(const QList<FmElementPtr>& rows, FmSectionPtr section = nullptr) {
        auto root = std::make_shared<FmRootElement>();
        root->setGrouped(true);
        if (!section)
            section = std::make_shared<FmSection>();
        for (const FmElementPtr& row : rows)
            section->addElement(row);
        root->addSection(section);
        form_ = std::make_unique<FormHarnessController>(root);
        EXPECT_TRUE(form_->showAndActivate());
        return *form_;
    }

    std::unique_ptr<FormHarnessController> form_;
};
