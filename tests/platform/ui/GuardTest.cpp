#include "platform/ui/Guard.h"
#include "platform/core/Exception.h"

#include <QPushButton>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace nexar;

namespace {

struct HandlerRecorder {
    QObject* sender = nullptr;
    QString message;
    int calls = 0;

    HandlerRecorder() {
        ui::setExceptionHandler([this](QObject* s, const std::exception& e) {
            sender = s;
            message = QString::fromUtf8(e.what());
            ++calls;
        });
    }
    ~HandlerRecorder() { ui::setExceptionHandler({}); }
};

TEST(Guard, HandsExceptionsWithTheirSenderToTheHandler) {
    HandlerRecorder recorder;
    QObject sender;
    ui::runGuarded(&sender,
                   [] { throw EDatabaseError("ORA-00942: table or view does not exist"); });
    EXPECT_EQ(recorder.calls, 1);
    EXPECT_EQ(recorder.sender, &sender);
    EXPECT_EQ(recorder.message, "ORA-00942: table or view does not exist");

    ui::runGuarded(&sender, [] { throw std::runtime_error("plain"); });
    EXPECT_EQ(recorder.calls, 2);
    ui::runGuarded(&sender, [] { throw 42; });
    EXPECT_EQ(recorder.calls, 3);
}

TEST(Guard, DropsTheSilentAbort) {
    HandlerRecorder recorder;
    ui::runGuarded(nullptr, [] { abortSilently(); });
    EXPECT_EQ(recorder.calls, 0);
}

TEST(Guard, GuardedSlotsKeepExceptionsOutOfTheEventLoop) {
    HandlerRecorder recorder;
    QPushButton button;
    int runs = 0;
    ui::connectGuarded(&button, &QPushButton::clicked, &button, [&](bool) {
        ++runs;
        throw Exception("falhou");
    });
    button.click();
    button.click();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(recorder.calls, 2);
    EXPECT_EQ(recorder.sender, &button);
}

TEST(Guard, AFailingHandlerDoesNotEscape) {
    ui::setExceptionHandler(
        [](QObject*, const std::exception&) { throw std::logic_error("again"); });
    EXPECT_NO_THROW(ui::runGuarded(nullptr, [] { throw Exception("first"); }));
    ui::setExceptionHandler({});
}

} // namespace
