// One Qt application for the whole GoogleTest binary, on the offscreen platform.
// Binaries that test widgets define ORB_TEST_WIDGETS and get a QApplication;
// the drawing tests get a QGuiApplication, so they cannot lean on Qt Widgets.
#include <gtest/gtest.h>

#include <memory>

#ifdef ORB_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

namespace {

class QtApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "orb_tests";
        static char* argv[] = {name, nullptr};
        m_app = std::make_unique<TestApplication>(argc, argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    std::unique_ptr<TestApplication> m_app;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

}  // namespace
