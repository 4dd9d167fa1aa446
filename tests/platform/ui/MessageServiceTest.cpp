#include "testing/RecordingMessageService.h"

#include <gtest/gtest.h>

using namespace nexar::ui;

TEST(RecordingMessageService, RecordsBoxesAndAnswersFromItsScript) {
    RecordingMessageService recorder;
    recorder.answerNextBox(No);
    EXPECT_EQ(messages().message(nullptr, "Confirma", "Excluir?", MessageIcon::Question, Yes | No),
              No);
    // script exhausted: the first button answers
    EXPECT_EQ(messages().message(nullptr, "Confirma", "De novo?", MessageIcon::Question, Yes | No),
              Yes);
    showMessage(nullptr, "Aviso", "Preencha a empresa!!!", MessageIcon::Warning);
    ASSERT_EQ(recorder.boxes().size(), 3);
    EXPECT_EQ(recorder.boxes()[2].text, "Preencha a empresa!!!");
    EXPECT_EQ(recorder.boxes()[2].icon, MessageIcon::Warning);
    EXPECT_EQ(recorder.boxes()[2].buttons, MessageButtons(Ok));

    EXPECT_TRUE(messages().saveFileName(nullptr, {"Salvar", "/tmp", "a.xlsx", "*.xlsx"}).isEmpty());
    recorder.answerNextFileDialog("/tmp/b.pdf");
    EXPECT_EQ(messages().saveFileName(nullptr, {}), "/tmp/b.pdf");
    EXPECT_EQ(recorder.fileDialogs().size(), 2);
}

TEST(RecordingMessageService, UninstallsItselfWhenDestroyed) {
    MessageService* before = &messages();
    {
        RecordingMessageService recorder;
        EXPECT_EQ(&messages(), &recorder);
    }
    EXPECT_EQ(&messages(), before);
}
