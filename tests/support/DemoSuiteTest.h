#pragma once
// Base of the test suites that share one demo installation: it is made once for the suite, and
// every test starts from a cleared Env() that points at its system folder and at a log folder
// of the test's own. A suite that needs more in the installation extends SetUpTestSuite.

#include <gtest/gtest.h>

#include "common/AppEnvironment.h"
#include "db/TDM.h"
#include "tests/support/DemoInstallation.h"
#include "tests/support/FbDatabase.h"
#include "tests/support/TempDir.h"

namespace kerna::test {

class DemoSuiteTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { demo_ = new DemoInstallation; }
    static void TearDownTestSuite() {
        delete demo_;
        demo_ = nullptr;
    }

    // Subclasses call this first and stop on a fatal failure (no demo installation).
    void SetUp() override {
        ASSERT_TRUE(demo_->Ok());
        AppEnvironment& env = ResetTestEnvironment();
        env.SystemDbDir = demo_->SystemDir();
        env.LogDir = log_.Path();
    }
    void TearDown() override { db::DestroyDM(); }

    static inline DemoInstallation* demo_ = nullptr;
    TempDir log_;
};

}  // namespace kerna::test
