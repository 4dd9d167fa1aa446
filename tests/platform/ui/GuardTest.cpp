#include "platform/ui/Guard.h"
#include "platform/core/Exception.h"

#include <QPushButton>
#include <QStringList>
#include <functional>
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

// Qt's warnings while alive.
class WarningCapture {
public:
    WarningCapture() {
        warnings().clear();
        previous_ = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext&, const QString& text) {
                if (type == QtWarningMsg)
                    warnings() << text;
            });
    }
    ~WarningCapture() { qInstallMessageHandler(previous_); }
    static QStringList& warnings() {
        static QStringList list;
        return list;
    }

private:
    QtMessageHandler previous_ = nullptr;
};

// A handler that fails in turn is reported as a warning, after it saw the first failure; the
// guard returns (it is noexcept: anything escaping would end the process).
TEST(Guard, AFailingHandlerIsReportedAsAWarning) {
    const struct {
        const char* name;
        std::function<void()> fail;
        const char* warning;
    } cases[] = {
        {"std::exception", [] { throw std::logic_error("again"); },
         "The exception handler failed: again"},
        {"anything else", [] { throw 42; }, "The exception handler failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WarningCapture capture;
        QString seen;
        ui::setExceptionHandler([&](QObject*, const std::exception& e) {
            seen = QString::fromUtf8(e.what());
            c.fail();
        });
        ui::runGuarded(nullptr, [] { throw Exception("first"); });
        ui::setExceptionHandler({});
        EXPECT_EQ(seen, "first");
        EXPECT_EQ(WarningCapture::warnings(), QStringList{QString::fromLatin1(c.warning)});
    }
}

} // namespace
